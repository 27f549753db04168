#include "panels/devices/PanelGroupStack.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kGroupGap = 8;
constexpr qreal kFirstTop = 6;

} // namespace

PanelGroupStack::PanelGroupStack(View* area)
    : m_area(area)
    , m_width(AppInfo::instance().screenSize().width())
    , m_gap(ScreenMetrics::scaled(kGroupGap, m_width, ScreenMetrics::kPanelDesignWidth))
    , m_top(ScreenMetrics::scaled(kFirstTop, m_width, ScreenMetrics::kPanelDesignWidth))
{
}

void PanelGroupStack::place(View* view, qreal height)
{
    const qreal h = height > 0 ? height : view->frame().height();
    view->setFrame(QRectF(0, m_top, m_width, h));
    // The rule before the view joins the area, which then lays out once for it.
    Layout::constrain(view, LayoutAttribute::Top, m_area, LayoutAttribute::Top, 1, m_top);
    m_area->addSubview(view);
    m_top += h + m_gap;
}
