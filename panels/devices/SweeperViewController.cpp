#include "panels/devices/SweeperViewController.h"

#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDCursorGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

} // namespace

SweeperViewController::SweeperViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription SweeperViewController::panelDescription()
{
    PanelDescription d;
    // "ok" has no button (the pad's centre sends "pause"); as a main key it stays out of the grid.
    d.mainKeys = {"left", "right", "up", "down", "ok", "charge", "pause"};
    d.bindings = {
        panelKey("cursorGroupView.leftTopButton", "charge", "icon_rdHome"),
        panelKey("cursorGroupView.cursorView.okButton", "pause", "icon_dvdPause"),
        panelKey("cursorGroupView.cursorView.upButton", "up"),
        panelKey("cursorGroupView.cursorView.rightButton", "right"),
        panelKey("cursorGroupView.cursorView.downButton", "down"),
        panelKey("cursorGroupView.cursorView.leftButton", "left"),
    };
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton"), QStringLiteral("cursorGroupView.rightTopButton"),
                     QStringLiteral("cursorGroupView.rightBottomButton")};
    d.otherKeys = OtherKeysMode::Sweeper;
    d.bindingRule = BindingRule::Disable;
    return d;
}

void SweeperViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    PanelGroupStack stack(area);
    stack.add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), w * kCursorGroupRatio);
}
