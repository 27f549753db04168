/*
 * Checks how LiveProgram fills its fields from one programme-detail JSON object through
 * parseLivePgmDetail, and what isHaveContents counts as content. The helpers turn text into a
 * QJsonObject and run the parser on a fresh program whose cid is set first, because the expected
 * stream depends on it. Two table-driven suites cover which channel_array entry supplies
 * videos_url and when shortBroadcast_time is filled. The other tests fix the defaults of a new
 * program, the placeholders used for empty or null values, and that a second parse overwrites
 * every field the first one set.
 */
#include "guide/models/LiveProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject parse(const char* json)
{
    // Invalid JSON, or JSON whose top level is not an object, yields an empty object, so the
    // parser then sees the same input as the "{}" answer.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// cid must be set before parsing, since the expected videos_url is taken from the channel_array
// entry whose channel_id equals it.
LiveProgram parsed(quint64 cid, const char* json)
{
    LiveProgram program;
    program.cid = cid;
    program.parseLivePgmDetail(parse(json));
    return program;
}

TEST(LiveProgram, StartsEmptyWithAnOwnWeiboList)
{
    const LiveProgram program;
    // marrWeibos is a pointer, so it is asserted first; otherwise the next line would dereference
    // null.
    ASSERT_NE(program.marrWeibos, nullptr);
    EXPECT_TRUE(program.marrWeibos->isEmpty());
    EXPECT_EQ(program.cid, 0u);
    EXPECT_TRUE(program.pgm_name.isNull());
    EXPECT_FALSE(program.is_guess);
}

TEST(LiveProgram, ParsesAFullAnswer)
{
    // The numbers arrive mostly as strings ("55", "2700", "1") and once as a JSON number (pid
    // 901); both forms are expected to come out as integers, and is_guess "1" as true.
    const LiveProgram program = parsed(12, R"({
        "column_name": "动物世界", "lid": "55", "pid": 901, "ep_id": "7", "program_name": "草原",
        "broadcast_time": "2016-05-12 20:00:00", "curr_duration": "2700", "is_guess": "1",
        "program_img": [{"img_src": "http://img/p.jpg", "img_tag": "1"}],
        "channel_array": [{"channel_id": "12", "ios_stream_url": "http://live/12.m3u8"}],
        "more": {"m_details": "节目", "lm_details": "栏目", "ep_details": "分集"},
        "pgm_exts": {"pgm_img": "http://img/v.jpg"},
        "shares": {"title": "分享", "pgm_url": "http://s"}
    })");
    EXPECT_EQ(program.column_name, QStringLiteral("动物世界"));
    EXPECT_EQ(program.lid, 55u);
    EXPECT_EQ(program.pid, 901u);
    EXPECT_EQ(program.ep_id, 7u);
    EXPECT_EQ(program.pgm_name, QStringLiteral("草原"));
    EXPECT_EQ(program.broadcast_time, QStringLiteral("2016-05-12 20:00:00"));
    // The short form keeps only the hours and minutes of broadcast_time.
    EXPECT_EQ(program.shortBroadcast_time, QStringLiteral("20:00"));
    EXPECT_EQ(program.curr_duration, 2700u);
    EXPECT_TRUE(program.is_guess);
    EXPECT_EQ(program.img_src, QStringLiteral("http://img/p.jpg"));
    EXPECT_EQ(program.img_tag, 1u);
    // This URL is chosen because its entry's channel_id "12" matches the cid 12 passed to parsed.
    EXPECT_EQ(program.videos_url, QStringLiteral("http://live/12.m3u8"));
    EXPECT_EQ(program.m_details, QStringLiteral("节目"));
    EXPECT_EQ(program.lm_details, QStringLiteral("栏目"));
    EXPECT_EQ(program.ep_details, QStringLiteral("分集"));
    EXPECT_EQ(program.img_v_src, QStringLiteral("http://img/v.jpg"));
    // dicShares keeps the shares object whole, so its keys are read by name.
    EXPECT_EQ(program.dicShares.value(QLatin1String("pgm_url")).toString(), QStringLiteral("http://s"));
}

