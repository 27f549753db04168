/*
 * Sits in front of the loader installed before it, counting each request and, until the answer
 * comes back, each pending one.
 */
#include "tests/support/PendingImageLoader.h"

#include <QPointer>

#include <utility>

namespace corvex::test {

PendingImageLoader::PendingImageLoader()
    : m_next(ImageUrlLoader::seam().get())
{
}

void PendingImageLoader::loadImage(const QUrl& url, QObject* context, Completion done)
{
    ++m_asked;
    // Without a loader below, a non-null context with a callback gets an empty image at once and
    // nothing is pending.
    if (!m_next) {
        if (context && done)
            done(QImage());
        return;
    }
    ++m_pending; // before handing on: a cached picture is answered at once
    QPointer<QObject> guard(context);
    m_next->loadImage(url, m_anchor.get(), [this, guard, done = std::move(done)](const QImage& image) {
        --m_pending;
        if (guard && done)
            done(image);
    });
}

} // namespace corvex::test
