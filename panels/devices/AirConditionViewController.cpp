/*
 * Runs the air conditioner's key panel around three values: power, current mode and temperature.
 * viewDidLoad fills the parallel mode lists before the base builds the widgets through
 * buildKeyArea. reloadDisplayViewDatas then loads the stored state, writes it back and refreshes
 * the display. The power, mode and temperature handlers update those values, build a key name with
 * currentTempRemoteKeyWithModel, send its code and call updateStatusView. The state is saved on
 * disappearing, on memory warnings and after each temperature step. When stateKey is empty, both
 * load and save do nothing.
 */
#include "panels/devices/AirConditionViewController.h"

#include "kit/ButtonUtil.h"
#include "kit/ScreenMetrics.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "panels/devices/AirConditionDisplayView.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/RDSquareButton176.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"

#include <algorithm>

namespace {

// Design height of the row holding the rocker and the power key; buildKeyArea multiplies it by k.
constexpr qreal kControlHeight = 160;
constexpr qreal kPowerImageGap = 4.0;
constexpr int kFunctionColumns = 4;

constexpr auto kPowerImage = "IconPower";
constexpr auto kPowerTitle = "开关";
constexpr auto kRockerTitle = "温度";
constexpr auto kCoolModel = "ar";
constexpr auto kHeatModel = "ah";
// Power is stored as the text "1" or "0", and loadConfiguration and keyForState parse it back as a
// number.
constexpr auto kPowerOnValue = "1";
constexpr auto kPowerOffValue = "0";
// Shown instead of a number when the power is off, when the mode has no temperature, or when no
// temperature is set.
constexpr auto kUnsetTemperature = "--";

// Key names for the function row. The key at index 0 is wired to changeModel, and each other key
// shows the not-available message.
const QStringList kFunctionKeys{"Mode", "Speed", "Direction", "Swing"};
// Shown as they stand, whatever the interface language.
const QStringList kFunctionNames{"模式", "风量", "风向", "扫风"};

} // namespace

AirConditionViewController::AirConditionViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription AirConditionViewController::panelDescription()
{
    // No main keys, no key table, no other keys: the panel builds every key name itself.
    PanelDescription d;
    d.otherKeys = OtherKeysMode::None;
    return d;
}

void AirConditionViewController::viewDidLoad()
{
    // The modes, their names and their pictures share one order, so updateStatusView reads all
    // three at the same index.
    m_modelKeys = AirConditionerPower::kModelKeys;
    m_modelKeyNames.clear();
    for (const char* name : {"自动", "制冷", "抽湿", "送风", "制热"})
        m_modelKeyNames << localizedString(QString::fromUtf8(name));
    m_modelKeyImages = {"ACModeAuto", "ACModeCool", "ACModeDry", "ACModeFan", "ACModeHeat"};
    // The base lays the widgets out (buildKeyArea), sets the function row, rocker and power key
    // up there, and binds an empty key table.
    BaseSubDeviceView::viewDidLoad();
    // Runs after the base has built the display. With nothing loaded yet, power is off, so it
    // shows cooling (currentModel's fallback) and "--".
    updateStatusView();
}

void AirConditionViewController::buildKeyArea(View* area)
{
    // The layout is derived from the screen width, not from the area's own width.
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    PanelGroupStack stack(area);
    // placeInRow keeps whatever y the stack gave the display and redoes only its x, size and item
    // layout.
    m_displayView = stack.add<AirConditionDisplayView>(QStringLiteral("displayView"), AirConditionDisplayView::rowHeight(w));
    m_displayView->placeInRow(w);

    m_functionButtonView = stack.add<ZPOtherKeysView>(QStringLiteral("functionButtonView"), ZPOtherKeysView::keyHeight(w));
    setupFunctionButtonsView();

    View* controls = stack.add<View>(QStringLiteral("controlView"), kControlHeight * k);
    const qreal rockerW = RDAddSubButton::rockerWidth(w);
    const qreal rockerH = RDAddSubButton::rockerHeight(w);
    // Centres the rocker in the left half of the row. With w = 400, k = 1 and a 100×60 rocker, its
    // frame starts at (50, 50).
    m_tempAddSubButton = new RDAddSubButton(QRectF(w / 4 - rockerW / 2, (kControlHeight * k - rockerH) / 2, rockerW, rockerH));
    m_tempAddSubButton->setName(QStringLiteral("tempAddSubButton"));
    controls->addSubview(m_tempAddSubButton);
    setupTempAddSubButton();
    // The square key sizes itself when made.
    m_powerButton = new RDSquareButton176();
    const QSizeF power = m_powerButton->frame().size();
    // Centred at three quarters of the width, mirroring the rocker.
    m_powerButton->setFrame(QRectF(QPointF(w * 3 / 4 - power.width() / 2, (kControlHeight * k - power.height()) / 2), power));
    m_powerButton->setName(QStringLiteral("powerButton"));
    controls->addSubview(m_powerButton);
    setupPowerButton();

    // The extra-keys row stays empty (0 high): only its place is kept, the view is made if asked for.
    m_otherKeyArea = area;
    // The stack's bottom is kept so that otherKeyView can later put a 0-high row exactly there.
    m_otherKeyTop = stack.top();
    reserveKeyAreaTo(m_otherKeyTop);
}

