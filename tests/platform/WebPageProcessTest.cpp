// The helper process of a hidden web page, seen from the app: what it takes from the child's
// output, and that the child ends and is told ended however it goes. Children here are small
// shell scripts standing where the helper would, so each case is a real process and its pipes;
// the helper itself on the real engine is checked by the app's attribution test.
#include "platform/web/WebPageProcess.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using corvex::test::waitUntil;

namespace {

const QUrl kSite(QStringLiteral("http://127.0.0.1:8080/"));
const QUrl kPage(QStringLiteral("http://127.0.0.1:8080/iosauth.html?t=1"));
const QStringList kSchemes{QStringLiteral("zappomaticus")};

// A child that runs `script` with sh; the helper's arguments are its positional parameters.
std::unique_ptr<WebPageProcess> child(const QString& script)
{
    return std::make_unique<WebPageProcess>(QStringLiteral("/bin/sh"),
                                            QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")});
}

struct PageRun {
    QList<QUrl> answers;
    bool ended = false;
};

PageRun runToEnd(WebPageProcess& process, const QUrl& page = kPage)
{
    PageRun run;
    QObject::connect(&process, &WebPageProcess::answered, [&run](const QUrl& url) { run.answers.append(url); });
    QObject::connect(&process, &WebPageProcess::ended, [&run] { run.ended = true; });
    EXPECT_TRUE(process.start(page, kSite, kSchemes));
    EXPECT_TRUE(corvex::test::waitWithProgress([&] { return run.ended; })) << "the child was never told ended";
    return run;
}

struct OutputCase {
    const char* name;
    const char* script;
    QStringList answers;
};

class WebPageProcessOutput : public corvex::test::AppTest, public ::testing::WithParamInterface<OutputCase> {};

// The child is a peer: only its answer lines of the app's scheme are handed on.
TEST_P(WebPageProcessOutput, OnlyAnswersOfTheAppsSchemeAreTaken)
{
    const auto process = child(QString::fromLatin1(GetParam().script));
    const PageRun run = runToEnd(*process);
    QStringList answers;
    for (const QUrl& url : run.answers)
        answers.append(url.toString());
    EXPECT_EQ(answers, GetParam().answers);
    EXPECT_FALSE(process->isRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WebPageProcessOutput,
    ::testing::Values(
        OutputCase{"AnAnswer", "echo 'answer zappomaticus:?x=p1'; echo finished", {"zappomaticus:?x=p1"}},
        OutputCase{"AnswerWithCarriageReturn", "printf 'answer zappomaticus:?x=p1\\r\\n'", {"zappomaticus:?x=p1"}},
        OutputCase{"SchemeInCapitals", "echo 'answer ZAPPOMATICUS:?x=p1'", {"zappomaticus:?x=p1"}},
        OutputCase{"Garbage", "echo 'hello'; echo; printf '\\001\\377\\n'; echo 'answer'; echo 'answer  '", {}},
        OutputCase{"AnotherScheme", "echo 'answer http://127.0.0.1:8080/?x=p2'; echo 'answer zappomaticusx:?x=p3'; "
                                    "echo 'answer corvex://open'", {}},
        OutputCase{"AnAddressWithoutTheWord", "echo 'zappomaticus:?x=p3'; echo ' answer zappomaticus:?x=p4'", {}},
        OutputCase{"AnInvalidAddress", "echo 'answer zappomaticus:?x=p1 p2'; echo 'answer zappomaticus:%zz'", {}},
        // A line longer than any answer is dropped whole, however it arrives; the next one counts.
        OutputCase{"AnEndlessLine", "head -c 40000 /dev/zero | tr '\\0' a; echo 'answer zappomaticus:?x=p5'; "
                                    "echo 'answer zappomaticus:?x=p6'", {"zappomaticus:?x=p6"}},
        // What it wrote before it died still counts; the end is told.
        OutputCase{"ItDies", "echo 'answer zappomaticus:?x=p7'; printf 'answer zappomaticus:?x=p8'; kill -9 $$",
                   {"zappomaticus:?x=p7"}},
        OutputCase{"AnswerWithoutNewlineAtTheEnd", "printf 'answer zappomaticus:?x=p9'", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class WebPageProcessTest : public corvex::test::AppTest {};

TEST_F(WebPageProcessTest, TheHelperGetsTheSchemesTheTimeLimitAndTheAddressLast)
{
    // The child answers with what it was given, as an address of the scheme.
    const auto process = child(QStringLiteral("IFS=,; echo \"answer zappomaticus:?x=$*\""));
    const PageRun run = runToEnd(*process);
    ASSERT_EQ(run.answers.size(), 1);
    EXPECT_EQ(run.answers.first().query(QUrl::FullyDecoded),
              QStringLiteral("x=--answer-scheme,zappomaticus,--time-limit,30,--,") + kPage.toString());
}

TEST_F(WebPageProcessTest, AMissingHelperEndsWithoutAnswer)
{
    WebPageProcess process(QStringLiteral("/nonexistent/corvex-webpage"));
    const PageRun run = runToEnd(process);
    EXPECT_TRUE(run.answers.isEmpty());
    EXPECT_FALSE(process.isRunning());
}

struct RefusedCase {
    const char* name;
    const char* page;
};

class WebPageProcessRefuses : public corvex::test::AppTest, public ::testing::WithParamInterface<RefusedCase> {};

// Only an http(s) address of the configured site is handed to the child; nothing starts else.
TEST_P(WebPageProcessRefuses, AnAddressOutsideTheSite)
{
    const auto process = child(QStringLiteral("echo started > /dev/null"));
    QSignalSpy ended(process.get(), &WebPageProcess::ended);
    EXPECT_FALSE(process->start(QUrl(QString::fromLatin1(GetParam().page)), kSite, kSchemes));
    EXPECT_FALSE(process->isRunning());
    corvex::test::processEvents(50);
    EXPECT_EQ(ended.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, WebPageProcessRefuses,
                         ::testing::Values(RefusedCase{"OtherHost", "http://127.0.0.2:8080/iosauth.html"},
                                           RefusedCase{"OtherPort", "http://127.0.0.1:8081/iosauth.html"},
                                           RefusedCase{"OtherScheme", "https://127.0.0.1:8080/iosauth.html"},
                                           RefusedCase{"FileAddress", "file:///etc/passwd"},
                                           RefusedCase{"AppScheme", "zappomaticus:?x=p1"},
                                           RefusedCase{"Nothing", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebPageProcessTest, StartsOnceOnly)
{
    const auto process = child(QStringLiteral("cat > /dev/null"));
    ASSERT_TRUE(process->start(kPage, kSite, kSchemes));
    EXPECT_FALSE(process->start(kPage, kSite, kSchemes));
    process->stop();
    EXPECT_TRUE(waitUntil([&] { return !process->isRunning(); }));
}

// A child let go ends as its input closes; one that does not listen is killed.
TEST_F(WebPageProcessTest, AStoppedChildEndsWhenItsInputCloses)
{
    const auto process = child(QStringLiteral("cat > /dev/null; echo finished"));
    QSignalSpy ended(process.get(), &WebPageProcess::ended);
    ASSERT_TRUE(process->start(kPage, kSite, kSchemes));
    corvex::test::processEvents(50);
    ASSERT_TRUE(process->isRunning());
    process->stop();
    EXPECT_TRUE(waitUntil([&] { return ended.count() == 1; }, 1500)) << "it ended only when killed";
}

TEST_F(WebPageProcessTest, AChildThatIgnoresItsInputDoesNotOutliveTheObject)
{
    // The script writes its pid and then waits in a program that never reads its input.
    auto process = child(QStringLiteral("echo \"answer zappomaticus:?pid=$$\"; exec sleep 60"));
    qint64 pid = 0;
    QObject::connect(process.get(), &WebPageProcess::answered,
                     [&pid](const QUrl& url) { pid = url.query().section(QLatin1Char('='), 1).toLongLong(); });
    ASSERT_TRUE(process->start(kPage, kSite, kSchemes));
    ASSERT_TRUE(waitUntil([&] { return pid > 0; }));
    process.reset();
    EXPECT_NE(::kill(pid_t(pid), 0), 0) << "the child outlived the app's object";
}

} // namespace
