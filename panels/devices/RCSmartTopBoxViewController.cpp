#include "panels/devices/RCSmartTopBoxViewController.h"

#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kDesignWidth = 375;
constexpr qreal kTopGroupHeight = 84;
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

PanelKeyBinding key(const char* path, const char* keyName, const char* image = "", const char* title = "",
                    bool titleUnderImage = false)
{
    const QString picture = QString::fromLatin1(image);
    return PanelKeyBinding{QString::fromLatin1(path), QString::fromLatin1(keyName), picture, picture,
                           QString::fromUtf8(title), titleUnderImage};
}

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
        key("topButtonGroupView.leftButton", "power", "icon_rdPower", "机顶盒开关", true),
        key("addSubGroupView.addButton", "vol+"),
        key("addSubGroupView.subButton", "vol-"),
        key("cursorGroupView.leftTopButton", "boot", "icon_rdHome"),
        key("cursorGroupView.leftBottomButton", "menu", "icon_rdMenu"),
        key("cursorGroupView.rightTopButton", "mute", "icon_rdMute"),
        key("cursorGroupView.rightBottomButton", "back", "icon_rdBack"),
        key("cursorGroupView.cursorView.okButton", "ok"),
        key("cursorGroupView.cursorView.upButton", "up"),
        key("cursorGroupView.cursorView.downButton", "down"),
        key("cursorGroupView.cursorView.leftButton", "left"),
        key("cursorGroupView.cursorView.rightButton", "right"),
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
    return d;
}

void RCSmartTopBoxViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = w / kDesignWidth;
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
