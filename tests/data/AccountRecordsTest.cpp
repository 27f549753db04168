/*
 * Tests how the account and news records read JSON and archived maps. The port of FTPModel is read
 * the same from text or a number. The archive round trip of UserModel keeps value kinds and
 * tolerates missing keys. NewsModel reads the same item differently as a single article
 * (initWithDict) or as a list entry (newsModels). The json helper turns literal text into an
 * object, and the table of NewsParsing rows runs each item through one path and compares the
 * fields.
 */
#include "data/records/FTPModel.h"
#include "data/records/NewsModel.h"
#include "data/records/UserModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Invalid JSON, or JSON that is not an object, gives an empty object, so a row's item always
// parses to something.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(AccountRecords, PortReadsAlikeAsTextOrNumber)
{
    EXPECT_EQ(FTPModel::initWithDict(json(R"({"port":"21"})")).port, 21);
    EXPECT_EQ(FTPModel::initWithDict(json(R"({"port":21})")).port, 21);
    // A missing port reads as 0.
    EXPECT_EQ(FTPModel::initWithDict(json(R"({})")).port, 0);
}

TEST(AccountRecords, AnArchiveMissingKeysLoadsWithThoseFieldsEmpty)
{
    QVariantMap old{{"$class", "UserModel"}, {"uid", qint64(5)}, {"nickname", "n"}};
    const auto user = UserModel::initWithCoder(old);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->uid, 5);
    EXPECT_EQ(user->nickname, "n");
    EXPECT_TRUE(user->email.isNull());
    EXPECT_FALSE(user->ftp.has_value());
    // An archive whose $class names another type, or a value that is not a map, gives no user.
    EXPECT_FALSE(UserModel::initWithCoder(QVariantMap{{"$class", "TokenModel"}}).has_value());
    EXPECT_FALSE(UserModel::initWithCoder(QVariant()).has_value());
}

TEST(AccountRecords, ArchivedKeysKeepTheirKinds)
{
    UserModel user;
    user.uid = 1024;
    user.password = "secret";
    user.ftp = FTPModel::initWithDict(json(R"({"port":"2121","ip":"h"})"));
    TokenModel token;
    token.expires = 99;
    user.sina = token;
    const QVariantMap archive = user.encodeWithCoder();
    EXPECT_EQ(archive.value("$class").toString(), "UserModel");
    EXPECT_EQ(archive.value("uid").typeId(), QMetaType::LongLong);
    EXPECT_EQ(archive.value("is_live_user").typeId(), QMetaType::Bool);
    // The password is archived as an empty string under a key that is still present.
    EXPECT_EQ(archive.value("password").toString(), "");
    EXPECT_TRUE(archive.contains("password"));
    EXPECT_EQ(archive.value("ftp").toMap().value("$class").toString(), "FTPModel");
    // The nested ftp record carries its own $class, and its port is archived as LongLong even
    // though it was read from the text "2121".
    EXPECT_EQ(archive.value("ftp").toMap().value("port").typeId(), QMetaType::LongLong);
    const QVariantMap sina = archive.value("sina").toMap();
    EXPECT_EQ(sina.value("weiboType").typeId(), QMetaType::Int);
    EXPECT_EQ(sina.value("expires").typeId(), QMetaType::LongLong);
    EXPECT_FALSE(sina.contains("username"));
}

// asArticle picks the parse path; the remaining fields are the values expected after parsing.
struct NewsRow {
    const char* name;
    const char* item;
    bool asArticle;
    quint64 topicId;
    bool isTopic;
    quint64 actType;
    quint64 activeType;
    int pictures;
    const char* firstCaption; // nullptr: null caption
    const char* adImage;      // nullptr: none
};

class NewsParsing : public ::testing::TestWithParam<NewsRow> {};

