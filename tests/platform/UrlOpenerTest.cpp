// Whether a program of the desktop took an address, told by the desktop's opener: its status, or
// its still running; the opener's own output never reaches the app's terminal.
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/UrlOpener.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

using corvex::test::FakeDesktopOpener;
using corvex::test::waitWithProgress;

// The process's standard output and error go to a file while it lives: what a child started now
// would print on the terminal lands there.
class TerminalCapture final {
public:
    TerminalCapture()
    {
        m_file = m_dir.filePath(QStringLiteral("terminal"));
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_out = ::dup(STDOUT_FILENO);
        m_err = ::dup(STDERR_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~TerminalCapture() { handBack(); }
    TerminalCapture(const TerminalCapture&) = delete;
    TerminalCapture& operator=(const TerminalCapture&) = delete;

    // Gives the terminal back and returns what reached it.
    QByteArray end()
    {
        handBack();
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void handBack()
    {
        if (m_out < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_out, STDOUT_FILENO);
        ::dup2(m_err, STDERR_FILENO);
        ::close(m_out);
        ::close(m_err);
        m_out = m_err = -1;
    }

    QTemporaryDir m_dir;
    QString m_file;
    int m_out = -1;
    int m_err = -1;
};

// Environment variables set (or unset, given nothing) while it lives; the earlier values come back.
class EnvironmentFor final {
public:
    explicit EnvironmentFor(const QList<std::pair<QByteArray, std::optional<QByteArray>>>& values)
    {
        for (const auto& [key, value] : values) {
            m_earlier.append({key, qEnvironmentVariableIsSet(key) ? std::optional<QByteArray>(qgetenv(key)) : std::nullopt});
            if (value)
                qputenv(key, *value);
            else
                qunsetenv(key);
        }
    }
    ~EnvironmentFor()
    {
        for (const auto& [key, value] : m_earlier) {
            if (value)
                qputenv(key, *value);
            else
                qunsetenv(key);
        }
    }
    EnvironmentFor(const EnvironmentFor&) = delete;
    EnvironmentFor& operator=(const EnvironmentFor&) = delete;

private:
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_earlier;
};

class UrlOpenerTest : public corvex::test::AppTest {
protected:
    // Hands the address to a desktop opener and waits, while it visibly works, for its answer.
    std::optional<bool> open(UrlOpener& opener, const QUrl& url)
    {
        std::optional<bool> taken;
        opener.openURL(url, [&taken](bool took) { taken = took; });
        EXPECT_FALSE(taken) << "the desktop's answer came before the opener ran";
        waitWithProgress([&taken] { return taken.has_value(); });
        return taken;
    }
};

struct StatusCase {
    const char* name;
    int status;
    bool taken;
};

class UrlOpenerStatusTest : public UrlOpenerTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(UrlOpenerStatusTest, TheOpenersStatusTellsWhetherAProgramTookTheAddress)
{
    const FakeDesktopOpener desktop(GetParam().status);
    UrlOpener opener;
    TerminalCapture terminal;
    const QUrl url(QStringLiteral("mailto:a@example.org?subject=%E6%84%8F%E8%A7%81&body=a%26b"));
    const std::optional<bool> taken = open(opener, url);
    const QByteArray printed = terminal.end();

    EXPECT_EQ(taken, GetParam().taken);
    EXPECT_EQ(desktop.addresses(), QStringList{url.toString(QUrl::FullyEncoded)});
    EXPECT_FALSE(printed.contains("xdg-open")) << printed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Statuses, UrlOpenerStatusTest,
                         ::testing::Values(StatusCase{"Took", 0, true}, StatusCase{"NoMethod", 4, false},
                                           StatusCase{"NoTool", 3, false}, StatusCase{"BadArguments", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The generic desktop runs a mail program in the foreground: the opener ends only with it.
TEST_F(UrlOpenerTest, AnOpenerStillRunningHasHandedTheAddressToItsProgram)
{
    const FakeDesktopOpener desktop(4, FakeDesktopOpener::Ends::Never);
    UrlOpener opener;
    std::optional<bool> taken;
    opener.openURL(QUrl(QStringLiteral("https://example.org/")), [&taken](bool took) { taken = took; });
    ASSERT_TRUE(waitWithProgress([&desktop] { return !desktop.addresses().isEmpty(); }));
    corvex::test::advance(UrlOpener::kTakenAfterSeconds - 0.5);
    EXPECT_FALSE(taken);
    corvex::test::advance(1.0);
    EXPECT_EQ(taken, true);
}

TEST_F(UrlOpenerTest, NoOpenerOnThePathTakesNothing)
{
    QTemporaryDir empty;
    const EnvironmentFor noOpener({{"PATH", empty.path().toUtf8()}});
    UrlOpener opener;
    EXPECT_EQ(open(opener, QUrl(QStringLiteral("https://example.org/"))), false);
}

TEST_F(UrlOpenerTest, AnInvalidAddressIsNeitherHandedOverNorTaken)
{
    const FakeDesktopOpener desktop(0);
    UrlOpener opener;
    std::optional<bool> taken;
    opener.openURL(QUrl(), [&taken](bool took) { taken = took; });
    EXPECT_EQ(taken, false);
    EXPECT_TRUE(opener.opened().isEmpty());
}

// The desktop's own opener on a desktop with no browser and no mail program: it says so.
TEST_F(UrlOpenerTest, TheRealOpenerWithoutAnyProgramTakesNothing)
{
    const QString real = QStandardPaths::findExecutable(QString::fromLatin1(UrlOpener::kDesktopOpener));
    if (real.isEmpty())
        GTEST_SKIP() << "xdg-open is not installed (scripts/install-deps installs xdg-utils)";
    // A desktop of nothing: no desktop named, no associations, no browser, only the system's tools.
    QTemporaryDir home;
    const EnvironmentFor nothingSetUp({{"XDG_CURRENT_DESKTOP", std::nullopt}, {"DESKTOP_SESSION", std::nullopt},
                                       {"KDE_FULL_SESSION", std::nullopt}, {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
                                       {"BROWSER", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                       {"XDG_CONFIG_HOME", home.filePath("config").toUtf8()},
                                       {"XDG_DATA_HOME", home.filePath("data").toUtf8()},
                                       {"XDG_DATA_DIRS", home.filePath("system").toUtf8()},
                                       {"XDG_CONFIG_DIRS", home.filePath("system-config").toUtf8()},
                                       {"PATH", QByteArray("/usr/bin:/bin")}});

    UrlOpener opener;
    TerminalCapture terminal;
    const std::optional<bool> mail = open(opener, QUrl(QStringLiteral("mailto:a@example.org?subject=x")));
    const std::optional<bool> page = open(opener, QUrl(QStringLiteral("https://example.org/")));
    const QByteArray printed = terminal.end();

    EXPECT_EQ(mail, false);
    EXPECT_EQ(page, false);
    EXPECT_FALSE(printed.contains("xdg-open")) << printed.toStdString();
}

// A mail that no program took fails, and the desktop is then known to have no mail program.
TEST_F(UrlOpenerTest, AMailNoProgramTookFailsAndLaterOnesAreNotTried)
{
    const FakeDesktopOpener desktop(4);
    corvex::Scoped<UrlOpener> opener;
    MailComposer composer;
    std::optional<MailComposer::Result> result;
    composer.compose("s", "b", {"x@example.org"}, MailComposer::BodyFormat::PlainText, [&](MailComposer::Result r) { result = r; });
    EXPECT_FALSE(result);
    ASSERT_TRUE(waitWithProgress([&result] { return result.has_value(); }));
    EXPECT_EQ(result, MailComposer::Result::Failed);
    EXPECT_FALSE(composer.canSendMail());
}

} // namespace
