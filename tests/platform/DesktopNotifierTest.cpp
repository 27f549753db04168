#include "platform/ui/DesktopNotifier.h"
#include "platform/ui/DesktopIdentity.h"
#include "tests/support/TestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

constexpr auto kServiceConnection = "corvex-test-notification-service";
constexpr auto kAppConnection = "corvex-test-notifier";

// The desktop's notification service, as far as a notifier sees it: records each Notify call.
class RecordingNotificationService final : public QDBusVirtualObject {
public:
    QList<QDBusMessage> calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Notify"))
            return false;
        calls.append(message);
        connection.send(message.createReply(QVariantList{QVariant::fromValue(uint(calls.size()))}));
        return true;
    }
};

// A message bus of the test's own (a real dbus-daemon), with the recording service on it.
class DesktopNotifierBusTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "no dbus-daemon (scripts/install-deps installs it)";
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        // The address comes once the bus listens: waited for while the daemon runs.
        while (!m_daemon.canReadLine() && m_daemon.state() != QProcess::NotRunning)
            m_daemon.waitForReadyRead(1000);
        const QString address = QString::fromLatin1(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty()) << m_daemon.readAllStandardError().toStdString();

        QDBusConnection service = QDBusConnection::connectToBus(address, QString::fromLatin1(kServiceConnection));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &m_service));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(QDBusConnection::connectToBus(address, QString::fromLatin1(kAppConnection)).isConnected());
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QString::fromLatin1(kAppConnection));
        QDBusConnection::disconnectFromBus(QString::fromLatin1(kServiceConnection));
        m_daemon.kill();
        m_daemon.waitForFinished();
        AppTest::TearDown();
    }

    // Spins the event loop until the service received a call, while the bus runs.
    bool waitForCall()
    {
        while (m_service.calls.isEmpty() && m_daemon.state() == QProcess::Running)
            corvex::test::waitUntil([this] { return !m_service.calls.isEmpty(); }, 1000);
        return !m_service.calls.isEmpty();
    }

    QProcess m_daemon;
    RecordingNotificationService m_service;
};

} // namespace

// A reminder reaches the desktop's notification service with the app's name, its icon (a file
// that exists) and its desktop entry, by which the desktop groups the app's notifications.
TEST_F(DesktopNotifierBusTest, SendsTheAppsIconAndDesktopEntry)
{
    DesktopNotifier notifier(QStringLiteral("CorVexTV"));
    notifier.useBusConnection(QString::fromLatin1(kAppConnection));

    notifier.present({QStringLiteral("r1"), {}, QStringLiteral("《新闻联播》就要开始了"), {}});

    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(notifier.banner(), nullptr);
    const QList<QVariant> arguments = m_service.calls.first().arguments();
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments.at(0).toString(), QStringLiteral("CorVexTV"));
    const QUrl icon(arguments.at(2).toString());
    EXPECT_TRUE(icon.isLocalFile()) << icon.toString().toStdString();
    EXPECT_TRUE(QFileInfo(icon.toLocalFile()).isFile()) << icon.toString().toStdString();
    EXPECT_EQ(arguments.at(4).toString(), QStringLiteral("《新闻联播》就要开始了"));
    const QVariantMap hints = qdbus_cast<QVariantMap>(arguments.at(6));
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("corvex"));
}

class DesktopIdentityTest : public corvex::test::AppTest {};

// The window's frame and the task bar show the app's icon, and the desktop finds its entry.
TEST_F(DesktopIdentityTest, NamesTheDesktopEntryAndGivesWindowsTheAppsIcon)
{
    DesktopIdentity::apply();

    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("corvex"));
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_TRUE(QFileInfo(DesktopIdentity::iconPath()).isFile());
}
