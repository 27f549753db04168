/*
 * Builds a programme card's views once in the constructor, lays them out from the card's width in
 * layoutSubviews, and reports taps on its detail, remote and tips buttons through handlers that
 * the grid sets. The channel logo loads from a URL and gives way to the channel's name when the
 * URL is blank or the load yields a null picture. The tips hint is shown and hidden through a
 * generation counter, so a fade started earlier cannot hide a hint that has been shown again
 * since.
 */
#include "guide/grid/PGMCollectionViewCell.h"

#include "kit/ImageUtils.h"
#include "guide/live/LiveProgressView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

#include <QUrl>

#include <algorithm>

namespace {

const QColor kBorder(170, 170, 170);
constexpr qreal kBorderAlpha = 0.6;
constexpr qreal kPictureRatio = 0.62;   // picture height over card width
constexpr qreal kPadding = 4;
constexpr qreal kLogoWidth = 36;
constexpr qreal kLineHeight = 18;
constexpr qreal kTimeWidth = 40;
constexpr qreal kProgressHeight = 3;
constexpr qreal kRemoteHeight = 28;
// The remote key's picture is drawn inside the key's height (at its own 40 points it stuck out
// of the card's bottom on narrow screens).
constexpr qreal kRemoteInset = 2;
constexpr qreal kHDWidth = 24;
constexpr qreal kHDHeight = 14;
constexpr qreal kTipsButtonSize = 20;
constexpr qreal kTitleFontSize = 12;
constexpr qreal kSmallFontSize = 10;
constexpr auto kHDText = "HD";
constexpr auto kRemoteTitle = "换台";
constexpr auto kRemoteImage = "btn_rcAction";
constexpr auto kTipsImage = "img_pgm_tips";
constexpr auto kTipsButtonImage = "icon_pgm_tips";
const QColor kRemoteTitleColor(51, 120, 199);
const QColor kHDColor(200, 32, 32); // readable at 10 pt on white

} // namespace

