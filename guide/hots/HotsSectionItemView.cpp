/*
 * Draws one hot-section card. A programme card fills the item and shows the section's current
 * programme name, its start time and a poster, while a bold title with the section name lies in
 * the strip along the card's bottom. configure fills both from a channel record and sets the
 * card's show type. The title is placed again after that and after each layout, because its place
 * depends on the show type and the size. Taps reach the item's own recognizer, since the card
 * below takes none.
 */
#include "guide/hots/HotsSectionItemView.h"

#include "guide/live/ProgramView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QDateTime>
#include <QUrl>

namespace {

const QColor kBorderColour(170, 170, 170);
// The card's own white text would vanish on its white ground.
const QColor kProgrammeNameColour(51, 51, 51);
constexpr qreal kInset = 4;
constexpr qreal kTitleFontSize = 13;
constexpr qreal kNameFontSize = 14;
constexpr qreal kTimeFontSize = 12;
constexpr auto kServerFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kShortFormat = "HH:mm";
constexpr auto kNoTime = "00:00";

} // namespace

HotsSectionItemView::HotsSectionItemView(const QRectF& frame)
    : View(frame)
{
    // White behind the card: the card's own white ground would cover the border.
    setBackgroundColor(Qt::white);
    // A hairline: on a screen of scale 2 the border is 0.5 points, which is one physical pixel.
    setBorderWidth(1.0 / AppInfo::instance().screenScale());
    setBorderColor(kBorderColour);
    setClipsToBounds(true);

    m_pgmView = new ProgramView(bounds());
    m_pgmView->setName(QStringLiteral("pgmView"));
    m_pgmView->setBackgroundColor(Qt::transparent);
    m_pgmView->setUserInteractionEnabled(false);
    addSubview(m_pgmView);
    m_pgmView->initUI();
    // The item paints the white itself (see above): the card's ground would only hide the border.
    m_pgmView->bgImageView()->setHidden(true);
    m_pgmView->tvLogo()->setHidden(true);
    m_pgmView->programNameLabel()->setText(QString::fromUtf8(kEmptyText));
    m_pgmView->programNameLabel()->setTextColor(kProgrammeNameColour);
    m_pgmView->channelNameLabel()->setText(QString());
    m_pgmView->timeLabel()->setText(QString());
    m_pgmView->setShowType(int(ProgramView::ShowType::Text));

    // The title lies in the strip the poster card leaves free at its bottom.
    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(boldSystemFont(kTitleFontSize));
    m_titleLabel->setTextColor(Qt::black);
    addSubview(m_titleLabel);

    m_tapGesture = new TapGestureRecognizer();
    addGestureRecognizer(m_tapGesture);
    placeTitle();
}

void HotsSectionItemView::layoutSubviews()
{
    if (m_pgmView->frame() != bounds()) {
        m_pgmView->setFrame(bounds());
        // The current show type is set again whenever the frame changes, so whatever setShowType
        // arranges is redone for the new size.
        m_pgmView->setShowType(m_pgmView->showType());
    }
    placeTitle();
}

void HotsSectionItemView::placeTitle()
{
    const QRectF b = bounds();
    // Beside the poster of a poster-and-text card, else across the card.
    const qreal left = m_pgmView->showType() == int(ProgramView::ShowType::PosterAndText) ? b.width() / 3 : 0;
    m_titleLabel->setFrame(QRectF(left + kInset, b.height() - ProgramView::kPosterStrip, b.width() - left - 2 * kInset,
                                  ProgramView::kPosterStrip));
}

QString HotsSectionItemView::shortTime(const QString& serverTime)
{
    const QDateTime time = QDateTime::fromString(serverTime, QString::fromLatin1(kServerFormat));
    // A time that is not in the server's yyyy-MM-dd HH:mm:ss form, an empty one included, shows as
    // 00:00.
    return time.isValid() ? time.toString(QString::fromLatin1(kShortFormat)) : QString::fromLatin1(kNoTime);
}

void HotsSectionItemView::configure(const ChannelModel& item)
{
    m_titleLabel->setText(item.sectionName);
    m_titleLabel->setHidden(false);
    m_pgmView->tvLogo()->setHidden(true);
    m_pgmView->timeLabel()->setHidden(false);
    m_pgmView->timeLabel()->setText(shortTime(item.curPGMTime));
    m_pgmView->timeLabel()->setFont(systemFont(kTimeFontSize));
    // A section with no current programme name shows its own name instead.
    m_pgmView->programNameLabel()->setText(item.curPGMName.isEmpty() ? item.sectionName : item.curPGMName);
    m_pgmView->programNameLabel()->setFont(systemFont(kNameFontSize));
    ImageView* poster = m_pgmView->showImageView();
    poster->setContentMode(ContentMode::ScaleAspectFill);
    poster->setImageWithUrl(QUrl(item.imageStr), ImageView::imageNamed(QString::fromLatin1(kPlaceholder)));
    // The show type is set last, and placeTitle follows it because the title's left edge depends
    // on the show type.
    m_pgmView->setShowType(item.imageType);
    placeTitle();
}
