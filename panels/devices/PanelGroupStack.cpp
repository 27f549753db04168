/*
 * Lays a panel's groups out one under another in its key area, in the order the calls come. The
 * constructor reads the screen width once and scales the gap and the first top from it. addGroup
 * takes each standard group's height from groupHeight and picks its view type and name. Every add
 * then goes through place, which frames the view full width at the running top, pins its top to
 * the area, adds it and moves the running top down. top() tells where the next view would start.
 */
#include "panels/devices/PanelGroupStack.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/NumberPad.h"
#include "panels/kit/LightTopButtonGroupView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDAddSubGroupView.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDLightGroupView.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDPlayControlGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kGroupGap = 8;
constexpr qreal kFirstTop = 6;

// Heights on a 375-point screen.
constexpr qreal kTopGroupHeight = 84;
constexpr qreal kRockersGroupHeight = 170;
constexpr qreal kPlayBasicHeight = 80;
constexpr qreal kPlayControlHeight = 170;
constexpr qreal kLightTopGroupHeight = 100;
// The cursor group is as high as this share of the screen's width.
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

} // namespace

PanelGroupStack::PanelGroupStack(View* area)
    : m_area(area)
    , m_width(AppInfo::instance().screenSize().width())
    , m_gap(ScreenMetrics::scaled(kGroupGap, m_width, ScreenMetrics::kPanelDesignWidth))
    , m_top(ScreenMetrics::scaled(kFirstTop, m_width, ScreenMetrics::kPanelDesignWidth))
{
}

// Static, so a panel can size a group without building a stack.
qreal PanelGroupStack::groupHeight(KeyGroup group, qreal w)
{
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    switch (group) {
    case KeyGroup::Top:
        return kTopGroupHeight * k;
    case KeyGroup::AddSub:
    case KeyGroup::Volume:
    case KeyGroup::Light:
        return kRockersGroupHeight * k;
    // The lone rocker takes its height from the rocker button itself, not from the table above.
    case KeyGroup::LoneRocker:
        return RDAddSubButton::rockerHeight(w);
    case KeyGroup::Cursor:
        // Scales with the width alone, e.g. 375 wide gives 209 and 414 wide gives about 230.7.
        return w * kCursorGroupRatio;
    case KeyGroup::PlayBasic:
        return kPlayBasicHeight * k;
    case KeyGroup::PlayControl:
        return kPlayControlHeight * k;
    case KeyGroup::LightTop:
        return kLightTopGroupHeight * k;
    }
    // Reached only for a value outside the listed groups; place would then fall back to the view's
    // own frame height.
    return 0;
}

View* PanelGroupStack::addGroup(KeyGroup group)
{
    const qreal height = groupHeight(group, m_width);
    switch (group) {
    case KeyGroup::Top:
        return add<RDTopButtonGroupView>(QStringLiteral("topButtonGroupView"), height);
    case KeyGroup::AddSub:
        return add<RDAddSubGroupView>(QStringLiteral("addSubGroupView"), height);
    case KeyGroup::Volume:
        return add<RDVolGroupView>(QStringLiteral("volGroupView"), height);
    case KeyGroup::LoneRocker: {
        // Named like the rocker group, so paths such as "addSubGroupView.addButton" reach this
        // single button's halves.
        auto* rocker = add<RDAddSubButton>(QStringLiteral("addSubGroupView"), height);
        QRectF frame = rocker->frame();
        frame.setWidth(RDAddSubButton::rockerWidth(m_width));
        // Narrowed to the rocker's width and centred, e.g. a 100-wide rocker on a 375-wide screen
        // gets left 137.5.
        frame.moveLeft((m_width - frame.width()) / 2);
        rocker->setFrame(frame);
        return rocker;
    }
    case KeyGroup::Cursor:
        return add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), height);
    case KeyGroup::PlayBasic:
        return add<RDPlayControlBasicView>(QStringLiteral("playControlBasicView"), height);
    case KeyGroup::PlayControl:
        return add<RDPlayControlGroupView>(QStringLiteral("rdPlayControlGroupView"), height);
    case KeyGroup::LightTop:
        return add<LightTopButtonGroupView>(QStringLiteral("lightTopButtonGroup"), height);
    case KeyGroup::Light:
        return add<RDLightGroupView>(QStringLiteral("singleAddSubGroupView"), height);
    }
    // A group outside the listed ones adds nothing.
    return nullptr;
}

View* PanelGroupStack::addNumberPad(const QString& name, NumberPadKind kind)
{
    // Only a plain View of the pad's height is stacked here; the pad itself is not built.
    return add<View>(name, NumberPad::padHeight(kind, m_width));
}

void PanelGroupStack::place(View* view, qreal height)
{
    // A height of zero or less keeps the view's own frame height, as with a zero from groupHeight.
    const qreal h = height > 0 ? height : view->frame().height();
    view->setFrame(QRectF(0, m_top, m_width, h));
    // The rule before the view joins the area, which then lays out once for it.
    Layout::constrain(view, LayoutAttribute::Top, m_area, LayoutAttribute::Top, 1, m_top);
    m_area->addSubview(view);
    // The gap follows every view, so top() after the last view includes one trailing gap.
    m_top += h + m_gap;
}