TEST(LiveProgram, AnEmptyAnswerGivesThePlaceholders)
{
    // The placeholders differ by field: column_name becomes a single space while pgm_name stays
    // null, and shortBroadcast_time is empty but not null.
    const LiveProgram program = parsed(12, "{}");
    EXPECT_EQ(program.column_name, QStringLiteral(" "));
    EXPECT_TRUE(program.pgm_name.isNull());
    EXPECT_TRUE(program.broadcast_time.isNull());
    EXPECT_EQ(program.shortBroadcast_time, QStringLiteral(""));
    EXPECT_FALSE(program.shortBroadcast_time.isNull());
    EXPECT_TRUE(program.img_src.isNull());
    EXPECT_EQ(program.img_tag, LiveProgram::kNoPictureTag);
    EXPECT_TRUE(program.videos_url.isNull());
    // Without "more" the introductions are empty texts, not missing values.
    EXPECT_FALSE(program.m_details.isNull());
    EXPECT_TRUE(program.m_details.isEmpty());
    EXPECT_FALSE(program.lm_details.isNull());
    EXPECT_FALSE(program.ep_details.isNull());
    EXPECT_TRUE(program.img_v_src.isNull());
    EXPECT_TRUE(program.dicShares.isEmpty());
}

// A null program_name and an empty column_name both become a single space, and an empty
// program_img array leaves img_tag at kNoPictureTag instead of reading a first element.
TEST(LiveProgram, NullProgrammeNameIsABlank)
{
    EXPECT_EQ(parsed(0, R"({"program_name": null})").pgm_name, QStringLiteral(" "));
    EXPECT_EQ(parsed(0, R"({"column_name": ""})").column_name, QStringLiteral(" "));
    EXPECT_EQ(parsed(0, R"({"program_img": []})").img_tag, LiveProgram::kNoPictureTag);
}

// The first answer fills every field; parsing "{}" on the same object must then clear them rather
// than keep the old values. m_details returns to an empty text, and the others return to null.
TEST(LiveProgram, ASecondAnswerReplacesEveryParsedField)
{
    LiveProgram program;
    program.cid = 12;
    program.parseLivePgmDetail(parse(R"({"program_name": "A", "broadcast_time": "2016-05-12 20:00:00",
        "program_img": [{"img_src": "p", "img_tag": 0}], "more": {"m_details": "x"},
        "pgm_exts": {"pgm_img": "v"}, "shares": {"title": "t"},
        "channel_array": [{"channel_id": 12, "ios_stream_url": "u"}]})"));
    program.parseLivePgmDetail(parse("{}"));
    EXPECT_TRUE(program.pgm_name.isNull());
    EXPECT_TRUE(program.broadcast_time.isNull());
    EXPECT_TRUE(program.img_src.isNull());
    EXPECT_EQ(program.m_details, QStringLiteral(""));
    EXPECT_TRUE(program.img_v_src.isNull());
    EXPECT_TRUE(program.dicShares.isEmpty());
    EXPECT_TRUE(program.videos_url.isNull());
}

// One row of the stream table: the cid set before parsing, the raw channel_array JSON, and the
// expected videos_url.
struct StreamRow {
    const char* name;
    quint64 cid;
    const char* channels; // JSON of "channel_array"
    const char* stream;   // nullptr: no value
};

class LiveProgramStream : public ::testing::TestWithParam<StreamRow> {};

TEST_P(LiveProgramStream, FirstEntryOfTheOwnChannelDecides)
{
    const StreamRow& row = GetParam();
    // The row's array text is spliced into the object unchanged, so every row must hold a valid
    // JSON array.
    const QByteArray json = QByteArray(R"({"channel_array": )") + row.channels + "}";
    LiveProgram program;
    program.cid = row.cid;
    program.parseLivePgmDetail(QJsonDocument::fromJson(json).object());
    // A null expectation demands no URL at all, which is stricter than an empty text.
    if (row.stream == nullptr) {
        EXPECT_TRUE(program.videos_url.isNull()) << program.videos_url.toStdString();
    } else {
        EXPECT_EQ(program.videos_url, QString::fromUtf8(row.stream));
    }
}

