#pragma once

#include "panels/devices/BaseSubDeviceView.h"
#include "panels/kit/RDShotButton133.h"
#include "panels/kit/RDTimerButton.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

#include <QList>
#include <QPointer>

class GestureRecognizer;
class RDRoundCornerButton;

// The key panel of cameras (device type 14): an infrared shutter release with one key, "power",
// and three shooting modes. Single shot sends at the tap; timer starts a countdown on the timer
// selector and sends when it runs out; burst sends while the shutter is held (first after 2 s,
// then every 2 s). The panel drives its key itself, without the key table, and offers no other
// keys. Every countdown and burst runs on the scheduler, one at a time, and ends when the panel
// is left.
class CameraDeviceViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "CameraDeviceViewController";
    static constexpr auto kShotKey = "power";
    static constexpr int kTimerModeDefaultTimeInterval = 10;
    static constexpr double kBurstModeDefaultTimeInterval = 2.0;
    static constexpr double kCountdownStep = 1.0;
    static constexpr double kLongPressDuration = 2.0;

    enum class CameraMode { Normal = 0, Timer = 1, Burst = 2 };

    explicit CameraDeviceViewController(QObject* parent = nullptr);
    ~CameraDeviceViewController() override;

    [[nodiscard]] static PanelDescription panelDescription();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // A mode button: a new mode resets the running countdown or burst; the current one keeps it.
    void switchToMode(CameraMode mode);
    // Stops the timer, deselects the shutter and shows the stored countdown value (10 when none)
    // with the minus and plus keys.
    void clearStatus();
    // Starts counting (1 s steps in timer mode, 2 s otherwise) and hides the minus and plus keys.
    void fireTimer();
    // One tick: a countdown step, the timed shot, or a burst shot.
    void countingToShot();
    void shotButtonTouchUpInside();
    // The shutter held for 2 s: starts the burst in burst mode.
    void longPress(GestureRecognizer* recognizer);
    void sendShotCMD();

    [[nodiscard]] CameraMode functionButtonStatus() const { return m_mode; }
    [[nodiscard]] bool isCounting() const { return m_timer != 0; }
    [[nodiscard]] ZPOtherKeysView* functionButtonView() const { return m_functionButtonView; }
    [[nodiscard]] const QList<RDRoundCornerButton*>& functionButtons() const { return m_functionButtons; }
    [[nodiscard]] RDShotButton133* shotButton() const { return m_shotButton; }
    [[nodiscard]] RDTimerButton* timerButton() const { return m_timerButton; }
    [[nodiscard]] Label* hintLabel() const { return m_hintLabel; }

protected:
    void buildKeyArea(View* area) override;

private:
    void setupFunctionButtonsView();
    void setupShotButton();
    void stopTimer();

    CameraMode m_mode = CameraMode::Normal;
    Scheduler::TaskId m_timer = 0;
    QPointer<ZPOtherKeysView> m_functionButtonView;
    QList<RDRoundCornerButton*> m_functionButtons;
    QPointer<RDShotButton133> m_shotButton;
    QPointer<RDTimerButton> m_timerButton;
    QPointer<Label> m_hintLabel;
    QPointer<LongPressGestureRecognizer> m_longPressGesture;
};
