// The channel editor by the keyboard, through real key events on the window: Space on a row's ♡
// marks the channel and the focus stays on that ♡ although the list was drawn anew, and while
// the editor edits, Alt+Up and Alt+Down move the focused row as a drag of its handle does, the
// focus going with it and the new order stored.
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TableView.h"
#include "setup/channels/ChannelEditCell.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "tests/setup/ChannelsFixture.h"

#include <gtest/gtest.h>

using corvex::test::processEvents;

namespace {

class ChannelEditorKeyboard : public ChannelsTest {
protected:
    void SetUp() override
    {
        ChannelsTest::SetUp();
        QStringList ids;
        for (int i = 1; i <= 5; ++i) {
            storeChannel(i, kHuashu, QStringLiteral("频道%1").arg(i), 0, i * 10, 99 + i);
            ids << QString::number(i);
        }
        db().saveAreaChannelWithCids(ids.join(QLatin1Char(',')), QStringLiteral("1"), kHuashu);
        db().saveContext();
        editor = new ChannelManagerViewController();
        editor->setProvider(huashu());
        showInStack(editor);
    }

    [[nodiscard]] ChannelEditCell* row(int index) const
    {
        return qobject_cast<ChannelEditCell*>(editor->channelTableView()->cellForRow({0, index}));
    }

    [[nodiscard]] QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const ChannelPtr& channel : editor->fetchResults())
            ids << channel->cid();
        return ids;
    }

    // Presses Tab until the focus rests on `view`, at most once round the screen.
    bool tabTo(const View* view)
    {
        for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != view; ++i)
            driver().pressKey(Qt::Key_Tab);
        return KeyboardFocus::focusedView() == view;
    }

    ChannelManagerViewController* editor = nullptr;
};

TEST_F(ChannelEditorKeyboard, SpaceOnAHeartKeepsTheFocusOnThatHeartAndTabGoesOnFromIt)
{
    ASSERT_TRUE(tabTo(row(2)->likeButton()));
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(stored(3, kHuashu)->status(), 1);
    EXPECT_TRUE(row(2)->likeButton()->isSelected());
    EXPECT_EQ(KeyboardFocus::focusedView(), row(2)->likeButton()) << "the ♡ of 频道3 keeps the focus";
    driver().pressKey(Qt::Key_Tab);
    EXPECT_EQ(KeyboardFocus::focusedView(), row(2)->hidenButton()) << "Tab goes on along the same row";
    driver().pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(stored(3, kHuashu)->status(), 0) << "the second press reached the same ♡";
}

TEST_F(ChannelEditorKeyboard, AltArrowsMoveTheFocusedRowWhileEditingAndTheFocusGoesWithIt)
{
    ASSERT_TRUE(tabTo(editor->editItem()));
    driver().pressKey(Qt::Key_Space);
    processEvents();
    ASSERT_TRUE(editor->channelTableView()->isEditing());
    ASSERT_TRUE(tabTo(row(2)->likeButton()));
    driver().pressKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(shownIds(), QList<qint64>({1, 2, 4, 3, 5}));
    EXPECT_EQ(KeyboardFocus::focusedView(), row(3)->likeButton());
    driver().pressKey(Qt::Key_Up, Qt::AltModifier);
    driver().pressKey(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(shownIds(), QList<qint64>({1, 3, 2, 4, 5}));
    EXPECT_EQ(KeyboardFocus::focusedView(), row(1)->likeButton());
    EXPECT_EQ(row(1)->nameLabel()->text(), QStringLiteral("频道3"));
    // Stored: the order read again is the user's.
    EXPECT_LT(stored(3, kHuashu)->orderId(), stored(2, kHuashu)->orderId());
    EXPECT_LT(stored(2, kHuashu)->orderId(), stored(4, kHuashu)->orderId());
    // The ♡ under the focus is the moved channel's.
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(stored(3, kHuashu)->status(), 1);
}

} // namespace
