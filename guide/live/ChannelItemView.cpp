/*
 * Builds a channel row in code: a wide action button across the left, a logo and number badge,
 * text lines, a progress bar and two square buttons on the right. makeFromNib creates every part
 * and then calls awakeFromNib; the constructor alone makes no parts, while awakeFromNib and
 * layoutSubviews use them. layoutSubviews places all parts from the row's bounds, and setItemType
 * switches a row to the live layout by inserting a shared LiveItemView and hiding the name and
 * time labels.
 */
#include "guide/live/ChannelItemView.h"

#include "platform/ui/Font.h"

namespace {

constexpr qreal kRowHeight = 85;
constexpr qreal kSide = 10;
constexpr qreal kLogoSide = 44;
constexpr qreal kNumberTop = 58;
constexpr qreal kNumberHeight = 20;
constexpr qreal kTextX = 64;
constexpr qreal kTitleTop = 6;
constexpr qreal kTitleHeight = 22;
constexpr qreal kLiveTop = 28;
constexpr qreal kLiveHeight = 42;
constexpr qreal kButtonSide = 40;
// Room for both right-hand buttons plus a side margin: 2 * 40 + 10 = 90 points.
constexpr qreal kButtonsWidth = 2 * kButtonSide + kSide;
constexpr qreal kProgressTop = 76;
constexpr qreal kProgressHeight = 3;
constexpr qreal kTitleFontSize = 15;
constexpr qreal kNumberFontSize = 12;
const QColor kNumberBackground(253, 254, 255, 15); // alpha 0.06
const QColor kNumberText(108, 108, 108);

Button* makeButton(const QString& name, const QString& image)
{
    auto* button = new Button();
    button->setName(name);
    // An empty image name leaves the button with no image, as for the action button.
    if (!image.isEmpty())
        button->setImage(ImageView::imageNamed(image));
    return button;
}

} // namespace

ChannelItemView::ChannelItemView(const QRectF& frame) : View(frame) { }

ChannelItemView* ChannelItemView::makeFromNib(qreal width)
{
    auto* row = new ChannelItemView(QRectF(0, 0, width, kRowHeight));
    row->setName(QString::fromLatin1(kNibName));
    row->m_actionBtn = makeButton(QStringLiteral("actionBtn"), QString());
    row->addSubview(row->m_actionBtn);
    row->m_iconView = new ImageView();
    row->m_iconView->setName(QStringLiteral("iconView"));
    row->m_iconView->setContentMode(ContentMode::ScaleAspectFit);
    row->addSubview(row->m_iconView);
    row->m_channelNumLabel = new Label();
    row->m_channelNumLabel->setName(QStringLiteral("channelNumLabel"));
    row->m_channelNumLabel->setFont(boldSystemFont(kNumberFontSize));
    row->m_channelNumLabel->setTextAlignment(Qt::AlignCenter);
    row->addSubview(row->m_channelNumLabel);
    row->m_titleLabel = new Label();
    row->m_titleLabel->setName(QStringLiteral("titleLabel"));
    row->m_titleLabel->setFont(boldSystemFont(kTitleFontSize));
    row->addSubview(row->m_titleLabel);
    row->m_nameLabel = new Label();
    row->m_nameLabel->setName(QStringLiteral("nameLabel"));
    row->addSubview(row->m_nameLabel);
    row->m_timeLabel = new Label();
    row->m_timeLabel->setName(QStringLiteral("timeLabel"));
    row->addSubview(row->m_timeLabel);
    row->m_tipsView = new View();
    row->m_tipsView->setName(QStringLiteral("tipsView"));
    row->m_tipsView->setUserInteractionEnabled(false);
    row->addSubview(row->m_tipsView);
    row->m_progressView = new LiveProgressView();
    row->m_progressView->setName(QStringLiteral("progressView"));
    row->addSubview(row->m_progressView);
    row->m_epgButton = makeButton(QStringLiteral("epgButton"), QStringLiteral("btn_epg"));
    row->addSubview(row->m_epgButton);
    row->m_rcButton = makeButton(QStringLiteral("rcButton"), QStringLiteral("btn_rcAction"));
    row->addSubview(row->m_rcButton);
    // Called here so the colours, badge and touch settings apply to every row made by makeFromNib.
    row->awakeFromNib();
    return row;
}

void ChannelItemView::awakeFromNib()
{
    setBackgroundColor(Qt::white);
    // The texts and pictures lie over the detail button and let its touches through.
    for (View* part : QList<View*>{m_iconView, m_channelNumLabel, m_titleLabel, m_nameLabel, m_timeLabel, m_tipsView,
                                   m_progressView})
        part->setUserInteractionEnabled(false);
    m_channelNumLabel->setClipsToBounds(false);
    // A corner radius of half the badge's 20-point height gives it rounded ends.
    m_channelNumLabel->setCornerRadius(10);
    m_channelNumLabel->setBackgroundColor(kNumberBackground);
    m_channelNumLabel->setTextColor(kNumberText);
    m_progressView->setTrackTintColor(Qt::transparent);
    m_rcButton->setImage(ImageView::imageNamed(QStringLiteral("btn_rcAction_hl")), ControlState::Highlighted);
}

void ChannelItemView::setItemType(int itemType)
{
    m_itemType = itemType;
    // Any other type only stores its value and leaves the labels as they were.
    if (itemType != kLiveLayout)
        return;
    // Made once per row and reused on later calls, set to ignore touches like the other text
    // parts.
    if (!m_liveView) {
        m_liveView = LiveItemView::makeFromNib();
        m_liveView->setUserInteractionEnabled(false);
    }
    // Placed below the tips view so tips stay on top of the live texts.
    insertSubviewBelow(m_liveView, m_tipsView);
    m_titleLabel->setHidden(false);
    m_nameLabel->setHidden(true);
    m_timeLabel->setHidden(true);
    // Laid out at once so the new live view gets its frame straight away.
    layoutSubviews();
}

void ChannelItemView::layoutSubviews()
{
    const QRectF area = bounds();
    // With a 375-wide row the buttons start at 285, so the action button spans 0 to 285 and the
    // text column 64 to 285.
    const qreal buttonsX = area.width() - kButtonsWidth;
    m_actionBtn->setFrame(QRectF(0, 0, buttonsX, area.height()));
    m_iconView->setFrame(QRectF(kSide, kSide, kLogoSide, kLogoSide));
    m_channelNumLabel->setFrame(QRectF(kSide, kNumberTop, kLogoSide, kNumberHeight));
    m_titleLabel->setFrame(QRectF(kTextX, kTitleTop, buttonsX - kTextX, kTitleHeight));
    m_nameLabel->setFrame(m_titleLabel->frame());
    m_timeLabel->setFrame(QRectF(kTextX, kLiveTop, buttonsX - kTextX, kNumberHeight));
    if (m_liveView)
        m_liveView->setFrame(QRectF(kTextX, kLiveTop, buttonsX - kTextX - kSide, kLiveHeight));
    m_tipsView->setFrame(area);
    m_progressView->setFrame(QRectF(kTextX, kProgressTop, buttonsX - kTextX - kSide, kProgressHeight));
    // Both buttons are centred vertically: (85 - 40) / 2 = 22.5 in a row of standard height, with
    // the rc button at 325.
    const qreal buttonY = (area.height() - kButtonSide) / 2;
    m_epgButton->setFrame(QRectF(buttonsX, buttonY, kButtonSide, kButtonSide));
    m_rcButton->setFrame(QRectF(buttonsX + kButtonSide, buttonY, kButtonSide, kButtonSide));
}
