// Every address the stand-in's sample data hands out that points back at the stand-in (pictures,
// pages, streams, the pages pushes open, the code library's pictures and shop links) answers
// with content of its kind: a picture that decodes, a page, a playlist.
#include "server/CodeLibraryCatalog.h"
#include "server/CodeLibraryOperations.h"
#include "server/ContentOperations.h"
#include "tests/support/StandInTest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The result of one fetch. If the reply never finishes, status stays 0 and body stays empty, so a
// status check of 200 fails.
struct Fetched {
    int status = 0;
    QByteArray body;
};

class SampleLinksTest : public corvex::test::StandInTest {
protected:
    // The base SetUp runs first to provide the server. The content and code library operations are
    // then installed before any address is fetched.
    void SetUp() override
    {
        StandInTest::SetUp();
        ContentOperations::install(server);
        CodeLibraryOperations::install(server);
    }

    // Starts a GET with a 5000 ms transfer timeout and waits until the finished handler has run,
    // with 10000 as the waiting limit. The handler captures finished and fetched by reference.
    Fetched get(const QString& url)
    {
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(5000);
        QNetworkReply* reply = nam.get(request);
        Fetched fetched;
        bool finished = false;
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            finished = true;
            fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            fetched.body = reply->readAll();
        });
        corvex::test::waitUntil([&] { return finished; }, 10000);
        reply->deleteLater();
        return fetched;
    }

    // The addresses of the stand-in (under either of its host names) in a text.
    QSet<QString> ownLinks(const QString& text) const
    {
        // A link ends at a quote, backslash, whitespace, comma or angle bracket, so a URL inside a
        // JSON string or an HTML attribute stops at its delimiter.
        static const QRegularExpression link(QStringLiteral(R"(https?://[^"'\\\s,<>]+)"));
        QSet<QString> links;
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString url = it.next().captured(0);
            // Requiring the trailing slash keeps a different host that shares the prefix from
            // matching, so a base ending in :8787 does not claim :87870.
            if (url.startsWith(server.baseUrl() + QLatin1Char('/')) || url.startsWith(server.elsewhereUrl() + QLatin1Char('/')))
                links.insert(url);
        }
        return links;
    }

    // Checks that the address answers content of the kind its name says.
    void expectContent(const QString& url, const QString& from)
    {
        const QString path = QUrl(url).path();
        // Media paths are skipped when sample.mp4 is absent from the sample media directory; any
        // other link is always fetched.
        const bool media = path.startsWith(QLatin1String("/media/")) || path.startsWith(QLatin1String("/live/"));
        if (media && !QFile::exists(StandInServer::sampleMediaDir() + QStringLiteral("/sample.mp4")))
            return; // made at build time only where ffmpeg is at hand
        const Fetched fetched = get(url);
        ASSERT_EQ(fetched.status, 200) << url.toStdString() << " from " << from.toStdString();
        ASSERT_FALSE(fetched.body.isEmpty()) << url.toStdString();
        // The first matching branch decides the check: .png or .jpg must decode, a page must
        // contain <html, and a playlist must start with #EXTM3U. Other extensions need only status
        // 200 and a non-empty body.
        if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".jpg"))) {
            EXPECT_FALSE(QImage::fromData(fetched.body).isNull()) << url.toStdString() << " is no picture";
        } else if (path.endsWith(QLatin1String(".html")) || path.endsWith(QLatin1String(".php")) || !path.contains(QLatin1Char('.'))) {
            EXPECT_TRUE(fetched.body.contains("<html")) << url.toStdString() << " is no page";
        } else if (path.endsWith(QLatin1String(".m3u8")) || path.startsWith(QLatin1String("/live/"))) {
            EXPECT_TRUE(fetched.body.startsWith("#EXTM3U")) << url.toStdString() << " is no playlist";
        }
    }

    QNetworkAccessManager nam;
};

TEST_F(SampleLinksTest, EveryOwnAddressOfTheSampleAnswersAnswersWithContent)
{
    // Scans every .json file in the data directory. Each file's links are a set, so a link counts
    // once per file.
    const QDir data(server.dataDir());
    int links = 0;
    for (const QString& name : data.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(data.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString& url : ownLinks(QString::fromUtf8(server.withBaseUrl(file.readAll())))) {
            expectContent(url, name);
            ++links;
        }
    }
    // Across all files, more than 100 own links must have been found and checked.
    EXPECT_GT(links, 100);
}

TEST_F(SampleLinksTest, TheCodeLibrarysPicturesAndShopLinksAnswerWithContent)
{
    const CodeLibraryCatalog catalog(QStringLiteral("QWERTYUIOPASDFGHJKLXCVBNM"), server.baseUrl());
    QString text = QString::fromUtf8(QJsonDocument(catalog.accessories()).toJson());
    // Modules of type 1002 for two entry ids are added to the accessories' text. The optional
    // result is dereferenced.
    for (const char* enterId : {"_rc@1@九州@51001", "_rc@2@海信@51025"})
        text += QString::fromUtf8(QJsonDocument(*catalog.modules(QStringLiteral("1002"), QString::fromUtf8(enterId))).toJson());
    const QSet<QString> links = ownLinks(text);
    for (const QString& url : links)
        expectContent(url, QStringLiteral("the code library"));
    // The accessories' pictures, help pictures and shop pages, and the module pictures.
    EXPECT_GE(links.size(), 9 + 6);
}

// A set-top box's 使用帮助 module opens a page about using the box (switching channels, a wrong
// channel), not the add-remote wizard's brand step; that page and the drawer's help name where the
// channel table is updated: the box's 遥控设置 → 更新频道表.
TEST_F(SampleLinksTest, TheSetTopBoxHelpModuleAndTheDrawersHelpNameWhereTheChannelTableIsUpdated)
{
    const CodeLibraryCatalog catalog(QStringLiteral("QWERTYUIOPASDFGHJKLXCVBNM"), server.baseUrl());
    // Looks for the module whose mod_id is 105. If none is found, helpLink stays empty and the
    // test stops at the next check.
    const std::optional<QJsonArray> modules = catalog.modules(QStringLiteral("1002"), QStringLiteral("_rc@1@九州@51001"));
    ASSERT_TRUE(modules.has_value());
    QString helpLink;
    for (const QJsonValue& module : *modules) {
        if (module.toObject().value(QLatin1String("mod_id")).toInt() == 105)
            helpLink = module.toObject().value(QLatin1String("mod_link")).toString();
    }
    ASSERT_FALSE(helpLink.isEmpty());
    // The brand-step page is fetched only for comparison; its status is not checked.
    const Fetched brandStep = get(server.baseUrl() + QStringLiteral("/help/all/ios/1002/10600.html"));
    const Fetched help = get(helpLink);
    ASSERT_EQ(help.status, 200) << helpLink.toStdString();
    EXPECT_NE(help.body, brandStep.body) << "the module opens the brand step's help";
    const QString page = QString::fromUtf8(help.body);
    EXPECT_TRUE(page.contains(QStringLiteral("<title>机顶盒使用帮助</title>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("遥控设置")) && page.contains(QStringLiteral("更新频道表"))) << page.toStdString();

    // Only the drawer help page's text is checked, for the channel table path and the absence of
    // the other phrase.
    const QString drawerHelp = QString::fromUtf8(get(server.baseUrl() + QStringLiteral("/help/all/ios/1002/10100.html")).body);
    EXPECT_TRUE(drawerHelp.contains(QStringLiteral("“遥控设置”里点“更新频道表”"))) << drawerHelp.toStdString();
    EXPECT_FALSE(drawerHelp.contains(QStringLiteral("在帮助页"))) << drawerHelp.toStdString();
}

TEST_F(SampleLinksTest, SamplePushesOpenPagesOfTheServerTheyAreWrittenFor)
{
    // The temporary directory is removed when the test ends, and the pushes are written into its
    // push subdirectory.
    const QTemporaryDir dir;
    const auto written = server.writePushSamples(dir.path() + QStringLiteral("/push"));
    ASSERT_TRUE(written.has_value());
    int opened = 0;
    for (const QString& path : *written) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject push = QJsonDocument::fromJson(file.readAll()).object();
        const int type = push.value(QLatin1String("push_type")).toInt();
        const QString target = push.value(QLatin1String("content_id")).toString();
        // Only push types 3 and 8 are checked, and exactly two such pushes must be written.
        if (type != 3 && type != 8)
            continue;
        EXPECT_TRUE(target.startsWith(server.baseUrl() + QLatin1Char('/'))) << path.toStdString();
        expectContent(target, path);
        ++opened;
    }
    EXPECT_EQ(opened, 2);
}

} // namespace
