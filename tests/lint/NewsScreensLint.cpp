// The programme's news reached from its detail (the list, an article, a gallery, a topic, the
// videos, the category editor), its Weibo page, and the quiz module with its screens.
#include "news/list/NewsListViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/lint/LintPaths.h"

namespace corvex::test {
namespace {

// The rows of the stand-in's news of the evening news, in the list's order.
enum NewsRow { Article = 0, Gallery = 1, Topic = 3 };

void openNews(ScreenLintTest& t)
{
    openDetailPage(t, DetailTabBarViewController::kNewsTitle);
}

// A news item of the programme's list opened by a tap on its row.
LintCase newsItem(const char* name, int row, const QStringList& covers = {})
{
    return LintCase{name, covers, [row](ScreenLintTest& t) {
                        openNews(t);
                        auto* list = shown<NewsListViewController>(t);
                        ASSERT_TRUE(list);
                        // The page of the category shown.
                        ScrollView* pages = list->mainContentView();
                        const int page = pages->width() > 0 ? qRound(pages->contentOffset().x() / pages->width()) : 0;
                        TableView* table = list->tableAt(page);
                        ASSERT_TRUE(table);
                        // The rows come over HTTP, later than usual on a slow build.
                        ASSERT_TRUE(waitUntil([&] { return table->numberOfRows(0) > row; }));
                        const IndexPath path = IndexPath::forRow(row, 0);
                        table->scrollToRow(path, false);
                        table->layoutIfNeeded();
                        ASSERT_TRUE(t.driver().tap(table->cellForRow(path)));
                        t.settle(10);
                    }};
}

std::vector<LintCase> makeCases()
{
    std::vector<LintCase> cases;
    cases.push_back({"NewsListViewController", {"nib:NewsListTableViewCell"}, openNews});
    cases.push_back(newsItem("GZNewsDetailViewController", Article));
    cases.push_back(newsItem("LumoPhotoScrollViewController", Gallery));
    cases.push_back(newsItem("NewsTopicViewController", Topic));
    cases.push_back({"LivePlayViewController", {}, [](ScreenLintTest& t) {
                         openNews(t);
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("视频")));
                         t.settle();
                     }});
    cases.push_back({"OrderViewController", {}, [](ScreenLintTest& t) {
                         openNews(t);
                         ASSERT_TRUE(t.driver().tap(t.driver().findByName(QStringLiteral("cateConfigButton"))));
                         t.settle();
                     }});
    cases.push_back({"ProgramWeiboViewController", {}, [](ScreenLintTest& t) {
                         openDetailPage(t, DetailTabBarViewController::kWeiboTitle);
                     }});
    cases.push_back({"InteractivePGMViewController",
                     {"module:interact", "nib:InteractivePGMViewController"},
                     [](ScreenLintTest& t) { openBoxTab(t, Quiz); }});
    cases.push_back({"InteractionShowViewController",
                     {"nib:InteractionShowViewController", "nib:ProgramInteractionView"},
                     [](ScreenLintTest& t) { openDetailPage(t, DetailTabBarViewController::kQuizTitle); }});
    cases.push_back({"ShakeViewController", {"nib:ShakeViewController"}, [](ScreenLintTest& t) {
                         openBoxTab(t, Quiz);
                         ASSERT_TRUE(t.driver().tap(t.driver().findByName(QStringLiteral("shakeBtn"))));
                         t.settle();
                     }});
    return cases;
}

} // namespace

const std::vector<LintCase>& newsLintCases()
{
    static const std::vector<LintCase> cases = makeCases();
    return cases;
}

} // namespace corvex::test
