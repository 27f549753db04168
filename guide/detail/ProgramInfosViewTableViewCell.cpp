/*
 * Builds a broadcast row's cell. createUI adds the channel icon, name, start text and reservation
 * toggle to the content view once, and layoutSubviews places them from the cell's frame, so every
 * resize reruns the same geometry.
 */
#include "guide/detail/ProgramInfosViewTableViewCell.h"

#include "platform/core/AppInfo.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Font.h"

namespace {

constexpr qreal kRowHeight = 44;
constexpr qreal kIconLeading = 20;
constexpr qreal kNameGap = 20;        // after the icon's trailing edge
constexpr qreal kNameBelowIcon = 10;  // the name's centre below the icon's
constexpr qreal kNameFontSize = 10;
constexpr qreal kNameHeight = 14;
constexpr qreal kStartFontSize = 12;
constexpr qreal kStartHeight = 16;
const QColor kNameColor(100, 100, 100);

QPixmap picture(const char* name)
{
    return QPixmap::fromImage(imageNamed(QString::fromLatin1(name)));
}

} // namespace

ProgramInfosViewTableViewCell::ProgramInfosViewTableViewCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    createUI();
    // The cell starts at screen width and row height and is laid out at once, so its subviews have
    // frames before any later resize.
    setFrame(QRectF(0, 0, AppInfo::instance().screenSize().width(), kRowHeight));
    layoutSubviews();
}

void ProgramInfosViewTableViewCell::createUI()
{
    m_channelIcon = new ImageView();
    m_channelIcon->setName(QStringLiteral("channelIcon"));
    contentView()->addSubview(m_channelIcon);

    m_channelName = new Label();
    m_channelName->setName(QStringLiteral("channelName"));
    m_channelName->setFont(systemFont(kNameFontSize));
    m_channelName->setTextColor(kNameColor);
    contentView()->addSubview(m_channelName);

    m_startDatetime = new Label();
    m_startDatetime->setName(QStringLiteral("startDatetime"));
    m_startDatetime->setFont(systemFont(kStartFontSize));
    contentView()->addSubview(m_startDatetime);

    m_btnOrder = new Button();
    m_btnOrder->setName(QStringLiteral("btnOrder"));
    // The toggle's look follows its selected state: the off image normally, the on image once
    // selected.
    m_btnOrder->setImage(picture(kOrderOffImage), ControlState::Normal);
    m_btnOrder->setImage(picture(kOrderOnImage), ControlState::Selected);
    contentView()->addSubview(m_btnOrder);
}

void ProgramInfosViewTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const qreal width = frame().width();
    const qreal height = frame().height();
    const qreal iconCentreY = height / 2;
    m_channelIcon->setFrame(QRectF(kIconLeading, iconCentreY - kIconSide / 2, kIconSide, kIconSide));
    const qreal textLeft = kIconLeading + kIconSide + kNameGap;
    const qreal side = toggleSide(width);
    // Text runs from textLeft to width − 2.5 × side, leaving a gap of one side before the toggle,
    // which spans width − 1.5 × side to width − 0.5 × side; the max keeps the width from going
    // negative in a narrow cell.
    const qreal textWidth = std::max<qreal>(0, width - 2 * side - textLeft - side / 2);
    // With height 44, the icon centre is at 22 and the name's centre at 32, so the name spans 25
    // to 39 and the start text, directly above it, spans 9 to 25.
    const qreal nameTop = iconCentreY + kNameBelowIcon - kNameHeight / 2;
    m_channelName->setFrame(QRectF(textLeft, nameTop, textWidth, kNameHeight));
    m_startDatetime->setFrame(QRectF(textLeft, nameTop - kStartHeight, textWidth, kStartHeight));
    m_btnOrder->setFrame(QRectF(width - side - side / 2, iconCentreY - side / 2, side, side));
}