TEST_P(NewsParsing, ReadsTheShapeItCameIn)
{
    const NewsRow& row = GetParam();
    const QJsonObject item = json(row.item);
    NewsModel news;
    if (row.asArticle) {
        const auto article = NewsModel::initWithDict(item);
        ASSERT_TRUE(article.has_value());
        news = *article;
    } else {
        // The list path gets the item wrapped in a one-element array and must return exactly one
        // model.
        const auto list = NewsModel::newsModels(QJsonArray{item});
        ASSERT_EQ(list.size(), 1);
        news = list[0];
    }
    EXPECT_EQ(news.topicId, row.topicId);
    EXPECT_EQ(news.isTopic, row.isTopic);
    EXPECT_EQ(news.actType, row.actType);
    EXPECT_EQ(news.activeType, row.activeType);
    // Asserted rather than expected because imageGroup[0] is read next.
    ASSERT_EQ(news.imageGroup.size(), row.pictures);
    if (row.pictures > 0) {
        if (row.firstCaption)
            EXPECT_EQ(news.imageGroup[0].desc, QString::fromUtf8(row.firstCaption));
        else
            EXPECT_TRUE(news.imageGroup[0].desc.isNull());
    }
    if (row.adImage)
        EXPECT_EQ(news.adImage, QString::fromLatin1(row.adImage));
    else
        EXPECT_TRUE(news.adImage.isEmpty());
}

// The same input can differ by path. A thumbnail becomes a picture only as an article, and a null
// caption becomes empty as an article but stays null in a list. A topicId of "7" makes a topic
// even with isTopic 0, while topicId 0 overrides isTopic 1. A top-level actType fills activeType
// in a list, while activeObj.actType fills actType in an article.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewsParsing,
    ::testing::Values(
        NewsRow{"ArticleThumbnailBecomesItsPicture", R"({"id":1,"imgPath":"t.png"})", true, 0, false, 0, 0, 1, "", nullptr},
        NewsRow{"ListItemHasNoThumbnailPicture", R"({"id":1,"imgPath":"t.png"})", false, 0, false, 0, 0, 0, nullptr, nullptr},
        NewsRow{"ArticleNullCaptionIsEmpty", R"({"imgResult":[{"img":"a","desc":null}]})", true, 0, false, 0, 0, 1, "", nullptr},
        NewsRow{"ListNullCaptionStaysNull", R"({"imgResult":[{"img":"a","desc":null}]})", false, 0, false, 0, 0, 1, nullptr, nullptr},
        NewsRow{"TopicIdMakesATopic", R"({"topicId":"7","isTopic":0})", false, 7, true, 0, 0, 0, nullptr, nullptr},
        NewsRow{"ZeroTopicIdIsNoTopic", R"({"topicId":0,"isTopic":1})", false, 0, false, 0, 0, 0, nullptr, nullptr},
        NewsRow{"ListActivityIsTheBadge", R"({"actType":2})", false, 0, false, 0, 2, 0, nullptr, nullptr},
        NewsRow{"ArticleActivityIsTheCard", R"({"activeObj":{"actType":2}})", true, 0, false, 2, 0, 0, nullptr, nullptr},
        NewsRow{"AdvertAsTextIsSkipped", R"({"advertObj":"x","title":"t"})", true, 0, false, 0, 0, 0, nullptr, nullptr},
        NewsRow{"AdvertObjectIsRead", R"({"advertObj":{"adImg":"ad.png"}})", true, 0, false, 0, 0, 0, nullptr, "ad.png"},
        NewsRow{"ListAdvertAtTopLevel", R"({"adImg":"ad.png"})", false, 0, false, 0, 0, 0, nullptr, "ad.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewsParsingEdges, AnswersOfTheWrongShapeGiveNothing)
{
    // A null value, an empty array, and an object that is not an array all give an empty list.
    EXPECT_TRUE(NewsModel::newsModels(QJsonValue()).isEmpty());
    EXPECT_TRUE(NewsModel::newsModels(QJsonArray()).isEmpty());
    EXPECT_TRUE(NewsModel::newsModels(QJsonObject{{"result", 1}}).isEmpty());
    // initWithDict gives nothing for an array or a string.
    EXPECT_FALSE(NewsModel::initWithDict(QJsonArray()).has_value());
    EXPECT_FALSE(NewsModel::initWithDict(QJsonValue("x")).has_value());
}
