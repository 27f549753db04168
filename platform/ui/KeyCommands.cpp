/*
 * Keeps each item's key actions in a child object found by a direct-child lookup. setAction makes
 * that object on the first non-empty action, and perform and hasActions only read it. perform
 * walks from the focused view through its parents up to the window, so the innermost view that has
 * the command wins.
 */
#include "platform/ui/KeyCommands.h"

#include "platform/ui/View.h"

KeyCommands::KeyCommands(View* item)
    : QObject(item)
{
    setObjectName(QStringLiteral("keyCommands"));
}

void KeyCommands::setAction(View* item, Command command, Action action)
{
    if (!item)
        return;
    auto* commands = item->findChild<KeyCommands*>(QString(), Qt::FindDirectChildrenOnly);
    // Taking an action away from an item that has none makes no object.
    if (!commands && !action)
        return;
    if (!commands)
        commands = new KeyCommands(item);
    if (action)
        commands->m_actions[command] = std::move(action);
    else
        commands->m_actions.erase(command);
}

bool KeyCommands::perform(View* focused, Command command)
{
    for (QWidget* widget = focused; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        const auto* commands = widget->findChild<KeyCommands*>(QString(), Qt::FindDirectChildrenOnly);
        if (!commands)
            continue;
        const auto found = commands->m_actions.find(command);
        if (found == commands->m_actions.end())
            continue;
        // The action may take the item away: it runs from a copy.
        const Action action = found->second;
        action();
        return true;
    }
    return false;
}

bool KeyCommands::hasActions(const View* view)
{
    const auto* commands = view ? view->findChild<KeyCommands*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // An object left with every action taken away stays a child, but counts as none.
    return commands && !commands->m_actions.empty();
}
