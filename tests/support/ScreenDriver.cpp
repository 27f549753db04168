#include "tests/support/ScreenDriver.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRectF>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace corvex::test {

namespace {

// One frame between the moves of a drag, and a rest long enough to leave a finger no speed.
constexpr int kFrameMs = 16;
constexpr int kRestMs = 200;

bool shown(const QWidget* widget, const QWidget* root)
{
    return widget->isVisibleTo(root) || widget == root;
}

} // namespace

ScreenDriver::ScreenDriver(QWidget* root)
    : m_root(root)
{
}

QString ScreenDriver::textOf(const QWidget* view)
{
    if (auto* label = qobject_cast<const Label*>(view))
        return label->text();
    if (auto* button = qobject_cast<const Button*>(view))
        return button->currentTitle();
    if (auto* field = qobject_cast<const TextField*>(view))
        return field->text();
    if (auto* textView = qobject_cast<const TextView*>(view))
        return textView->text();
    return {};
}

QList<View*> ScreenDriver::findAllByText(const QString& text) const
{
    QList<View*> found;
    const auto views = m_root->findChildren<View*>();
    for (View* view : views) {
        if (!shown(view, m_root))
            continue;
        // A button's own title label counts as the button.
        if (qobject_cast<Label*>(view) && qobject_cast<Button*>(view->parentWidget()))
            continue;
        if (textOf(view) == text)
            found.append(view);
    }
    return found;
}

View* ScreenDriver::findByText(const QString& text) const
{
    const auto all = findAllByText(text);
    return all.isEmpty() ? nullptr : all.last();
}

View* ScreenDriver::findByName(const QString& name) const
{
    const auto views = m_root->findChildren<View*>(name);
    for (View* view : views) {
        if (shown(view, m_root))
            return view;
    }
    return nullptr;
}

QPointF ScreenDriver::toWindow(QWidget* view, const QPointF& point) const
{
    return view->window()->mapFromGlobal(view->mapToGlobal(point));
}

bool ScreenDriver::tapAt(QWidget* view, const QPointF& point) const
{
    if (!view)
        return false;
    QWindow* handle = view->window()->windowHandle();
    if (!handle)
        return false;
    const QPoint at = toWindow(view, point).toPoint();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    processEvents();
    return true;
}

bool ScreenDriver::tap(QWidget* view) const
{
    return view && tapAt(view, QPointF(view->width() / 2.0, view->height() / 2.0));
}

bool ScreenDriver::tapText(const QString& text) const
{
    return tap(findByText(text));
}

bool ScreenDriver::tapAlertButton(AlertView* alert, int index) const
{
    if (!alert || !alert->isShowing() || !tap(alert->buttonAtIndex(index)))
        return false;
    return !AlertView::visibleAlerts().contains(alert);
}

bool ScreenDriver::tapSheetButton(ActionSheet* sheet, int index) const
{
    if (!sheet || !sheet->isShowing())
        return false;
    Button* button = sheet->buttonAtIndex(index);
    if (!button)
        return false;
    // A user taps once the sheet has slid up into the window.
    const QRectF inWindow(button->mapTo(button->window(), QPoint(0, 0)), button->size());
    if (!QRectF(button->window()->rect()).contains(inWindow))
        advance(ActionSheet::kSlideDuration);
    const QPointer<ActionSheet> alive(sheet);
    return tap(button) && (!alive || !alive->isShowing());
}

bool ScreenDriver::tapBarItem(BarButtonItem* item) const
{
    if (!item)
        return false;
    const auto bars = m_root->findChildren<NavigationBar*>();
    for (NavigationBar* bar : bars) {
        View* view = bar->viewForBarButtonItem(item);
        if (!view || !shown(view, m_root))
            continue;
        // A finger reaches the button only inside the window and where nothing lies over it.
        const QPointF middle = toWindow(view, QPointF(view->width() / 2.0, view->height() / 2.0));
        if (!QRectF(view->window()->rect()).contains(middle))
            return false;
        QWidget* top = view->window()->childAt(middle.toPoint());
        if (top != view && !view->isAncestorOf(top))
            return false;
        return tap(view);
    }
    return false;
}

