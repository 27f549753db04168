#include "panels/devices/SweeperViewController.h"

SweeperViewController::SweeperViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription SweeperViewController::panelDescription()
{
    PanelDescription d;
    d.groups = {KeyGroup::Cursor};
    // "ok" has no button (the pad's centre sends "pause"); as a main key it stays out of the grid.
    d.mainKeys = {"left", "right", "up", "down", "ok", "charge", "pause"};
    d.bindings = {panelKey("cursorGroupView.leftTopButton", "charge", "icon_rdHome")};
    d.bindings << cursorPadKeys("pause", "icon_dvdPause");
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton"), QStringLiteral("cursorGroupView.rightTopButton"),
                     QStringLiteral("cursorGroupView.rightBottomButton")};
    d.otherKeys = OtherKeysMode::Sweeper;
    d.bindingRule = BindingRule::Disable;
    return d;
}
