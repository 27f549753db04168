#pragma once

#include <functional>

#include <QPixmap>
#include <QString>

#include "platform/core/Slot.h"

class ViewController;

// Where the news screens hand what they share: the app's sharing routine registers itself
// here; until it does, sharing does nothing. Tests put a recorder in for their lifetime.
class NewsShareSlot final {
public:
    struct Share {
        QString title;
        QString text;
        QString webUrl;
        QPixmap image;
    };
    using Sharer = std::function<void(const Share& share, ViewController* from)>;
    // The sharer in use; a test scopes it with corvex::Scoped<NewsShareSlot::Slot>.
    using Slot = corvex::Slot<NewsShareSlot, Sharer>;

    static void setSharer(Sharer sharer);
    static void share(const Share& share, ViewController* from);

    // Puts a sharer in the slot for its lifetime and the previous one back when it goes.
    class Scoped final {
    public:
        explicit Scoped(Sharer sharer);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Sharer m_previous;
    };
};
