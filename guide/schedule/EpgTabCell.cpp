/*
 * Builds one schedule row whose pieces are sized from the screen width rather than from the cell:
 * the time column, a 1-point separator, the title, the state label and the reserve button. The
 * constructor creates every subview with a fixed frame, sets the cell to screen width by 50, then
 * runs layoutSubviews, which moves only the button. applyLightStyle colours a row by its index and
 * is meant to be called each time a cell is filled for a row.
 */
#include "guide/schedule/EpgTabCell.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Font.h"

namespace {

constexpr qreal kTimeColumnRatio = 45;
constexpr qreal kRowHeight = 50;
constexpr qreal kTextTop = 5;
constexpr qreal kTextHeight = 40;
constexpr qreal kLineGap = 5;
constexpr qreal kTitleGap = 10;
constexpr qreal kTitleRightReserve = 80;
constexpr qreal kStateRightInset = 100;
constexpr qreal kStateWidth = 80;
constexpr qreal kButtonCentreFraction = 10; // S / 10 from the right edge
constexpr qreal kTimeFontSize = 14;
constexpr qreal kTitleFontSize = 16;
const QColor kLineColor(192, 192, 192);
const QColor kShadedRow(242, 242, 242);
const QColor kTimeColor(80, 80, 80);

qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

QPixmap picture(const char* name)
{
    return QPixmap::fromImage(imageNamed(QString::fromLatin1(name)));
}

} // namespace

// Scales the design's 45-point column in proportion to the width: a screen exactly
// kNarrowDesignWidth wide gets 45 points, one twice as wide gets 90.
qreal EpgTabCell::timeColumnWidth(qreal w)
{
    return w * kTimeColumnRatio / ScreenMetrics::kNarrowDesignWidth;
}

EpgTabCell::EpgTabCell(const QString& reuseIdentifier) : TableViewCell(Style::Default, reuseIdentifier)
{
    const qreal s = screenWidth();
    const qreal c = timeColumnWidth(s);

    m_time = new Label(QRectF(0, kTextTop, c, kTextHeight));
    m_time->setName(QStringLiteral("time"));
    m_time->setFont(fontWithName(QStringLiteral("Heiti SC"), kTimeFontSize));
    m_time->setTextAlignment(Qt::AlignCenter);
    m_time->setText(QStringLiteral("12:00"));
    contentView()->addSubview(m_time);

    // The separator sits 5 points right of the time column and runs the full 50-point row height.
    m_lineView = new View(QRectF(c + kLineGap, 0, 1, kRowHeight));
    m_lineView->setName(QStringLiteral("lineView"));
    contentView()->addSubview(m_lineView);

    // The title starts 10 points past the time column and leaves 80 points at the right; with s =
    // 400 and c = 60 it is 400 - 70 - 80 = 250 wide.
    m_title = new Label(QRectF(c + kTitleGap, kTextTop, s - (c + kTitleGap) - kTitleRightReserve, kTextHeight));
    m_title->setName(QStringLiteral("title"));
    m_title->setFont(boldSystemFont(kTitleFontSize));
    m_title->setText(QStringLiteral("新闻联播"));
    contentView()->addSubview(m_title);

    // Spans from 100 to 20 points short of the screen's right edge; right alignment keeps short
    // state texts against that edge.
    m_live = new Label(QRectF(s - kStateRightInset, kTextTop, kStateWidth, kTextHeight));
    m_live->setName(QStringLiteral("live"));
    m_live->setFont(fontWithName(QStringLiteral("Heiti SC"), kTimeFontSize));
    m_live->setTextColor(Qt::black);
    m_live->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_live->setText(QStringLiteral("直播"));
    contentView()->addSubview(m_live);

    m_btnOrder = new Button();
    m_btnOrder->setName(QStringLiteral("btnOrder"));
    m_btnOrder->setImage(picture(kOrderOffImage), ControlState::Normal);
    m_btnOrder->setImage(picture(kOrderOnImage), ControlState::Selected);
    contentView()->addSubview(m_btnOrder);
    // The frame is set before laying out, because the button's position is computed from the
    // bounds.
    setFrame(QRectF(0, 0, s, kRowHeight));
    layoutSubviews();
}

void EpgTabCell::applyLightStyle(int row)
{
    m_lineView->setBackgroundColor(kLineColor);
    // Rows 0, 2, 4 … are shaded and odd rows are transparent.
    contentView()->setBackgroundColor(row % 2 == 0 ? kShadedRow : QColor(Qt::transparent));
    m_time->setTextColor(kTimeColor);
}

void EpgTabCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Returns when the button does not exist yet or has been destroyed, because the QPointer is
    // then null.
    if (!m_btnOrder)
        return;
    // The reserve button is a square of the row's height centred S / 10 left of the right edge.
    const QRectF area = bounds();
    const qreal side = area.height();
    // With bounds 320 wide on a 320-point screen, centreX = 320 - 32 = 288, so a 50-point button
    // spans x 263 to 313.
    const qreal centreX = area.width() - screenWidth() / kButtonCentreFraction;
    m_btnOrder->setFrame(QRectF(centreX - side / 2, 0, side, side));
}
