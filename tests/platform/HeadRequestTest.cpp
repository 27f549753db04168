#include "platform/net/HeadRequest.h"
#include "server/StandInServer.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

class HeadRequestTest : public corvex::test::StandInTest {
protected:
    // The context passed to resolve; it lives as long as the fixture.
    QObject context;
};

TEST_F(HeadRequestTest, FollowsTheRedirectAndSendsAHead)
{
    // The outer optional says whether the callback ran; the inner one says whether it gave a URL.
    std::optional<std::optional<QUrl>> result;
    HeadRequest::resolve(QUrl(server.baseUrl() + QStringLiteral("/live/cctv1.m3u8")), 15.0, &context,
                         [&](const std::optional<QUrl>& url) { result = url; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QUrl(server.baseUrl() + StandInServer::liveStreamPath()));
    EXPECT_EQ(server.streamRequests(), QStringList{QStringLiteral("HEAD /live/cctv1.m3u8")});
}

TEST_F(HeadRequestTest, NoAnswerWithinTheTimeOutGivesNothingOnce)
{
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches(QString::fromLatin1(StandInServer::kStreamSwitches), hold);
    int calls = 0;
    // Starts as a set URL, so an empty value can only come from the callback.
    std::optional<QUrl> last = QUrl(QStringLiteral("http://unset"));
    HeadRequest::resolve(QUrl(server.baseUrl() + QStringLiteral("/live/x")), 15.0, &context, [&](const std::optional<QUrl>& url) {
        ++calls;
        last = url;
    });
    ASSERT_TRUE(waitUntil([&] { return server.streamRequests().size() == 1; }));
    // With a 15-second time-out, 14 seconds give no call. Another 1.5 seconds pass the limit and
    // give exactly one empty call, and further events add none.
    advance(14.0);
    EXPECT_EQ(calls, 0);
    advance(1.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(last.has_value());
    corvex::test::processEvents(50);
    EXPECT_EQ(calls, 1);
}

TEST_F(HeadRequestTest, AnAddressThatIsNoWebAddressGivesNothing)
{
    std::optional<std::optional<QUrl>> result;
    HeadRequest::resolve(QUrl(QStringLiteral("file:///etc/passwd")), 15.0, &context,
                         [&](const std::optional<QUrl>& url) { result = url; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
}

TEST_F(HeadRequestTest, NothingRunsOnceTheContextIsGone)
{
    bool called = false;
    {
        // Destroyed at the end of this block while its request is still outstanding.
        QObject shortLived;
        HeadRequest::resolve(QUrl(server.baseUrl() + QStringLiteral("/live/y")), 15.0, &shortLived,
                             [&](const std::optional<QUrl>&) { called = true; });
    }
    ASSERT_TRUE(waitUntil([&] { return server.streamRequests().size() == 1; }));
    corvex::test::processEvents(200);
    EXPECT_FALSE(called);
}

} // namespace