bool ScreenDriver::dragIntoView(ScrollView* scroll, const QRectF& contentRect) const
{
    if (!scroll || contentRect.isEmpty())
        return false;
    const qreal w = scroll->width();
    const qreal h = scroll->height();
    // How far the rectangle's middle lies outside the middle part of the view, per axis (view
    // coordinates); zero when a finger there lands well inside the view.
    // A small row at the very edge counts when its middle is in view.
    auto outside = [&](qreal at, qreal size, qreal extent) -> qreal {
        const qreal margin = std::min(size * 0.1, extent / 2.0);
        if (at < margin)
            return margin - at;
        if (at > size - margin)
            return size - margin - at;
        return 0;
    };
    for (int i = 0; i < 40; ++i) {
        const QPointF at = contentRect.center() - scroll->contentOffset();
        if (outside(at.x(), w, contentRect.width()) == 0 && outside(at.y(), h, contentRect.height()) == 0)
            return true;
        // Aim for the middle, so that no slide is too short to get past the pan's slop.
        const QPointF miss(outside(at.x(), w, contentRect.width()) == 0 ? 0 : w / 2.0 - at.x(),
                           outside(at.y(), h, contentRect.height()) == 0 ? 0 : h / 2.0 - at.y());
        // A slow slide of at most most of the view, the finger going the way the content should.
        const QPointF step(std::clamp(miss.x(), -w * 0.6, w * 0.6), std::clamp(miss.y(), -h * 0.6, h * 0.6));
        const QPointF from(w / 2.0 - step.x() / 2.0, h / 2.0 - step.y() / 2.0);
        const QPointF before = scroll->contentOffset();
        drag(toWindow(scroll, from), toWindow(scroll, from + step), 20, DragRelease::AfterRest);
        advance(1.0);
        if (scroll->contentOffset() == before)
            return false;
    }
    return false;
}

bool ScreenDriver::tapRow(TableView* table, const IndexPath& indexPath) const
{
    if (!table || indexPath.section < 0 || indexPath.section >= table->numberOfSections() || indexPath.row < 0
        || indexPath.row >= table->numberOfRows(indexPath.section))
        return false;
    const QRectF rect = table->rectForRow(indexPath);
    return dragIntoView(table, rect) && tapAt(table->contentView(), rect.center());
}

bool ScreenDriver::tapItem(CollectionView* collection, const IndexPath& indexPath) const
{
    if (!collection || indexPath.section < 0 || indexPath.section >= collection->numberOfSections()
        || indexPath.item() < 0 || indexPath.item() >= collection->numberOfItems(indexPath.section))
        return false;
    const QRectF rect = collection->frameForItem(indexPath);
    return dragIntoView(collection, rect) && tapAt(collection->contentView(), rect.center());
}

void ScreenDriver::longPress(QWidget* view, double seconds) const
{
    QWindow* handle = view->window()->windowHandle();
    const QPoint at = toWindow(view, QPointF(view->width() / 2.0, view->height() / 2.0)).toPoint();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    advance(seconds);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    processEvents();
}

void ScreenDriver::drag(const QPointF& from, const QPointF& to, int steps, DragRelease release) const
{
    QWindow* handle = m_root->window()->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= steps; ++i) {
        const QPointF p = from + (to - from) * (double(i) / steps);
        QTest::mouseMove(handle, p.toPoint(), kFrameMs);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to.toPoint(), release == DragRelease::Moving ? kFrameMs : kRestMs);
    processEvents();
}

void ScreenDriver::flick(const QPointF& from, const QPointF& to, int milliseconds) const
{
    QWindow* handle = m_root->window()->windowHandle();
    const int steps = std::max(1, milliseconds / kFrameMs);
    QTest::mousePress(handle, Qt::LeftButton, {}, from.toPoint());
    // The first move takes the pan past its slop; the speed is measured from it on.
    for (int i = 1; i <= steps; ++i) {
        const QPointF p = from + (to - from) * (double(i) / steps);
        QTest::mouseMove(handle, p.toPoint(), milliseconds / steps);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to.toPoint(), 1);
    processEvents();
}

void ScreenDriver::dragThrough(const QList<QPointF>& points, double hold) const
{
    if (points.isEmpty())
        return;
    QWindow* handle = m_root->window()->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, points.first().toPoint());
    processEvents();
    if (hold > 0)
        advance(hold);
    for (const QPointF& point : points.mid(1))
        QTest::mouseMove(handle, point.toPoint(), 16);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, points.last().toPoint(), 16);
    processEvents();
}

