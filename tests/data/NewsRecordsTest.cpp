/*
 * Table tests for parsing news records from JSON: topic items into NewsModel, topic answers into
 * TopicListModel, and category entries into NewsCategory. Each row holds JSON text that jsonValue
 * parses, together with the fields expected from it. A nullptr text field means the parsed string
 * must be null, not merely empty. Topic items are checked to take only their own fields, leaving
 * every list-item field at its default.
 */
#include "data/records/NewsCategory.h"
#include "data/records/NewsModel.h"
#include "data/records/TopicListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonValue jsonValue(const char* text)
{
    // Wrapped so that bare values (arrays, numbers, text) parse too.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    // Text that fails to parse gives an empty array, so at(0) yields an undefined value.
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

} // namespace

// One topic item row: its JSON text and the expected id, title and thumbnail.
struct TopicItemRow {
    const char* name;
    const char* item;
    quint64 newsId;
    const char* title;   // nullptr: null
    const char* thumb;   // nullptr: null
};

class TopicItemParsing : public ::testing::TestWithParam<TopicItemRow> {};

// A topic item carries only the five fields a topic page lists; the list-item keys it may
// also carry (topic id, picture mode, badges, pictures) must not leak into it.
TEST_P(TopicItemParsing, ReadsOnlyTheTopicFields)
{
    const TopicItemRow& row = GetParam();
    // The item is passed inside a one-element array, the shape newsModelsWithTopicList takes.
    const QList<NewsModel> list = NewsModel::newsModelsWithTopicList(QJsonArray{jsonValue(row.item)});
    ASSERT_EQ(list.size(), 1);
    const NewsModel& news = list[0];
    EXPECT_EQ(news.newsId, row.newsId);
    if (row.title)
        EXPECT_EQ(news.title, QString::fromUtf8(row.title));
    else
        EXPECT_TRUE(news.title.isNull());
    if (row.thumb)
        EXPECT_EQ(news.thumb, QString::fromUtf8(row.thumb));
    else
        EXPECT_TRUE(news.thumb.isNull());
    EXPECT_TRUE(news.contents.isNull());
    EXPECT_TRUE(news.mediaPath.isNull());
    EXPECT_TRUE(news.source.isNull());
    EXPECT_EQ(news.topicId, 0U);
    EXPECT_FALSE(news.isTopic);
    EXPECT_EQ(news.picModel, 0U);
    EXPECT_EQ(news.newsType, 0U);
    EXPECT_EQ(news.activeType, 0U);
    EXPECT_TRUE(news.imageGroup.isEmpty());
}

