#include "server/AccountOperations.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

using corvex::test::waitUntil;

namespace {

constexpr auto kDigestOf123456 = "e10adc3949ba59abbe56e057f20f883e";

// Every message logged while it lives.
class LogCapture {
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] QString all() const { return s_lines.join('\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.append(text); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QJsonObject getJson(QNetworkAccessManager& nam, const StandInServer& server, const QString& query)
{
    QNetworkRequest request(QUrl(server.baseUrl() + StandInServer::kEndpointPath + QStringLiteral("?m=live&") + query));
    request.setTransferTimeout(20000);
    QNetworkReply* reply = nam.get(request);
    bool finished = false;
    QObject::connect(reply, &QNetworkReply::finished, [&] { finished = true; });
    waitUntil([&] { return finished; }, 30000);
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct DamagedFile {
    const char* name;
    QByteArray content;
};

std::ostream& operator<<(std::ostream& out, const DamagedFile& row)
{
    return out << row.name;
}

} // namespace

// A state folder whose account file is damaged: the file is set aside untouched, the server says
// where it went, and a new account file holds what is registered from then on.
class DamagedAccountFileTest : public corvex::test::AppTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    QNetworkAccessManager nam;
};

TEST_P(DamagedAccountFileTest, IsMovedAsideAndANewOneIsStarted)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QString accounts = QDir(state.path()).filePath(QStringLiteral("accounts.json"));
    {
        QFile file(accounts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    LogCapture log;
    StandInServer server;
    server.setStateDir(state.path());
    AccountOperations::install(server);
    ASSERT_TRUE(server.start());
    const QJsonObject registered = getJson(nam, server, QStringLiteral("c=register&user=lina&pwd=") + kDigestOf123456);
    EXPECT_EQ(registered.value("code").toInt(-1), 0);
    server.stop();

    const QStringList aside = QDir(state.path()).entryList({QStringLiteral("accounts.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "the damaged file is not kept: " << QDir(state.path()).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(readAll(QDir(state.path()).filePath(aside.first())), GetParam().content);
    EXPECT_TRUE(log.all().contains(aside.first())) << log.all().toStdString();

    const QJsonArray kept = QJsonDocument::fromJson(readAll(accounts)).object().value("accounts").toArray();
    ASSERT_EQ(kept.size(), 2); // the sample account and the new one
    QStringList users;
    for (const QJsonValue& account : kept)
        users << account.toObject().value("user").toString();
    EXPECT_TRUE(users.contains(QStringLiteral("lina")));
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedAccountFileTest,
                         ::testing::Values(DamagedFile{"Truncated", R"({"accounts":[{"uid":2048,"user":"wang)"},
                                           DamagedFile{"NotJson", QByteArray("\x00\x01garbage\xff", 11)},
                                           DamagedFile{"AList", R"([{"uid":2048,"user":"wangfang"}])"},
                                           DamagedFile{"Empty", QByteArray()}),
                         [](const auto& info) { return std::string(info.param.name); });