void ScreenDriver::dragPastEnd(ScrollView* scroll) const
{
    const QPointF low = toWindow(scroll, QPointF(scroll->width() / 2.0, scroll->height() * 0.8));
    const QPointF high = toWindow(scroll, QPointF(scroll->width() / 2.0, scroll->height() * 0.2));
    // Slides of most of the view until one of them reaches the end; the list may grow meanwhile
    // (a page arrived), and a user who saw the end stops there.
    bool reached = false;
    const QMetaObject::Connection watch = QObject::connect(scroll, &ScrollView::didScroll, scroll, [scroll, &reached] {
        reached = reached || scroll->contentOffset().y() >= scroll->maximumOffset().y() - 1;
    });
    for (int i = 0; i < 40 && !reached; ++i)
        drag(low, high, 20, DragRelease::AfterRest);
    QObject::disconnect(watch);
}

void ScreenDriver::dragPastTop(ScrollView* scroll) const
{
    const QPointF low = toWindow(scroll, QPointF(scroll->width() / 2.0, scroll->height() * 0.7));
    const QPointF high = toWindow(scroll, QPointF(scroll->width() / 2.0, scroll->height() * 0.2));
    // Back to the top first, never past it (a pull past the top on the way up would already
    // refresh, and the last pull would then refresh a second time), then one pull past it.
    for (int i = 0; i < 40; ++i) {
        const qreal before = scroll->contentOffset().y();
        const qreal remaining = before - scroll->minimumOffset().y();
        if (remaining <= 1)
            break;
        drag(high, QPointF(high.x(), high.y() + std::min(remaining, low.y() - high.y())), 20, DragRelease::AfterRest);
        if (scroll->contentOffset().y() >= before)
            break;
    }
    drag(high, low, 20, DragRelease::AfterRest);
}

void ScreenDriver::type(QWidget* field, const QString& text)
{
    if (auto* textField = qobject_cast<TextField*>(field))
        textField->insertText(text);
    else if (auto* textView = qobject_cast<TextView*>(field))
        textView->insertText(text);
}

void ScreenDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(m_root->window()->windowHandle(), key, modifiers);
    processEvents();
}

void ScreenDriver::typeKeys(const QString& text) const
{
    QWindow* handle = m_root->window()->windowHandle();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_unknown, QString(c), Qt::NoModifier);
    processEvents();
}

void ScreenDriver::pressMouseBackButton() const
{
    QWindow* handle = m_root->window()->windowHandle();
    QTest::mouseClick(handle, Qt::BackButton, Qt::NoModifier, QRect(QPoint(), handle->size()).center());
    processEvents();
}

void ScreenDriver::turnWheel(QWidget* view, int notches, Qt::Orientation orientation) const
{
    turnWheelAt(view, QPointF(view->width() / 2.0, view->height() / 2.0), notches, orientation);
}

void ScreenDriver::turnWheelAt(QWidget* view, const QPointF& point, int notches, Qt::Orientation orientation) const
{
    constexpr int kNotch = 120; // eighths of a degree, as a mouse reports one click
    QWindow* handle = view->window()->windowHandle();
    const QPointF at = toWindow(view, point);
    const int sign = notches < 0 ? -1 : 1;
    for (int i = 0; i < std::abs(notches); ++i) {
        const QPoint angle = orientation == Qt::Vertical ? QPoint(0, sign * kNotch) : QPoint(sign * kNotch, 0);
        QWheelEvent wheel(at, handle->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Delivered as the window system delivers it: to the window, which finds the widget
        // under the pointer and lets the wheel travel up to whatever scrolls.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QCoreApplication::instance()->notify(handle, &wheel);
    }
    processEvents();
}

void ScreenDriver::scrollPixels(QWidget* view, const QPoint& pixels, int events) const
{
    QWindow* handle = view->window()->windowHandle();
    const QPointF at = toWindow(view, QPointF(view->width() / 2.0, view->height() / 2.0));
    for (int i = 0; i < events; ++i) {
        // A touchpad reports its pixels and an angle for programs that read only angles.
        const Qt::ScrollPhase phase = i == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate;
        QWheelEvent wheel(at, handle->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton, Qt::NoModifier, phase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QCoreApplication::instance()->notify(handle, &wheel);
    }
    processEvents();
}

} // namespace corvex::test
