#include "platform/ui/KeyboardFocus.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/FocusMemory.h"
#include "platform/ui/GestureKeys.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/ListNeighbours.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A view fainter than this is on its way out (a fading snapshot): no control of it counts.
constexpr qreal kFaded = 0.05;
// Less of a view than this shows (a sliver at a list's edge): it is out of view.
constexpr qreal kLeastShown = 4;
// A view answering a tap over at least this share of the window is a backdrop that closes or
// toggles something (a drawer's cover), not a control.
constexpr qreal kBackdropShare = 0.5;
// Going one way with the arrows, a step to the side counts this many times a step forward.
constexpr qreal kSidewaysWeight = 2;
// A slider's thumb moves this share of its track for each press of an arrow.
constexpr qreal kSliderStep = 0.1;
// One notch of a mouse wheel, in its eighths of a degree.
constexpr int kWheelNotch = 120;
// A key's press stays held this much longer than the long press it stands for takes.
constexpr double kHoldMargin = 0.05;
// After what had the focus went, the focus is put back this often, for this many times, until
// what covered the control it goes back to has gone (a screen sliding out).
constexpr double kSettleStep = 0.05;
constexpr int kSettleTries = 40;

// A control of the window and the part of it that shows, in the window's coordinates.
struct Shown {
    View* view = nullptr;
    QRectF rect;
};

Window* windowOf(QWindow* handle)
{
    if (!handle->handle())
        return nullptr;
    QWidget* top = QWidget::find(handle->winId());
    return qobject_cast<Window*>(top);
}

bool answersTap(const View* view)
{
    const QList<GestureRecognizer*> recognizers = view->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(),
                       [](const GestureRecognizer* r) { return r->isEnabled() && r->isTap(); });
}

// Whether the scroll view turns pages a user can turn: paged, movable, with more than one page.
bool turnsPages(const ScrollView* scroll)
{
    if (!scroll->isPagingEnabled() || !scroll->isScrollEnabled())
        return false;
    const QPointF span = scroll->maximumOffset() - scroll->minimumOffset();
    return span.x() >= 1 || span.y() >= 1;
}

// A control drawn as parts that each answer a tap of their own (a segmented control's
// segments) is reached through its parts.
bool madeOfTappableParts(const View* view)
{
    const QList<View*> parts = view->subviews();
    return std::any_of(parts.begin(), parts.end(), [](const View* part) { return answersTap(part); });
}

// Whether the keyboard may rest on the view: what a user presses, picks or types into, and a
// paged view, whose pages the keys turn. A list or a grid is not itself one (its rows and items
// are), but a strip of pictures that answers a tap (a carousel) is.
bool takesFocus(const View* view, const QSizeF& windowSize)
{
    if (view->property(KeyboardFocus::kOwnOrder).toBool())
        return true;
    if (const auto* scroll = qobject_cast<const ScrollView*>(view)) {
        if (turnsPages(scroll))
            return true;
        if (qobject_cast<const TableView*>(view) || qobject_cast<const CollectionView*>(view))
            return false;
    } else if (const auto* control = qobject_cast<const Control*>(view)) {
        return control->isEnabled() && !madeOfTappableParts(view);
    }
    if (qobject_cast<const TableViewCell*>(view) || qobject_cast<const CollectionViewCell*>(view))
        return true;
    if (const auto* text = qobject_cast<const TextView*>(view))
        return text->isEditable();
    if (KeyCommands::hasActions(view))
        return true;
    const QSizeF size = view->frame().size();
    return answersTap(view) && size.width() * size.height() < kBackdropShare * windowSize.width() * windowSize.height();
}

// The page a key turns a paged view by: one on or one back, or none for a key that turns no
// page. Along the pages' own way the arrows turn them; Space and Page Down go on, Page Up back.
std::optional<int> pageStep(const ScrollView* pager, int key)
{
    const bool sideways = pager->maximumOffset().x() > pager->minimumOffset().x();
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_PageDown:
        return 1;
    case Qt::Key_PageUp:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Left:
        return sideways ? std::optional(key == Qt::Key_Right ? 1 : -1) : std::nullopt;
    case Qt::Key_Down:
    case Qt::Key_Up:
        return sideways ? std::nullopt : std::optional(key == Qt::Key_Down ? 1 : -1);
    default:
        return std::nullopt;
    }
}

