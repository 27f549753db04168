// Which views the keyboard stops at and how the arrows go between them, through real key events
// on the window: a row that is one big button is one stop, headings drawn as rows and a list's
// letter index are none, a step sideways goes to the key on the same line first, a control that
// disabled itself when pressed is still where Tab and the arrows go on from, a focused view
// destroyed while the filters watch it passes the focus on, and the ring shows on an orange
// control too.
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/platform/KeyboardScreenTest.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// Rows in two lettered sections; a row named "heading" is a heading that takes no touches; with
// `wholeButtons` each row is one button (inset a little) that counts its presses.
class LetteredRows final : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QStringList> sections{{QStringLiteral("heading"), QStringLiteral("a1"), QStringLiteral("a2")},
                                {QStringLiteral("b1"), QStringLiteral("b2")}};
    bool wholeButtons = false;
    bool letters = false;
    QStringList pressed;
    QStringList chosen;

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRows(TableView*, int section) override { return int(sections.at(section).size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        auto* cell = new TableViewCell(TableViewCell::Style::Default);
        const QString name = sections.at(path.section).at(path.row);
        cell->setName(name);
        if (wholeButtons) {
            auto* button = new Button(QRectF(8, 2, table->bounds().width() - 16, 40));
            button->setName(QStringLiteral("button-") + name);
            button->setTitle(name);
            button->addTarget(ControlEvent::TouchUpInside, [this, name](Control*) { pressed << name; });
            cell->contentView()->addSubview(button);
        } else {
            cell->textLabel()->setText(name);
        }
        cell->setUserInteractionEnabled(name != QStringLiteral("heading"));
        return cell;
    }
    QStringList sectionIndexTitles(TableView*) override
    {
        return letters ? QStringList({QStringLiteral("A"), QStringLiteral("B")}) : QStringList();
    }
    void didSelectRow(TableView*, const IndexPath& path) override { chosen << sections.at(path.section).at(path.row); }
};

class KeyboardStops : public KeyboardScreenTest {
protected:
    TableView* showRows(LetteredRows& rows)
    {
        auto* table = new TableView(QRectF(0, 80, 375, 500));
        table->setRowHeight(44);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        add(table);
        table->reloadData();
        processEvents();
        return table;
    }
};

TEST_F(KeyboardStops, ARowThatIsOneBigButtonIsOneStopAndTheArrowsGoFromButtonToButton)
{
    LetteredRows rows;
    rows.wholeButtons = true;
    showRows(rows);
    EXPECT_EQ(walk(3), QStringList({QStringLiteral("button-a1"), QStringLiteral("button-a2"), QStringLiteral("button-b1")}));
    EXPECT_EQ(walk(1, Qt::Key_Down), QStringList({QStringLiteral("button-b2")}));
    EXPECT_EQ(walk(2, Qt::Key_Up), QStringList({QStringLiteral("button-b1"), QStringLiteral("button-a2")}));
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(rows.pressed, QStringList({QStringLiteral("a2")}));
}

TEST_F(KeyboardStops, HeadingsDrawnAsRowsAndALettersIndexAreNoStops)
{
    LetteredRows rows;
    rows.letters = true;
    TableView* table = showRows(rows);
    ASSERT_NE(table->sectionIndexView(), nullptr);
    const QStringList round = walk(5);
    EXPECT_EQ(round, QStringList({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1"), QStringLiteral("b2"),
                                  QStringLiteral("a1")}));
    for (View* stop : KeyboardFocus::order(window()))
        EXPECT_FALSE(table->sectionIndexView()->isAncestorOf(stop)) << "a letter of the index";
    // The arrows pass the heading over too, and the letters still work for the mouse.
    EXPECT_EQ(walk(1, Qt::Key_Up), QStringList({QStringLiteral("a1")}));
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(rows.chosen, QStringList({QStringLiteral("a1")}));
}

TEST_F(KeyboardStops, ASideStepGoesToTheKeyOnTheSameLineBeforeANearerOneOffIt)
{
    // A key pad's lower key with a far key beside it and a near one up and to the right, as the
    // air conditioner's temperature and fan keys lie.
    add(namedButton(QStringLiteral("plus"), QRectF(40, 300, 80, 50)));
    add(namedButton(QStringLiteral("beside"), QRectF(290, 300, 70, 50)));
    add(namedButton(QStringLiteral("upRight"), QRectF(140, 230, 80, 50)));
    processEvents();
    ASSERT_TRUE(tabTo(driver().findByName(QStringLiteral("plus"))));
    EXPECT_EQ(walk(1, Qt::Key_Right), QStringList({QStringLiteral("beside")}));
    EXPECT_EQ(walk(1, Qt::Key_Left), QStringList({QStringLiteral("plus")}));
    EXPECT_EQ(walk(1, Qt::Key_Up), QStringList({QStringLiteral("upRight")})) << "up, the only key that way";
}

