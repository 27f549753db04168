/*
 * Tests how the start-up command line is read and how config files are laid onto the shared
 * Configuration. readStartOptions turns an argument list into a StartRequest. When that request
 * has no exit status, its options list the config files in the order given, and loadConfigurations
 * applies them and returns one problem text per file it could not use. Starts that only print an
 * answer and end are checked as a table of arguments, expected status and required answer text.
 */
#include "shell/StartOptions.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class StartOptionsTest : public corvex::test::AppTest {
protected:
    // Fails the test if the file can't be opened, but still returns the path.
    QString writeFile(const QString& name, const QByteArray& content) const
    {
        const QString path = QDir(dataRoot()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Reads from the process-wide Configuration, so it sees the merged result of every file loaded
    // so far.
    static QString value(const char* key) { return Configuration::instance().string(QString::fromLatin1(key)); }
};

} // namespace

// `make run RUN_ARGS="--config my.json"` gives the run's own file first and the user's after it:
// the user's keys win, and what the user's file leaves out (the stand-in's address) stays.
TEST_F(StartOptionsTest, LaterConfigFilesAreLaidOverEarlierOnes)
{
    const QString run = writeFile(QStringLiteral("run.json"),
                                  R"({"serverBaseUrl": "http://127.0.0.1:9001", "webSiteBaseUrl": "http://127.0.0.1:9001",
                                      "storeLookupBaseUrl": "http://127.0.0.1:9001/"})");
    const QString mine = writeFile(QStringLiteral("my.json"), R"({"webSiteBaseUrl": "http://127.0.0.1:9002", "servicePhone": "110"})");

    // --data-root sits between the two --config flags, so the config files are gathered from
    // across the whole line.
    const StartRequest request = readStartOptions({QStringLiteral("corvex"), QStringLiteral("--config"), run,
                                                   QStringLiteral("--data-root"), dataRoot(), QStringLiteral("--config"), mine});
    ASSERT_FALSE(request.exitStatus);
    // The order matters: run.json is applied first and my.json second, so my.json's webSiteBaseUrl
    // (9002) replaces run.json's 9001.
    EXPECT_EQ(request.options.configFiles, (QStringList{run, mine}));
    // An empty problem list means both files were read.
    EXPECT_TRUE(loadConfigurations(request.options.configFiles).isEmpty());

    // These two keys appear only in run.json, so my.json leaves them as they were.
    EXPECT_EQ(value(Configuration::kServerBaseUrl), QStringLiteral("http://127.0.0.1:9001"));
    EXPECT_EQ(value(Configuration::kStoreLookupBaseUrl), QStringLiteral("http://127.0.0.1:9001/"));
    EXPECT_EQ(value(Configuration::kWebSiteBaseUrl), QStringLiteral("http://127.0.0.1:9002"));
    EXPECT_EQ(value(Configuration::kServicePhone), QStringLiteral("110"));
}

// A file that cannot be read is named and skipped: the files around it still count.
TEST_F(StartOptionsTest, AnUnreadableConfigFileLeavesTheOthersInForce)
{
    const QString first = writeFile(QStringLiteral("first.json"), R"({"serverBaseUrl": "http://127.0.0.1:9001"})");
    // Only a path is built here and nothing is written, so loading this file fails.
    const QString missing = QDir(dataRoot()).filePath(QStringLiteral("missing.json"));
    const QString last = writeFile(QStringLiteral("last.json"), R"({"servicePhone": "110"})");

    const QStringList problems = loadConfigurations({first, missing, last});

    ASSERT_EQ(problems.size(), 1);
    // The problem text must name the failed path.
    EXPECT_TRUE(problems.first().contains(missing)) << problems.first().toStdString();
    EXPECT_EQ(value(Configuration::kServerBaseUrl), QStringLiteral("http://127.0.0.1:9001"));
    EXPECT_EQ(value(Configuration::kServicePhone), QStringLiteral("110"));
}

// name becomes the test's suffix, and arguments follow the program name.
struct AnsweredStart {
    const char* name;
    QStringList arguments;
    int status;
    QStringList answerHolds;
};

class StartOptionsAnswerTest : public corvex::test::AppTest, public ::testing::WithParamInterface<AnsweredStart> {};

// The starts that answer and end instead of running: what they print and the status they end with.
TEST_P(StartOptionsAnswerTest, AnswersAndEnds)
{
    // A fixed data root lets the help row check for that exact path.
    AppInfo::instance().setDataRoot(QStringLiteral("/home/someone/.local/share/CorVexTV"));
    const StartRequest request = readStartOptions(QStringList{QStringLiteral("corvex")} + GetParam().arguments);

    ASSERT_TRUE(request.exitStatus);
    EXPECT_EQ(*request.exitStatus, GetParam().status);
    for (const QString& part : GetParam().answerHolds)
        EXPECT_TRUE(request.answer.contains(part)) << "missing \"" << part.toStdString() << "\" in:\n" << request.answer.toStdString();
}

// The error rows end with status 1 and the version and help rows with 0.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartOptionsAnswerTest,
    ::testing::Values(
        AnsweredStart{"version", {QStringLiteral("--version")}, 0, {QStringLiteral("CorVexTV 3.0.0 (300)")}},
        // The URL is optional, and the help says where the data goes and which server is asked.
        AnsweredStart{"help",
                      {QStringLiteral("--help")},
                      0,
                      {QStringLiteral("[options] [url]"), QStringLiteral("--config <file>"),
                       QStringLiteral("/home/someone/.local/share/CorVexTV"), QStringLiteral("http://127.0.0.1:8787")}},
        AnsweredStart{"unknownOption", {QStringLiteral("--colour")}, 1, {QStringLiteral("colour"), QStringLiteral("--help")}},
        AnsweredStart{"configWithoutFile", {QStringLiteral("--config")}, 1, {QStringLiteral("config")}}),
    [](const ::testing::TestParamInfo<AnsweredStart>& info) { return std::string(info.param.name); });