// Turns a paged view a page as one notch of the wheel over it does: the view settles on the
// page and tells its delegate as after a swipe, so the dots and whatever follows the page
// follow it. False when it has no page that way.
bool turnPage(ScrollView* pager, const QPointF& at, int step, ulong timestamp)
{
    const QPointF before = pager->contentOffset();
    const bool sideways = pager->maximumOffset().x() > pager->minimumOffset().x();
    // At its end it has nothing to turn: the notch would go on to a view around it.
    const qreal along = sideways ? before.x() : before.y();
    const qreal end = step > 0 ? (sideways ? pager->maximumOffset().x() : pager->maximumOffset().y())
                               : (sideways ? pager->minimumOffset().x() : pager->minimumOffset().y());
    if (std::abs(along - end) < 1)
        return false;
    // A turn down (a negative angle) shows what lies after.
    const QPoint notch = sideways ? QPoint(-step * kWheelNotch, 0) : QPoint(0, -step * kWheelNotch);
    QWheelEvent wheel(at, pager->mapToGlobal(at), QPoint(), notch, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.setTimestamp(timestamp);
    QCoreApplication::sendEvent(pager, &wheel);
    return pager->contentOffset() != before;
}

// Whether a tap in the middle of what shows of the view would reach it.
bool reachable(Window* window, const View* view, const QRectF& shown)
{
    QWidget* top = window->childAt(shown.center().toPoint());
    return top == view || (top && view->isAncestorOf(top));
}

// The enabled control of a row or an item that a tap in its middle would press (a row that is
// one big button), or null: the row is then that control's stop, not one more that looks the
// same.
View* middleControl(Window* window, const View* cell, const QRectF& shown)
{
    if (!qobject_cast<const TableViewCell*>(cell) && !qobject_cast<const CollectionViewCell*>(cell))
        return nullptr;
    for (QWidget* w = window->childAt(shown.center().toPoint()); w && w != cell; w = w->parentWidget()) {
        if (auto* control = qobject_cast<Control*>(w); control && control->isEnabled())
            return control;
    }
    return nullptr;
}

// A list's letter index and the like: a second way to what the ring reaches already.
bool outOfOrder(const QWidget* widget)
{
    return widget->property(KeyboardFocus::kOutOfOrder).toBool();
}

// The child as a widget a tap could reach with what is under it, or null: not a widget, a window
// of its own, hidden, faded out, or a view that takes no touches (and so none for its subviews).
QWidget* seenChild(QObject* child)
{
    auto* sub = qobject_cast<QWidget*>(child);
    if (!sub || sub->isWindow() || sub->isHidden() || sub->testAttribute(Qt::WA_TransparentForMouseEvents) || outOfOrder(sub))
        return nullptr;
    auto* view = qobject_cast<View*>(sub);
    return view && view->presentedAlpha() < kFaded ? nullptr : sub;
}

// The controls inside `widget`, whose visible part in the window is `clip`.
void collect(Window* window, QWidget* widget, const QRectF& clip, QList<Shown>& found)
{
    for (QObject* child : widget->children()) {
        QWidget* sub = seenChild(child);
        if (!sub)
            continue;
        auto* view = qobject_cast<View*>(sub);
        const QRectF place(sub->mapTo(window, QPointF(0, 0)), QSizeF(sub->size()));
        const QRectF shown = clip & place;
        if (view && shown.width() >= kLeastShown && shown.height() >= kLeastShown
            && takesFocus(view, window->bounds().size()) && reachable(window, view, shown) && !middleControl(window, view, shown))
            found.append(Shown{view, shown});
        // Children are clipped to their parent: nothing inside shows outside it. Content with an
        // order of its own is one stop.
        if (!shown.isEmpty() && !(view && view->property(KeyboardFocus::kOwnOrder).toBool()))
            collect(window, sub, shown, found);
    }
}

// The controls inside a scroll view's content wherever they lie, shown or scrolled out of view,
// with their whole place in the window's coordinates.
void collectScrolled(Window* window, QWidget* widget, QList<Shown>& found)
{
    for (QObject* child : widget->children()) {
        QWidget* sub = seenChild(child);
        if (!sub)
            continue;
        auto* view = qobject_cast<View*>(sub);
        if (view && takesFocus(view, window->bounds().size()))
            found.append(Shown{view, QRectF(sub->mapTo(window, QPointF(0, 0)), QSizeF(sub->size()))});
        collectScrolled(window, sub, found);
    }
}

// The view `way` from `here` among `candidates`, a step aside counting more than a step
// forward; null when none lies that way. What lies across from `here` (a key beside it on its
// line, for a step sideways) comes before anything off that line, however near.
View* nearestTowards(const QList<Shown>& candidates, const View* from, const QRectF& here, bool vertical, bool forward)
{
    const auto across = [&](const QRectF& rect) {
        return vertical ? rect.left() < here.right() && rect.right() > here.left()
                        : rect.top() < here.bottom() && rect.bottom() > here.top();
    };
    View* best = nullptr;
    qreal bestScore = std::numeric_limits<qreal>::max();
    bool bestAcross = false;
    for (const Shown& other : candidates) {
        const QPointF c = other.rect.center();
        qreal ahead = 0;
        if (vertical)
            ahead = forward ? c.y() - here.bottom() : here.top() - c.y();
        else
            ahead = forward ? c.x() - here.right() : here.left() - c.x();
        const qreal aside = vertical ? c.x() - here.center().x() : c.y() - here.center().y();
        if (other.view == from || ahead <= 0)
            continue;
        const qreal score = ahead + kSidewaysWeight * std::abs(aside);
        const bool isAcross = across(other.rect);
        if ((isAcross && !bestAcross) || (isAcross == bestAcross && score < bestScore)) {
            best = other.view;
            bestScore = score;
            bestAcross = isAcross;
        }
    }
    return best;
}

// Whether `outer` holds `inner` as a view holds what lies inside it, not as a line's neighbour.
bool holds(const QRectF& outer, const QRectF& inner)
{
    return outer.contains(inner.center()) && outer.height() > 2 * inner.height();
}

// Reading order: lines from the top, a line holding what starts beside its first view (by its
// middle), each line from the left.
QList<Shown> readingOrder(QList<Shown> found)
{
    std::stable_sort(found.begin(), found.end(), [](const Shown& a, const Shown& b) { return a.rect.top() < b.rect.top(); });
    QList<Shown> ordered;
    for (qsizetype start = 0; start < found.size();) {
        // A stop that holds the next ones (a paged view around its page's rows) is a line of its
        // own: its height would draw all it holds into one line, read column by column.
        if (start + 1 < found.size() && holds(found.at(start).rect, found.at(start + 1).rect)) {
            ordered.append(found.at(start));
            ++start;
            continue;
        }
        const qreal lineBottom = found.at(start).rect.bottom();
        qsizetype end = start + 1;
        while (end < found.size() && found.at(end).rect.center().y() < lineBottom)
            ++end;
        QList<Shown> line = found.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(), [](const Shown& a, const Shown& b) { return a.rect.left() < b.rect.left(); });
        ordered.append(line);
        start = end;
    }
    return ordered;
}

