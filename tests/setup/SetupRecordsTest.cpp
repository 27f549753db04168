/*
 * Checks how the setup's JSON readers turn server answers into records: area, operator, category,
 * channel and remote candidate lists. Each list test feeds a JSON array parsed by arrayOf and
 * checks three things: rows keep their order and place, ids sent as numbers or as text read the
 * same, and missing or odd fields give empty values. Parameterised suites cover when an operator
 * record is complete enough to give a provider, and how a candidate orders its test keys and reads
 * a key's code.
 */
#include "setup/models/AreaRecord.h"
#include "setup/models/ChannelEditorAnswers.h"
#include "setup/models/OperatorRecord.h"
#include "setup/models/RemoteCandidate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses the text as a JSON document and takes its array. Text that is not valid JSON, or not an
// array, gives an empty array, so a broken literal shows up as a size mismatch in the test rather
// than a crash.
QJsonArray arrayOf(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// ---- Areas

TEST(AreaRecordList, ReadsIdsLenientlyAndKeepsEveryRowInPlace)
{
    const QList<AreaRecord> areas = AreaRecord::listFrom(arrayOf(R"([
        {"dirst_id": 33, "dirst_name": "浙江省"},
        {"dirst_id": "44", "dirst_name": "广东省"},
        "garbage",
        {"dirst_name": "无编号"},
        {"dirst_id": 11.0, "dirst_name": null}
    ])"));
    // Five elements in, five records out: neither the bare string nor the row without an id is
    // dropped.
    ASSERT_EQ(areas.size(), 5);
    EXPECT_EQ(areas.at(0), (AreaRecord{33, QStringLiteral("浙江省")}));
    EXPECT_EQ(areas.at(1), (AreaRecord{44, QStringLiteral("广东省")})) << "an id sent as text counts";
    EXPECT_EQ(areas.at(2), AreaRecord{}) << "an element that is no object keeps its row, empty";
    // A missing id reads as 0 while the name is still taken.
    EXPECT_EQ(areas.at(3), (AreaRecord{0, QStringLiteral("无编号")}));
    // 11.0 sent as a JSON double reads as the whole id 11, and a null name gives a null QString.
    EXPECT_EQ(areas.at(4), (AreaRecord{11, QString()}));
}

// ---- Operators

struct OperatorCase {
    const char* name;
    const char* json;
    QString provider;
    qint64 id;
    qint64 areaId;
    QString areaName;
    bool complete; // makes an operator the settings can keep
};

class OperatorRecordRead : public ::testing::TestWithParam<OperatorCase> { };

TEST_P(OperatorRecordRead, ShowsWhatItCanAndMakesAnOperatorOnlyWhenComplete)
{
    const OperatorCase& c = GetParam();
    // Every case holds exactly one element, so the record under test is the list's first.
    const QList<OperatorRecord> list = OperatorRecord::listFrom(arrayOf(c.json));
    ASSERT_EQ(list.size(), 1);
    const OperatorRecord& record = list.first();
    EXPECT_EQ(record.name(), c.provider);
    EXPECT_EQ(record.id(), c.id);
    EXPECT_EQ(record.areaId(), c.areaId);
    EXPECT_EQ(record.areaName(), c.areaName);
    const std::optional<ProviderModel> provider = record.provider();
    // provider() gives a value only in the complete cases; its provider name and prov_id then
    // match what the record shows.
    ASSERT_EQ(provider.has_value(), c.complete);
    if (provider) {
        EXPECT_EQ(provider->provider, c.provider);
        EXPECT_EQ(provider->prov_id, c.id);
    }
}

// WithoutKind has the same name, ids and area as Complete but lacks cooperate and local_type, and
// gives no provider. NotAnObject keeps its row with an empty name and zero ids.
INSTANTIATE_TEST_SUITE_P(
    Records, OperatorRecordRead,
    ::testing::Values(
        OperatorCase{"Complete",
                     R"([{"provider":"华数电视","prov_id":7,"area_id":3301,"area_name":"杭州","cooperate":1,"local_type":"1"}])",
                     QStringLiteral("华数电视"), 7, 3301, QStringLiteral("杭州"), true},
        OperatorCase{"IdsAsText",
                     R"([{"provider":"华数电视","prov_id":"7","area_id":"3301","area_name":"杭州","cooperate":1,"local_type":"1"}])",
                     QStringLiteral("华数电视"), 7, 3301, QStringLiteral("杭州"), true},
        OperatorCase{"WithoutKind", R"([{"provider":"浙江电信IPTV","prov_id":9,"area_id":3301,"area_name":"杭州"}])",
                     QStringLiteral("浙江电信IPTV"), 9, 3301, QStringLiteral("杭州"), false},
        OperatorCase{"NotAnObject", R"([42])", QString(), 0, 0, QString(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OperatorRecordList, KeepsTheServersOrderAndComparesByTheRecordAsReceived)
{
    const QJsonArray answer = arrayOf(R"([{"provider":"甲","prov_id":1},{"provider":"乙","prov_id":2}])");
    const QList<OperatorRecord> list = OperatorRecord::listFrom(answer);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).name(), QStringLiteral("甲"));
    EXPECT_EQ(list.at(1).name(), QStringLiteral("乙"));
    // record() hands back the JSON object as the server sent it.
    EXPECT_EQ(list.at(1).record(), answer.at(1).toObject());
    // Records compare by that object: the two different rows differ, and reading the same answer
    // again gives an equal list.
    EXPECT_FALSE(list.at(0) == list.at(1));
    EXPECT_TRUE(OperatorRecord::listFrom(answer) == list);
}

// ---- The channel editor's lists

TEST(ChannelEditorAnswersRead, CategoriesAndChannelsKeepOrderAndReadIdsLeniently)
{
    // The third element is an array, not an object; it keeps its place as a category with an empty
    // name.
    const QList<CategoryModel> categories = ChannelEditorAnswers::categoriesFrom(arrayOf(R"([
        {"category_name": "央视", "category_id": 1},
        {"category_name": "卫视", "category_id": "2"},
        []
    ])"));
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories.at(0).name, QStringLiteral("央视"));
    EXPECT_EQ(categories.at(0).cid, 1);
    // A category_id of "2" sent as text reads as 2.
    EXPECT_EQ(categories.at(1).cid, 2);
    EXPECT_TRUE(categories.at(2).name.isEmpty());

    // Channel ids come as text or as numbers and read as unsigned. tag_id is kept as text, so the
    // number 5 becomes "5".
    const QList<ChannelModel> channels = ChannelEditorAnswers::channelsFrom(arrayOf(R"([
        {"id": "101", "name": "CCTV-1", "tag_id": 5},
        {"id": 102, "name": "浙江卫视", "tag_id": "zj"}
    ])"));
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels.at(0).cid, 101u);
    EXPECT_EQ(channels.at(0).name, QStringLiteral("CCTV-1"));
    EXPECT_EQ(channels.at(0).tagId, QStringLiteral("5")) << "a number tag reads as its text";
    EXPECT_EQ(channels.at(1).cid, 102u);
    EXPECT_EQ(channels.at(1).tagId, QStringLiteral("zj"));
}

