#pragma once

#include "kit/CXBaseViewController.h"
#include "engine/CXRequestHelper.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "setup/models/DeviceBrandModel.h"
#include "setup/models/RemoteCandidate.h"
#include "setup/wizard/WizardStep.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class GestureRecognizer;
class LongPressGestureRecognizer;

// The last step of adding a remote ("添加遥控器"): the code library's candidate code sets of the
// chosen brand and type, one after another. The user fires the candidate's test key at the
// appliance (an air conditioner gets its two lowest-ordered keys in one batch, 500 ms apart),
// by taps or by holding the test button for an automatic run every 1.5 s, and answers whether
// the appliance reacted. The run shows each candidate from its code's going out until the next
// tick; letting go (or the run's end after the last candidate) sends nothing more and asks about
// the candidate whose code went out last. A match downloads the candidate's full key set, saves it as a new
// remote and hands it to the flow's completion (RDCreateManager). Odd tests send a key's "_r"
// alternate where the candidate has one; the parity runs on across candidates. A test while no
// accessory is chosen sends nothing and brings up the accessory chooser; the answers show only
// after a code went out. Leaving the stack cancels only the request this screen started.
class AddRDevicesViewController final : public WizardStep<CXBaseViewController> {
    Q_OBJECT

public:
    static constexpr auto kNibName = "AddRDevicesViewController";
    static constexpr auto kTitle = "添加遥控器";
    static constexpr auto kLongPressTip = "长按可连续逐个匹配";
    static constexpr double kLongPressDuration = 0.8;
    static constexpr double kAutoSendInterval = 1.5;
    static constexpr double kAirConditionerGap = 500;
    static constexpr int kAirConditioner = 7;

    AddRDevicesViewController(int type, const DeviceBrandModel& brand, QObject* parent = nullptr);
    ~AddRDevicesViewController() override;

    // The icon and name of a device type; "未知" and no icon for types outside the table.
    [[nodiscard]] static QString deviceTypeNameForType(int type);
    [[nodiscard]] static QString deviceTypeIconForType(int type);
    // The number of the type's help page; empty for types without one.
    [[nodiscard]] static QString helpPageForType(int type);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Algorithms.
    void requestDeviceInfo();
    void handleCandidates(const QJsonValue& answer);
    void synchCurrentDeviceTestDatas();
    void updateNoteLabel();
    [[nodiscard]] QString remoteDatasForkey(const QString& key) const;
    void testButtonDidClick();
    void longPress(GestureRecognizer* recognizer);
    void autoSendTestKey();
    // sender: the next button, or null (a no-match answer or the automatic run).
    void nextSubDevice(Button* sender);
    void previousSubDevice();
    void nextOrPreviousDevices(Button* sender);
    void remoteMatchSuccessClick();
    void remoteMatchFalseClick();
    void contactDidClick();
    void backStep();
    void exit();
    void showTestView(bool show);

    [[nodiscard]] int type() const { return m_type; }
    [[nodiscard]] const DeviceBrandModel& brand() const { return m_brand; }
    [[nodiscard]] QString deviceTypeName() const { return m_deviceTypeName; }
    [[nodiscard]] const QList<RemoteCandidate>& marrSubdevices() const { return m_marrSubdevices; }
    [[nodiscard]] int currentSubDevicePage() const { return m_currentSubDevicePage; }
    [[nodiscard]] bool isOddNumTap() const { return m_isOddNumTap; }
    [[nodiscard]] bool autoSend() const { return m_autoSend; }
    [[nodiscard]] bool isAutoRunning() const { return m_autoSendTestKeyTimer != 0; }

    [[nodiscard]] Button* previousButton() const { return m_previousButton; }
    [[nodiscard]] Button* nextButton() const { return m_nextButton; }
    [[nodiscard]] ImageView* imgvDeviceIcon() const { return m_imgvDeviceIcon; }
    [[nodiscard]] Label* lblDeviceTypeName() const { return m_lblDeviceTypeName; }
    [[nodiscard]] Label* lblSubDeviceName() const { return m_lblSubDeviceName; }
    [[nodiscard]] View* containerView() const { return m_containerView; }
    [[nodiscard]] Button* defaultTestView() const { return m_defaultTestView; }
    [[nodiscard]] Label* lblNote() const { return m_lblNote; }
    [[nodiscard]] Label* longPressTipLabel() const { return m_longPressTipLabel; }
    [[nodiscard]] Button* contactButton() const { return m_contactButton; }
    [[nodiscard]] Button* btnNotMatchRemote() const { return m_btnNotMatchRemote; }
    [[nodiscard]] Button* btnTrueMatchRemote() const { return m_btnTrueMatchRemote; }
    [[nodiscard]] LongPressGestureRecognizer* longPressGesture() const { return m_longPressGesture; }

private:
    void buildHeader();
    void buildContainer();
    void buildTestArea();
    void buildAnswers();
    void layoutViews();
    void showAnswerButtons(bool show);
    void stopAutoSendTimer();
    void didSend(bool success, const QString& message, bool automatic);
    void askAboutTheRun();
    [[nodiscard]] RemoteCandidate currentCandidate() const;
    [[nodiscard]] QVariantMap testEntry() const;
    [[nodiscard]] QString formatTip(const QVariantMap& entry, const char* key) const;
    [[nodiscard]] QString lookupCode(const QString& key) const;

    int m_type = 0;
    DeviceBrandModel m_brand;
    QString m_deviceTypeName;
    QList<RemoteCandidate> m_marrSubdevices;
    int m_currentSubDevicePage = 0;
    bool m_isOddNumTap = true;
    bool m_autoSend = false;
    // The automatic run: whether a tick has tested yet, the candidate whose code went out last
    // and that code's outcome; the question waits for an outcome still out when the run ended.
    enum class RunOutcome { None, Pending, Sent, Failed };
    bool m_runTicked = false;
    int m_runTestedPage = -1;
    RunOutcome m_runOutcome = RunOutcome::None;
    bool m_askWhenSent = false;
    // Set by a recognised hold: the release that ends it is no tap.
    bool m_holdEndsTouch = false;
    Scheduler::TaskId m_autoSendTestKeyTimer = 0;
    CXRequestHelper::Handle m_request;

    QPointer<ImageView> m_background;
    QPointer<ImageView> m_imgvDeviceIcon;
    QPointer<Label> m_lblDeviceTypeName;
    QPointer<View> m_containerView;
    QPointer<Button> m_previousButton;
    QPointer<Button> m_nextButton;
    QPointer<Label> m_lblSubDeviceName;
    QPointer<Button> m_defaultTestView;
    QPointer<Label> m_lblNote;
    QPointer<Label> m_longPressTipLabel;
    QPointer<Button> m_contactButton;
    QPointer<Button> m_btnNotMatchRemote;
    QPointer<Button> m_btnTrueMatchRemote;
    LongPressGestureRecognizer* m_longPressGesture = nullptr;
};