QList<Shown> shownControls(Window* window)
{
    QList<Shown> found;
    collect(window, window, QRectF(window->rect()), found);
    return readingOrder(found);
}

qsizetype indexOf(const QList<Shown>& shown, const View* view)
{
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).view == view)
            return i;
    }
    return -1;
}

// The controls on view with the focused one among them where it lies, when it still shows in the
// window though it no longer counts (a category's button disabled once it was chosen): Tab and
// the arrows go on from there.
QList<Shown> withFocused(Window* window, const QList<Shown>& shown, View* focused)
{
    if (!focused || indexOf(shown, focused) >= 0 || !focused->isVisible() || focused->window() != window->window()
        || FocusMemory::isCovered(focused))
        return shown;
    QList<Shown> all = shown;
    all.append(Shown{focused, QRectF(focused->mapTo(window, QPointF(0, 0)), QSizeF(focused->size()))});
    return readingOrder(all);
}

template <typename T>
T* enclosing(QWidget* widget, const QWidget* stop)
{
    for (QWidget* w = widget; w && w != stop; w = w->parentWidget()) {
        if (auto* found = qobject_cast<T*>(w))
            return found;
    }
    return nullptr;
}

// One mouse event through the native window of `top`, as the mouse's own come: the gestures of
// the views around see it as they see any other. False when the window has no native window.
bool sendMouse(QWidget* top, QEvent::Type type, const QPointF& point, Qt::MouseButtons held, ulong timestamp)
{
    // A press may replace the native window (a first web page): each event goes to the window as
    // it is then.
    QWindow* handle = top->windowHandle();
    if (!handle)
        return false;
    QMouseEvent mouse(type, point, point, handle->mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
    mouse.setTimestamp(timestamp);
    QCoreApplication::sendEvent(handle, &mouse);
    return true;
}

} // namespace

