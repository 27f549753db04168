#pragma once

#include "platform/image/ImageUrlLoader.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace corvex::test {

// Hands every picture request to the loader that was installed before it (the shared image
// cache, as in the app) and counts the ones still on their way, so a screen test waits for the
// pictures a screen asked for (its logos from the stand-in server) instead of a while of real
// time. Installed with corvex::Scoped<PendingImageLoader>.
class PendingImageLoader final : public ImageUrlLoader {
public:
    PendingImageLoader();

    void loadImage(const QUrl& url, QObject* context, Completion done) override;

    // Requests handed on and not answered yet (an answer for a context that went counts too).
    [[nodiscard]] int pending() const { return m_pending; }
    [[nodiscard]] int asked() const { return m_asked; }

private:
    std::shared_ptr<ImageUrlLoader> m_next;
    // The context the loader below answers to: it lives as long as this loader, so every
    // answer is counted even when the asking view is gone.
    std::unique_ptr<QObject> m_anchor = std::make_unique<QObject>();
    int m_pending = 0;
    int m_asked = 0;
};

} // namespace corvex::test
