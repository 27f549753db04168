#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <vector>

// What a control looks like at a moment; the looks of a button are set per state.
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1,
    Disabled = 2,
    Selected = 4,
};

// What happened to a control; actions are registered per event.
enum class ControlEvent {
    TouchDown,
    TouchUpInside,
    TouchUpOutside,
    TouchCancel,
    ValueChanged,
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd,
    EditingDidEndOnExit,
};

// The base of views that act on touches: enabled, selected and highlighted states, touch
// tracking and actions per event.
class Control : public View {
    Q_OBJECT

public:
    using Action = std::function<void(Control*)>;

    explicit Control(const QRectF& frame = QRectF());

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    // Highlighted, disabled and selected combined, highlighted first as the platform does.
    [[nodiscard]] unsigned state() const;

    void addTarget(ControlEvent event, Action action);
    void removeAllTargets(ControlEvent event);
    [[nodiscard]] bool hasTargets(ControlEvent event) const;
    void sendActionsForControlEvents(ControlEvent event);

protected:
    // Touch tracking in the control's coordinates; a false answer stops tracking.
    virtual bool beginTracking(const QPointF& point);
    virtual bool continueTracking(const QPointF& point);
    virtual void endTracking(const QPointF& point);
    virtual void cancelTracking();
    // The area a touch may leave before it counts as outside (the platform allows some slack).
    [[nodiscard]] virtual bool pointCountsAsInside(const QPointF& point) const;

    void touchesBegan(const QPointF& point) override;
    void touchesMoved(const QPointF& point) override;
    void touchesEnded(const QPointF& point) override;
    void touchesCancelled() override;
    virtual void stateDidChange() { update(); }

private:
    std::map<ControlEvent, std::vector<Action>> m_actions;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_inside = false;
};
