// Where the news screens hand what they share, and what a share says when nothing takes it.
#include "news/article/NewsShareRegistry.h"
#include "platform/core/Scoped.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

// The Scoped registry is built without a sharer, so the share reaches no one, and the capture
// expects exactly one "nothing shared" message, filed under corvex.news.
TEST(NewsShareRegistryTest, WithoutASharerAShareIsDroppedAndSaidSoUnderTheNewsCategory)
{
    const corvex::Scoped<NewsShareRegistry> registry;
    corvex::test::LogCapture capture;
    NewsShareRegistry::share({QStringLiteral("标题"), QStringLiteral("正文"), QStringLiteral("http://a/1"), {}}, nullptr);
    EXPECT_EQ(capture.categoriesOf(QStringLiteral("nothing shared")), QStringList{QStringLiteral("corvex.news")});
}

TEST(NewsShareRegistryTest, TheRegisteredSharerGetsTheShareAndNothingIsLogged)
{
    QStringList shared;
    const corvex::Scoped<NewsShareRegistry> registry(std::make_shared<NewsShareRegistry>(
        [&shared](const NewsShareRegistry::Share& share, ViewController*) { shared << share.title + share.webUrl; }));
    corvex::test::LogCapture capture;
    NewsShareRegistry::share({QStringLiteral("标题"), QStringLiteral("正文"), QStringLiteral("http://a/1"), {}}, nullptr);
    EXPECT_EQ(shared, QStringList{QStringLiteral("标题http://a/1")});
    EXPECT_TRUE(capture.categoriesOf(QStringLiteral("nothing shared")).isEmpty());
}
