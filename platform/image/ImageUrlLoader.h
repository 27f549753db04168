#pragma once

#include <functional>

#include <QImage>
#include <QObject>
#include <QUrl>

// Fetches pictures by address for image views and buttons: the shared image cache unless a
// test or the app installs another loader.
class ImageUrlLoader {
public:
    using Completion = std::function<void(const QImage& image)>;

    virtual ~ImageUrlLoader() = default;
    // Calls `done` on the main thread with the picture (null when it could not be had), unless
    // `context` was destroyed meanwhile.
    virtual void loadImage(const QUrl& url, QObject* context, Completion done) = 0;

    [[nodiscard]] static ImageUrlLoader* shared();
    // Not owned; null goes back to the image cache.
    static void setShared(ImageUrlLoader* loader);
};
