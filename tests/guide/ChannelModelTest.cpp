/*
 * Checks how ChannelModel::initWithDictionary fills a channel record from one JSON object. Each
 * key goes into its field, whether it comes as text or as a number. Absent keys leave start
 * values, a JSON null becomes empty text, and negative numbers wrap into the unsigned ids. The
 * picture kind comes from the first element of "curr_column_img", and "display" is read from a
 * number, text or a JSON boolean. The two parameterised suites take their cases from row tables,
 * and each row names its own test through the lambda passed to INSTANTIATE_TEST_SUITE_P.
 */
#include "guide/models/ChannelModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Text that does not parse, or whose top level is not an object, yields an empty QJsonObject. A
// broken literal in a test therefore shows up as all start values, not as a parse error.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(ChannelModelFromItem, ReadsEveryKeyOfAHotSectionItem)
{
    // The ids mix text ("12", "99817") and numbers (3401), so both forms must convert into the
    // same unsigned fields.
    const ChannelModel model = ChannelModel::initWithDictionary(parse(R"({
        "channel_id": "12", "pid": 3401, "epg_id": "99817", "name": "新闻联播",
        "icon": "http://img/cctv1.png", "curr_column_name": "焦点访谈",
        "curr_column_time": "2016-05-12 19:00:00", "lanmu_name": "热播剧", "lanmu_id": "77",
        "curr_duration": "1800", "control_id": "1", "tag_id": "1,5", "display": "1",
        "dateline": "2016-05-20 00:00:00", "play_date": "周一", "repaly_date": "周二",
        "curr_column_img": [{"img_tag": "3", "img_big": "http://img/big.jpg"},
                            {"img_tag": 0, "img_big": "http://img/other.jpg"}]
    })"));

    EXPECT_EQ(model.cid, 12u);
    EXPECT_EQ(model.pid, 3401u);
    EXPECT_EQ(model.epgId, 99817u);
    EXPECT_EQ(model.name, QStringLiteral("新闻联播"));
    EXPECT_EQ(model.icon, QStringLiteral("http://img/cctv1.png"));
    EXPECT_EQ(model.curPGMName, QStringLiteral("焦点访谈"));
    EXPECT_EQ(model.curPGMTime, QStringLiteral("2016-05-12 19:00:00"));
    EXPECT_EQ(model.sectionName, QStringLiteral("热播剧"));
    EXPECT_EQ(model.sectionId, 77);
    EXPECT_EQ(model.curPGMLength, 1800u);
    EXPECT_EQ(model.controlId, 1u);
    EXPECT_EQ(model.tagId, QStringLiteral("1,5"));
    // "display" arrives here as the text "1", which must count as true.
    EXPECT_TRUE(model.display);
    EXPECT_EQ(model.deadline, QStringLiteral("2016-05-20 00:00:00"));
    EXPECT_EQ(model.playTime, QStringLiteral("周一"));
    EXPECT_EQ(model.replayTime, QStringLiteral("周二"));
    // The first picture record has the non-zero text tag "3", which gives kind 2. The second
    // record's tag 0 would give kind 1, but only the first record is read.
    EXPECT_EQ(model.imageType, 2);
    EXPECT_EQ(model.imageStr, QStringLiteral("http://img/big.jpg"));
}

TEST(ChannelModelFromItem, MissingKeysKeepStartValues)
{
    // Only "name" is present. Every other field must keep its start value: zero, a null (not just
    // empty) string, false, or kind 0.
    const ChannelModel model = ChannelModel::initWithDictionary(parse(R"({"name": "CCTV-5"})"));
    EXPECT_EQ(model.cid, 0u);
    EXPECT_EQ(model.curPGMLength, 0u);
    EXPECT_TRUE(model.icon.isNull());
    EXPECT_TRUE(model.deadline.isNull());
    EXPECT_FALSE(model.display);
    EXPECT_EQ(model.imageType, 0);
    EXPECT_TRUE(model.imageStr.isNull());
}

