#include "guide/hots/HotsSectionItemView.h"

#include <QDateTime>
#include <QUrl>

#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

const QColor kBorderColour(170, 170, 170);
const QColor kStripColour(0, 0, 0, 120);
constexpr qreal kTitleHeight = 20;
constexpr qreal kStripHeight = 20;
constexpr qreal kInset = 4;
constexpr qreal kTimeWidth = 40;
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
    setBorderWidth(1.0 / AppInfo::instance().screenScale());
    setBorderColor(kBorderColour);
    setClipsToBounds(true);
    setBackgroundColor(Qt::white);

    m_posterView = new ImageView();
    m_posterView->setName(QStringLiteral("posterView"));
    m_posterView->setContentMode(ContentMode::ScaleAspectFill);
    m_posterView->setClipsToBounds(true);
    m_posterView->setUserInteractionEnabled(false);
    addSubview(m_posterView);

    m_nameLabel = new Label();
    m_nameLabel->setName(QStringLiteral("programmeNameLabel"));
    m_nameLabel->setFont(systemFont(kNameFontSize));
    m_nameLabel->setTextColor(Qt::white);
    m_nameLabel->setBackgroundColor(kStripColour);
    m_nameLabel->setText(QString::fromUtf8(kEmptyText));
    addSubview(m_nameLabel);

    m_timeLabel = new Label();
    m_timeLabel->setName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(systemFont(kTimeFontSize));
    m_timeLabel->setTextColor(Qt::white);
    m_timeLabel->setTextAlignment(Qt::AlignRight);
    addSubview(m_timeLabel);

    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(boldSystemFont(kTitleFontSize));
    m_titleLabel->setTextColor(Qt::black);
    addSubview(m_titleLabel);

    m_tapGesture = new TapGestureRecognizer();
    addGestureRecognizer(m_tapGesture);
    layoutSubviews();
}

void HotsSectionItemView::layoutSubviews()
{
    const QRectF b = bounds();
    const qreal posterBottom = b.height() - kTitleHeight;
    m_posterView->setFrame(QRectF(0, 0, b.width(), posterBottom));
    m_nameLabel->setFrame(QRectF(0, posterBottom - kStripHeight, b.width(), kStripHeight));
    m_timeLabel->setFrame(QRectF(b.width() - kTimeWidth - kInset, posterBottom - kStripHeight, kTimeWidth, kStripHeight));
    m_titleLabel->setFrame(QRectF(kInset, posterBottom, b.width() - 2 * kInset, kTitleHeight));
}

QString HotsSectionItemView::shortTime(const QString& serverTime)
{
    const QDateTime time = QDateTime::fromString(serverTime, QString::fromLatin1(kServerFormat));
    return time.isValid() ? time.toString(QString::fromLatin1(kShortFormat)) : QString::fromLatin1(kNoTime);
}

void HotsSectionItemView::configure(const ChannelModel& item)
{
    m_titleLabel->setText(item.sectionName);
    m_titleLabel->setHidden(false);
    m_nameLabel->setText(QStringLiteral(" ") + (item.curPGMName.isEmpty() ? item.sectionName : item.curPGMName));
    m_timeLabel->setText(shortTime(item.curPGMTime));
    m_posterView->setImageWithUrl(QUrl(item.imageStr), ImageView::imageNamed(QString::fromLatin1(kPlaceholder)));
}