ZPOtherKeysView* AirConditionViewController::otherKeyView() const
{
    // Built at most once, and only after buildKeyArea has stored the area; before that the result
    // is null.
    if (!m_otherKeyView && m_otherKeyArea) {
        auto* row = new ZPOtherKeysView(QRectF(0, m_otherKeyTop, m_otherKeyArea->frame().width(), 0));
        row->setName(QStringLiteral("otherKeyView"));
        // Ties the row's top to the area's top plus m_otherKeyTop, with a multiplier of 1.
        Layout::constrain(row, LayoutAttribute::Top, m_otherKeyArea, LayoutAttribute::Top, 1, m_otherKeyTop);
        m_otherKeyArea->addSubview(row);
        // The const_cast lets this const getter cache the row it creates.
        const_cast<AirConditionViewController*>(this)->m_otherKeyView = row;
    }
    return m_otherKeyView;
}

void AirConditionViewController::setupFunctionButtonsView()
{
    // The frame then takes the height the view reports for these keys, replacing the height the
    // stack gave it.
    const QList<RDRoundCornerButton*> keys = m_functionButtonView->updateKeysWith(kFunctionKeys, kFunctionNames, kFunctionColumns);
    QRectF frame = m_functionButtonView->frame();
    frame.setHeight(m_functionButtonView->viewHeight());
    m_functionButtonView->setFrame(frame);
    m_functionButtons.clear();
    for (int i = 0; i < keys.size(); ++i) {
        RDRoundCornerButton* key = keys.at(i);
        m_functionButtons << key;
        if (i == 0)
            key->addTarget(ControlEvent::TouchUpInside, [this](Control*) { changeModel(); });
        else
            key->addTarget(ControlEvent::TouchUpInside, [this](Control*) { showNotAvalivableHud(); });
    }
}

void AirConditionViewController::setupTempAddSubButton()
{
    m_tempAddSubButton->setTitle(localizedString(QString::fromUtf8(kRockerTitle)));
    // Both halves share one handler. The tag set here is what tempAction reads to tell up from
    // down, and a half that comes back null is skipped.
    for (Control* half : {static_cast<Control*>(m_tempAddSubButton->addButton()),
                          static_cast<Control*>(m_tempAddSubButton->subButton())}) {
        if (!half)
            continue;
        half->setTag(half == m_tempAddSubButton->addButton() ? kAddTag : kSubTag);
        half->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { tempAction(sender); });
    }
}

void AirConditionViewController::setupPowerButton()
{
    const QPixmap image = ImageView::imageNamed(QString::fromLatin1(kPowerImage));
    // The same picture is used in all three states, so selecting the key to show power on does not
    // swap its image.
    for (ControlState state : {ControlState::Normal, ControlState::Highlighted, ControlState::Selected})
        m_powerButton->setImage(image, state);
    m_powerButton->setTitle(localizedString(QString::fromUtf8(kPowerTitle)));
    updateButtonTitleAndImageSpace(m_powerButton, kPowerImageGap);
    m_powerButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { powerAction(); });
}

void AirConditionViewController::reloadDisplayViewDatas(const std::shared_ptr<RemoteDevice>& device)
{
    BaseSubDeviceView::reloadDisplayViewDatas(device);
    // Loads after the base call and refreshes the display last, so the display shows the state
    // just read.
    loadConfiguration();
    updateStatusView();
}

void AirConditionViewController::viewWillDisappear(bool animated)
{
    BaseSubDeviceView::viewWillDisappear(animated);
    // Saves on leaving, so a later reload or the home's quick power key reads the latest power and
    // mode.
    saveConfiguration();
}

