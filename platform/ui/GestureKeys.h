#pragma once

class View;

// What the keys that stand for a list's gestures do to the item with the keyboard's focus:
// Delete deletes it where the screen deletes (the item's own delete, or a row's swipe to delete,
// whose button then takes the focus so that Enter confirms), Alt+Up and Alt+Down move it one
// place in its list (the item's own move, or the drop of an editing list's row one row further),
// as the gestures do. Each answers the view the focus rests on afterwards, or null when the
// focused view offers no such thing.
class GestureKeys final {
public:
    enum class Way { Earlier, Later };

    [[nodiscard]] static View* remove(View* focused);
    [[nodiscard]] static View* move(View* focused, Way way);
};
