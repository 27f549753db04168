#include "panels/devices/SweeperViewController.h"

#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDCursorGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

PanelKeyBinding key(const char* path, const char* keyName, const char* image = "")
{
    const QString picture = QString::fromLatin1(image);
    return PanelKeyBinding{QString::fromLatin1(path), QString::fromLatin1(keyName), picture, picture, {}, false};
}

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
        key("cursorGroupView.leftTopButton", "charge", "icon_rdHome"),
        key("cursorGroupView.cursorView.okButton", "pause", "icon_dvdPause"),
        key("cursorGroupView.cursorView.upButton", "up"),
        key("cursorGroupView.cursorView.rightButton", "right"),
        key("cursorGroupView.cursorView.downButton", "down"),
        key("cursorGroupView.cursorView.leftButton", "left"),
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
