// The keyboard's focus keeps its item, through real key events on the window: a press that draws
// a list anew (a mark set on a row, a row moved up) leaves the focus on the same item wherever it
// went, and when what came over the focused control goes (a pushed screen, an overlay, an alert)
// the focus goes back to that control, so the next Tab goes on from there.
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/platform/KeyboardScreenTest.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// Rows with a button each, whose press changes the list and draws it anew; the cells are reused,
// so after a redraw a cell often shows another row than before.
class ButtonRows final : public TableViewDataSource, public TableViewDelegate {
public:
    enum class Press { Mark, MoveUp };

    ButtonRows(TableView* table, Press press)
        : m_table(table)
        , m_press(press)
    {
        for (int i = 0; i < 8; ++i)
            names << QStringLiteral("频道%1").arg(i);
        table->registerCell(QStringLiteral("row"), [this] {
            auto* cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
            auto* button = new Button(QRectF(0, 0, 60, 36));
            button->setName(QStringLiteral("rowButton"));
            button->setBackgroundColor(QColor(230, 230, 230));
            button->addTarget(ControlEvent::TouchUpInside, [this, cell](Control*) { pressed(cell); });
            cell->setAccessoryView(button);
            return cell;
        });
        table->setDataSource(this);
        table->setDelegate(this);
    }
    int numberOfRows(TableView*, int) override { return int(names.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"), path);
        const QString& name = names.at(path.row);
        cell->textLabel()->setText(name);
        cell->setName(name);
        static_cast<Button*>(cell->accessoryView())->setTitle(marked.contains(name) ? QStringLiteral("♥") : QStringLiteral("♡"));
        return cell;
    }

    QStringList names;
    QStringList marked;

private:
    void pressed(TableViewCell* cell)
    {
        const auto path = m_table->indexPathForCell(cell);
        if (!path)
            return;
        const QString name = names.at(path->row);
        if (m_press == Press::Mark) {
            if (!marked.removeOne(name))
                marked << name;
        } else if (path->row > 0) {
            names.move(path->row, path->row - 1);
        }
        m_table->reloadData();
    }

    TableView* m_table;
    Press m_press;
};

struct RedrawCase {
    const char* name;
    ButtonRows::Press press;
    int from;
    int to; // the row whose button has the focus after the press
};

class RedrawnList : public KeyboardScreenTest, public ::testing::WithParamInterface<RedrawCase> { };

TEST_P(RedrawnList, ThePressedItemKeepsTheFocus)
{
    auto* table = new TableView(QRectF(0, 100, 375, 400));
    ButtonRows rows(table, GetParam().press);
    add(table);
    table->reloadData();
    processEvents();
    const auto buttonOfRow = [&](int row) {
        TableViewCell* cell = table->cellForRow(IndexPath::forRow(row, 0));
        return cell ? cell->accessoryView() : nullptr;
    };
    const QString item = rows.names.at(GetParam().from);
    ASSERT_TRUE(tabTo(buttonOfRow(GetParam().from)));
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(KeyboardFocus::focusedView(), buttonOfRow(GetParam().to));
    EXPECT_EQ(rows.names.at(GetParam().to), item) << "the same item";
    // The ring is drawn on that row, and on no other.
    const QWidget* ring = window()->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parentWidget(), buttonOfRow(GetParam().to));
    EXPECT_TRUE(ring->isVisible());
    // Pressed again, it goes on with the same item.
    driver().pressKey(Qt::Key_Space);
    const int again = GetParam().press == ButtonRows::Press::Mark ? GetParam().to : GetParam().to - 1;
    EXPECT_EQ(rows.names.at(again), item);
    EXPECT_EQ(KeyboardFocus::focusedView(), buttonOfRow(again));
    // Tab goes on from there, to the next row.
    walk(1);
    EXPECT_EQ(focusedName(), rows.names.at(again + 1));
}

