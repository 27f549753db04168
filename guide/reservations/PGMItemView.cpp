/*
 * Builds one programme tile as a tree of subviews in the constructor, then places them in
 * layoutSubviews from the tile's current bounds, so a list can scale the tile and lay it out
 * again. The top band, w × 0.62 tall, holds the poster, the centred play mark and a transparent
 * button over both. The rest holds a white info panel whose title, logo, time and progress bar are
 * its own children, with a second transparent button over it. The buttons are added last, so they
 * sit above every other subview and take the taps.
 */
#include "guide/reservations/PGMItemView.h"

#include "guide/live/LiveProgressView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kBorderAlpha = 0.7;
constexpr qreal kPosterRatio = 0.62; // poster height over tile width
constexpr qreal kPadding = 4;
constexpr qreal kLineHeight = 18;
constexpr qreal kLogoWidth = 36;
constexpr qreal kPlayIconSize = 22;
constexpr qreal kProgressHeight = 3;
constexpr qreal kTitleFontSize = 12;
constexpr qreal kTimeFontSize = 10;
constexpr auto kPlayImage = "icon_play_small";
const QColor kInfoBackground(255, 255, 255);
const QColor kTimeColor(120, 120, 120);
const QColor kPosterBackground(230, 230, 230);

} // namespace

PGMItemView::PGMItemView(const QRectF& frame)
    : View(frame)
{
    setName(QString::fromLatin1(kNibName));
    setBackgroundColor(Qt::white);
    setClipsToBounds(true);

    m_imageView = new ImageView();
    m_imageView->setName(QStringLiteral("imageView"));
    m_imageView->setContentMode(ContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    m_imageView->setBackgroundColor(kPosterBackground);
    addSubview(m_imageView);

    m_playIcon = new ImageView(ImageView::imageNamed(QString::fromLatin1(kPlayImage)));
    m_playIcon->setName(QStringLiteral("playIcon"));
    addSubview(m_playIcon);

    // The HD mark and the tips view start hidden, and layoutSubviews gives them no frame; whoever
    // shows them must place them.
    m_hdLabel = new Label();
    m_hdLabel->setName(QStringLiteral("hdLabel"));
    m_hdLabel->setHidden(true);
    addSubview(m_hdLabel);

    m_infoBgView = new View();
    m_infoBgView->setName(QStringLiteral("infoBgView"));
    m_infoBgView->setBackgroundColor(kInfoBackground);
    addSubview(m_infoBgView);

    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(boldSystemFont(kTitleFontSize));
    m_titleLabel->setTextColor(Qt::black);
    m_titleLabel->setBackgroundColor(Qt::transparent);
    m_infoBgView->addSubview(m_titleLabel);

    m_logoView = new ImageView();
    m_logoView->setName(QStringLiteral("logoView"));
    m_logoView->setContentMode(ContentMode::ScaleAspectFit);
    m_infoBgView->addSubview(m_logoView);

    m_timeLabel = new Label();
    m_timeLabel->setName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(systemFont(kTimeFontSize));
    m_timeLabel->setTextColor(kTimeColor);
    m_infoBgView->addSubview(m_timeLabel);

    m_progressView = new LiveProgressView();
    m_progressView->setName(QStringLiteral("progressView"));
    m_progressView->setTrackTintColor(Qt::transparent);
    m_infoBgView->addSubview(m_progressView);

    m_tipsView = new View();
    m_tipsView->setName(QStringLiteral("tipsView"));
    m_tipsView->setHidden(true);
    addSubview(m_tipsView);

    m_rcButton = new Button();
    m_rcButton->setName(QStringLiteral("rcButton"));
    m_rcButton->setBackgroundColor(Qt::transparent);
    addSubview(m_rcButton);

    m_detailButton = new Button();
    m_detailButton->setName(QStringLiteral("detailButton"));
    m_detailButton->setBackgroundColor(Qt::transparent);
    addSubview(m_detailButton);

    QColor border(Qt::white);
    border.setAlphaF(kBorderAlpha);
    setBorderColor(border);
    // One device pixel at any density: at a screen scale of 2 the border is 0.5 points wide.
    setBorderWidth(1.0 / AppInfo::instance().screenScale());
}

// Builds the tile in code at the default nib size of 99 × 140; it has no parent, so the caller
// owns it.
PGMItemView* PGMItemView::loadFromNib()
{
    return new PGMItemView();
}

void PGMItemView::layoutSubviews()
{
    View::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // Worked for the nib size: w = 99 gives a poster band 61.38 tall and leaves 78.62 of h = 140
    // for the info panel.
    const qreal posterHeight = w * kPosterRatio;
    m_imageView->setFrame(QRectF(0, 0, w, posterHeight));
    // Centred in the poster band: at w = 99 the icon's origin is (38.5, 19.69).
    m_playIcon->setFrame(QRectF((w - kPlayIconSize) / 2, (posterHeight - kPlayIconSize) / 2, kPlayIconSize, kPlayIconSize));
    m_infoBgView->setFrame(QRectF(0, posterHeight, w, h - posterHeight));
    m_titleLabel->setFrame(QRectF(kPadding, kPadding, w - 2 * kPadding, kLineHeight));
    m_logoView->setFrame(QRectF(kPadding, kPadding + kLineHeight + 2, kLogoWidth, kLineHeight));
    // The time keeps its place and height; the list sets its width.
    const QRectF time = m_timeLabel->frame();
    // A zero width means nobody has set one yet, so the label falls back to the panel width less
    // the padding, 91 at w = 99.
    m_timeLabel->setFrame(QRectF(kPadding, kPadding + 2 * (kLineHeight + 2), time.width() > 0 ? time.width() : w - 2 * kPadding,
                                 kLineHeight));
    // Pinned to the panel's bottom edge: at the nib size y = 140 − 61.38 − 3 = 75.62 within the
    // panel.
    m_progressView->setFrame(QRectF(0, h - posterHeight - kProgressHeight, w, kProgressHeight));
    m_rcButton->setFrame(QRectF(0, 0, w, posterHeight));
    m_detailButton->setFrame(QRectF(0, posterHeight, w, h - posterHeight));
}
