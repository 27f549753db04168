#include "helpers/AppConfigure.h"
#include "helpers/ProviderModel.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "server/ContentOperations.h"
#include "server/GuideOperations.h"
#include "server/StandInServer.h"
#include "tests/data/ContentServerTest.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using corvex::test::waitUntil;

namespace {

// City id stored under the city key in SetUp; the category-type and keyword queries below expect
// it back as area_id=1.
constexpr qint64 kCity = 1;
// Operator whose rows the channel requests update; gehua() carries it as prov_id, and the
// living-list query sends it as prov_id=101.
constexpr qint64 kOperator = 101;
// A second operator that shares channel id 7, to show that only the asking operator's row changes.
constexpr qint64 kOtherOperator = 102;

// Provider passed to requestChannelsInfo; the channel_info query's provider value must equal its
// name exactly, in UTF-8.
ProviderModel gehua()
{
    ProviderModel provider;
    provider.provider = QStringLiteral("歌华有线");
    provider.prov_id = kOperator;
    return provider;
}

} // namespace

// The guide and channel operations against the stand-in, with a fresh app database.
class GuideRequestsTest : public corvex::test::ContentServerTest {
protected:
    void SetUp() override
    {
        ContentServerTest::SetUp();
        // Written after the base setup, so every request in these tests reads city 1 as its area.
        UserDefaults::standardUserDefaults().setInteger(kCity, QString::fromLatin1(AppConfigure::kCityIdKey));
    }

    static DBHelper& db() { return DBHelper::instance(); }

    // Inserts a channel row for cid under providerId with programme as its current programme name;
    // callers save the context themselves when the row must be stored.
    static ChannelPtr storeChannel(qint64 cid, qint64 providerId, const QString& programme)
    {
        ChannelPtr channel = db().insertChannel();
        channel->setCid(cid);
        channel->setProviderId(providerId);
        channel->setValue(QStringLiteral("curPGMName"), programme);
        return channel;
    }

    // Waits until the stand-in answered c (count answered requests in all).
    bool answered(const QString& c, int count = 1) const
    {
        // Counts only the requests that carry an authorization header, since each request is first
        // challenged once without it; returns whatever waitUntil returns, so false means the count
        // was never reached.
        return waitUntil([&] {
            int seen = 0;
            for (const auto& request : server.requestsFor(c))
                seen += request.header("authorization").isEmpty() ? 0 : 1;
            return seen >= count;
        });
    }

    corvex::Scoped<DBHelper> database{nullptr};
};

TEST_F(GuideRequestsTest, ChannelInfoWithoutIdsSendsNothing)
{
    int calls = 0;
    // An empty id list: no channel_info request may go out and the block must never run.
    helper.requestChannelsInfo(QStringLiteral(""), gehua(), [&] { ++calls; });
    // A later request shows the road had time to send the first one, had there been one.
    run([&](auto done) { helper.requestSectionCatsWithSecondsToCache(0, done); });
    EXPECT_TRUE(server.requestsFor(QStringLiteral("channel_info")).isEmpty());
    EXPECT_EQ(calls, 0);
}