INSTANTIATE_TEST_SUITE_P(Presses, RedrawnList,
                         ::testing::Values(RedrawCase{"a_mark_set", ButtonRows::Press::Mark, 3, 3},
                                           RedrawCase{"a_row_moved_up", ButtonRows::Press::MoveUp, 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// What comes over the focused control when it is pressed, and the press inside it that takes it
// away again.
struct CoverCase {
    const char* name;
    // Opens what covers the screen; the test then moves the focus inside it with Tab and presses
    // the control named `closer`.
    std::function<void(KeyboardScreenTest* test, NavigationController* stack)> open;
    QString closer;
};

class CoveredOpener : public KeyboardScreenTest, public ::testing::WithParamInterface<CoverCase> {
protected:
    void SetUp() override
    {
        KeyboardScreenTest::SetUp();
        home = new ViewController();
        home->setTitle(QStringLiteral("首页"));
        home->view()->setBackgroundColor(Qt::white);
        opener = namedButton(QStringLiteral("opener"), QRectF(20, 200, 150, 44));
        home->view()->addSubview(namedButton(QStringLiteral("before"), QRectF(20, 120, 150, 44)));
        home->view()->addSubview(opener);
        home->view()->addSubview(namedButton(QStringLiteral("after"), QRectF(20, 280, 150, 44)));
        stack = new NavigationController(home);
        window()->setRootViewController(stack);
        opener->addTarget(ControlEvent::TouchUpInside, [this](Control*) { GetParam().open(this, stack); });
        advance(1.0);
    }

    ViewController* home = nullptr;
    Button* opener = nullptr;
    NavigationController* stack = nullptr;
};

TEST_P(CoveredOpener, TheFocusGoesBackToTheOpenerWhenWhatCoveredItGoes)
{
    ASSERT_TRUE(tabTo(opener));
    driver().pressKey(Qt::Key_Space);
    advance(1.0);
    // Into what came over it, to its closing control.
    bool reached = false;
    for (int i = 0; i < 8 && !reached; ++i) {
        walk(1);
        ASSERT_NE(KeyboardFocus::focusedView(), opener) << "the opener lies under it";
        reached = focusedName() == GetParam().closer;
    }
    ASSERT_TRUE(reached) << "never reached " << GetParam().closer.toStdString();
    driver().pressKey(Qt::Key_Space);
    advance(1.0);
    EXPECT_EQ(KeyboardFocus::focusedView(), opener) << focusedName().toStdString();
    const QWidget* ring = window()->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parentWidget(), opener);
    EXPECT_EQ(walk(1), QStringList({QStringLiteral("after")}));
}

INSTANTIATE_TEST_SUITE_P(
    Covers, CoveredOpener,
    ::testing::Values(
        CoverCase{"a_pushed_screen",
                  [](KeyboardScreenTest*, NavigationController* stack) {
                      auto* pushed = new ViewController();
                      pushed->setTitle(QStringLiteral("详情"));
                      pushed->view()->setBackgroundColor(Qt::white);
                      auto* inside = new Button(QRectF(20, 200, 150, 44));
                      inside->setName(QStringLiteral("inside"));
                      inside->setTitle(QStringLiteral("inside"));
                      pushed->view()->addSubview(inside);
                      stack->pushViewController(pushed, true);
                  },
                  QStringLiteral("back")},
        CoverCase{"an_overlay",
                  [](KeyboardScreenTest*, NavigationController* stack) {
                      auto* overlay = new View(stack->view()->bounds());
                      overlay->setBackgroundColor(QColor(0, 0, 0, 120));
                      auto* close = new Button(QRectF(20, 300, 150, 44));
                      close->setName(QStringLiteral("close"));
                      close->setTitle(QStringLiteral("✕"));
                      QPointer<View> gone(overlay);
                      close->addTarget(ControlEvent::TouchUpInside, [gone](Control*) {
                          if (gone) {
                              gone->removeFromSuperview();
                              gone->deleteLater();
                          }
                      });
                      overlay->addSubview(close);
                      stack->view()->addSubview(overlay);
                  },
                  QStringLiteral("close")},
        CoverCase{"an_alert",
                  [](KeyboardScreenTest*, NavigationController*) {
                      auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确认要删除此遥控器吗"), nullptr,
                                                  QStringLiteral("取消"), {QStringLiteral("删除")});
                      alert->show();
                  },
                  QString()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
