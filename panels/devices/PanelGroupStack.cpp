#include "panels/devices/PanelGroupStack.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kDesignWidth = 375;
constexpr qreal kGroupGap = 8;
constexpr qreal kFirstTop = 6;

} // namespace

PanelGroupStack::PanelGroupStack(View* area)
    : m_area(area)
    , m_width(AppInfo::instance().screenSize().width())
    , m_gap(kGroupGap * m_width / kDesignWidth)
    , m_top(kFirstTop * m_width / kDesignWidth)
{
}

void PanelGroupStack::place(View* view, qreal height)
{
    const qreal h = height > 0 ? height : view->frame().height();
    view->setFrame(QRectF(0, m_top, m_width, h));
    m_area->addSubview(view);
    Layout::top(view, m_top);
    m_top += h + m_gap;
}
