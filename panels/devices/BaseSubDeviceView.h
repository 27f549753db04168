#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/CXBaseViewController.h"
#include "panels/devices/PanelDescription.h"
#include "panels/home/RCTitleView.h"
#include "panels/kit/ZPOtherKeysView.h"

class Control;
class RemoteControlData;
class RemoteDevice;
class View;

// The common base of the key panels: one remote operated through the IR accessory. It runs a
// panel description: the main keys, the key table filled from the widgets the subclass lays out
// (buildKeyArea), the remote's other keys gathered into the extra keys grid, and the binding
// that disables (or hides) buttons whose key the remote lacks. A press finds the button's key,
// looks its code up among the remote's rows and hands it to the connection manager with no
// completion. One flag per panel alternates plain and "_r" codes: it flips after every hand-over,
// whichever key, also when the engine drops or refuses the code. Reads the remote's key rows once,
// when the view loads.
class BaseSubDeviceView : public CXBaseViewController, public RCTitleViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kHomeImage = "icon_homepage";
    static constexpr auto kEmptyNameWarning = "设备名称不能为空，请输入设备名称";

    explicit BaseSubDeviceView(PanelDescription description, QObject* parent = nullptr);
    ~BaseSubDeviceView() override;

    void setDevice(const std::shared_ptr<RemoteDevice>& device) { m_device = device; }
    [[nodiscard]] std::shared_ptr<RemoteDevice> device() const { return m_device; }
    [[nodiscard]] const PanelDescription& description() const { return m_description; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Called at the end of every viewWillAppear with the panel's remote.
    virtual void reloadDisplayViewDatas(const std::shared_ptr<RemoteDevice>& device);

    // Pops the tab container holding the panel and shows the holding bar again.
    void home();

    // Applies the binding rule to the whole key table; never enables a button.
    virtual void bindButtonKeypairsTargetAction();
    // Gathers the remote's other keys into the extra keys grid.
    virtual void setupOtherRemoteKey();

    void buttonKeyAction(Control* button);
    void sendRemoteCMDKey(const QString& key);
    // The code to send now for the key, honouring the toggle flag; null when there is none.
    [[nodiscard]] QString remoteDatasForkey(const QString& key) const;
    // Hands one code to the connection manager (no completion), then flips the toggle flag.
    void sendSinleRemoteCMD(const QString& code);

    // The main keys without a stored row; computed at the first call, then reused.
    [[nodiscard]] QStringList emptyValueKeys();
    [[nodiscard]] QHash<QString, Control*>& buttonKeyPairs() { return m_buttonKeyPairs; }
    [[nodiscard]] QStringList mainKeys() const { return m_mainKeys; }
    void setMainKeys(const QStringList& keys) { m_mainKeys = keys; }
    [[nodiscard]] const QList<std::shared_ptr<RemoteControlData>>& marrRemoteDatas() const { return m_marrRemoteDatas; }
    [[nodiscard]] bool isOddNumTap() const { return m_isOddNumTap; }
    void setIsOddNumTap(bool odd) { m_isOddNumTap = odd; }

    [[nodiscard]] RCTitleView* titleView() const { return m_titleView; }
    [[nodiscard]] ZPOtherKeysView* otherKeysView() const { return m_otherKeysView; }
    [[nodiscard]] View* keyArea() const { return m_keyArea; }
    // The widget under a dotted path of view names in the key area; null when there is none.
    [[nodiscard]] Control* controlAtPath(const QString& path) const;

    // Rename: the text the user entered. An empty text warns and keeps the name; any other text
    // (blanks too, untrimmed) becomes the remote's name.
    void renameWithText(const QString& text);
    // Shows the name and stores it as the remote's name; a failed save is ignored.
    void updateDeviceName(const QString& name);

    // Connection dot.
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void updateConnectState(bool connected);

protected:
    // Lays the panel's widgets out in the key area (named so the description's paths find them).
    virtual void buildKeyArea(View* area) { Q_UNUSED(area); }

private:
    void buildTitle();
    void buildHomeItem();
    void applyBindings();
    void buildExtraKeys(const QStringList& keys, const QStringList& names);

    PanelDescription m_description;
    std::shared_ptr<RemoteDevice> m_device;
    QList<std::shared_ptr<RemoteControlData>> m_marrRemoteDatas;
    QStringList m_mainKeys;
    QHash<QString, Control*> m_buttonKeyPairs;
    QStringList m_emptyValueKeys;
    bool m_emptyKeysComputed = false;
    bool m_isOddNumTap = false;
    QPointer<RCTitleView> m_titleView;
    QPointer<View> m_keyArea;
    QPointer<ZPOtherKeysView> m_otherKeysView;
};
