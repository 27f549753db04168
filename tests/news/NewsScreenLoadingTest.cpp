#include "news/article/GZNewsDetailViewController.h"
#include "news/article/LumoPhotoScrollViewController.h"
#include "news/list/NewsListViewController.h"
#include "tests/news/NewsScreenFixture.h"
#include "tests/support/OverlayLoadingTest.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

namespace {

using corvex::test::LoadingCase;
using NewsScreenLoadingTest = corvex::test::OverlayLoadingTest<corvex::test::NewsScreenFixture>;

CORVEX_OVERLAY_LOADING_TESTS(NewsScreenLoadingTest)

QJsonArray newsCategories()
{
    // Two categories in the shape the news list takes (id, name and disp), both with disp 1.
    return QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("要闻")}, {QStringLiteral("disp"), 1}},
                      QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("评论")}, {QStringLiteral("disp"), 1}}};
}

// The last argument makes each case's name the test's suffix, so a failing case reads as
// Screens/NewsScreenLoadingTest.<test>/Article.
INSTANTIATE_TEST_SUITE_P(
    Screens, NewsScreenLoadingTest,
    ::testing::Values(
        LoadingCase{"Article", "news_details", [] { return new GZNewsDetailViewController(30101); }, {}},
        LoadingCase{"GalleryByNewsId", "news_details", [] { return new LumoPhotoScrollViewController(30102); }, {}},
        LoadingCase{"NewsList", "news_list", [] { return new NewsListViewController(newsCategories(), 101); }, {}}),
    [](const ::testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

} // namespace
