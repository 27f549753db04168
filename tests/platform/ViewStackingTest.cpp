// Where an added subview lands among its siblings (the order subviews() reports, bottom first).
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A container with subviews a, b, c (bottom to top) and a loose view d.
struct Stack {
    // The container is the only member held by a smart pointer; a, b and c become its QObject
    // children through addSubview and go with it, while d is released in the destructor.
    std::unique_ptr<View> container = std::make_unique<View>(QRectF(0, 0, 100, 100));
    View* a = new View(QRectF(0, 0, 10, 10));
    View* b = new View(QRectF(0, 0, 10, 10));
    View* c = new View(QRectF(0, 0, 10, 10));
    View* d = new View(QRectF(0, 0, 10, 10));
    View* loose = new View(QRectF(0, 0, 10, 10));

    Stack()
    {
        a->setName(QStringLiteral("a"));
        b->setName(QStringLiteral("b"));
        c->setName(QStringLiteral("c"));
        d->setName(QStringLiteral("d"));
        for (View* view : {a, b, c})
            container->addSubview(view);
        // A stranger to the container, parented elsewhere.
        loose->setParent(d);
    }
    // The body runs before the members are destroyed, so d goes first whether or not a case added
    // it to the container, and loose goes with it as d's child; a case that never adds d still
    // frees it here.
    ~Stack() { delete d; }

    // Reads the names bottom first, so the untouched stack gives "a,b,c".
    [[nodiscard]] QString order() const { return names(container->subviews()); }

    static QString names(const QList<View*>& views)
    {
        QStringList list;
        for (const View* view : views)
            list.append(view->name());
        // An empty list joins to an empty string.
        return list.join(QLatin1Char(','));
    }
};

struct StackCase {
    const char* name;
    // Performs one change on a fresh Stack; order is the comma-joined result expected bottom
    // first.
    std::function<void(Stack&)> insert;
    const char* order;
};

// gtest prints a failing parameter with this, so a failure names its case.
void PrintTo(const StackCase& row, std::ostream* os)
{
    *os << row.name;
}

class ViewStackingTest : public corvex::test::AppTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(ViewStackingTest, PutsTheViewWhereAsked)
{
    const StackCase& row = GetParam();
    // Each case gets its own Stack, so no case sees another's change.
    Stack stack;
    row.insert(stack);
    EXPECT_EQ(stack.order(), QString::fromLatin1(row.order));
    // The order is also the order on screen: the widget stack matches.
    QList<View*> painted;
    // children() keeps the widgets' stacking order; qobject_cast skips any child that is not a
    // View, so only views are compared with subviews().
    for (QObject* child : stack.container->children()) {
        if (auto* view = qobject_cast<View*>(child))
            painted.append(view);
    }
    EXPECT_EQ(Stack::names(painted), QString::fromLatin1(row.order));
}

// Indexes are clamped to the three subviews: 40 lands on top as 3 does, and -3 at the bottom as 0
// does. The last two cases never add d, so their order lists only three names: c moved below a
// gives "c,a,b".
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewStackingTest,
    ::testing::Values(StackCase{"AddedOnTop", [](Stack& s) { s.container->addSubview(s.d); }, "a,b,c,d"},
                      StackCase{"AtZeroIsAtTheBottom", [](Stack& s) { s.container->insertSubview(s.d, 0); }, "d,a,b,c"},
                      StackCase{"AtOneIsAboveTheFirst", [](Stack& s) { s.container->insertSubview(s.d, 1); },
                                "a,d,b,c"},
                      StackCase{"AtTheLastIndexIsBelowTheLast", [](Stack& s) { s.container->insertSubview(s.d, 2); },
                                "a,b,d,c"},
                      StackCase{"AtTheCountIsOnTop", [](Stack& s) { s.container->insertSubview(s.d, 3); }, "a,b,c,d"},
                      StackCase{"PastTheCountIsOnTop", [](Stack& s) { s.container->insertSubview(s.d, 40); },
                                "a,b,c,d"},
                      StackCase{"NegativeIsAtTheBottom", [](Stack& s) { s.container->insertSubview(s.d, -3); },
                                "d,a,b,c"},
                      StackCase{"BelowTheMiddle", [](Stack& s) { s.container->insertSubviewBelow(s.d, s.b); }, "a,d,b,c"},
                      StackCase{"BelowTheBottom", [](Stack& s) { s.container->insertSubviewBelow(s.d, s.a); }, "d,a,b,c"},
                      StackCase{"BelowTheTop", [](Stack& s) { s.container->insertSubviewBelow(s.d, s.c); }, "a,b,d,c"},
                      StackCase{"BelowAStrangerIsOnTop",
                                [](Stack& s) { s.container->insertSubviewBelow(s.d, s.loose); }, "a,b,c,d"},
                      StackCase{"AboveTheBottom", [](Stack& s) { s.container->insertSubviewAbove(s.d, s.a); }, "a,d,b,c"},
                      // A subview moved within its own container.
                      StackCase{"OwnSubviewMovedBelowAnother",
                                [](Stack& s) { s.container->insertSubviewBelow(s.c, s.a); }, "c,a,b"},
                      StackCase{"OwnSubviewAddedAgainGoesOnTop", [](Stack& s) { s.container->addSubview(s.a); },
                                "b,c,a"}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

class ViewStackingPlainTest : public corvex::test::AppTest {};

// A scroll view keeps its subviews in its content: the sibling and the index are found there.
TEST_F(ViewStackingPlainTest, ScrollViewStacksInItsContent)
{
    // Subviews added to the scroll view land in its content view, as the superview check below
    // shows.
    ScrollView scroll(QRectF(0, 0, 100, 100));
    auto make = [](const char* name) {
        auto* view = new View(QRectF(0, 0, 10, 10));
        view->setName(QString::fromLatin1(name));
        return view;
    };
    View* a = make("a");
    View* b = make("b");
    scroll.addSubview(a);
    scroll.addSubview(b);
    // Traced through: a and b give "a,b"; x below b gives "a,x,b"; y at index 0 gives "y,a,x,b".
    scroll.insertSubviewBelow(make("x"), b);
    scroll.insertSubview(make("y"), 0);
    EXPECT_EQ(Stack::names(scroll.subviews()), QStringLiteral("y,a,x,b"));
    EXPECT_EQ(a->superview(), scroll.contentView());
}

} // namespace