PGMCollectionViewCell::PGMCollectionViewCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    setName(QString::fromLatin1(kNibName));
    setBackgroundColor(Qt::white);
    View* content = contentView();

    // Aspect fill with clipping keeps every picture at the same frame whatever its own shape.
    m_imageView = new ImageView();
    m_imageView->setName(QStringLiteral("imageView"));
    m_imageView->setContentMode(ContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    content->addSubview(m_imageView);

    m_HDView = new Button();
    m_HDView->setName(QStringLiteral("HDView"));
    m_HDView->setBackgroundColor(kHDColor);
    m_HDView->setCornerRadius(2);
    // The mark takes no touches; it serves only as the rounded red backing for the HD label.
    m_HDView->setUserInteractionEnabled(false);
    m_hdLabel = new Label();
    m_hdLabel->setName(QStringLiteral("hdLabel"));
    m_hdLabel->setText(QString::fromLatin1(kHDText));
    m_hdLabel->setFont(boldSystemFont(kSmallFontSize));
    m_hdLabel->setTextColor(Qt::white);
    m_hdLabel->setTextAlignment(Qt::AlignCenter);
    m_HDView->addSubview(m_hdLabel);
    content->addSubview(m_HDView);

    m_logoView = new ImageView();
    m_logoView->setName(QStringLiteral("logoView"));
    m_logoView->setContentMode(ContentMode::ScaleAspectFit);
    content->addSubview(m_logoView);

    m_channelNameLabel = new Label();
    m_channelNameLabel->setName(QStringLiteral("channelNameLabel"));
    m_channelNameLabel->setFont(boldSystemFont(kSmallFontSize));
    m_channelNameLabel->setTextColor(SystemColors::secondaryText());
    // The name stays hidden until setChannelLogo finds no logo to show.
    m_channelNameLabel->setHidden(true);
    content->addSubview(m_channelNameLabel);

    m_timeLabel = new Label();
    m_timeLabel->setName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(systemFont(kSmallFontSize));
    m_timeLabel->setTextColor(SystemColors::secondaryText());
    m_timeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    content->addSubview(m_timeLabel);

    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(boldSystemFont(kTitleFontSize));
    m_titleLabel->setTextColor(Qt::black);
    content->addSubview(m_titleLabel);

    m_progressView = new LiveProgressView();
    m_progressView->setName(QStringLiteral("progressView"));
    content->addSubview(m_progressView);

    m_detailButton = new Button();
    m_detailButton->setName(QStringLiteral("detailButton"));
    m_detailButton->setBackgroundColor(Qt::transparent);
    // Each button calls a member that forwards to the grid's handler, so taps reach the grid only
    // through those handler members.
    m_detailButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { detailDidClick(); });
    content->addSubview(m_detailButton);

    m_rcButton = new Button();
    m_rcButton->setName(QStringLiteral("rcButton"));
    // The picture is fitted to the key's height less both insets, 28 - 2 * 2 = 24 points.
    m_rcButton->setImage(pictureFittedTo(ImageView::imageNamed(QString::fromLatin1(kRemoteImage)), kRemoteHeight - 2 * kRemoteInset));
    m_rcButton->setTitle(localizedString(QString::fromUtf8(kRemoteTitle)));
    m_rcButton->titleLabel()->setFont(systemFont(kTitleFontSize));
    m_rcButton->setTitleColor(kRemoteTitleColor);
    m_rcButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { remoteDidClick(); });
    content->addSubview(m_rcButton);

    m_tipsButton = new Button();
    m_tipsButton->setName(QStringLiteral("tipsButton"));
    m_tipsButton->setImage(ImageView::imageNamed(QString::fromLatin1(kTipsButtonImage)));
    m_tipsButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { showTips(); });
    content->addSubview(m_tipsButton);

    // The hint starts hidden and is laid over the whole card; its dismiss button covers it and
    // passes itself as sender, so a tap fades the hint instead of hiding it at once.
    auto* tips = new ImageView(ImageView::imageNamed(QString::fromLatin1(kTipsImage)));
    tips->setName(QStringLiteral("tipsView"));
    tips->setContentMode(ContentMode::ScaleToFill);
    m_tipsView = tips;
    m_tipsView->setHidden(true);
    content->addSubview(m_tipsView);
    // A tap on the hint lets it fade.
    auto* dismiss = new Button();
    dismiss->setName(QStringLiteral("tipsDismiss"));
    dismiss->setBackgroundColor(Qt::transparent);
    dismiss->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { hideTipsView(sender); });
    m_tipsView->addSubview(dismiss);
    // Turned on so that taps reach the dismiss button inside the image view.
    m_tipsView->setUserInteractionEnabled(true);

    // The constructor applies the border itself through awakeFromNib.
    awakeFromNib();
}

void PGMCollectionViewCell::awakeFromNib()
{
    // The border is kBorder at 60% alpha, one physical pixel wide: 1 / screen scale, e.g. 0.5
    // points at scale 2.
    QColor border = kBorder;
    border.setAlphaF(kBorderAlpha);
    setBorderColor(border);
    setBorderWidth(1.0 / AppInfo::instance().screenScale());
}

// Everything derives from the card's width and height. For w = 100: picture height 62; first line
// at y = 66 with the logo 36 wide, the time label at x = 56 and 40 wide, the name 100 - 40 - 12 =
// 48 wide; title at y = 86; progress at y = 106; the remote key fills the bottom 28 points.
void PGMCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal pictureHeight = w * kPictureRatio;
    m_imageView->setFrame(QRectF(0, 0, w, pictureHeight));
    m_HDView->setFrame(QRectF(kPadding, kPadding, kHDWidth, kHDHeight));
    m_hdLabel->setFrame(QRectF(0, 0, kHDWidth, kHDHeight));
    m_tipsButton->setFrame(QRectF(w - kTipsButtonSize - 2, 2, kTipsButtonSize, kTipsButtonSize));
    qreal y = pictureHeight + kPadding;
    m_logoView->setFrame(QRectF(kPadding, y, kLogoWidth, kLineHeight));
    // The name's width clamps at 0 on a card narrower than kTimeWidth plus three paddings, 52
    // points.
    m_channelNameLabel->setFrame(QRectF(kPadding, y, std::max<qreal>(0, w - kTimeWidth - 3 * kPadding), kLineHeight));
    m_timeLabel->setFrame(QRectF(w - kTimeWidth - kPadding, y, kTimeWidth, kLineHeight));
    y += kLineHeight + 2;
    m_titleLabel->setFrame(QRectF(kPadding, y, w - 2 * kPadding, kLineHeight));
    y += kLineHeight + 2;
    m_progressView->setFrame(QRectF(kPadding, y, w - 2 * kPadding, kProgressHeight));
    m_rcButton->setFrame(QRectF(0, h - kRemoteHeight, w, kRemoteHeight));
    // The detail button covers everything above the remote key, so a tap on the picture or text
    // opens the detail; having been added after those views, it lies over them.
    m_detailButton->setFrame(QRectF(0, 0, w, h - kRemoteHeight));
    m_tipsView->setFrame(QRectF(0, 0, w, h));
    // Stretches the dismiss button, and any other child, over the whole hint.
    for (View* child : m_tipsView->subviews())
        child->setFrame(m_tipsView->bounds());
    // The tips button is raised first and the hint after it, so an open hint covers the tips
    // button and takes its taps.
    contentView()->bringSubviewToFront(m_tipsButton);
    contentView()->bringSubviewToFront(m_tipsView);
}

