/*
 * A grid cell for one remote, with a type icon, two name lines, a power button and a delete button
 * that starts hidden. Every size is scaled from the cell's width in layoutSubviews. The two
 * buttons forward taps to the delete and power callbacks, each called with the cell.
 * prepareForReuse clears both callbacks and turns the power state off. The cell keeps one
 * long-press recognizer, made once in the constructor and returned by longPressGest.
 */
#include "panels/home/RCDeviceCollectionViewCell.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace {

constexpr auto kDeleteImage = "btn_delete";
constexpr auto kPowerImage = "btn_power";
// Translucent white, alpha 38 of 255, over whatever lies behind the cell.
const QColor kCellColor(255, 255, 255, 38);
const QColor kNameColor(255, 255, 255);
// Full white: at 70 % the smaller second line faded to about 3.4 : 1 on the cell.
const QColor kDisplayNameColor(255, 255, 255);
// A translucent green behind the power button while it is on.
const QColor kPowerOnGlow(76, 217, 100, 140);

// The cell's metrics, all from its own width w (the cell of a 375-point screen is 165 wide).
constexpr qreal cellCornerRadius(qreal screenWidth) { return ScreenMetrics::scaled(4, screenWidth, ScreenMetrics::kNarrowDesignWidth); }
// At the 165-point reference width this gives 12; a 330-wide cell gets 24, and the sides below
// double the same way.
constexpr qreal inset(qreal w) { return w * 12 / 165; }
constexpr qreal iconSide(qreal w) { return w * 40 / 165; }
constexpr qreal powerSide(qreal w) { return w * 36 / 165; }
constexpr qreal deleteSide(qreal w) { return w * 28 / 165; }
constexpr qreal namePixelSize(qreal w) { return w * 16 / 165; }
constexpr qreal displayNamePixelSize(qreal w) { return w * 13 / 165; }

QPixmap picture(const char* name)
{
    return QPixmap::fromImage(imageNamed(QString::fromLatin1(name)));
}

} // namespace

RCDeviceCollectionViewCell::RCDeviceCollectionViewCell(const QRectF& frame) : CollectionViewCell(frame)
{
    setReuseIdentifier(QString::fromLatin1(kReuseIdentifier));
    setBackgroundColor(kCellColor);
    // The corner radius is scaled from the screen width, not the cell's; the other metrics use the
    // cell's width.
    setCornerRadius(cellCornerRadius(AppInfo::instance().screenSize().width()));
    setClipsToBounds(true);

    m_deviceTypeIcon = new ImageView();
    m_deviceTypeIcon->setName(QStringLiteral("deviceTypeIcon"));
    m_deviceTypeIcon->setContentMode(ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_deviceTypeIcon);

    m_nameLabel = new Label();
    m_nameLabel->setName(QStringLiteral("nameLabel"));
    m_nameLabel->setTextColor(kNameColor);
    contentView()->addSubview(m_nameLabel);

    m_displayNameLabel = new Label();
    m_displayNameLabel->setName(QStringLiteral("displayNameLabel"));
    m_displayNameLabel->setTextColor(kDisplayNameColor);
    contentView()->addSubview(m_displayNameLabel);

    m_powerButton = new Button();
    m_powerButton->setName(QStringLiteral("powerButton"));
    m_powerButton->setImage(picture(kPowerImage));
    m_powerButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { powerButtonDidclick(); });
    contentView()->addSubview(m_powerButton);

    m_deleteButton = new Button();
    m_deleteButton->setName(QStringLiteral("deleteButton"));
    m_deleteButton->setImage(picture(kDeleteImage));
    m_deleteButton->setHidden(true);
    m_deleteButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { deleteButtonDidClick(); });
    contentView()->addSubview(m_deleteButton);

    (void)longPressGest();
}

// Created on first call, parented to the cell and added only that once, so repeated calls return
// the same recognizer.
LongPressGestureRecognizer* RCDeviceCollectionViewCell::longPressGest()
{
    if (!m_longPress) {
        m_longPress = new LongPressGestureRecognizer();
        m_longPress->setParent(this);
        addGestureRecognizer(m_longPress);
    }
    return m_longPress;
}

void RCDeviceCollectionViewCell::setPowerOn(bool on)
{
    // The button's selected state is what isPowerOn reads back; the glow only mirrors it.
    m_powerButton->setSelected(on);
    m_powerButton->setBackgroundColor(on ? kPowerOnGlow : QColor(Qt::transparent));
}

bool RCDeviceCollectionViewCell::isPowerOn() const
{
    return m_powerButton->isSelected();
}

void RCDeviceCollectionViewCell::deleteButtonDidClick()
{
    // The cell passes itself so the callback's owner can find which item was tapped; with no
    // callback set, the tap does nothing.
    if (m_deleteBlock)
        m_deleteBlock(this);
}

void RCDeviceCollectionViewCell::powerButtonDidclick()
{
    if (m_powerBlock)
        m_powerBlock(this);
}

void RCDeviceCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // A reused cell must not call the callbacks of the item it showed before, so both are cleared
    // and the power state is reset to off.
    m_deleteBlock = {};
    m_powerBlock = {};
    setPowerOn(false);
}

void RCDeviceCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal pad = inset(w);
    const qreal icon = iconSide(w);
    m_deviceTypeIcon->setFrame(QRectF(pad, pad, icon, icon));
    const qreal power = powerSide(w);
    // At w = 165: the icon is 40 square at (12, 12), and the power button is 36 square at x = 165
    // − 12 − 36 = 117. Its corner radius of 18 makes it round.
    m_powerButton->setFrame(QRectF(w - pad - power, pad, power, power));
    m_powerButton->setCornerRadius(power / 2);
    const qreal del = deleteSide(w);
    // The delete button sits at the cell's top-left corner, 28 square at w = 165, overlapping the
    // icon.
    m_deleteButton->setFrame(QRectF(0, 0, del, del));

    QFont nameFont = m_nameLabel->font();
    // Pixel sizes are rounded to whole pixels: 16 for the name and 13 for the second line at w =
    // 165.
    nameFont.setPixelSize(qRound(namePixelSize(w)));
    nameFont.setBold(true);
    m_nameLabel->setFont(nameFont);
    QFont displayFont = m_displayNameLabel->font();
    displayFont.setPixelSize(qRound(displayNamePixelSize(w)));
    m_displayNameLabel->setFont(displayFont);
    // Each line is 1.5 times its unrounded size: 19.5 and 24 at w = 165. The second line ends 12
    // above the bottom, and the name sits directly on top of it.
    const qreal displayHeight = displayNamePixelSize(w) * 1.5;
    const qreal nameHeight = namePixelSize(w) * 1.5;
    m_displayNameLabel->setFrame(QRectF(pad, h - pad - displayHeight, w - 2 * pad, displayHeight));
    m_nameLabel->setFrame(QRectF(pad, h - pad - displayHeight - nameHeight, w - 2 * pad, nameHeight));
}
