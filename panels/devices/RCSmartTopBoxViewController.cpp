#include "panels/devices/RCSmartTopBoxViewController.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kTopGroupHeight = 84;
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

} // namespace

RCSmartTopBoxViewController::RCSmartTopBoxViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription RCSmartTopBoxViewController::panelDescription()
{
    PanelDescription d;
    // "mute" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid. The binding keys' rows ("avtvpower", "avtvsource") are
    // not main keys either, so a bound TV's codes are listed among the other keys too.
    d.mainKeys = {"boot", "power", "menu", "back", "vol+", "vol-", "left", "right", "up", "down", "ok"};
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "机顶盒开关", true),
        panelKey("addSubGroupView.addButton", "vol+"),
        panelKey("addSubGroupView.subButton", "vol-"),
        panelKey("cursorGroupView.leftTopButton", "boot", "icon_rdHome"),
        panelKey("cursorGroupView.leftBottomButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "mute", "icon_rdMute"),
        panelKey("cursorGroupView.rightBottomButton", "back", "icon_rdBack"),
        panelKey("cursorGroupView.cursorView.okButton", "ok"),
        panelKey("cursorGroupView.cursorView.upButton", "up"),
        panelKey("cursorGroupView.cursorView.downButton", "down"),
        panelKey("cursorGroupView.cursorView.leftButton", "left"),
        panelKey("cursorGroupView.cursorView.rightButton", "right"),
    };
    d.tvBinding = TvBindingKeys{QStringLiteral("topButtonGroupView.middleButton"),
                                QStringLiteral("topButtonGroupView.rightButton"),
                                QStringLiteral("topButtonGroupView"),
                                QStringLiteral("icon_rdPower"),
                                QStringLiteral("电视机开关"),
                                QStringLiteral("icon_rdSource"),
                                QStringLiteral("输入选择")};
    // The grid sets no height of the panel's own; the content still ends below it, so the grid
    // scrolls into view like on every other panel.
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}

void RCSmartTopBoxViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    PanelGroupStack stack(area);
    stack.add<RDTopButtonGroupView>(QStringLiteral("topButtonGroupView"), kTopGroupHeight * k);
    // The lone rocker keeps its own size, centred in its row.
    auto* rocker = stack.add<RDAddSubButton>(QStringLiteral("addSubGroupView"), RDAddSubButton::rockerHeight(w));
    QRectF frame = rocker->frame();
    frame.setWidth(RDAddSubButton::rockerWidth(w));
    frame.moveLeft((w - frame.width()) / 2);
    rocker->setFrame(frame);
    stack.add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), w * kCursorGroupRatio);
}
