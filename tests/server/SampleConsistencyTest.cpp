// The stand-in's samples agree with themselves where a user sees both sides: a category's name
// and what it lists, a post and its author, a page and who it is shown to.
#include "server/StandInServer.h"
#include "server/StandInWebPages.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class SampleConsistencyTest : public corvex::test::AppTest {
protected:
    QJsonDocument sample(const char* c) const
    {
        const auto answer = server.sampleAnswer(QString::fromLatin1(c));
        return answer ? QJsonDocument::fromJson(answer->body) : QJsonDocument();
    }

    StandInServer server;
};

// The hot category named 电视剧 lists drama theatres (剧场) only, and no other category lists
// one.
TEST_F(SampleConsistencyTest, TheDramaCategoryListsDramas)
{
    const QJsonObject sections = sample("rec_lanmu").object();
    int dramas = 0;
    for (const QJsonValue& value : sample("lanmu_cats").array()) {
        const QJsonObject category = value.toObject();
        const bool drama = category.value("name").toString() == QStringLiteral("电视剧");
        for (const QJsonValue& item : sections.value(category.value("cid").toString()).toArray()) {
            const QString section = item.toObject().value("lanmu_name").toString();
            EXPECT_EQ(section.contains(QStringLiteral("剧场")), drama)
                << category.value("name").toString().toStdString() << " lists " << section.toStdString();
            dramas += drama ? 1 : 0;
        }
    }
    EXPECT_GT(dramas, 0);
}

// Every sample post has an author: a name (not the list's mark for a post without one) and a
// picture.
TEST_F(SampleConsistencyTest, EverySamplePostHasAnAuthor)
{
    const QJsonArray posts = sample("pgm_weibo").object().value("weibo_list").toArray();
    ASSERT_FALSE(posts.isEmpty());
    for (const QJsonValue& value : posts) {
        const QJsonObject post = value.toObject();
        SCOPED_TRACE(post.value("topic_id").toString().toStdString());
        EXPECT_FALSE(post.value("topic_name").toString().isEmpty());
        EXPECT_NE(post.value("topic_name").toString(), QStringLiteral("暂无数据"));
        EXPECT_FALSE(post.value("topic_img").toString().isEmpty());
    }
}

struct QuizVisitor {
    const char* name;
    const char* uid;
    bool signedIn;
};

std::ostream& operator<<(std::ostream& out, const QuizVisitor& row)
{
    return out << row.name;
}

// What a page shows: its text without the elements it hides, nor its tags.
QString visibleText(QString html)
{
    static const QRegularExpression hidden(QStringLiteral(R"(<(\w+)[^>]*\shidden[^>]*>.*?</\1>)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return html.remove(hidden).remove(tag);
}

class QuizPageTest : public ::testing::TestWithParam<QuizVisitor> {};

// The quiz shows a visitor no raw values it was given (they stay in the page, hidden, for its
// script), and asks to log in only one who is not.
TEST_P(QuizPageTest, ShowsNoRawValuesAndAsksOnlyTheSignedOutToLogIn)
{
    const QString uid = QString::fromLatin1(GetParam().uid);
    const QString page = QString::fromUtf8(StandInWebPages::quizPage(QStringLiteral("http://127.0.0.1:1"), uid,
                                                                     QStringLiteral("3"), QStringLiteral("ksdxqeko_8")));
    const QString shown = visibleText(page);
    EXPECT_TRUE(shown.contains(QStringLiteral("猜猜今晚谁夺冠"))) << shown.toStdString();
    for (const char* raw : {"uid", "l_id", "client", "ksdxqeko_8"})
        EXPECT_FALSE(shown.contains(QString::fromLatin1(raw))) << raw << " shows in: " << shown.toStdString();
    if (!uid.isEmpty())
        EXPECT_FALSE(shown.contains(uid)) << shown.toStdString();
    EXPECT_EQ(shown.contains(QStringLiteral("登录后参与竞猜")), !GetParam().signedIn) << shown.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("id='login'"))) << "the login command is gone from the page";
}

INSTANTIATE_TEST_SUITE_P(Visitors, QuizPageTest,
                         ::testing::Values(QuizVisitor{"SignedIn", "U42", true}, QuizVisitor{"SignedOut", "", false},
                                           QuizVisitor{"NoSession", "(null)", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
