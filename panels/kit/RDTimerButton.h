#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDRoundButton150.h"
#include "platform/ui/Label.h"

#include <QPointer>

// The self-timer selector: a number of seconds on a rounded indicator between a minus and a plus
// key. The label's text is the value (whoever sets the text sets the value); the control's own
// keys step it within 0 to 20 and store it under kIntervalKey in the user defaults, any other
// sender steps only the display (the camera panel counts down that way).
// Content and outlets come from the nib "RDTimerButton".
class RDTimerButton final : public NibBackedView {
    Q_OBJECT

public:
    static constexpr auto kIntervalKey = "TimerButtonIntervalTimeKey";
    static constexpr int kMinusTag = 1400;
    static constexpr int kPlusTag = 1401;
    static constexpr int kMinTimeInterval = 0;
    static constexpr int kMaxTimeInterval = 20;
    static constexpr qreal kIndicatorCornerRadius = 10;

    explicit RDTimerButton(const QRectF& frame = QRectF());

    [[nodiscard]] View* timeIndicator() const { return m_timeIndicator; }
    [[nodiscard]] Label* timeLabel() const { return m_timeLabel; }
    [[nodiscard]] RDRoundButton150* leftButton() const { return m_leftButton; }
    [[nodiscard]] RDRoundButton150* rightButton() const { return m_rightButton; }

    // One step down (up) within the bounds; stored only when the sender is the control's own
    // minus (plus) key. A press at a bound changes nothing.
    void subTime(const View* sender);
    void addTime(const View* sender);
    // The label read as a decimal number; text that is not a number reads as 0.
    [[nodiscard]] int currentTime() const;

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);
    void timeIndicatorSetup();
    void step(int delta, const View* sender, int storingTag);

    QPointer<View> m_timeIndicator;
    QPointer<Label> m_timeLabel;
    QPointer<RDRoundButton150> m_leftButton;
    QPointer<RDRoundButton150> m_rightButton;
};