void AirConditionViewController::didReceiveMemoryWarning()
{
    saveConfiguration();
    BaseSubDeviceView::didReceiveMemoryWarning();
}

QString AirConditionViewController::currentModel()
{
    // An empty mode becomes cooling and is stored, so even this getter can change state.
    if (m_currentModel.isEmpty())
        m_currentModel = QString::fromLatin1(kCoolModel);
    return m_currentModel;
}

bool AirConditionViewController::hasTemperature(const QString& model)
{
    return model == QLatin1String(kCoolModel) || model == QLatin1String(kHeatModel);
}

qint64 AirConditionViewController::storedTemperature(const QString& model) const
{
    // Any missing level (mode entry, map or temperature key) gives 0, which callers treat as
    // unset.
    return m_config.value(model).toMap().value(QString::fromLatin1(kTempKey)).toLongLong();
}

QString AirConditionViewController::stateKey() const
{
    const std::shared_ptr<RemoteDevice> remote = device();
    // No remote, or a remote without a local id, gives an empty key.
    if (!remote || remote->localDevice_id().isEmpty())
        return QString();
    return QString::fromLatin1(kStatePrefix) + remote->localDevice_id();
}

QString AirConditionViewController::currentTempRemoteKeyWithModel(const QString& model)
{
    // Modes without a temperature are their own key name, for example "aw".
    if (!hasTemperature(model))
        return model;
    // The 0 is replaced in m_temperature itself, so the display shows 26 afterwards. Cooling with
    // 0 gives "ar26".
    if (m_temperature == 0)
        m_temperature = kDefaultTemperature;
    return model + QString::number(m_temperature);
}

QString AirConditionViewController::loopUntilGotRemoteData()
{
    const QString start = currentModel();
    // A mode not among the five gives -1, and then nothing is tried or changed.
    const qsizetype from = m_modelKeys.indexOf(start);
    if (from < 0)
        return QString();
    const qint64 startTemperature = m_temperature;
    // One full pass at most: with no code for any mode the mode stays where it was.
    for (qsizetype step = 1; step <= m_modelKeys.size(); ++step) {
        // Starts one past the current mode and wraps. From "ah" (index 4) the first try is "aa",
        // and the fifth try is "ah" itself.
        const QString next = m_modelKeys.at((from + step) % m_modelKeys.size());
        m_currentModel = next;
        // Each candidate uses its own stored temperature before its key is built, so heating uses
        // the heating value.
        m_temperature = storedTemperature(next);
        const QString code = remoteDatasForkey(currentTempRemoteKeyWithModel(next));
        if (!code.isEmpty())
            return code;
    }
    // Both values are restored, because each try overwrote them.
    m_currentModel = start;
    m_temperature = startTemperature;
    return QString();
}

void AirConditionViewController::powerAction()
{
    QString code;
    // Switching off always sends the off key. Switching on depends on whether a state was loaded.
    if (m_isPowerOn) {
        code = remoteDatasForkey(QString::fromLatin1(kOffKey));
    } else if (m_configLoaded) {
        const QString model = currentModel();
        // The temperature stored for the mode replaces the panel's value before the key is built.
        m_temperature = storedTemperature(model);
        if (m_temperature == 0)
            m_temperature = kDefaultTemperature;
        code = remoteDatasForkey(currentTempRemoteKeyWithModel(model));
    } else {
        // Nothing was loaded (no local id): switch on in cooling at the default.
        code = remoteDatasForkey(QString::fromLatin1(kCoolModel) + QString::number(kDefaultTemperature));
    }
    // A key without a code is never shown as sent: the appliance did not change either.
    if (code.isEmpty()) {
        CXHudView::showMessage(localizedString(QString::fromUtf8(AirConditionerPower::kNoCode)));
        return;
    }
    sendSinleRemoteCMD(code);
    // Power flips only after a code was sent, and the selected state of the button follows it.
    m_isPowerOn = !m_isPowerOn;
    m_powerButton->setSelected(m_isPowerOn);
    updateStatusView();
}

void AirConditionViewController::changeModel()
{
    // Mode changes work only while the power is on; otherwise just the message is shown.
    if (!m_isPowerOn) {
        CXHudView::showMessage(localizedString(QString::fromUtf8(kTurnOnFirst)));
        return;
    }
    const QString code = loopUntilGotRemoteData();
    // A full pass without any code sends nothing and leaves the toggle flag alone.
    if (!code.isEmpty())
        sendSinleRemoteCMD(code);
    // Refreshes even when nothing was sent, because the mode may have changed.
    updateStatusView();
}

