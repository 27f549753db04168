/*
 * A tappable day label for the schedule's week strip. A tap recolours only this view and then
 * passes its index to the delegate; setSelectView and setNormalView let the strip owner recolour
 * days. Turning the earlier chosen day back to normal is left to whoever handles the index.
 */
#include "guide/schedule/WeekDayView.h"

#include "platform/ui/Font.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr qreal kLabelHeight = 20;
constexpr qreal kFontSize = 11;
// The idle grey is shown only until the first select or normal call; after that, days switch
// between the blue and the darker normal grey.
const QColor kIdleColor(153, 153, 153);
const QColor kSelectedColor(38, 98, 170); // readable small text on the light strip
const QColor kNormalColor(100, 100, 100);

} // namespace

WeekDayView::WeekDayView(const QRectF& frame) : View(frame)
{
    // The 20-point top placement lasts only until the first layout pass, which stretches the label
    // to the view's bounds.
    m_week = new Label(QRectF(0, 0, frame.width(), kLabelHeight));
    m_week->setName(QStringLiteral("week"));
    m_week->setFont(systemFont(kFontSize));
    m_week->setTextAlignment(Qt::AlignCenter);
    m_week->setBackgroundColor(Qt::transparent);
    m_week->setTextColor(kIdleColor);
    addSubview(m_week);
    // The recogniser is attached to this view and its lambda calls back into it.
    addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) { clickWeekDay(); }));
}

void WeekDayView::clickWeekDay()
{
    // The colour is set before the delegate is told, so the day turns blue even when no delegate
    // is set.
    m_week->setTextColor(kSelectedColor);
    if (m_delegate)
        m_delegate->chooseOneWeekDayWithIndex(m_index);
}

void WeekDayView::setSelectView()
{
    m_week->setTextColor(kSelectedColor);
}

void WeekDayView::setNormalView()
{
    m_week->setTextColor(kNormalColor);
}

void WeekDayView::layoutSubviews()
{
    // The strip gives each day its full height; the name sits in the middle.
    m_week->setFrame(bounds());
}