// Rows: -1 widens to an id with all bits set, a text id is read, list keys are ignored, and an
// item that is not a dictionary still gives one empty item.
INSTANTIATE_TEST_SUITE_P(
    Rows, TopicItemParsing,
    ::testing::Values(
        TopicItemRow{"AllTopicFields", R"({"id":5,"title":"t","introduce":"i","imgPath":"p.png","createDate":"d"})", 5, "t", "p.png"},
        TopicItemRow{"IdAsText", R"({"id":"12"})", 12, nullptr, nullptr},
        TopicItemRow{"NegativeIdWidensWithItsSign", R"({"id":-1})", ~quint64(0), nullptr, nullptr},
        TopicItemRow{"ListKeysAreIgnored",
                     R"({"id":3,"topicId":7,"picMode":3,"type":2,"actType":1,"content":"c","filePath":"f","outcome":"o","imgResult":[{"img":"a"}]})",
                     3, nullptr, nullptr},
        TopicItemRow{"NotADictionaryGivesAnEmptyItem", R"("x")", 0, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// One topic row: the answer text, whether it parses at all, and the expected banner, link, item
// count and first id.
struct TopicRow {
    const char* name;
    const char* answer;
    bool parsed;
    const char* imageUrl;   // nullptr: null
    const char* sharedLink; // nullptr: null
    int items;
    quint64 firstId;
};

class TopicParsing : public ::testing::TestWithParam<TopicRow> {};

TEST_P(TopicParsing, FillsBannerLinkAndItemsInOrder)
{
    const TopicRow& row = GetParam();
    // Gives no value only for an answer that is not a dictionary; missing keys leave null strings
    // and an empty list.
    const auto topic = TopicListModel::initWithDict(jsonValue(row.answer));
    ASSERT_EQ(topic.has_value(), row.parsed);
    if (!row.parsed)
        return;
    if (row.imageUrl)
        EXPECT_EQ(topic->imageUrl, QString::fromUtf8(row.imageUrl));
    else
        EXPECT_TRUE(topic->imageUrl.isNull());
    if (row.sharedLink)
        EXPECT_EQ(topic->sharedLink, QString::fromUtf8(row.sharedLink));
    else
        EXPECT_TRUE(topic->sharedLink.isNull());
    ASSERT_EQ(topic->newsArr.size(), row.items);
    if (row.items > 0) {
        EXPECT_EQ(topic->newsArr[0].newsId, row.firstId);
    }
}

// Rows: a result that is not an array gives no items but the topic still parses; only a
// non-dictionary answer fails.
INSTANTIATE_TEST_SUITE_P(
    Rows, TopicParsing,
    ::testing::Values(
        TopicRow{"FullAnswer", R"({"img":"b.png","shareLink":"http://s","result":[{"id":9},{"id":4}]})", true, "b.png", "http://s", 2, 9},
        TopicRow{"EmptyResult", R"({"img":"b.png","result":[]})", true, "b.png", nullptr, 0, 0},
        TopicRow{"ResultNotAnArray", R"({"shareLink":"l","result":{"id":1}})", true, nullptr, "l", 0, 0},
        TopicRow{"MissingEverything", R"({})", true, nullptr, nullptr, 0, 0},
        TopicRow{"AnswerNotADictionary", R"([1,2])", false, nullptr, nullptr, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One category row: its JSON text, whether it parses, and the expected id, name and display flag.
struct CategoryRow {
    const char* name;
    const char* category;
    bool parsed;
    qint64 cid;
    const char* cname; // nullptr: null
    bool display;
};

class CategoryParsing : public ::testing::TestWithParam<CategoryRow> {};

TEST_P(CategoryParsing, ReadsIdNameAndDisplay)
{
    const CategoryRow& row = GetParam();
    const auto category = NewsCategory::initWithCategorys(jsonValue(row.category));
    ASSERT_EQ(category.has_value(), row.parsed);
    if (!row.parsed)
        return;
    EXPECT_EQ(category->cid, row.cid);
    // isNewsVideo must hold exactly for negative ids, checked on every row.
    EXPECT_EQ(category->isNewsVideo(), row.cid < 0);
    if (row.cname)
        EXPECT_EQ(category->cname, QString::fromUtf8(row.cname));
    else
        EXPECT_TRUE(category->cname.isNull());
    EXPECT_EQ(category->display, row.display);
    EXPECT_EQ(category->sid, 0);
    EXPECT_EQ(category->order, 0);
}

// Rows: id and disp accept numbers, booleans or text, a numeric name becomes text, an id beyond 32
// bits is kept whole, and missing keys give zero, null and false.
INSTANTIATE_TEST_SUITE_P(
    Rows, CategoryParsing,
    ::testing::Values(
        CategoryRow{"NewsVideoCategory", R"({"id":-1,"disp":1,"name":"视频"})", true, -1, "视频", true},
        CategoryRow{"PlainShown", R"({"id":12,"name":"要闻","disp":true})", true, 12, "要闻", true},
        CategoryRow{"Hidden", R"({"id":3,"disp":0})", true, 3, nullptr, false},
        CategoryRow{"TextForms", R"({"id":"8","disp":"1","name":5})", true, 8, "5", true},
        CategoryRow{"IdBeyond32Bits", R"({"id":4294967297})", true, 4294967297LL, nullptr, false},
        CategoryRow{"MissingKeys", R"({})", true, 0, nullptr, false},
        CategoryRow{"NotADictionary", R"("x")", false, 0, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A null value, an empty array and an object each give an empty list.
TEST(TopicParsingEdges, ItemListsOfTheWrongShapeGiveNothing)
{
    EXPECT_TRUE(NewsModel::newsModelsWithTopicList(QJsonValue()).isEmpty());
    EXPECT_TRUE(NewsModel::newsModelsWithTopicList(QJsonArray()).isEmpty());
    EXPECT_TRUE(NewsModel::newsModelsWithTopicList(QJsonObject{{"result", 1}}).isEmpty());
}