KeyboardFocus::KeyboardFocus()
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardFocus& KeyboardFocus::shared()
{
    static KeyboardFocus* focus = new KeyboardFocus();
    return *focus;
}

void KeyboardFocus::install()
{
    static_cast<void>(shared());
}

View* KeyboardFocus::focusedView()
{
    return shared().m_focused;
}

QList<View*> KeyboardFocus::order(Window* window)
{
    QList<View*> views;
    if (!window)
        return views;
    for (const Shown& shown : shownControls(window))
        views.append(shown.view);
    return views;
}

View* KeyboardFocus::editedView(Window* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        return nullptr;
    if (!qobject_cast<QLineEdit*>(focus) && !qobject_cast<QPlainTextEdit*>(focus))
        return nullptr;
    auto* parent = qobject_cast<View*>(focus->parentWidget());
    return qobject_cast<TextField*>(parent) || qobject_cast<TextView*>(parent) ? parent : nullptr;
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Every object's events pass here, some while the object is being destroyed: nothing is cast
    // before its kind is known, and the focused view is recognised by its address alone.
    const auto type = event->type();
    if (type == QEvent::Hide && watched == m_focusedAddress) {
        settleSoon();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return false;
    // Only what reaches a native window: the same event passed on to a widget comes here again.
    if (!watched->isWindowType())
        return false;
    Window* window = windowOf(static_cast<QWindow*>(watched));
    if (!window)
        return false;
    if (type == QEvent::MouseButtonPress) {
        // The mouse took over: the drawn focus is the keyboard's.
        if (!m_pressing) {
            m_memory.forget();
            focus(nullptr);
        }
        return false;
    }
    return handleKey(window, static_cast<QKeyEvent*>(event));
}

bool KeyboardFocus::handleKey(Window* window, QKeyEvent* key)
{
    // Content of another kind (a web page's engine) has keys of its own.
    QWidget* focusWidget = QApplication::focusWidget();
    View* edited = editedView(window);
    if (focusWidget && focusWidget->window() == window && !edited && !qobject_cast<View*>(focusWidget))
        return false;
    settle();
    if (!edited && m_focused && handleGestureKey(window, key))
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        tab(window, key->key() == Qt::Key_Backtab || shift ? Step::Previous : Step::Next);
        return true;
    default:
        break;
    }
    // Typing keeps its own Space, Enter and arrows; without a drawn focus they are not ours.
    if (edited || !m_focused || shift)
        return false;
    // A paged view's keys turn its pages; an arrow past its last page goes on to the next
    // control that way.
    if (auto* pager = qobject_cast<ScrollView*>(m_focused.data()); pager && turnsPages(pager)) {
        if (const auto step = pageStep(pager, key->key())) {
            const QList<Shown> shown = shownControls(window);
            const qsizetype at = indexOf(shown, pager);
            if (at < 0)
                return false;
            const QPointF middle = pager->mapFrom(window, shown.at(at).rect.center());
            const bool isArrow = key->key() != Qt::Key_Space && key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown;
            if (turnPage(pager, middle, *step, key->timestamp()) || !isArrow)
                return true;
        }
    }
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QList<Shown> shown = shownControls(window);
        // A focus left under what came over it (an alert) is not pressed: the keys go on to
        // what is up now.
        if (indexOf(shown, m_focused) < 0)
            return false;
        // A held key presses once.
        if (!key->isAutoRepeat())
            press(window, m_focused, key->timestamp());
        return true;
    }
    case Qt::Key_Up:
        arrow(window, Way::Up, key->timestamp());
        return true;
    case Qt::Key_Down:
        arrow(window, Way::Down, key->timestamp());
        return true;
    case Qt::Key_Left:
        arrow(window, Way::Left, key->timestamp());
        return true;
    case Qt::Key_Right:
        arrow(window, Way::Right, key->timestamp());
        return true;
    default:
        return false;
    }
}

