/*
 * Camera remote panel: one shutter whose only sent key is kShotKey, plus three mode buttons that
 * choose how it fires. In Normal a tap sends one shot; in Timer a tap starts a repeating tick that
 * counts the selector down and shoots at the end, and a second tap cancels; in Burst a long press
 * sends a shot and starts repeating ones until the release tap. The mode, the single scheduled
 * timer handle and the shutter's selected state are shared, and clearStatus resets them on a mode
 * change, on disappearing and after a timed shot.
 */
#include "panels/devices/CameraDeviceViewController.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/RDShotButton133.h"
#include "panels/kit/RDTimerButton.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

#include <QColor>

namespace {

constexpr qreal kRowTop = 16;
constexpr qreal kSectionGap = 28;
constexpr qreal kTimerWidth = 260;
constexpr qreal kTimerHeight = 80;
constexpr qreal kHintHeight = 40;
constexpr qreal kHintFontSize = 14;
constexpr qreal kHintAlpha = 0.7;
constexpr int kModeColumns = 3;
// The shutter at rest is solid so it stands out from the panel's dark blue; pressed or running it
// turns lighter.
const QColor kShutterColor(21, 177, 234);
const QColor kShutterActiveColor(150, 222, 250);
// Button i is selected when i equals the mode's value, so these lists and the mode list in
// setupFunctionButtonsView must keep one order.
const QStringList kModeKeys{QStringLiteral("Normal"), QStringLiteral("Timer"), QStringLiteral("Burst")};
const QStringList kModeNames{QStringLiteral("单拍"), QStringLiteral("延时拍"), QStringLiteral("连拍")};
// Highlighted together with selected.
constexpr auto kHighlightedSelected = static_cast<ControlState>(static_cast<unsigned>(ControlState::Highlighted) |
                                                              static_cast<unsigned>(ControlState::Selected));
const QString kHintText = QStringLiteral("按住快门2秒开始连拍，松开停止");

} // namespace

CameraDeviceViewController::CameraDeviceViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

// A pending tick must never reach a panel that is gone.
CameraDeviceViewController::~CameraDeviceViewController()
{
    stopTimer();
}

PanelDescription CameraDeviceViewController::panelDescription()
{
    PanelDescription d;
    // No bindings: the shutter is wired in setupShotButton, and sendRemoteCMDKey looks kShotKey up
    // directly.
    d.mainKeys = {QString::fromLatin1(kShotKey)};
    // The shutter is driven by the panel itself; the mode buttons send nothing.
    d.otherKeys = OtherKeysMode::None;
    return d;
}

void CameraDeviceViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    // k scales the design's vertical spacing and the selector's size to the screen width; the
    // shutter keeps its own size, centred.
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);

    m_functionButtonView = new ZPOtherKeysView(QRectF(0, kRowTop * k, w, 0));
    m_functionButtonView->setName(QStringLiteral("functionButtonView"));
    area->addSubview(m_functionButtonView);
    m_functionButtons = m_functionButtonView->updateKeysWith(kModeKeys, kModeNames, kModeColumns);
    m_functionButtonView->setFrame(QRectF(0, kRowTop * k, w, m_functionButtonView->viewHeight()));
    qreal top = m_functionButtonView->frame().bottom() + kSectionGap * k;

    m_shotButton = new RDShotButton133();
    m_shotButton->setName(QStringLiteral("shotButton"));
    const QSizeF shot = m_shotButton->frame().size();
    m_shotButton->setFrame(QRectF(QPointF((w - shot.width()) / 2, top), shot));
    area->addSubview(m_shotButton);
    top += shot.height() + kSectionGap * k;

    // The selector and the hint share the place under the shutter: one shows per mode.
    m_timerButton = new RDTimerButton(QRectF((w - kTimerWidth * k) / 2, top, kTimerWidth * k, kTimerHeight * k));
    m_timerButton->setName(QStringLiteral("timerButton"));
    area->addSubview(m_timerButton);

    m_hintLabel = new Label(QRectF(0, top, w, kHintHeight * k));
    m_hintLabel->setName(QStringLiteral("hintLabel"));
    m_hintLabel->setText(kHintText);
    m_hintLabel->setTextColor(QColor::fromRgbF(1, 1, 1, kHintAlpha));
    m_hintLabel->setFont(systemFont(kHintFontSize));
    m_hintLabel->setTextAlignment(Qt::AlignCenter);
    area->addSubview(m_hintLabel);
}

void CameraDeviceViewController::viewDidLoad()
{
    BaseSubDeviceView::viewDidLoad();
    setupFunctionButtonsView();
    setupShotButton();
    // Sets the selection and which of selector and hint shows; clearStatus runs only if the mode
    // differs from the current one.
    switchToMode(CameraMode::Normal);
}

void CameraDeviceViewController::setupFunctionButtonsView()
{
    const QList<CameraMode> modes{CameraMode::Normal, CameraMode::Timer, CameraMode::Burst};
    // Buttons pair with modes by index; extra buttons get no target.
    for (int i = 0; i < m_functionButtons.size() && i < modes.size(); ++i) {
        const CameraMode mode = modes.at(i);
        m_functionButtons.at(i)->addTarget(ControlEvent::TouchUpInside, [this, mode](Control*) { switchToMode(mode); });
    }
}

