#pragma once

#include <QObject>

#include <functional>

class QWidget;
class View;
class Window;

// The desktop's way back: Escape, or the mouse's back button, goes back one step as the control
// on screen that goes back would. In order: the newest overlay (an alert's cancel, a sheet's
// cancel; one that holds every touch, as a loading overlay, keeps the key); a view a screen laid
// over itself with a back action (the accessory chooser); an open side drawer closes; then the
// visible screen's own back control is pressed (the navigation bar's back button, or on a
// pushed or presented screen, or one a drawer's side put in its centre, its first left item or
// its own back or cancel button), so whatever that screen does on back (a question, a save)
// happens. At the root with nothing open nothing
// happens. A focused view that uses Escape (a text field's input method) keeps it. Pressed while
// a screen slides in or out (a push, a present, a drawer), the way back waits until the move
// ends, and the loading overlay the screen that came in may show at once has gone (a few
// seconds at most), then goes back from there; more presses meanwhile add nothing.
class BackNavigation final : public QObject {
    Q_OBJECT

public:
    // Listens at the application for the keys and buttons that reached a window unused; once.
    static void install();

    // What going back does while `view` is on screen, the front-most of the views given one: its
    // own cancel. The action goes with the view.
    static void setBackAction(View* view, std::function<void()> action);

    // One step back in the window; false when there was no way back.
    static bool goBack(Window* window);

    // Escape and the back button pressed inside `content` go back before it sees them: for
    // content that takes every key and button (a web page's engine), so they never reach the
    // window unused.
    static void goBackBefore(QWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BackNavigation() = default;
    // goBack at once, or once no screen of the window moves.
    static void goBackWhenStill(Window* window);
};
