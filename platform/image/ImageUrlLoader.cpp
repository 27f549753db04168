/*
 * The default behind ImageUrlLoader::shared(): a function-local seam, built once on first use,
 * whose factory makes a loader that forwards each fetch to the shared image cache at normal
 * priority.
 */
#include "platform/image/ImageUrlLoader.h"

#include "platform/image/ImageCache.h"

#include <QPointer>

namespace {

// Without a loader of its own the app fetches through the shared image cache.
class CacheLoader final : public ImageUrlLoader {
public:
    void loadImage(const QUrl& url, QObject* context, Completion done) override
    {
        // The guard turns null once `context` is destroyed, so a late answer is dropped instead of
        // calling into a dead object; the cache's text argument is ignored.
        QPointer<QObject> guard(context);
        ImageCache::sharedImageCache().loadImage(url, ImageCache::Priority::Normal,
                                                 [guard, done](const QImage& image, const QString&) {
                                                     if (guard && done)
                                                         done(image);
                                                 });
    }
};

} // namespace

corvex::Seam<ImageUrlLoader>& ImageUrlLoader::seam()
{
    static corvex::Seam<ImageUrlLoader> seam([] { return std::make_shared<CacheLoader>(); });
    return seam;
}

ImageUrlLoader* ImageUrlLoader::shared()
{
    return seam().get().get();
}
