#pragma once

#include "kit/CXBaseViewController.h"
#include "panels/devices/PanelDescription.h"
#include "panels/home/RCTitleView.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class Button;
class Control;
class RemoteControlData;
class RemoteDevice;
class PanelKeyToggles;
class TvRemoteBinding;
class View;

// The common base of the key panels: one remote operated through the IR accessory. It runs a
// panel description: the main keys, the key table filled from the widgets the subclass lays out
// (buildKeyArea), the remote's other keys gathered into the extra keys grid, and the binding
// that disables (or hides) buttons whose key the remote lacks. The description may add a
// number pad, rows of function keys, two-key toggles (play/pause, power) and the TV binding keys;
// the key area scrolls. A press finds the button's key,
// looks its code up among the remote's rows and hands it to the connection manager with no
// completion. One flag per panel alternates plain and "_r" codes: it flips after every hand-over,
// whichever key, also when the engine drops or refuses the code. Reads the remote's key rows once,
// when the view loads.
class BaseSubDeviceView : public CXBaseViewController, public RCTitleViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kHomeImage = "icon_homepage";
    static constexpr auto kEmptyNameWarning = "设备名称不能为空，请输入设备名称";
    static constexpr auto kRenameMessage = "给你的遥控器取一个名字吧";
    static constexpr auto kRenameButton = "确定";

    explicit BaseSubDeviceView(PanelDescription description, QObject* parent = nullptr);
    ~BaseSubDeviceView() override;

    void setDevice(const std::shared_ptr<RemoteDevice>& device) { m_device = device; }
    [[nodiscard]] std::shared_ptr<RemoteDevice> device() const { return m_device; }
    [[nodiscard]] const PanelDescription& description() const { return m_description; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // Called at the end of every viewWillAppear with the panel's remote.
    virtual void reloadDisplayViewDatas(const std::shared_ptr<RemoteDevice>& device);

    // Pops the tab container holding the panel and shows the holding bar again.
    void home();

    // Applies the binding rule to the whole key table; never enables a button.
    virtual void bindButtonKeypairsTargetAction();
    // Gathers the remote's other keys into the extra keys grid.
    virtual void setupOtherRemoteKey();
    // Builds the description's number pad into its pad view and puts its keys into the key table.
    void setupRDNumberButtonsView();
    // The power toggle's in-memory state (off when the panel is made).
    [[nodiscard]] bool isPowerOn() const;
    [[nodiscard]] TvRemoteBinding* tvBinding() const { return m_tvBinding; }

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
    [[nodiscard]] ScrollView* scrollView() const { return m_scrollView; }
    // The view under a dotted path of view names in the key area (a nib-backed group holds its
    // keys itself). Null when there is none.
    [[nodiscard]] View* viewAtPath(const QString& path) const;
    [[nodiscard]] Control* controlAtPath(const QString& path) const;

    // RCTitleViewDelegate: asks for a new name in an alert with one text field holding the name.
    void actionButtonClicked(Button* button) override;
    // AlertViewDelegate: the rename alert closed.
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override;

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
    // Lays the panel's widgets out in the key area (named so the description's paths find them):
    // unless a panel lays out its own, the description's groups stacked down the area, then the
    // view of its number pad.
    virtual void buildKeyArea(View* area);
    // The key area reaches down to `bottom` (and its margin below) as if a view ended there:
    // room kept for a view the panel makes only when it is first asked for.
    void reserveKeyAreaTo(qreal bottom);

private:
    void buildTitle();
    void buildHomeItem();
    void applyBindings();
    void buildExtraKeys(const QStringList& keys, const QStringList& names);
    void buildFunctionRows();
    void fitTitleRows();
    void fitContent();
    void updateBottomInset();

    PanelDescription m_description;
    std::shared_ptr<RemoteDevice> m_device;
    QList<std::shared_ptr<RemoteControlData>> m_marrRemoteDatas;
    QStringList m_mainKeys;
    QHash<QString, Control*> m_buttonKeyPairs;
    QStringList m_emptyValueKeys;
    bool m_emptyKeysComputed = false;
    bool m_remoteDatasFetched = false;
    bool m_isOddNumTap = false;
    QPointer<RCTitleView> m_titleView;
    QPointer<ScrollView> m_scrollView;
    QPointer<AlertView> m_renameAlert;
    TvRemoteBinding* m_tvBinding = nullptr;
    PanelKeyToggles* m_toggles = nullptr;
    QPointer<View> m_keyArea;
    QPointer<ZPOtherKeysView> m_otherKeysView;
};