TEST_F(GuideRequestsTest, ChannelInfoUpdatesKnownChannelsAndSkipsUnknownIds)
{
    // Ids 7 and 12 are asked for below, 5 is not and must keep its programme; id 999 has no row at
    // all.
    storeChannel(7, kOperator, QStringLiteral("旧节目"));
    storeChannel(12, kOperator, QStringLiteral("旧节目"));
    storeChannel(5, kOperator, QStringLiteral("不变"));
    db().saveContext();

    int calls = 0;
    // The unknown 999 sits between two known ids to show it is skipped without shifting answers
    // onto the wrong row.
    helper.requestChannelsInfo(QStringLiteral("7,999,12"), gehua(), [&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));

    const StandInRequest sent = last(QStringLiteral("channel_info"));
    // Parameter names in the order they were sent, because the order itself is checked.
    const QStringList names = [&] {
        QStringList list;
        for (const auto& item : sent.query)
            list << item.first;
        return list;
    }();
    EXPECT_EQ(names, QStringList({"m", "c", "cid", "pdate", "provider"}));
    EXPECT_EQ(sent.queryValue("cid"), "7,999,12");
    EXPECT_EQ(sent.queryValue("provider"), QString::fromUtf8("歌华有线"));
    // pdate is the app's server time at the moment of the request.
    EXPECT_EQ(sent.queryValue("pdate"), AppConfigure::serverTime());

    // The stored programmes are those the stand-in's schedule has on at the request's time.
    const QJsonArray answered = QJsonDocument::fromJson(GuideOperations::channelInfo(server, sent).body).array();
    ASSERT_EQ(answered.size(), 2);
    EXPECT_EQ(db().channelWithCid(7, kOperator)->curPGMName(), answered[0][QStringLiteral("curr_column_name")].toString());
    EXPECT_EQ(db().channelWithCid(7, kOperator)->nextPGMName(), answered[0][QStringLiteral("next_column_name")].toString());
    EXPECT_NE(db().channelWithCid(7, kOperator)->curPGMName(), db().channelWithCid(7, kOperator)->nextPGMName());
    EXPECT_TRUE(db().channelWithCid(7, kOperator)->curPGMTime().isValid());
    EXPECT_EQ(db().channelWithCid(12, kOperator)->curPGMName(), answered[1][QStringLiteral("curr_column_name")].toString());
    EXPECT_EQ(db().channelWithCid(5, kOperator)->curPGMName(), QString::fromUtf8("不变"));
    // The update is saved, so the context holds no unsaved changes afterwards.
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
    // Moving the clock on one second shows the block is not called a second time.
    corvex::test::advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(GuideRequestsTest, ChannelInfoUpdatesTheAskingOperatorsRowOfASharedId)
{
    storeChannel(7, kOperator, QStringLiteral("旧节目"));
    storeChannel(7, kOtherOperator, QStringLiteral("旧节目")); // stored last
    db().saveContext();

    bool called = false;
    // Although the other operator's row of cid 7 was stored last, only kOperator's row may take
    // the answer.
    helper.requestChannelsInfo(QStringLiteral("7"), gehua(), [&] { called = true; });
    ASSERT_TRUE(waitUntil([&] { return called; }));

    EXPECT_EQ(db().channelWithCid(7, kOperator)->curPGMName(),
              QJsonDocument::fromJson(GuideOperations::channelInfo(server, last(QStringLiteral("channel_info"))).body)
                  .array()[0][QStringLiteral("curr_column_name")]
                  .toString());
    EXPECT_EQ(db().channelWithCid(7, kOtherOperator)->curPGMName(), QString::fromUtf8("旧节目"));
}

TEST_F(GuideRequestsTest, ChannelInfoAnswerThatIsNotAListChangesNothing)
{
    storeChannel(7, kOperator, QStringLiteral("旧节目"));
    db().saveContext();
    // An object where a list is expected; the helper must neither write to the rows nor call the
    // block.
    server.setOperation(QStringLiteral("channel_info"),
                        [](const StandInRequest&) { return StandInResponse::json(R"({"error":"x"})"); });

    int calls = 0;
    helper.requestChannelsInfo(QStringLiteral("7"), gehua(), [&] { ++calls; });
    ASSERT_TRUE(answered(QStringLiteral("channel_info")));
    // Let the answer reach the road before looking.
    run([&](auto done) { helper.requestSectionCatsWithSecondsToCache(0, done); });

    // An answer that is not a list leaves both the block and the stored programme untouched.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(db().channelWithCid(7, kOperator)->curPGMName(), QString::fromUtf8("旧节目"));
}

TEST_F(GuideRequestsTest, ChannelInfoFailureNeverCallsTheBlock)
{
    storeChannel(7, kOperator, QStringLiteral("旧节目"));
    db().saveContext();
    // A 500 status with a body that is not JSON takes the failure path.
    server.setOperation(QStringLiteral("channel_info"),
                        [](const StandInRequest&) { return StandInResponse::json("not json", 500); });

    int calls = 0;
    helper.requestChannelsInfo(QStringLiteral("7"), gehua(), [&] { ++calls; });
    ASSERT_TRUE(answered(QStringLiteral("channel_info")));
    run([&](auto done) { helper.requestSectionCatsWithSecondsToCache(0, done); });

    // A failure never reaches the block, so callers learn of it only because the block stays
    // uncalled.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(db().channelWithCid(7, kOperator)->curPGMName(), QString::fromUtf8("旧节目"));
}

// The exact query of each plain operation, parameters in their order.
struct QueryCase {
    // Row name, shown in test listings.
    const char* name;
    // Starts one operation on the helper, handing it the completion that run waits for.
    std::function<void(RequestHelper&, RequestHelper::AnswerOrErrorCompletion)> call;
    // Operation name (the c value) whose last request is checked.
    const char* operation;
    // A function rather than a literal, because some expected queries include
    // AppConfigure::appid(), which is read while the test runs.
    QByteArray (*expected)();
};

// The guide fixture with a QueryCase as its parameter.
class GuideQueryTest : public GuideRequestsTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(GuideQueryTest, SendsTheParametersInOrder)
{
    const RequestAnswer answer = run([&](auto done) { GetParam().call(helper, done); });
    EXPECT_FALSE(answer.isFailure()) << answer.text().toStdString();
    // Compares raw query bytes, so both parameter order and escaping must match.
    EXPECT_EQ(last(QString::fromLatin1(GetParam().operation)).rawQuery, GetParam().expected());
}

// Rows: rec_lanmu adds aid=1 and tag_id=local only for lower-case local and not for Local;
// category_list ignores the cache seconds; category_type adds the stored city as area_id;
// area_list sends a negative parent unchanged; epg_list passes the date text as given.
INSTANTIATE_TEST_SUITE_P(
    Operations, GuideQueryTest,
    ::testing::Values(
        QueryCase{"RecLanmuLocal",
                  [](RequestHelper& h, auto done) { h.requestRecommendSectionsInCategory(QStringLiteral("local"), done); },
                  "rec_lanmu",
                  []() -> QByteArray { return "m=live&c=rec_lanmu&catid=local&appid=" + AppConfigure::appid().toUtf8() + "&aid=1&tag_id=local"; }},
        QueryCase{"RecLanmuCapitalLocal",
                  [](RequestHelper& h, auto done) { h.requestRecommendSectionsInCategory(QStringLiteral("Local"), done); },
                  "rec_lanmu", []() -> QByteArray { return "m=live&c=rec_lanmu&catid=Local&appid=" + AppConfigure::appid().toUtf8(); }},
        QueryCase{"CategoryListIgnoresSeconds",
                  [](RequestHelper& h, auto done) { h.requestSectionCatsWithSecondsToCache(3600, done); }, "category_list",
                  []() -> QByteArray { return QByteArray("m=live&c=category_list"); }},
        QueryCase{"CategoryType", [](RequestHelper& h, auto done) { h.requestChannelsWithCat(3, done); }, "category_type",
                  []() -> QByteArray { return QByteArray("m=live&c=category_type&category=3&area_id=1"); }},
        QueryCase{"AreaListNegativeParent", [](RequestHelper& h, auto done) { h.requestAreaListWithParentId(-1, done); },
                  "area_list", []() -> QByteArray { return QByteArray("m=live&c=area_list&aid=-1"); }},
        QueryCase{"EpgList",
                  [](RequestHelper& h, auto done) { h.requestChannelEPGListWithCid(12, QStringLiteral("2026-12-13"), done); },
                  "epg_list", []() -> QByteArray { return QByteArray("m=live&c=epg_list&cid=12&pdate=2026-12-13"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideRequestsTest, CategoryListSendsTheSameRequestWhateverTheSeconds)
{
    run([&](auto done) { helper.requestSectionCatsWithSecondsToCache(0, done); });
    run([&](auto done) { helper.requestSectionCatsWithSecondsToCache(3600, done); });
    // All category_list requests, the challenged ones included, hence at least two; the first and
    // last raw queries must be identical.
    const auto all = server.requestsFor(QStringLiteral("category_list"));
    ASSERT_GE(all.size(), 2);
    EXPECT_EQ(all.first().rawQuery, all.last().rawQuery);
}

TEST_F(GuideRequestsTest, KeywordWithAmpersandTravelsAsOneValue)
{
    const RequestAnswer answer =
        run([&](auto done) { helper.requestChannelsWithKeywords(QString::fromUtf8("湖南 卫视&x"), done); });
    const StandInRequest sent = last(QStringLiteral("search_channel"));
    // The blank and the ampersand are escaped, so the whole keyword comes back as one value and no
    // x parameter appears.
    EXPECT_EQ(sent.queryValue("keyword"), QString::fromUtf8("湖南 卫视&x"));
    // area_id comes from the city stored in SetUp.
    EXPECT_EQ(sent.queryValue("area_id"), "1");
    EXPECT_TRUE(sent.queryValue("x").isNull());
    ASSERT_TRUE(answer.value().isArray());
    EXPECT_FALSE(answer.value().toArray().isEmpty());
}

TEST_F(GuideRequestsTest, SectionCatsGivesTheListOrNothing)
{
    std::optional<QJsonArray> received;
    bool called = false;
    // The block receives the list, or an empty optional when the answer is not a list.
    helper.requestSectionCats([&](const auto& cats) {
        received = cats;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    ASSERT_TRUE(received.has_value());
    EXPECT_FALSE(received->isEmpty());

    // An object answer in place of the list: the block is still called, but with no value.
    server.setOperation(QStringLiteral("lanmu_cats"),
                        [](const StandInRequest&) { return StandInResponse::json(R"({"cid":"1"})"); });
    called = false;
    helper.requestSectionCats([&](const auto& cats) {
        received = cats;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_FALSE(received.has_value());
}

TEST_F(GuideRequestsTest, LivingChannelListMergesIntoTheOperatorsTable)
{
    const RequestAnswer answer = run([&](auto done) { helper.requestLivingChannelListWithProvider(kOperator, done); });
    ASSERT_TRUE(answer.value().isArray());
    // The living channel list is sent as the default operation.
    const StandInRequest sent = last(QStringLiteral("default"));
    EXPECT_EQ(sent.queryValue("pdate"), AppConfigure::serverTime());
    EXPECT_EQ(sent.queryValue("prov_id"), "101");
    // prov_id must be the last parameter of the query.
    EXPECT_EQ(sent.query.last().first, "prov_id");
    // Merging the answer stores its channels under the operator, and afterwards no channel of that
    // operator counts as outdated.
    db().updateChannelList(answer.value().toArray(), kOperator);
    const ChannelPtr cctv1 = db().channelWithCid(1, kOperator);
    ASSERT_TRUE(cctv1);
    EXPECT_EQ(cctv1->name(), QString::fromUtf8("CCTV-1 综合"));
    EXPECT_TRUE(db().outdatedChannelsWithProvider(kOperator).isEmpty());
}
