#pragma once

// The ways a user reaches the screens the cases show, shared by the folders' cases.
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/live/ChannelItemView.h"
#include "guide/live/LiveViewController.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/lint/ScreenLintFixture.h"

#include <QString>

namespace corvex::test {

// The tabs of the set-top box, in the order the library lists its modules.
enum BoxTab { Panel = 0, Grid = 1, LiveList = 2, Hots = 3, Quiz = 4, Help = 5, Settings = 6 };

inline void openBoxTab(ScreenLintTest& t, int tab)
{
    CustomTabBarController* tabs = t.openRemote(t.boxWithOperator());
    ASSERT_TRUE(tabs);
    t.openTab(tabs, tab);
}

template <typename Screen>
Screen* shown(ScreenLintTest& t)
{
    for (Screen* screen : t.window()->findChildren<Screen*>()) {
        if (screen->isViewLoaded() && screen->view()->isVisible())
            return screen;
    }
    return nullptr;
}

// The live list's row of a channel (by the start of its name), scrolled into view.
inline ChannelItemView* liveRow(ScreenLintTest& t, const QString& channel)
{
    openBoxTab(t, LiveList);
    auto* page = shown<LiveViewController>(t);
    EXPECT_TRUE(page);
    if (!page)
        return nullptr;
    // The national channels have their own category.
    EXPECT_TRUE(t.driver().tapText(QStringLiteral("央视")));
    t.settle();
    TableView* table = page->tableForCategory(page->currentCategoryId());
    EXPECT_TRUE(table);
    for (int row = 0; table && row < table->numberOfRows(0); ++row) {
        table->scrollToRow(IndexPath::forRow(row, 0), false);
        table->layoutIfNeeded();
        TableViewCell* cell = table->cellForRow(IndexPath::forRow(row, 0));
        auto* item = cell ? cell->findChild<ChannelItemView*>() : nullptr;
        if (item && item->titleLabel()->text().startsWith(channel))
            return item;
    }
    ADD_FAILURE() << "the live list shows no " << channel.toStdString();
    return nullptr;
}

// CCTV-1, whose evening news has news pages and a quiz in the stand-in's records.
inline const QString kNewsChannel = QStringLiteral("CCTV-1");

inline void openSchedule(ScreenLintTest& t)
{
    ChannelItemView* row = liveRow(t, kNewsChannel);
    ASSERT_TRUE(row);
    ASSERT_TRUE(t.driver().tap(row->epgButton()));
    t.settle();
    ASSERT_TRUE(shown<ChannelEPGForIphoneViewController>(t));
}

inline DetailTabBarViewController* openDetail(ScreenLintTest& t)
{
    ChannelItemView* row = liveRow(t, kNewsChannel);
    EXPECT_TRUE(row);
    if (!row)
        return nullptr;
    EXPECT_TRUE(t.driver().tap(row->actionBtn()));
    t.settle();
    auto* detail = shown<DetailTabBarViewController>(t);
    EXPECT_TRUE(detail);
    return detail;
}

// Opens a page of the programme detail by the title of its bottom bar button.
inline void openDetailPage(ScreenLintTest& t, const char* title)
{
    DetailTabBarViewController* detail = openDetail(t);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->buttomToolView());
    Button* tab = nullptr;
    for (Button* item : detail->buttomToolView()->items()) {
        if (item->titleForState(0) == QString::fromUtf8(title))
            tab = item;
    }
    ASSERT_TRUE(tab) << "the detail has no " << title << " page";
    ASSERT_TRUE(t.driver().tap(tab));
    t.settle();
}

// A programme detail with one of its bottom bar's pages chosen.
inline LintCase detailPage(const char* name, const char* title, const QStringList& covers)
{
    return LintCase{name, covers, [title](ScreenLintTest& t) { openDetailPage(t, title); }};
}

} // namespace corvex::test