// ---- Remote candidates

TEST(RemoteCandidateList, NoAnswerIsNothingAndAnAnswerWithoutRemotesIsEmpty)
{
    // listFrom tells an unusable answer (undefined, or a string such as an HTML page) apart from
    // an answer with an empty result: the first kind gives no list, the second an empty one.
    EXPECT_FALSE(RemoteCandidate::listFrom(QJsonValue()).has_value());
    EXPECT_FALSE(RemoteCandidate::listFrom(QJsonValue(QStringLiteral("<html>"))).has_value());
    const auto none = RemoteCandidate::listFrom(QJsonObject{{QStringLiteral("result"), QJsonArray()}});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    // The second remote has a text rid and no rmodel.
    const auto two = RemoteCandidate::listFrom(QJsonDocument::fromJson(QByteArray(R"({"result": [
        {"rid": 3001, "rmodel": "RC-1"}, {"rid": "3002"}]})")).object());
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->size(), 2);
    EXPECT_EQ(two->at(0).rid(), QStringLiteral("3001")) << "a numeric id reads as its text";
    EXPECT_EQ(two->at(0).model(), QStringLiteral("RC-1"));
    EXPECT_EQ(two->at(1).rid(), QStringLiteral("3002"));
    EXPECT_TRUE(two->at(1).model().isEmpty());
}

struct TestOrderCase {
    const char* name;
    const char* commands;
    QStringList keys;
};

class RemoteCandidateTestOrder : public ::testing::TestWithParam<TestOrderCase> { };

TEST_P(RemoteCandidateTestOrder, KeysFollowTheirOrderValues)
{
    // Wraps the case's command table as the candidate record's rc_command.
    const QJsonObject record{{QStringLiteral("rc_command"), QJsonDocument::fromJson(QByteArray(GetParam().commands)).object()}};
    EXPECT_EQ(RemoteCandidate(record).testKeys(), GetParam().keys);
}

// Worked orders: numeric orders 2, 9 and 10 sort by value, not as text, where "10" would come
// before "2". Numbers come before text orders. A key without an order counts as empty text, so x
// ("") comes before y ("a"). Equal orders fall back to the key name, so "ch+" comes before "vol-".
// An empty table has no keys.
INSTANTIATE_TEST_SUITE_P(
    Orders, RemoteCandidateTestOrder,
    ::testing::Values(
        TestOrderCase{"NumbersByValueNotText", R"({"mute":{"order":10},"power":{"order":2},"vol+":{"order":9}})",
                      {"power", "vol+", "mute"}},
        TestOrderCase{"NumbersBeforeTexts", R"({"a":{"order":"1"},"b":{"order":5}})", {"b", "a"}},
        TestOrderCase{"MissingOrderAmongTextsAsEmpty", R"({"x":{},"y":{"order":"a"},"z":{"order":1}})", {"z", "x", "y"}},
        TestOrderCase{"TiesByKeyName", R"({"vol-":{"order":1},"ch+":{"order":1}})", {"ch+", "vol-"}},
        TestOrderCase{"NoTable", R"({})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteCandidateCode, ReadsTheSourceOfAKeyAndTellsAMissingKeyFromAnEmptyCode)
{
    // power's src is text and mute's is a number; blank has no src, and odd is a string rather
    // than a key object.
    const QJsonObject record = QJsonDocument::fromJson(QByteArray(R"({"rc_command": {
        "power": {"src": "1,38000,1,1"}, "mute": {"src": 77}, "blank": {}, "odd": "not a record"}})")).object();
    const RemoteCandidate candidate(record);
    EXPECT_EQ(candidate.code(QStringLiteral("power")), QStringLiteral("1,38000,1,1"));
    EXPECT_EQ(candidate.code(QStringLiteral("mute")), QStringLiteral("77"));
    // A key object without src gives an empty but present code. A non-object entry or an absent
    // key gives no value, so callers can tell a key without a code from no key at all.
    EXPECT_EQ(candidate.code(QStringLiteral("blank")), QString());
    EXPECT_FALSE(candidate.code(QStringLiteral("odd")).has_value());
    EXPECT_FALSE(candidate.code(QStringLiteral("menu")).has_value());
}

} // namespace