bool KeyboardFocus::handleGestureKey(Window* window, QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const int code = key->key();
    if ((code == Qt::Key_Menu && modifiers == Qt::NoModifier) || (code == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        if (!key->isAutoRepeat())
            hold(window, m_focused, key->timestamp());
        return true;
    }
    if (code == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        if (!key->isAutoRepeat()) {
            // The focus goes to what confirms (a row's delete button), and back to the row once
            // that is gone.
            if (View* after = GestureKeys::remove(m_focused); after && after != m_focused) {
                m_memory.leaveFor(m_focused);
                focus(after);
            }
        }
        return true;
    }
    if ((code == Qt::Key_Up || code == Qt::Key_Down) && modifiers == Qt::AltModifier) {
        if (View* after = GestureKeys::move(m_focused, code == Qt::Key_Up ? GestureKeys::Way::Earlier : GestureKeys::Way::Later))
            focus(after);
        return true;
    }
    return false;
}

void KeyboardFocus::tab(Window* window, Step step)
{
    View* from = editedView(window);
    if (!from)
        from = m_focused;
    const QList<Shown> shown = withFocused(window, shownControls(window), from);
    if (shown.isEmpty())
        return;
    const qsizetype at = indexOf(shown, from);
    qsizetype next = 0;
    if (at < 0)
        next = step == Step::Next ? 0 : shown.size() - 1;
    else
        next = (at + (step == Step::Next ? 1 : shown.size() - 1)) % shown.size();
    View* to = shown.at(next).view;
    if (to->property(kOwnOrder).toBool())
        enter(to, step);
    else
        focus(to);
}

void KeyboardFocus::enter(View* view, Step step)
{
    focus(view);
    // The content draws its own focus on its element: no ring round the whole of it.
    delete m_ring;
    view->setFocus(step == Step::Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    view->keysEntered(step == Step::Previous);
}

void KeyboardFocus::ownOrderEnded(View* view, Step step)
{
    KeyboardFocus& keyboard = shared();
    auto* window = view ? qobject_cast<Window*>(view->window()) : nullptr;
    if (!window || keyboard.m_focused != view)
        return;
    keyboard.tab(window, step);
}

void KeyboardFocus::arrow(Window* window, Way way, ulong timestamp)
{
    View* from = m_focused;
    const bool vertical = way == Way::Up || way == Way::Down;
    const bool forward = way == Way::Down || way == Way::Right;
    // Sideways on a slider moves its thumb.
    if (auto* slider = qobject_cast<Slider*>(from); slider && !vertical) {
        if (indexOf(shownControls(window), slider) >= 0)
            slide(slider, forward, timestamp);
        return;
    }
    // In a list or a grid the next row or item may lie out of view: it is brought in first.
    if (auto* row = enclosing<TableViewCell>(from, window)) {
        auto* table = enclosing<TableView>(row, window);
        auto path = table ? table->indexPathForCell(row) : std::nullopt;
        // Rows that are no choice (a heading drawn as a row) take no touches and are passed over.
        while (path && vertical && (path = ListNeighbours::row(table, *path, forward))) {
            table->scrollRectToVisible(table->rectForRow(*path), false);
            TableViewCell* cell = table->cellForRow(*path);
            if (!cell)
                break;
            if (!cell->isUserInteractionEnabled())
                continue;
            const QRectF place(cell->mapTo(window, QPointF(0, 0)), QSizeF(cell->size()));
            View* control = middleControl(window, cell, place);
            focus(control ? control : cell);
            return;
        }
    } else if (auto* item = enclosing<CollectionViewCell>(from, window)) {
        auto* grid = enclosing<CollectionView>(item, window);
        const auto path = grid ? grid->indexPathForCell(item) : std::nullopt;
        if (const auto next = path ? ListNeighbours::item(grid, *path, vertical, forward) : std::nullopt) {
            grid->scrollToItem(*next, false);
            if (CollectionViewCell* cell = grid->cellForItem(*next)) {
                focus(cell);
                return;
            }
        }
    }
    // Elsewhere (or past a list's end) the nearest control that way among those on view; past
    // the edge of a scroll view around it (a panel's key area), the nearest one it holds out of
    // view, which then scrolls in.
    const QList<Shown> shown = withFocused(window, shownControls(window), from);
    const qsizetype at = indexOf(shown, from);
    if (at < 0)
        return;
    const QRectF here = shown.at(at).rect;
    View* next = nearestTowards(shown, from, here, vertical, forward);
    for (auto* scroll = enclosing<ScrollView>(from, window); !next && scroll;
         scroll = enclosing<ScrollView>(scroll->parentWidget(), window)) {
        if (scroll->isPagingEnabled() || !scroll->isScrollEnabled())
            continue;
        QList<Shown> inside;
        collectScrolled(window, scroll->contentView(), inside);
        next = nearestTowards(inside, from, here, vertical, forward);
    }
    if (!next)
        return;
    focus(next);
    // One that could not be brought where a tap reaches it (under a bar, past where its list
    // scrolls) is no place for the focus: it stays where it was, drawn.
    if (indexOf(shownControls(window), next) < 0)
        focus(from);
}

void KeyboardFocus::press(Window* window, View* view, ulong timestamp)
{
    const QList<Shown> shown = shownControls(window);
    const qsizetype at = indexOf(shown, view);
    // A slider is moved by the arrows: a tap in its middle would throw its value there. A paged
    // view is pressed only where it answers a tap itself (a carousel opens its picture's page),
    // never through to whatever lies in the middle of its page.
    if (at < 0 || qobject_cast<Slider*>(view))
        return;
    if (qobject_cast<ScrollView*>(view) && !answersTap(view))
        return;
    QWidget* top = window->window();
    const QPointF point = window->mapTo(top, shown.at(at).rect.center());
    m_pressing = true;
    if (sendMouse(top, QEvent::MouseButtonPress, point, Qt::LeftButton, timestamp))
        sendMouse(top, QEvent::MouseButtonRelease, point, Qt::NoButton, timestamp);
    m_pressing = false;
    // The press may have drawn the list anew (a mark set on its row): the focus stays on it.
    settle();
}

void KeyboardFocus::hold(Window* window, View* view, ulong timestamp)
{
    const QList<Shown> shown = shownControls(window);
    const qsizetype at = indexOf(shown, view);
    if (at < 0 || Scheduler::instance().isScheduled(m_holdTask))
        return;
    // Only where a long press would see the press: elsewhere a held press is a slow tap.
    double duration = -1;
    for (QWidget* w = view; w && duration < 0 && w != window; w = w->parentWidget()) {
        auto* around = qobject_cast<View*>(w);
        for (GestureRecognizer* recognizer : around ? around->gestureRecognizers() : QList<GestureRecognizer*>()) {
            if (auto* longPress = qobject_cast<LongPressGestureRecognizer*>(recognizer); longPress && longPress->isEnabled())
                duration = std::max(duration, longPress->minimumPressDuration());
        }
    }
    if (duration < 0)
        return;
    QPointer<QWidget> top = window->window();
    const QPointF point = window->mapTo(top, shown.at(at).rect.center());
    m_pressing = true;
    const bool sent = sendMouse(top, QEvent::MouseButtonPress, point, Qt::LeftButton, timestamp);
    m_pressing = false;
    if (!sent)
        return;
    m_holdTask = Scheduler::instance().after(duration + kHoldMargin, [this, top, point, timestamp, duration] {
        const auto held = ulong(timestamp + qRound(1000 * (duration + kHoldMargin)));
        if (top)
            sendMouse(top, QEvent::MouseButtonRelease, point, Qt::NoButton, held);
        settle();
    });
}

void KeyboardFocus::slide(Slider* slider, bool forward, ulong timestamp)
{
    // The thumb dragged a step along the track, as the mouse drags it, so the slider tells its
    // change as after any drag.
    const QRectF track = slider->trackRectForBounds(slider->bounds());
    const QPointF thumb = slider->thumbRectForBounds(slider->bounds(), track, slider->value()).center();
    const QPointF to = thumb + QPointF((forward ? 1 : -1) * kSliderStep * track.width(), 0);
    // The slider measures in points; the native window's events come in its pixels.
    const qreal pixelsPerPoint = slider->bounds().width() > 0 ? slider->width() / slider->bounds().width() : 1;
    QWidget* top = slider->window();
    const QPointF from = slider->mapTo(top, thumb * pixelsPerPoint);
    const QPointF end = slider->mapTo(top, to * pixelsPerPoint);
    m_pressing = true;
    if (sendMouse(top, QEvent::MouseButtonPress, from, Qt::LeftButton, timestamp)) {
        sendMouse(top, QEvent::MouseMove, end, Qt::LeftButton, timestamp);
        sendMouse(top, QEvent::MouseButtonRelease, end, Qt::NoButton, timestamp);
    }
    m_pressing = false;
}

void KeyboardFocus::focus(View* view)
{
    if (view == m_focused && (!view || (m_ring && m_ring->surrounded() == view)))
        return;
    // The control left under what came over it is where the focus goes back to.
    m_memory.moved(m_focused, view);
    // The keys go back from content with an order of its own (a web page) to the app's controls.
    if (m_focused && m_focused != view && m_focused->property(kOwnOrder).toBool()) {
        if (QWidget* inside = QApplication::focusWidget(); inside && (inside == m_focused || m_focused->isAncestorOf(inside)))
            inside->clearFocus();
    }
    disconnect(m_focusedGone);
    m_focused = view;
    m_focusedAddress = view;
    if (!view) {
        delete m_ring;
        return;
    }
    m_focusedGone = connect(view, &QObject::destroyed, this, &KeyboardFocus::settleSoon);
    // Text takes the typing; anything else takes it from the text that had it.
    if (auto* field = qobject_cast<TextField*>(view))
        field->becomeFirstResponder();
    else if (auto* text = qobject_cast<TextView*>(view))
        text->becomeFirstResponder();
    else if (editedView(qobject_cast<Window*>(view->window())))
        QApplication::focusWidget()->clearFocus();
    // Each list or pager around it shows it whole, the innermost first.
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<ScrollView*>(w);
        if (!scroll || scroll->isPagingEnabled() || !scroll->isScrollEnabled())
            continue;
        // Clear of the insets too: what lies over them (a bar the content scrolls under) would
        // cover it.
        const EdgeInsets inset = scroll->contentInset();
        const QRectF inContent = QRectF(view->convertPointToView(QPointF(0, 0), scroll->contentView()), view->bounds().size())
                                     .adjusted(-inset.left, -inset.top, inset.right, inset.bottom);
        scroll->scrollRectToVisible(inContent, false);
    }
    if (!m_ring)
        m_ring = new FocusRing();
    m_ring->surround(view);
}

bool KeyboardFocus::settle()
{
    // Nothing to put back after a press of the mouse took the focus away.
    if (!m_focusedAddress)
        return true;
    const FocusMemory::Answer answer = m_memory.settle(m_focused);
    if (answer.kind == FocusMemory::Answer::Kind::MovesTo)
        focus(answer.view);
    return answer.kind != FocusMemory::Answer::Kind::Waits;
}

void KeyboardFocus::settleSoon()
{
    m_settleTries = kSettleTries;
    if (Scheduler::instance().isScheduled(m_settleTask))
        return;
    const auto tick = [this](const auto& self) -> void {
        if (settle() || --m_settleTries <= 0)
            return;
        m_settleTask = Scheduler::instance().after(kSettleStep, [self] { self(self); });
    };
    m_settleTask = Scheduler::instance().after(kSettleStep, [tick] { tick(tick); });
}
