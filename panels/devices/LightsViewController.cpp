/*
 * Builds the smart-light panel. The description binds the top row, the brightness rocker, on and
 * off, and sixteen colour keys, each sending "c_" plus its hex. Every bound key is made a main
 * key, and HideWithRocker hides keys the remote lacks. buildKeyArea stacks the two light groups,
 * then a view of colour buttons in rows of four, sized by the screen width. Each button is named
 * after its outlet so the paths from colorPath find it.
 */
#include "panels/devices/LightsViewController.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDColorButton80.h"
#include "platform/core/AppInfo.h"

#include <QColor>

namespace {

constexpr qreal kColorRowStep = 62;
constexpr int kColorsPerRow = 4;
constexpr auto kColorKeyPrefix = "c_";
const QString kColorsView = QStringLiteral("colorButtonsView");
const QString kRockerPath = QStringLiteral("singleAddSubGroupView.lightAddSubButton");

// For example "colorButtonsView.mainRedButton". This must match the name set on the button in
// buildKeyArea.
QString colorPath(const LightsViewController::ColorKey& color)
{
    return kColorsView + QLatin1Char('.') + color.outlet;
}

} // namespace

LightsViewController::LightsViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

const QList<LightsViewController::ColorKey>& LightsViewController::colorKeys()
{
    // List order is layout order: entry i goes to row i / 4, column i % 4. The first row holds the
    // four main colours.
    static const QList<ColorKey> keys{
        {"mainRedButton", "ff0000"},     {"mainGreenButton", "00ff00"},   {"mainBlueButton", "0000ff"},
        {"mainWhiteButton", "ffffff"},   {"extColorButton1", "822216"},   {"extColorButton2", "126f32"},
        {"extColorButton3", "212f73"},   {"extColorButton4", "7a4429"},   {"extColorButton5", "288e21"},
        {"extColorButton6", "170c4c"},   {"extColorButton7", "c9933e"},   {"extColorButton8", "035098"},
        {"extColorButton9", "732741"},   {"extColorButton10", "b7a2a8"},  {"extColorButton11", "03436c"},
        {"extColorButton12", "3c1f39"},
    };
    return keys;
}

PanelDescription LightsViewController::panelDescription()
{
    PanelDescription d;
    // The top row keeps its group's own look; its titles say what the round keys do.
    d.bindings = {
        panelKey(QStringLiteral("lightTopButtonGroup.modeButton"), "mode", "", "模式"),
        panelKey(QStringLiteral("lightTopButtonGroup.time4hButton"), "4h", "", "4H"),
        panelKey(QStringLiteral("lightTopButtonGroup.time8hButton"), "8h", "", "8H"),
        panelKey(QStringLiteral("lightTopButtonGroup.multiColorButton"), "multicolor", "", "多彩"),
        panelKey(kRockerPath + QStringLiteral(".addButton"), "lightness+"),
        panelKey(kRockerPath + QStringLiteral(".subButton"), "lightness-"),
        panelKey(QStringLiteral("singleAddSubGroupView.leftButton"), "power", "IconPower", "开灯", TitlePlacement::UnderImage),
        panelKey(QStringLiteral("singleAddSubGroupView.rightButton"), "poweroff", "IconPower", "关灯", TitlePlacement::UnderImage),
    };
    for (const ColorKey& color : colorKeys())
        d.bindings << PanelKeyBinding{colorPath(color), QLatin1String(kColorKeyPrefix) + color.hex, {}, {}, {}};
    // Every key with a button is a main key.
    for (const PanelKeyBinding& binding : std::as_const(d.bindings))
        d.mainKeys << binding.key;
    d.labels = {{kRockerPath, QStringLiteral("亮度")}};
    d.bindingRule = BindingRule::HideWithRocker;
    d.rockerPath = kRockerPath;
    // These are the keys of the rocker's two halves bound above. If either is missing, the rocker
    // at rockerPath is hidden as a whole.
    d.rockerKeys = {QStringLiteral("lightness+"), QStringLiteral("lightness-")};
    // The grid's keys stay reachable: the content grows by the grid.
    d.otherKeys = OtherKeysMode::Grid;
    return d;
}

void LightsViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    // k scales the design's 62-point row step to the screen.
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    PanelGroupStack stack(area);
    stack.addGroup(KeyGroup::LightTop);
    stack.addGroup(KeyGroup::Light);
    // This is rounded-up division: 16 keys at 4 per row give 4 rows, so the view is 4 × 62 × k
    // high.
    const int rows = (colorKeys().size() + kColorsPerRow - 1) / kColorsPerRow;
    View* colors = stack.add<View>(kColorsView, rows * kColorRowStep * k);
    for (int i = 0; i < colorKeys().size(); ++i) {
        const ColorKey& color = colorKeys().at(i);
        auto* button = new RDColorButton80();
        button->setName(color.outlet);
        const qreal side = button->frame().width();
        // The gaps are equal at both edges and between keys. With w 375 and a 60-point side, the
        // gap is (375 - 240) / 5 = 27, putting the columns at 27, 114, 201 and 288.
        const qreal gap = (w - kColorsPerRow * side) / (kColorsPerRow + 1);
        const int column = i % kColorsPerRow;
        const int row = i / kColorsPerRow;
        // The button is centred in its row band. With k 1 and a 60-point height, row 1's top is 62
        // + 1 = 63.
        const qreal top = row * kColorRowStep * k + (kColorRowStep * k - button->frame().height()) / 2;
        button->setFrame(QRectF(gap + column * (side + gap), top, side, button->frame().height()));
        // The colour is parsed from "#" plus the six hex digits.
        button->setColor(QColor(QLatin1Char('#') + color.hex));
        colors->addSubview(button);
    }
}
