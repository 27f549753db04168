// The stand-in's pages hold "open" command links; the quiz page opens each with the user's id
// appended the way the app does, and the page that answers must be there and show that id.
#include "news/interact/InteractionRules.h"
#include "tests/support/StandInTest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Result of one finished request; status stays 0 when the reply carries no HTTP status attribute,
// so the 200 checks also fail on a request that never reached the server.
struct Page {
    int status = 0;
    QString body;
};

class StandInOpenLinksTest : public corvex::test::StandInTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Blocks until the reply finishes by spinning waitUntil on a flag the finished handler sets.
    // The handler captures the locals by reference, which holds only because the method does not
    // return before the flag is set. The body is copied before deleteLater queues the reply's
    // removal. TolerantMode lets addresses with raw query text still parse.
    Page get(const QString& url)
    {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
        Page page;
        bool finished = false;
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            finished = true;
            page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            page.body = QString::fromUtf8(reply->readAll());
        });
        corvex::test::waitUntil([&] { return finished; });
        reply->deleteLater();
        return page;
    }

    // One manager serves the page request and every link request of a test.
    QNetworkAccessManager nam;
};

TEST_P(StandInOpenLinksTest, EveryOpenLinkAnswersWithTheUidTheAppAppends)
{
    const Page page = get(server.baseUrl() + QString::fromLatin1(GetParam()));
    ASSERT_EQ(page.status, 200);
    // Captures the whole single-quoted href of each link whose target starts with the open
    // command; static so the pattern is compiled once.
    static const QRegularExpression openLink(QStringLiteral("href='(corvex://open\\?[^']*)'"));
    int links = 0;
    // links is counted in the loop's increment, one per match; the check after the loop keeps a
    // page without any open link from passing with no link tried.
    for (auto it = openLink.globalMatch(page.body); it.hasNext(); ++links) {
        const QUrl link(it.next().captured(1));
        const InteractionRules::Command command = InteractionRules::parseCommand(link);
        ASSERT_EQ(command.kind, InteractionRules::Command::Kind::Open);
        InteractionRules::AddressInputs inputs;
        inputs.interactionUrl = command.url;
        // The opened page must echo this uid in its text, after a full-width colon.
        inputs.uid = QStringLiteral("U7");
        const QString address = InteractionRules::pageAddress(inputs);
        const Page opened = get(address);
        EXPECT_EQ(opened.status, 200) << address.toStdString();
        EXPECT_TRUE(opened.body.contains(QStringLiteral("uid：U7"))) << address.toStdString();
    }
    EXPECT_GT(links, 0);
}

// Test names follow the position of each path in Values: 0 Quiz, 1 QuizElsewhere, 2 Demo, so
// reordering the paths renames the tests.
INSTANTIATE_TEST_SUITE_P(Pages, StandInOpenLinksTest,
                         ::testing::Values("/mobile.php?mod=interact&code=lgm&client=iOS&l_id=0", "/web/quiz-elsewhere.html",
                                           "/web/demo.html"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Quiz" : info.index == 1 ? "QuizElsewhere" : "Demo"); });

} // namespace
