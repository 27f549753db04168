#pragma once

#include "platform/ui/FocusPlace.h"

#include <QList>
#include <QPointer>

class View;

// Where the keyboard's focus belongs when what had it went away: the focused view's place in its
// list (found again after the list was drawn anew), and the views that had the focus until
// something came over them (a pushed screen, an alert, a chooser), newest last, to go back to
// once that has gone.
class FocusMemory final {
public:
    // What to do with the focus now.
    struct Answer {
        enum class Kind { Stays, MovesTo, Waits } kind = Kind::Stays;
        View* view = nullptr;
    };

    // The focus moves from `from` to `to`: a `from` left covered is remembered (and `to`, had it
    // been, is no longer: the focus is back there). `to`'s place is kept.
    void moved(View* from, View* to);
    // Remembers the focused view to go back to once `to` goes (a row under its delete button).
    void leaveFor(View* focused);
    void forget() { m_behind.clear(); }
    // Where the focus belongs, `focused` being the view that has it (null once destroyed).
    [[nodiscard]] Answer settle(View* focused);

    // Whether something else lies over the view's middle (another screen, an alert, a chooser).
    [[nodiscard]] static bool isCovered(View* view);

private:
    struct Behind {
        QPointer<View> view;
        FocusPlace place;
    };

    FocusPlace m_place;
    QList<Behind> m_behind;
};
