#pragma once

#include "platform/core/Seam.h"
#include "platform/ui/MotionResponder.h"

#include <QPointer>

class QObject;
class QWidget;

// Where shakes come from. A desktop has no motion sensor, so a shake is a keyboard shortcut
// (Ctrl+Shift+S) on the app's window, or a call of shake() from a test. The shake goes to the
// first responder: the object (a QObject that is also a MotionResponder) that became it last and
// has not resigned; nothing happens while there is none.
class MotionSource {
public:
    static constexpr auto kShakeShortcut = "Ctrl+Shift+S";

    virtual ~MotionSource() = default;

    [[nodiscard]] static MotionSource& instance();
    [[nodiscard]] static corvex::Seam<MotionSource>& seam();

    // `responder` must derive from MotionResponder; false otherwise.
    bool becomeFirstResponder(QObject* responder);
    // Only the current first responder can resign; false for anyone else.
    bool resignFirstResponder(QObject* responder);
    [[nodiscard]] MotionResponder* firstResponder() const;

    // One whole shake: began, then ended, both with the shake subtype. False without a responder.
    bool shake();

    // Adds the shortcut to a window; it lives as long as the window.
    void installShortcut(QWidget* window);

private:
    QPointer<QObject> m_firstResponder;
};
