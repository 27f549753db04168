#pragma once

#include <QPointer>

#include <ostream>

class ScrollView;
class View;
class Window;

namespace corvex::test {

class ScreenDriver;

// The gestures a user makes on a button inside a scrolling view: a drag up (to scroll a list), a
// swipe to the left (to turn a pager's page) and a plain tap.
enum class ButtonGesture { DragUp, SwipeLeft, Tap };

inline std::ostream& operator<<(std::ostream& out, ButtonGesture gesture)
{
    switch (gesture) {
    case ButtonGesture::DragUp: return out << "DragUp";
    case ButtonGesture::SwipeLeft: return out << "SwipeLeft";
    case ButtonGesture::Tap: return out << "Tap";
    }
    return out;
}

// A button a gesture starts on (a control, or a view a tap opens), the list it lies in (scrolls
// upright) and the pager around that (turns sideways); either may be missing where the screen
// has none, or where everything fits and nothing is left to scroll.
struct ButtonInView {
    QPointer<View> button;
    QPointer<ScrollView> list;
    QPointer<ScrollView> pager;
};

// The list when enough of it lies below what shows for a drag up to move it, else null (a list
// whose rows all fit has nothing to scroll).
ScrollView* listToScroll(ScrollView* list);

// What a gesture did: how often the button fired (a control's taps; a plain view's are for the
// screen's own checks), whether the list scrolled or the pager turned, and whether the button
// was left lit.
struct ButtonGestureOutcome {
    int fired = 0;
    bool counted = false; // the button is a control: its taps were counted
    bool listScrolled = false;
    bool pagerTurned = false;
    bool leftHighlighted = false;
};

// Makes the gesture with real mouse events through the window, starting in the middle of the
// button's part inside the window, and lets the screen settle on the virtual clock.
ButtonGestureOutcome makeGestureOnButton(const ScreenDriver& driver, Window* window, const ButtonInView& target,
                                         ButtonGesture gesture);

// The checks every screen shares: a tap fires the button (a control) once and moves nothing; a drag up
// scrolls the list (when there is one) and a swipe turns the page (when there is a pager), and
// neither fires the button nor leaves it lit.
void expectOnlyATapFires(const ButtonInView& target, ButtonGesture gesture, const ButtonGestureOutcome& outcome);

} // namespace corvex::test
