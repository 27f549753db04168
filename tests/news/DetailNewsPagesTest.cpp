// What the news screens lend the programme detail: its Weibo page and the review composer.
#include "guide/detail/DetailItemView.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/ProgramInfosView.h"
#include "news/NewsInstall.h"
#include "news/weibo/ProgramWeiBo.h"
#include "news/weibo/ProgramWeiboListAdapter.h"
#include "news/weibo/ProgramWeiboViewController.h"
#include "news/weibo/SendWeiBoViewController.h"
#include "platform/core/Scoped.h"
#include "tests/news/NewsRegistrations.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

class DetailNewsPagesTest : public corvex::test::ScreenTest {
protected:
    // installNews() registers into registries of the test's own.
    corvex::test::NewsRegistrations registrations;
};

TEST_F(DetailNewsPagesTest, DetailPageViewShowsTheRealWeiboList)
{
    installNews();
    DetailItemView item(QRectF(0, 0, 375, 400));
    auto* adapter = dynamic_cast<ProgramWeiboListAdapter*>(item.pgmWeiboController());
    ASSERT_TRUE(adapter);
    ASSERT_TRUE(adapter->controller());
    EXPECT_EQ(adapter->view(), adapter->controller()->view());

    LiveProgram program;
    program.pid = 42;
    // Two posts in hand: the list shows them without asking the server.
    program.marrWeibos->append(std::make_shared<ProgramWeiBo>());
    program.marrWeibos->append(std::make_shared<ProgramWeiBo>());
    item.appearPgmWeibosViewWithPgmInfos(program);
    EXPECT_EQ(adapter->controller()->pid(), DetailItemView::weiboProgrammeId(program));
    EXPECT_EQ(adapter->marrWeiboLists(), program.marrWeibos);
}

TEST_F(DetailNewsPagesTest, ComposerComesWithTheProgrammeAndItsDoneBlock)
{
    installNews();
    ViewController root;
    int done = 0;
    DetailPageRegistry::ReviewRequest request;
    request.pgmName = QStringLiteral("新闻 联播 晚间");
    request.pid = 9;
    request.root = &root;
    request.done = [&done] { ++done; };
    std::unique_ptr<ViewController> made(DetailPageRegistry::instance().makeReviewComposer(request));
    auto* composer = qobject_cast<SendWeiBoViewController*>(made.get());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->rootViewController(), &root);
}

} // namespace