// The rows fix the rule. The first entry whose channel_id equals cid decides, even when its URL is
// empty and a later entry has one. channel_id may be a string or a number. An entry with no
// channel_id does not match cid 0; only an explicit "0" does.
INSTANTIATE_TEST_SUITE_P(Rows, LiveProgramStream, ::testing::Values(
    StreamRow{"OwnChannelFirst", 5,
              R"([{"channel_id": "5", "ios_stream_url": "a"}, {"channel_id": "6", "ios_stream_url": "b"},
                  {"channel_id": "5", "ios_stream_url": "c"}])", "a"},
    StreamRow{"OwnChannelLater", 6,
              R"([{"channel_id": "5", "ios_stream_url": "a"}, {"channel_id": "6", "ios_stream_url": "b"}])", "b"},
    StreamRow{"EmptyStreamDecidesAlthoughALaterOneHasAUrl", 5,
              R"([{"channel_id": "5", "ios_stream_url": ""}, {"channel_id": "5", "ios_stream_url": "c"}])", nullptr},
    StreamRow{"ChannelIdAsNumber", 5, R"([{"channel_id": 5, "ios_stream_url": "n"}])", "n"},
    StreamRow{"NoCidMatchesOnlyZero", 0, R"([{"ios_stream_url": "a"}, {"channel_id": "0", "ios_stream_url": "z"}])", "z"},
    StreamRow{"NoCidNoZero", 0, R"([{"channel_id": "5", "ios_stream_url": "a"}])", nullptr},
    StreamRow{"EmptyList", 5, "[]", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row holds an answer and the short start time expected from it.
struct ShortTimeRow {
    const char* name;
    const char* json;
    const char* shortTime;
};

class LiveProgramShortTime : public ::testing::TestWithParam<ShortTimeRow> {};

TEST_P(LiveProgramShortTime, HoursAndMinutesOfTheStart)
{
    EXPECT_EQ(parsed(0, GetParam().json).shortBroadcast_time, QString::fromUtf8(GetParam().shortTime));
}

// Only the full-length start yields hours and minutes; a shorter one, a null one or a missing one
// yields an empty text.
INSTANTIATE_TEST_SUITE_P(Rows, LiveProgramShortTime, ::testing::Values(
    ShortTimeRow{"FullStart", R"({"broadcast_time": "2016-05-12 20:00:00"})", "20:00"},
    ShortTimeRow{"SeventeenCharacters", R"({"broadcast_time": "2016-5-1 8:00:00"})", ""},
    ShortTimeRow{"Null", R"({"broadcast_time": null})", ""},
    ShortTimeRow{"Absent", "{}", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiveProgramContents, ValuesWithAndWithoutContents)
{
    // Non-empty strings, arrays and objects count as content, while empty ones, null and undefined
    // do not; other value types are not covered here.
    EXPECT_TRUE(LiveProgram::isHaveContents(QJsonValue(QStringLiteral("a"))));
    EXPECT_TRUE(LiveProgram::isHaveContents(QJsonArray{1}));
    EXPECT_TRUE(LiveProgram::isHaveContents(QJsonObject{{"a", 1}}));
    EXPECT_FALSE(LiveProgram::isHaveContents(QJsonValue(QStringLiteral(""))));
    EXPECT_FALSE(LiveProgram::isHaveContents(QJsonArray{}));
    EXPECT_FALSE(LiveProgram::isHaveContents(QJsonObject{}));
    EXPECT_FALSE(LiveProgram::isHaveContents(QJsonValue(QJsonValue::Null)));
    EXPECT_FALSE(LiveProgram::isHaveContents(QJsonValue(QJsonValue::Undefined)));
}

} // namespace
