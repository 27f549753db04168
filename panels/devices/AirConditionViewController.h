#pragma once

#include "panels/devices/AirConditionDisplayView.h"
#include "panels/devices/AirConditionerPower.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDSquareButton176.h"
#include "panels/kit/ZPOtherKeysView.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Control;

// The key panel of air conditioners (device type 7). It ties no button to a fixed key: it keeps
// a model of the appliance (on or off, one of five modes, a cooling and a heating temperature),
// builds the key name from it ("ar26", "ah18", "aa", "off" ...) and sends that key through the
// base, so the panel-wide "_r" alternation applies. The state lives per remote in the user
// defaults under "LocalDeviceIdKey" + local id, shared with the quick power key of the remote
// home, which sends what this panel's power key would (AirConditionerPower) and flips only
// "ARPowerKey"; the panel reloads it each time it is about to be shown. A power key without a
// code sends nothing: the user is told and the power stays.
// A remote without a local id keeps no state.
class AirConditionViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "AirConditionViewController";
    static constexpr auto kStatePrefix = "LocalDeviceIdKey";
    static constexpr auto kPowerKey = AirConditionerPower::kPowerKey;
    static constexpr auto kModelKey = AirConditionerPower::kModelKey;
    static constexpr auto kTempKey = AirConditionerPower::kTempKey;
    static constexpr auto kOffKey = AirConditionerPower::kOffKey;
    static constexpr auto kTurnOnFirst = "请先打开空调";
    static constexpr auto kNotAvailable = "本功能即将开放，请耐心等待。";
    static constexpr qint64 kMinTemperature = AirConditionerPower::kMinTemperature;
    static constexpr qint64 kMaxTemperature = AirConditionerPower::kMaxTemperature;
    static constexpr qint64 kDefaultTemperature = AirConditionerPower::kDefaultTemperature;
    // Tags of the rocker's halves.
    static constexpr int kAddTag = 1;
    static constexpr int kSubTag = 0;

    explicit AirConditionViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void reloadDisplayViewDatas(const std::shared_ptr<RemoteDevice>& device) override;

    // The key name of a mode: the mode key itself, or for cooling and heating the mode key
    // followed by the temperature (an unset 0 becomes 26 and stays so).
    [[nodiscard]] QString currentTempRemoteKeyWithModel(const QString& model);
    // Steps to the next mode whose key has a code and returns that code; after one full pass
    // without a code the mode is left as it was and the result is null.
    [[nodiscard]] QString loopUntilGotRemoteData();

    void powerAction();
    void changeModel();
    void tempAction(Control* sender);
    void showNotAvalivableHud();
    void loadConfiguration();
    void saveConfiguration();
    void updateStatusView();

    [[nodiscard]] bool isPowerOn() const { return m_isPowerOn; }
    [[nodiscard]] qint64 temperature() const { return m_temperature; }
    // Reading an unset or empty mode stores and returns "ar".
    [[nodiscard]] QString currentModel();
    [[nodiscard]] QVariantMap config() const { return m_config; }
    [[nodiscard]] QStringList modelKeys() const { return m_modelKeys; }
    [[nodiscard]] QStringList modelKeyNames() const { return m_modelKeyNames; }
    [[nodiscard]] QStringList modelKeyImages() const { return m_modelKeyImages; }

    [[nodiscard]] RDSquareButton176* powerButton() const { return m_powerButton; }
    [[nodiscard]] RDAddSubButton* tempAddSubButton() const { return m_tempAddSubButton; }
    [[nodiscard]] ZPOtherKeysView* functionButtonView() const { return m_functionButtonView; }
    // The extra-keys row, always empty here: made when first asked for, in the room kept for it.
    [[nodiscard]] ZPOtherKeysView* otherKeyView() const;
    // The display of the mode, the temperature and the wind, drawn by one view.
    [[nodiscard]] AirConditionDisplayView* displayView() const { return m_displayView; }
    // The function keys "Mode", "Speed", "Direction", "Swing", in that order.
    [[nodiscard]] QList<Control*> functionButtons() const { return m_functionButtons; }

protected:
    void buildKeyArea(View* area) override;

private:
    void setupFunctionButtonsView();
    void setupTempAddSubButton();
    void setupPowerButton();
    [[nodiscard]] static bool hasTemperature(const QString& model);
    [[nodiscard]] qint64 storedTemperature(const QString& model) const;
    [[nodiscard]] QString stateKey() const;

    bool m_isPowerOn = false;
    qint64 m_temperature = 0;
    QString m_currentModel;
    QStringList m_modelKeys;
    QStringList m_modelKeyNames;
    QStringList m_modelKeyImages;
    QVariantMap m_config;
    bool m_configLoaded = false;
    QList<Control*> m_functionButtons;

    QPointer<RDSquareButton176> m_powerButton;
    QPointer<RDAddSubButton> m_tempAddSubButton;
    QPointer<ZPOtherKeysView> m_functionButtonView;
    QPointer<ZPOtherKeysView> m_otherKeyView;
    QPointer<View> m_otherKeyArea;
    qreal m_otherKeyTop = 0;
    QPointer<AirConditionDisplayView> m_displayView;
};
