#include "platform/ui/FocusMemory.h"

#include "platform/ui/View.h"

namespace {

// This many controls left under what came over them are remembered.
constexpr qsizetype kBehindKept = 8;

} // namespace

bool FocusMemory::isCovered(View* view)
{
    QWidget* top = view->window();
    QWidget* atMiddle = top->childAt(view->mapTo(top, view->rect().center()));
    return atMiddle != view && !view->isAncestorOf(atMiddle);
}

void FocusMemory::moved(View* from, View* to)
{
    for (qsizetype i = 0; to && i < m_behind.size(); ++i) {
        if (m_behind.at(i).view == to) {
            m_behind.resize(i);
            break;
        }
    }
    // Left under another screen (hidden once that one is in) or something over it.
    if (to && from && from != to && (!from->isVisible() || isCovered(from))) {
        m_behind.append(Behind{from, m_place});
        if (m_behind.size() > kBehindKept)
            m_behind.removeFirst();
    }
    m_place = to ? FocusPlace::of(to) : FocusPlace();
}

void FocusMemory::leaveFor(View* focused)
{
    m_behind.append(Behind{focused, m_place});
    if (m_behind.size() > kBehindKept)
        m_behind.removeFirst();
}

FocusMemory::Answer FocusMemory::settle(View* focused)
{
    if (focused && focused->isVisible() && (m_place.isEmpty() || m_place.holds(focused)))
        return {};
    // The list was drawn anew: the same item, wherever it went.
    if (View* again = m_place.find())
        return {Answer::Kind::MovesTo, again};
    if (focused && focused->isVisible())
        return {};
    // What had the focus went away with what it lay on: back to the control that had it before.
    while (!m_behind.isEmpty()) {
        // A row's cell may show another row by now: a row is found again by its place.
        const Behind& last = m_behind.last();
        View* view = last.place.isEmpty() ? last.view.data() : last.place.find();
        if (!view) {
            m_behind.removeLast();
            continue;
        }
        // Its screen is still on its way back (hidden, or under the one sliding out).
        if (!view->isVisible() || isCovered(view))
            return {Answer::Kind::Waits, nullptr};
        m_behind.removeLast();
        return {Answer::Kind::MovesTo, view};
    }
    return {};
}
