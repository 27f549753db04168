#pragma once

#include "platform/core/Seam.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The app's image loader: pictures by URL from a memory cache, then a disk cache under the
// caches folder, then the network. Only http and https addresses are fetched; anything else
// (file, data, custom schemes) fails without touching the disk or the network. Only data that
// decodes as an image is cached. Several requests for one URL share one download.
// Main thread only; completions always run later on the main thread, never inside the call.
class ImageCache final {
public:
    enum class Priority { Normal, Low };
    // The image (null on failure) and, on failure, a reason for the log.
    using Completion = std::function<void(const QImage& image, const QString& error)>;

    ImageCache();
    ~ImageCache();

    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    [[nodiscard]] static ImageCache& sharedImageCache();
    [[nodiscard]] static corvex::Seam<ImageCache>& seam();

    // From memory or disk at once; a null image when neither holds it.
    [[nodiscard]] QImage imageFromCache(const QUrl& url);
    [[nodiscard]] bool diskImageExists(const QUrl& url) const;
    // The file that holds (or would hold) the picture of `url`; empty for an address never fetched.
    [[nodiscard]] QString diskFilePath(const QUrl& url) const;
    // From the caches, else downloaded and cached; completion may be empty.
    void loadImage(const QUrl& url, Priority priority, Completion completion);
    void storeImage(const QByteArray& encoded, const QUrl& url);

    // Drops one picture from memory (its file stays): for a large picture its user keeps scaled.
    void removeFromMemory(const QUrl& url);
    void clearMemory();
    void clearDisk();
    // Where the files go: "<caches>/ImageCache" of the current data root unless set.
    [[nodiscard]] QString diskCachePath() const;
    // Downloads under way (tests).
    [[nodiscard]] int pendingDownloads() const { return static_cast<int>(m_waiting.size()); }

    [[nodiscard]] static bool isFetchable(const QUrl& url);

private:
    [[nodiscard]] static QString keyFor(const QUrl& url);
    [[nodiscard]] QString filePathFor(const QUrl& url) const;
    [[nodiscard]] QNetworkAccessManager& network();
    void finish(const QString& key, const QImage& image, const QString& error);
    static void deliver(const Completion& completion, const QImage& image, const QString& error);

    std::unique_ptr<QObject> m_guard; // ends the reply connections with the cache
    QCache<QString, QImage> m_memory;
    QString m_diskPath;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QPointer<QNetworkAccessManager> m_network;
    QHash<QString, QList<Completion>> m_waiting;
};