TEST(ChannelModelFromItem, NullIconIsEmptyTextNotNothing)
{
    // A present key holding null must still produce a non-null empty string, unlike an absent key
    // (see the previous test).
    const ChannelModel model = ChannelModel::initWithDictionary(parse(R"({"icon": null})"));
    EXPECT_FALSE(model.icon.isNull());
    EXPECT_TRUE(model.icon.isEmpty());
}

TEST(ChannelModelFromItem, NegativeIdIsSignExtended)
{
    // -1 as a JSON number and "-1" as text both wrap through two's complement to the largest
    // quint64, instead of being refused or clamped to zero.
    const ChannelModel model = ChannelModel::initWithDictionary(parse(R"({"channel_id": -1, "control_id": "-1"})"));
    EXPECT_EQ(model.cid, std::numeric_limits<quint64>::max());
    EXPECT_EQ(model.controlId, std::numeric_limits<quint64>::max());
}

// One case of the picture table: the JSON spliced in after "curr_column_img" and the kind and
// address expected from it.
struct PictureRow {
    const char* name;
    const char* images; // JSON of "curr_column_img"
    qint32 imageType;
    const char* imageStr; // nullptr: nothing
};

class ChannelModelPicture : public ::testing::TestWithParam<PictureRow> {};

TEST_P(ChannelModelPicture, FirstRecordDecidesTheKind)
{
    const PictureRow& row = GetParam();
    const QByteArray json = QByteArray(R"({"curr_column_img": )") + row.images + "}";
    const ChannelModel model = ChannelModel::initWithDictionary(QJsonDocument::fromJson(json).object());
    EXPECT_EQ(model.imageType, row.imageType);
    // A null expected address means the model must leave imageStr null, not set it to empty text.
    if (row.imageStr == nullptr) {
        EXPECT_TRUE(model.imageStr.isNull());
    } else {
        EXPECT_EQ(model.imageStr, QString::fromUtf8(row.imageStr));
    }
}

// Only an array whose first element is an object sets a kind. A tag of 0, as a number or as the
// text "0", gives 1; any other tag gives 2; that element's img_big becomes imageStr. An empty
// array, a dictionary or a bare string leave kind 0 and no address.
INSTANTIATE_TEST_SUITE_P(Rows, ChannelModelPicture, ::testing::Values(
    PictureRow{"EmptyList", "[]", 0, nullptr},
    PictureRow{"Dictionary", R"({"img_tag": 1, "img_big": "x"})", 0, nullptr},
    PictureRow{"Text", R"("http://img/a.jpg")", 0, nullptr},
    PictureRow{"TagTextZero", R"([{"img_tag": "0", "img_big": "a"}])", 1, "a"},
    PictureRow{"TagNumberSeven", R"([{"img_tag": 7, "img_big": "b"}])", 2, "b"},
    PictureRow{"LaterRecordsIgnored", R"([{"img_tag": 0, "img_big": "c"}, {"img_tag": 1, "img_big": "d"}])", 1, "c"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlagRow {
    const char* name;
    const char* value;
    bool display;
};

class ChannelModelDisplay : public ::testing::TestWithParam<FlagRow> {};

TEST_P(ChannelModelDisplay, ReadsNumberOrText)
{
    // The value is spliced in raw, so a row can supply a JSON number, a quoted string, a boolean
    // or null.
    const QByteArray json = QByteArray(R"({"display": )") + GetParam().value + "}";
    EXPECT_EQ(ChannelModel::initWithDictionary(QJsonDocument::fromJson(json).object()).display, GetParam().display);
}

// The text "true" counts like "1", while "no" and null count as false, the same as an absent key.
INSTANTIATE_TEST_SUITE_P(Rows, ChannelModelDisplay, ::testing::Values(
    FlagRow{"NumberOne", "1", true},
    FlagRow{"NumberZero", "0", false},
    FlagRow{"TextOne", R"("1")", true},
    FlagRow{"TextZero", R"("0")", false},
    FlagRow{"TextTrue", R"("true")", true},
    FlagRow{"TextNo", R"("no")", false},
    FlagRow{"JsonTrue", "true", true},
    FlagRow{"Null", "null", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
