#pragma once

#include "platform/core/Seam.h"

#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>

// Fetches pictures by address for image views and buttons: the shared image cache unless a
// test or the app installs another loader.
class ImageUrlLoader {
public:
    using Completion = std::function<void(const QImage& image)>;

    virtual ~ImageUrlLoader() = default;
    // Calls `done` on the main thread with the picture (null when it could not be had), unless
    // `context` was destroyed meanwhile.
    virtual void loadImage(const QUrl& url, QObject* context, Completion done) = 0;

    // The installed loader; one fetching through the shared image cache until another is.
    [[nodiscard]] static ImageUrlLoader* shared();
    [[nodiscard]] static corvex::Seam<ImageUrlLoader>& seam();
};