void PGMCollectionViewCell::setChannelLogo(const QString& logoUrl, const QString& channelName)
{
    m_channelNameLabel->setText(channelName);
    // A URL of only whitespace counts as no logo.
    const bool noLogo = logoUrl.trimmed().isEmpty();
    m_channelNameLabel->setHidden(!noLogo);
    m_logoView->setHidden(noLogo);
    if (noLogo) {
        // Setting an empty URL makes a pending completion for an earlier logo see a different
        // imageUrl and return.
        m_logoView->setImageWithUrl(QUrl());
        return;
    }
    const QUrl url(logoUrl);
    QPointer<PGMCollectionViewCell> self(this);
    // The completion gets the loaded pixmap; only a null one for this card's current URL swaps the
    // logo for the name, so a broken link ends with the name shown.
    m_logoView->setImageWithUrl(url, QPixmap(), [self, url](const QPixmap& logo) {
        // A reused card may show another channel by now.
        if (!self || self->m_logoView->imageUrl() != url || !logo.isNull())
            return;
        self->m_logoView->setHidden(true);
        self->m_channelNameLabel->setHidden(false);
    });
}

void PGMCollectionViewCell::detailDidClick()
{
    // Does nothing while the grid has set no handler.
    if (m_detailButtonClickedHandler)
        m_detailButtonClickedHandler(this);
}

void PGMCollectionViewCell::remoteDidClick()
{
    if (m_remoteButtonClickedHandler)
        m_remoteButtonClickedHandler(this);
}

void PGMCollectionViewCell::showTips()
{
    if (m_showTipsHandler)
        m_showTipsHandler(this);
}

void PGMCollectionViewCell::displayTipsView()
{
    // Raising the generation makes a fade still running from an earlier hide leave the hint alone
    // when it completes; alpha goes back to 1 because that fade may have lowered it.
    ++m_tipsGeneration;
    m_tipsView->setAlpha(1);
    m_tipsView->setHidden(false);
}

void PGMCollectionViewCell::hideTipsView(QObject* sender)
{
    // A tap-hide takes, say, generation 5; if displayTipsView runs before the fade ends it makes
    // 6, and the completion, seeing 6 instead of 5, keeps the hint.
    const quint64 generation = ++m_tipsGeneration;
    // No sender means the grid's call, made as a card is configured: the hint goes at once with
    // its alpha restored.
    if (!sender) {
        m_tipsView->setHidden(true);
        m_tipsView->setAlpha(1);
        return;
    }
    QPointer<PGMCollectionViewCell> self(this);
    // The hint fades over kTipsFadeDuration after kTipsFadeDelay, and is hidden with its alpha
    // reset only in the completion.
    View::animate(kTipsFadeDuration, kTipsFadeDelay, [self] { if (self) self->m_tipsView->setAlpha(0); },
                  [self, generation](bool) {
                      if (!self || self->m_tipsGeneration != generation)
                          return;
                      self->m_tipsView->setHidden(true);
                      self->m_tipsView->setAlpha(1);
                  });
}
