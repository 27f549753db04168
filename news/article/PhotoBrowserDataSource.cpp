#include "news/article/PhotoBrowserDataSource.h"

#include "news/article/LumoPhotoView.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/ImageView.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

namespace {

constexpr auto kPlaceholder = "default_header";

} // namespace

PhotoBrowserDataSource::PhotoBrowserDataSource(QList<ImageModel> pictures)
    : m_pictures(std::move(pictures))
{
}

// The loader answers from its memory and disk cache before it goes to the network, so a
// cached picture replaces the placeholder before the page is first drawn.
void PhotoBrowserDataSource::imageAtIndex(int index, LumoPhotoView* photoView) const
{
    if (!photoView || index < 0 || index >= m_pictures.size())
        return;
    photoView->setImage(ImageView::imageNamed(QString::fromLatin1(kPlaceholder)));
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    const QUrl url(m_pictures.at(index).imageUrl);
    if (!loader || !url.isValid() || url.isEmpty())
        return;
    QPointer<LumoPhotoView> page(photoView);
    loader->loadImage(url, photoView, [page](const QImage& image) {
        if (page && !image.isNull())
            page->setImage(QPixmap::fromImage(image));
    });
}
