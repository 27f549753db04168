#pragma once

#include "platform/core/Seam.h"

#include <QPixmap>
#include <QString>

#include <functional>

class ViewController;

// Where the news screens hand what they share: the news installation registers the app's
// sharing routine here; until it does, sharing does nothing. A test scopes a registry of its
// own with corvex::Scoped<NewsShareRegistry>, with a recorder or without a sharer.
class NewsShareRegistry final {
public:
    struct Share {
        QString title;
        QString text;
        QString webUrl;
        QPixmap image;
    };
    using Sharer = std::function<void(const Share& share, ViewController* from)>;

    NewsShareRegistry() = default;
    explicit NewsShareRegistry(Sharer sharer);

    [[nodiscard]] static NewsShareRegistry& instance();
    [[nodiscard]] static corvex::Seam<NewsShareRegistry>& seam();

    void registerSharer(Sharer sharer);
    // Hands the share to the registered sharer, if any.
    static void share(const Share& share, ViewController* from);

private:
    Sharer m_sharer;
};
