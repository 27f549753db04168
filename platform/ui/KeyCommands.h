#pragma once

#include <QObject>

#include <functional>
#include <map>

class View;

// What a screen lets the keyboard do to one of its items beyond a press, for what only a gesture
// reaches on a phone: Delete deletes it (as its delete badge does), Alt+Up and Alt+Down move it one
// place earlier or later in its list (as a drag does). The actions live in a child object of the
// item, so they go with it, and a reused item's new actions replace its old ones. An item that has
// one is a stop of the keyboard's Tab order even when it draws and handles its touches itself.
class KeyCommands final : public QObject {
    Q_OBJECT

public:
    enum class Command { Delete, MoveEarlier, MoveLater };
    using Action = std::function<void()>;

    // Sets (or with an empty action takes away) what the command does on the item.
    static void setAction(View* item, Command command, Action action);
    // Runs the command of the focused view or of the nearest view around it that has one; false
    // when none has.
    static bool perform(View* focused, Command command);
    [[nodiscard]] static bool hasActions(const View* view);

private:
    explicit KeyCommands(View* item);

    std::map<Command, Action> m_actions;
};