TEST_F(KeyboardStops, TabAndTheArrowsGoOnFromAControlThatDisabledItselfWhenPressed)
{
    // Category buttons: the chosen one is disabled, the one chosen before enabled again.
    QList<Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        Button* button = namedButton(QStringLiteral("category%1").arg(i), QRectF(10 + i * 120, 100, 110, 40));
        button->addTarget(ControlEvent::TouchUpInside, [&buttons, button](Control*) {
            for (Button* other : buttons)
                other->setEnabled(other != button);
        });
        buttons.append(button);
        add(button);
    }
    add(namedButton(QStringLiteral("below"), QRectF(10, 300, 110, 40)));
    processEvents();
    ASSERT_TRUE(tabTo(buttons.at(1)));
    driver().pressKey(Qt::Key_Return);
    ASSERT_FALSE(buttons.at(1)->isEnabled());
    EXPECT_EQ(walk(1, Qt::Key_Right), QStringList({QStringLiteral("category2")}));
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(walk(1, Qt::Key_Left), QStringList({QStringLiteral("category1")}));
    EXPECT_EQ(walk(1, Qt::Key_Left), QStringList({QStringLiteral("category0")}));
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(walk(1), QStringList({QStringLiteral("category1")})) << "Tab goes on from the disabled one";
    EXPECT_EQ(walk(1, Qt::Key_Down), QStringList({QStringLiteral("below")}));
}

// A control that hides itself while it is being destroyed, as a web view passing its focus on
// does: its events reach the filters when it is no longer a view.
class HidingOnItsWay final : public Button {
public:
    using Button::Button;
    ~HidingOnItsWay() override { hide(); }
};

TEST_F(KeyboardStops, AFocusedControlDestroyedWhileTheFiltersWatchItPassesTheFocusOn)
{
    QPointer<Button> going = new HidingOnItsWay(QRectF(20, 100, 150, 44));
    going->setName(QStringLiteral("going"));
    add(going);
    add(namedButton(QStringLiteral("staying"), QRectF(20, 200, 150, 44)));
    processEvents();
    ASSERT_TRUE(tabTo(going));
    delete going;
    advance(1.0);
    EXPECT_EQ(window()->findChild<QWidget*>(QStringLiteral("focusRing")), nullptr) << "no ring left behind";
    EXPECT_EQ(walk(1), QStringList({QStringLiteral("staying")}));
    EXPECT_NE(window()->findChild<QWidget*>(QStringLiteral("focusRing")), nullptr);
}

TEST_F(KeyboardStops, TheRingIsBlueOnAnOrangeControlAndAmberElsewhere)
{
    Button* orange = namedButton(QStringLiteral("orange"), QRectF(20, 100, 200, 44));
    orange->setBackgroundColor(QColor(255, 128, 0));
    add(orange);
    add(namedButton(QStringLiteral("grey"), QRectF(20, 200, 200, 44)));
    processEvents();
    const auto band = [&](const QString& name) {
        View* view = driver().findByName(name);
        processEvents();
        const QImage picture = window()->grab().toImage();
        const qreal scale = View::pixelsPerPoint();
        return picture.pixelColor(view->mapTo(window(), QPoint(view->width() / 2, int(2 * scale))));
    };
    ASSERT_TRUE(tabTo(orange));
    const QColor onOrange = band(QStringLiteral("orange"));
    EXPECT_GT(onOrange.blue(), 150) << onOrange.name().toStdString();
    EXPECT_LT(onOrange.red(), 100) << onOrange.name().toStdString();
    ASSERT_TRUE(tabTo(driver().findByName(QStringLiteral("grey"))));
    const QColor onGrey = band(QStringLiteral("grey"));
    EXPECT_GT(onGrey.red(), 200) << onGrey.name().toStdString();
    EXPECT_LT(onGrey.blue(), 80) << onGrey.name().toStdString();
}

} // namespace