void AirConditionViewController::tempAction(Control* sender)
{
    if (!m_isPowerOn) {
        CXHudView::showMessage(localizedString(QString::fromUtf8(kTurnOnFirst)));
        return;
    }
    const QString model = currentModel();
    // In a mode without a temperature, the rocker only refreshes the display.
    if (hasTemperature(model)) {
        // An unset temperature counts as the default the key builder would send.
        const qint64 current = m_temperature == 0 ? kDefaultTemperature : m_temperature;
        const bool up = sender && sender->tag() == kAddTag;
        // Clamped to 16–30. At 30, up stays 30; from an unset 0, down gives 25.
        m_temperature = up ? std::min(current + 1, kMaxTemperature) : std::max(current - 1, kMinTemperature);
        sendSinleRemoteCMD(remoteDatasForkey(currentTempRemoteKeyWithModel(model)));
        // Saved at once, under the current mode's entry.
        saveConfiguration();
    }
    updateStatusView();
}

void AirConditionViewController::showNotAvalivableHud()
{
    CXHudView::showMessage(localizedString(QString::fromUtf8(kNotAvailable)));
}

void AirConditionViewController::loadConfiguration()
{
    const QString key = stateKey();
    if (key.isEmpty())
        return;
    // An empty map means nothing has been stored for this remote yet.
    const QVariantMap stored = UserDefaults::standardUserDefaults().dictionaryForKey(key);
    if (!stored.isEmpty()) {
        // Only a stored "1" reads as on; a missing or other value reads as off.
        m_isPowerOn = stored.value(QString::fromLatin1(kPowerKey)).toString().toLongLong() == 1;
        m_currentModel = stored.value(QString::fromLatin1(kModelKey)).toString();
        // Calls currentModel(), which turns a missing mode into cooling before its temperature is
        // read.
        m_temperature = stored.value(currentModel()).toMap().value(QString::fromLatin1(kTempKey)).toLongLong();
    } else {
        // With nothing stored, the panel starts on at 26 and keeps whatever mode it already had.
        m_isPowerOn = true;
        m_temperature = kDefaultTemperature;
    }
    m_config = stored;
    m_configLoaded = true;
    // Writes the map straight back. From an empty map this creates the first entry, with the
    // default temperature for both modes.
    saveConfiguration();
    m_powerButton->setSelected(m_isPowerOn);
}

void AirConditionViewController::saveConfiguration()
{
    const QString key = stateKey();
    if (key.isEmpty())
        return;
    // Written as "1" or "0", matching what loadConfiguration and keyForState parse.
    const QString power = QString::fromLatin1(m_isPowerOn ? kPowerOnValue : kPowerOffValue);
    const QString model = currentModel();
    if (!m_config.isEmpty()) {
        m_config.insert(QString::fromLatin1(kPowerKey), power);
        m_config.insert(QString::fromLatin1(kModelKey), model);
        // Only cooling and heating store a temperature, and that mode's entry is replaced by a
        // one-key map.
        if (hasTemperature(model))
            m_config.insert(model, QVariantMap{{QString::fromLatin1(kTempKey), int(m_temperature)}});
    } else {
        // The first save stores the default for both modes, whatever the panel holds.
        const QVariantMap defaultTemperature{{QString::fromLatin1(kTempKey), int(kDefaultTemperature)}};
        m_config = QVariantMap{{QString::fromLatin1(kModelKey), model},
                               {QString::fromLatin1(kPowerKey), power},
                               {QString::fromLatin1(kCoolModel), defaultTemperature},
                               {QString::fromLatin1(kHeatModel), defaultTemperature}};
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The whole map is stored under the remote's key and then flushed.
    defaults.setObject(m_config, key);
    (void)defaults.synchronize();
}

void AirConditionViewController::updateStatusView()
{
    const QString model = currentModel();
    if (m_displayView) {
        // A number is shown only when on, in cooling or heating, and with a temperature set. Off
        // at 26 shows "--".
        const bool shown = m_isPowerOn && hasTemperature(model) && m_temperature != 0;
        m_displayView->setTemperatureText(shown ? QString::number(m_temperature) : QString::fromLatin1(kUnsetTemperature));
    }
    // An unknown mode gives -1, and QList::value returns empty strings for it, so the mode name
    // and picture go blank.
    const qsizetype index = m_modelKeys.indexOf(model);
    if (m_displayView)
        m_displayView->setMode(m_modelKeyNames.value(index), m_modelKeyImages.value(index));
}
