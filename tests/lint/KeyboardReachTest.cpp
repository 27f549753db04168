// Every screen of the lint's cases, reached with the keyboard alone. The screen is hit-tested
// as a finger finds it: every few points, the view a touch there would go to. What answers there
// (a control, a row or item, text to type into, a view with a tap, a view that takes the touch
// itself, or a paged view that a swipe turns) must be a stop of Tab; Enter on it must land on the
// same view; a control that picks a value must pick by the keys what a tap picks; and a paged
// view must turn by the keys. What is left out on purpose is named below, with its reason.
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/lint/ScreenLintFixture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace corvex::test {
namespace {

// The screen is touched every this many points across and down.
constexpr qreal kProbeStep = 6;
// A view answering a tap over at least this share of the window is a backdrop (a drawer's
// cover, a sheet's dim): what it does (close what lies over it) Escape and its own button do.
constexpr qreal kBackdropShare = 0.5;
// A value control's sample touches lie this share of its width in from each side.
constexpr qreal kSideSample = 0.2;

// What the keyboard leaves out on purpose: the case (or "*") and the view's path, with the reason.
struct LeftOut {
    const char* screen;
    const char* path;
    const char* reason;
};

const QList<LeftOut>& leftOut()
{
    static const QList<LeftOut> list{
        {"*", "*/slider", "moved by the arrow keys, a tenth of its track a press; Enter leaves it, as a tap in its middle "
                          "would throw its value there"},
        {"*", "*/m_details", "a programme's text, selectable: a press begins a selection, the text does nothing on a tap"},
        {"*", "*/lm_details", "a programme's text, selectable: a press begins a selection, the text does nothing on a tap"},
        {"LiveViewController", "*/list2/*TableViewCell",
         "a live row is one stop: the main button over its middle; the row itself chooses nothing on a tap"},
        {"*", "*/sectionIndex/*",
         "a list's letter index jumps to a section: a second way to rows that Tab and the arrows reach, kept out of the "
         "Tab order"},
    };
    return list;
}

// The view's path from the window: each level by its name, or its class without one.
QString pathOf(const QWidget* view, const QWidget* window)
{
    QStringList parts;
    for (const QWidget* w = view; w && w != window; w = w->parentWidget()) {
        if (!qobject_cast<const View*>(w))
            continue;
        parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return parts.join(QLatin1Char('/'));
}

bool isLeftOut(const std::string& screen, const QString& path)
{
    return std::any_of(leftOut().begin(), leftOut().end(), [&](const LeftOut& entry) {
        return (QString::fromLatin1(entry.screen) == QLatin1String("*") || screen == entry.screen)
            && lintPathMatches(QString::fromUtf8(entry.path), path);
    });
}

bool hasTap(const View* view)
{
    const QList<GestureRecognizer*> recognizers = view->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const GestureRecognizer* r) { return r->isEnabled() && r->isTap(); });
}

bool turnsPages(const View* view)
{
    const auto* scroll = qobject_cast<const ScrollView*>(view);
    if (!scroll || !scroll->isPagingEnabled() || !scroll->isScrollEnabled())
        return false;
    const QPointF span = scroll->maximumOffset() - scroll->minimumOffset();
    return span.x() >= 1 || span.y() >= 1;
}

// The part of the view that shows in the window, in the window's coordinates.
QRectF shownRect(const QWidget* view, const QWidget* window)
{
    QRectF shown(view->mapTo(window, QPointF(0, 0)), QSizeF(view->size()));
    for (const QWidget* w = view->parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRectF(w->mapTo(window, QPointF(0, 0)), QSizeF(w->size()));
    return shown & QRectF(window->rect());
}

// Finds what a touch at each point goes to, as the window's touches and gestures find it.
class HitTest {
public:
    explicit HitTest(Window* window)
        : m_window(window)
    {
    }

    // The view that answers a tap at the point, or null.
    View* tapAnswerer(const QPointF& point)
    {
        for (QWidget* w = m_window->childAt(point.toPoint()); w && w != m_window; w = w->parentWidget()) {
            auto* view = qobject_cast<View*>(w);
            if (view && answersTap(view, point))
                return view;
        }
        return nullptr;
    }

    // The paged views a swipe at the point could turn.
    QList<View*> pagers(const QPointF& point) const
    {
        QList<View*> found;
        for (QWidget* w = m_window->childAt(point.toPoint()); w && w != m_window; w = w->parentWidget()) {
            if (auto* view = qobject_cast<View*>(w); view && turnsPages(view))
                found.append(view);
        }
        return found;
    }

private:
    bool answersTap(View* view, const QPointF& point)
    {
        // A list's or a grid's taps are its rows' and items'; a plain scroll view answers only
        // with a tap of its own (a carousel).
        if (qobject_cast<TableView*>(view) || qobject_cast<CollectionView*>(view))
            return false;
        if (qobject_cast<ScrollView*>(view) && !hasTap(view))
            return false;
        // Selectable text answers a press with a selection; the tap goes on to what lies under.
        if (auto* label = qobject_cast<Label*>(view); label && label->isSelectable())
            return false;
        if (auto* control = qobject_cast<Control*>(view))
            return control->isEnabled();
        if (qobject_cast<TableViewCell*>(view) || qobject_cast<CollectionViewCell*>(view) || qobject_cast<TextField*>(view))
            return true;
        if (auto* text = qobject_cast<TextView*>(view); text && text->isEditable())
            return true;
        return hasTap(view) || takesTouch(view, point);
    }

    // Whether the view keeps a touch for itself (draws and follows it on its own): a press is
    // given to it alone, and taken back at once. Each view is asked once.
    bool takesTouch(View* view, const QPointF& point)
    {
        if (const auto known = m_takes.find(view); known != m_takes.end())
            return known->second;
        const QPointF local = view->mapFrom(m_window, point);
        QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Only this view hears it: a press it lets go of goes no further up.
        const bool stopped = view->testAttribute(Qt::WA_NoMousePropagation);
        view->setAttribute(Qt::WA_NoMousePropagation, true);
        QCoreApplication::sendEvent(view, &press);
        view->setAttribute(Qt::WA_NoMousePropagation, stopped);
        const bool takes = view->isTrackingTouch();
        if (takes)
            view->cancelTouches();
        m_takes[view] = takes;
        return takes;
    }

    Window* m_window;
    std::map<View*, bool> m_takes;
};

// One view that answers, with the first point it answered at and how far its answers reach.
struct Answerer {
    QPointer<View> view;
    QString path;
    QPointF point;
    QRectF reach;
};

class KeyboardReach : public ScreenLintTest, public ::testing::WithParamInterface<LintCase> {
public:
    KeyboardReach()
        : ScreenLintTest(375)
    {
    }

protected:
    void show()
    {
        GetParam().show(*this);
        ASSERT_FALSE(HasFatalFailure());
        settle();
    }

    [[nodiscard]] bool leftOutHere(const QString& path) const { return isLeftOut(GetParam().name, path); }

    // Presses Tab until the focus rests on the view, at most once round; false if it never does.
    bool tabTo(View* view)
    {
        const qsizetype stops = KeyboardFocus::order(window()).size();
        for (qsizetype i = 0; i <= stops && KeyboardFocus::focusedView() != view; ++i)
            driver().pressKey(Qt::Key_Tab);
        return KeyboardFocus::focusedView() == view;
    }

    // How the view looks, without the ring the keys draw round it.
    static QImage look(View* view)
    {
        QWidget* ring = view->findChild<QWidget*>(QStringLiteral("focusRing"));
        if (ring)
            ring->hide();
        const QImage picture = view->grab().toImage();
        if (ring)
            ring->show();
        return picture;
    }
};

TEST_P(KeyboardReach, EveryViewThatAnswersATouchIsReachedAndPressedByTheKeys)
{
    show();
    Window* w = window();
    HitTest hits(w);
    std::map<View*, Answerer> taps;
    std::map<View*, Answerer> pages;
    const QRectF all = w->rect();
    for (qreal y = kProbeStep / 2; y < all.height(); y += kProbeStep) {
        for (qreal x = kProbeStep / 2; x < all.width(); x += kProbeStep) {
            const QPointF point(x, y);
            if (View* view = hits.tapAnswerer(point)) {
                auto [it, added] = taps.try_emplace(view, Answerer{view, pathOf(view, w), point, QRectF(point, QSizeF(0, 0))});
                it->second.reach |= QRectF(point, QSizeF(0.01, 0.01));
            }
            for (View* pager : hits.pagers(point))
                pages.try_emplace(pager, Answerer{pager, pathOf(pager, w), point, QRectF()});
        }
    }
    const QList<View*> order = KeyboardFocus::order(w);
    const QSizeF size = all.size();
    QList<Answerer> valueControls;
    for (const auto& [view, answerer] : taps) {
        const QSizeF own = view->frame().size();
        if (own.width() * own.height() >= kBackdropShare * size.width() * size.height() || leftOutHere(answerer.path))
            continue;
        if (!order.contains(view)) {
            ADD_FAILURE() << answerer.path.toStdString() << " answers a tap at (" << answerer.point.x() << ", " << answerer.point.y()
                          << ") but Tab never reaches it";
            continue;
        }
        // Enter taps the middle of what shows of it: that must be the view itself.
        const QPointF middle = shownRect(view, w).center();
        View* pressed = hits.tapAnswerer(middle);
        EXPECT_EQ(pressed, view) << "Enter on " << answerer.path.toStdString() << " lands on "
                                 << (pressed ? pathOf(pressed, w).toStdString() : std::string("nothing"));
        auto* control = qobject_cast<Control*>(view);
        if (control && control->hasTargets(ControlEvent::ValueChanged) && answerer.reach.width() > 2 * kProbeStep)
            valueControls.append(answerer);
    }
    for (const auto& [view, answerer] : pages) {
        if (leftOutHere(answerer.path))
            continue;
        EXPECT_TRUE(order.contains(view)) << answerer.path.toStdString() << " turns pages by a swipe but Tab never reaches it";
    }
    // The paged views turn by the keys, one after the other on this screen.
    for (const auto& [view, answerer] : pages) {
        auto* pager = qobject_cast<ScrollView*>(answerer.view.data());
        if (!pager || leftOutHere(answerer.path) || !order.contains(pager) || !tabTo(pager))
            continue;
        const QPointF before = pager->contentOffset();
        const bool atEnd = before == pager->maximumOffset();
        driver().pressKey(atEnd ? Qt::Key_PageUp : Qt::Key_PageDown);
        settle();
        EXPECT_NE(pager->contentOffset(), before) << answerer.path.toStdString() << " does not turn with Page Up or Page Down";
    }
    // A control that picks a value picks by the keys what a tap picks, wherever on it the tap
    // lands. Enter, then a tap near one side: done the same, the tap leaves the control as Enter
    // left it (a choice) or as it was before (a toggle); a tap that picks something else
    // leaves it unlike both.
    for (const Answerer& answerer : valueControls) {
        for (const qreal side : {kSideSample, 1 - kSideSample}) {
            View* control = answerer.view;
            ASSERT_NE(control, nullptr) << answerer.path.toStdString() << " went away";
            const QPointF inWindow(answerer.reach.left() + side * answerer.reach.width(), answerer.reach.center().y());
            const QImage before = look(control);
            ASSERT_TRUE(tabTo(control)) << answerer.path.toStdString();
            driver().pressKey(Qt::Key_Return);
            settle();
            const QImage keyed = look(control);
            ASSERT_TRUE(driver().tapAt(control, control->mapFrom(w, inWindow))) << answerer.path.toStdString();
            settle();
            const QImage tapped = look(control);
            EXPECT_TRUE(tapped == keyed || tapped == before) << answerer.path.toStdString() << ": Enter does not pick what a tap at ("
                                                             << inWindow.x() << ", " << inWindow.y() << ") picks";
        }
    }
}

std::vector<LintCase> allCases()
{
    std::vector<LintCase> all;
    for (const auto* cases : {&panelLintCases(), &setupLintCases(), &guideLintCases(), &newsLintCases(), &shellLintCases()})
        all.insert(all.end(), cases->begin(), cases->end());
    return all;
}

std::string caseName(const ::testing::TestParamInfo<LintCase>& info)
{
    return info.param.name;
}

// One CTest test per folder, so the screens run in parallel.
INSTANTIATE_TEST_SUITE_P(Panels, KeyboardReach, ::testing::ValuesIn(panelLintCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Setup, KeyboardReach, ::testing::ValuesIn(setupLintCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Guide, KeyboardReach, ::testing::ValuesIn(guideLintCases()), caseName);
INSTANTIATE_TEST_SUITE_P(News, KeyboardReach, ::testing::ValuesIn(newsLintCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Shell, KeyboardReach, ::testing::ValuesIn(shellLintCases()), caseName);

// Every exception still names a case.
TEST(KeyboardReachLeftOut, EveryEntryNamesACaseOrAll)
{
    std::set<std::string> names;
    for (const LintCase& screen : allCases())
        names.insert(screen.name);
    for (const LeftOut& entry : leftOut())
        EXPECT_TRUE(std::string(entry.screen) == "*" || names.count(entry.screen)) << entry.screen << " is no lint case";
}

} // namespace
} // namespace corvex::test