void CameraDeviceViewController::setupShotButton()
{
    if (!m_shotButton)
        return;
    m_shotButton->setCircleColor(kShutterColor, ControlState::Normal);
    // The combined highlighted-and-selected state gets its own colour, set beside the two single
    // states.
    m_shotButton->setCircleColor(kShutterActiveColor, kHighlightedSelected);
    m_shotButton->setCircleColor(kShutterActiveColor, ControlState::Highlighted);
    m_shotButton->setCircleColor(kShutterActiveColor, ControlState::Selected);
    m_shotButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { shotButtonTouchUpInside(); });
    m_longPressGesture = new LongPressGestureRecognizer([this](GestureRecognizer* g) { longPress(g); });
    m_longPressGesture->setMinimumPressDuration(kLongPressDuration);
    // The release still reaches the shutter as a tap, which ends a burst.
    m_longPressGesture->setCancelsTouchesInView(false);
    m_shotButton->addGestureRecognizer(m_longPressGesture);
}

void CameraDeviceViewController::viewWillDisappear(bool animated)
{
    BaseSubDeviceView::viewWillDisappear(animated);
    clearStatus();
}

void CameraDeviceViewController::switchToMode(CameraMode mode)
{
    // Re-selecting the current mode keeps a running countdown or burst.
    if (mode != m_mode) {
        clearStatus();
        m_mode = mode;
    }
    for (int i = 0; i < m_functionButtons.size(); ++i)
        m_functionButtons.at(i)->setSelected(i == static_cast<int>(mode));
    if (m_timerButton)
        m_timerButton->setHidden(mode != CameraMode::Timer);
    if (m_hintLabel)
        m_hintLabel->setHidden(mode != CameraMode::Burst);
}

void CameraDeviceViewController::stopTimer()
{
    // Handle 0 means no timer; cancelling and zeroing keep at most one tick source.
    if (m_timer != 0)
        Scheduler::instance().cancel(m_timer);
    m_timer = 0;
}

void CameraDeviceViewController::clearStatus()
{
    stopTimer();
    if (m_shotButton)
        m_shotButton->setSelected(false);
    if (!m_timerButton)
        return;
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QString::fromLatin1(RDTimerButton::kIntervalKey);
    // The selector goes back to the stored interval, or the default when none is stored, and its
    // arrows show again.
    const qint64 value = defaults.contains(key) ? defaults.integerForKey(key) : kTimerModeDefaultTimeInterval;
    m_timerButton->timeLabel()->setText(QString::number(value));
    m_timerButton->leftButton()->setHidden(false);
    m_timerButton->rightButton()->setHidden(false);
}

void CameraDeviceViewController::fireTimer()
{
    // Any running timer stops first. A countdown ticks every kCountdownStep, a burst every
    // kBurstModeDefaultTimeInterval; the selector's arrows hide while it runs.
    stopTimer();
    const double interval = m_mode == CameraMode::Timer ? kCountdownStep : kBurstModeDefaultTimeInterval;
    QPointer<CameraDeviceViewController> self(this);
    m_timer = Scheduler::instance().every(interval, [self] {
        if (self)
            self->countingToShot();
    });
    if (m_timerButton) {
        m_timerButton->leftButton()->setHidden(true);
        m_timerButton->rightButton()->setHidden(true);
    }
}

void CameraDeviceViewController::countingToShot()
{
    // While the countdown shows 2 or more, a tick only steps the display; once it shows less, the
    // next tick sets 0, sends the shot and resets.
    if (m_mode == CameraMode::Timer && m_timerButton && m_timerButton->currentTime() >= 2) {
        // The countdown moves the display only; the stored value stays.
        m_timerButton->subTime(m_shotButton);
        return;
    }
    // A burst sends on every tick until clearStatus stops it.
    if (m_mode == CameraMode::Burst) {
        sendShotCMD();
        return;
    }
    if (m_timerButton)
        m_timerButton->timeLabel()->setText(QStringLiteral("0"));
    sendShotCMD();
    clearStatus();
}

void CameraDeviceViewController::shotButtonTouchUpInside()
{
    if (!m_shotButton)
        return;
    // The first tap selects and starts the countdown; a second tap deselects, and since the
    // shutter is then not selected, the fresh timer is cancelled at once by clearStatus below.
    if (m_mode == CameraMode::Timer) {
        m_shotButton->setSelected(!m_shotButton->isSelected());
        fireTimer();
    } else {
        m_shotButton->setSelected(false);
    }
    if (m_shotButton->isSelected())
        return;
    // In Burst mode the tap that ends a long press sends nothing but stops the burst through
    // clearStatus.
    if (m_mode == CameraMode::Normal)
        sendShotCMD();
    clearStatus();
}

void CameraDeviceViewController::longPress(GestureRecognizer* recognizer)
{
    // Only the start of a long press in Burst mode acts: one shot at once, then one per tick.
    if (!recognizer || recognizer->state() != GestureRecognizer::State::Began || m_mode != CameraMode::Burst)
        return;
    fireTimer();
    sendShotCMD();
}

void CameraDeviceViewController::sendShotCMD()
{
    sendRemoteCMDKey(QString::fromLatin1(kShotKey));
}
