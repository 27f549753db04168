/*
 * Loads pictures by URL through three layers: a QCache in memory keyed by the fully encoded URL
 * with costs in KiB, files named by the MD5 of that key under the disk cache folder, and downloads
 * through QNetworkAccessManager. loadImage tries imageFromCache first; on a miss it queues the
 * completion under the key in m_waiting and starts a request only for the first waiter, so later
 * callers share that download. The reply's handler decodes the body, keeps the encoded bytes
 * through storeImage, and finish passes the result to every queued completion through deliver,
 * which posts each call to the main thread.
 */
#include "platform/image/ImageCache.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WholeFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

namespace {

constexpr auto kFolderName = "ImageCache";
// Costs are in KiB (see costOf), so the memory cache holds about 48 MiB of decoded pixels.
constexpr int kMemoryCostLimitKiB = 48 * 1024;

QImage decode(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies orientation metadata such as EXIF, so the cached image is the one shown upright.
    reader.setAutoTransform(true);
    return reader.read();
}

int costOf(const QImage& image)
{
    // At least 1, so tiny pictures still count; 100 × 100 ARGB32 is 40000 bytes, cost 39.
    return static_cast<int>(std::max<qsizetype>(1, image.sizeInBytes() / 1024));
}

} // namespace

ImageCache::ImageCache()
    : m_guard(std::make_unique<QObject>())
{
    m_memory.setMaxCost(kMemoryCostLimitKiB);
}

ImageCache::~ImageCache() = default;

corvex::Seam<ImageCache>& ImageCache::seam()
{
    static corvex::Seam<ImageCache> seam([] { return std::make_shared<ImageCache>(); });
    return seam;
}

ImageCache& ImageCache::sharedImageCache()
{
    return *seam().get();
}

bool ImageCache::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A host is required, so an address such as "http:foo" without one is refused too.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString ImageCache::keyFor(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString ImageCache::diskCachePath() const
{
    if (!m_diskPath.isEmpty())
        return m_diskPath;
    // Used when no folder was set on the cache.
    return AppInfo::instance().cachesPath() + QLatin1Char('/') + QLatin1String(kFolderName);
}

QString ImageCache::filePathFor(const QUrl& url) const
{
    // 32 hex characters, with no extension; the same key as the memory cache, so both layers agree
    // on what a URL is.
    const QByteArray digest = QCryptographicHash::hash(keyFor(url).toUtf8(), QCryptographicHash::Md5).toHex();
    return diskCachePath() + QLatin1Char('/') + QString::fromLatin1(digest);
}

QString ImageCache::diskFilePath(const QUrl& url) const
{
    return isFetchable(url) ? filePathFor(url) : QString();
}

bool ImageCache::diskImageExists(const QUrl& url) const
{
    return isFetchable(url) && QFile::exists(filePathFor(url));
}

QImage ImageCache::imageFromCache(const QUrl& url)
{
    if (!isFetchable(url))
        return {};
    const QString key = keyFor(url);
    if (const QImage* image = m_memory.object(key))
        return *image;
    QFile file(filePathFor(url));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = decode(file.readAll());
    if (image.isNull()) {
        file.remove(); // not a picture any more: fetch it again next time
        return {};
    }
    // QCache owns the copy; one whose cost exceeds the limit is not kept, while the returned image
    // still serves.
    m_memory.insert(key, new QImage(image), costOf(image));
    return image;
}

void ImageCache::storeImage(const QByteArray& encoded, const QUrl& url)
{
    if (!isFetchable(url))
        return;
    const QImage image = decode(encoded);
    if (image.isNull())
        return;
    m_memory.insert(keyFor(url), new QImage(image), costOf(image));
    // A picture the disk cannot take is fetched again next time; the one in memory serves now.
    [[maybe_unused]] const auto stored = WholeFile::write(filePathFor(url), encoded);
}

void ImageCache::removeFromMemory(const QUrl& url)
{
    m_memory.remove(keyFor(url));
}

void ImageCache::clearMemory()
{
    m_memory.clear();
}

void ImageCache::clearDisk()
{
    QDir(diskCachePath()).removeRecursively();
}

QNetworkAccessManager& ImageCache::network()
{
    if (m_network)
        return *m_network;
    if (!m_ownNetwork)
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
    return *m_ownNetwork;
}

void ImageCache::deliver(const Completion& completion, const QImage& image, const QString& error)
{
    if (!completion)
        return;
    // Completion, image and error are copied into the posted call, so they outlive this call.
    Scheduler::instance().runOnMain([completion, image, error] { completion(image, error); });
}

void ImageCache::loadImage(const QUrl& url, Priority priority, Completion completion)
{
    if (!isFetchable(url)) {
        deliver(completion, {}, QStringLiteral("only http and https pictures are loaded"));
        return;
    }
    const QImage cached = imageFromCache(url);
    if (!cached.isNull()) {
        deliver(completion, cached, {});
        return;
    }
    const QString key = keyFor(url);
    // Checked before the append: only the first waiter for a key starts a request.
    const bool running = m_waiting.contains(key);
    m_waiting[key] << completion;
    if (running)
        return;

    QNetworkRequest request(url);
    request.setPriority(priority == Priority::Low ? QNetworkRequest::LowPriority : QNetworkRequest::NormalPriority);
    const double timeout = Configuration::instance().number(QString::fromLatin1(Configuration::kRequestTimeoutSeconds));
    // Seconds from the configuration, e.g. 7.5 gives 7500 ms; zero or less falls back to 15 s.
    request.setTransferTimeout(timeout > 0 ? static_cast<int>(timeout * 1000) : 15000);
    // Redirects are followed only where they stay on http or https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network().get(request);
    // Tied to m_guard, so a cache destroyed while a reply is still open no longer has its handler
    // run.
    QObject::connect(reply, &QNetworkReply::finished, m_guard.get(), [this, reply, key, url] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl finalUrl = reply->url();
        // A missing HTTP status reads as 0 and fails; so does a redirect chain that ended off http
        // or https.
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300 || !isFetchable(finalUrl)) {
            finish(key, {}, reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                       : QStringLiteral("status %1").arg(status));
            return;
        }
        const QByteArray data = reply->readAll();
        const QImage image = decode(data);
        if (image.isNull()) {
            finish(key, {}, QStringLiteral("the answer is not a picture"));
            return;
        }
        // Stored under the address asked for, not the one redirected to, so the next ask finds it.
        storeImage(data, url);
        finish(key, image, {});
    });
}

void ImageCache::finish(const QString& key, const QImage& image, const QString& error)
{
    // Taking the list ends the download's entry, so pendingDownloads drops and a later ask for
    // this URL starts afresh or hits memory.
    const QList<Completion> completions = m_waiting.take(key);
    for (const Completion& completion : completions)
        deliver(completion, image, error);
}
