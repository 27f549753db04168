/*
 * Tests ImageCache against a local HTTP server that serves one PNG, one HTML page and 404s. load()
 * starts a request and returns a shared result that the completion fills in, so the test can wait
 * on it after the call returns. One test checks three things: two loads of one URL share a single
 * download, clearing memory falls back to the disk copy without a new request, and the disk cache
 * lives under dataRoot(). A table of refused URLs checks that each fails with an error and leaves
 * the disk cache empty.
 */
#include "platform/image/ImageCache.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A 4×3 PNG of a single colour, encoded in memory, so any pixel, such as (0,0), shows that colour.
QByteArray pngBytes(const QColor& color)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-file HTTP server on 127.0.0.1: "/red.png" is a picture, "/page.png" an HTML page,
// anything else 404. Counts the requests per path.
class PictureServer {
public:
    PictureServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QHash<QString, int> hits;

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        // Takes the second space-separated field of the request line; for example, "GET /red.png
        // HTTP/1.1" gives /red.png.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        // Per-path counts let the tests prove a cached image caused no new download.
        ++hits[path];
        QByteArray status = "200 OK";
        QByteArray type = "image/png";
        QByteArray body;
        if (path == QLatin1String("/red.png")) {
            body = pngBytes(Qt::red);
        } else if (path == QLatin1String("/page.png")) {
            // A success status with a body that is not a picture, so refusing it must come from
            // the content, not from the status.
            type = "text/html";
            body = "<html>not found</html>";
        } else {
            status = "404 Not Found";
            type = "text/plain";
            body = "missing";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

struct LoadResult {
    bool done = false;
    QImage image;
    QString error;
};

} // namespace

class ImageCacheTest : public corvex::test::AppTest {
protected:
    // The cache is created after the base setup and destroyed before the base teardown, so it
    // lives only inside the app fixture.
    void SetUp() override
    {
        AppTest::SetUp();
        cache = std::make_unique<ImageCache>();
    }
    void TearDown() override
    {
        cache.reset();
        AppTest::TearDown();
    }

    std::shared_ptr<LoadResult> load(const QString& url)
    {
        auto result = std::make_shared<LoadResult>();
        // The callback holds its own shared_ptr, so the result stays valid whatever the test does
        // with its copy.
        cache->loadImage(QUrl(url), ImageCache::Priority::Normal, [result](const QImage& image, const QString& error) {
            result->done = true;
            result->image = image;
            result->error = error;
        });
        return result;
    }

    PictureServer server;
    std::unique_ptr<ImageCache> cache;
};

TEST_F(ImageCacheTest, DownloadsOnceThenServesFromMemoryAndDisk)
{
    const QString url = server.url(QStringLiteral("/red.png"));
    auto first = load(url);
    // Started before the first load finishes, so it must wait for the same download instead of
    // sending a second request.
    auto same = load(url); // joins the download under way
    EXPECT_FALSE(first->done); // never inside the call
    ASSERT_TRUE(corvex::test::waitUntil([&] { return first->done && same->done; }));
    EXPECT_EQ(first->image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(same->image.isNull());
    EXPECT_EQ(server.hits.value(QStringLiteral("/red.png")), 1);
    EXPECT_TRUE(cache->diskImageExists(QUrl(url)));
    EXPECT_TRUE(cache->diskCachePath().startsWith(dataRoot()));

    // With memory cleared, the next load must come from disk, which is why the hit count stays at
    // 1.
    cache->clearMemory();
    auto again = load(url);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return again->done; }));
    EXPECT_FALSE(again->image.isNull());
    EXPECT_EQ(server.hits.value(QStringLiteral("/red.png")), 1);
}

struct RefusedCase {
    const char* name;
    const char* path; // appended to the server's address; a full URL when it has a scheme
};

void PrintTo(const RefusedCase& row, std::ostream* os)
{
    *os << row.name;
}

class ImageCacheRefusedTest : public ImageCacheTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ImageCacheRefusedTest, FailsAndCachesNothing)
{
    const QString path = QString::fromLatin1(GetParam().path);
    // Full URLs and data: URLs are used as given; any other path is appended to the server's
    // address.
    const QString url = path.contains(QLatin1String("://")) || path.startsWith(QLatin1String("data:")) ? path : server.url(path);
    auto result = load(url);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return result->done; }));
    EXPECT_TRUE(result->image.isNull());
    EXPECT_FALSE(result->error.isEmpty());
    EXPECT_FALSE(cache->diskImageExists(QUrl(url)));
    // The whole disk cache folder must be empty, not just free of this URL.
    EXPECT_TRUE(QDir(cache->diskCachePath()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageCacheRefusedTest,
                         ::testing::Values(RefusedCase{"FileScheme", "file:///etc/hostname"},
                                           RefusedCase{"FtpScheme", "ftp://127.0.0.1/red.png"},
                                           RefusedCase{"DataUrl", "data:image/png;base64,AAAA"},
                                           RefusedCase{"NotAPicture", "/page.png"},
                                           RefusedCase{"Missing", "/gone.png"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });
