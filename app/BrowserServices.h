#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/core/Slot.h"

class ViewController;

// What the in-app browser needs from the account and sharing parts, which live above the app:
// the logged-in user's id, a login screen, and sharing. The data folder fills it at start-up;
// until then the browser acts as if logged out, shows no login screen and shares nothing.
class BrowserServices final {
public:
    // What a page asked to share; `imageUrl` empty means the app's own picture `imageName`.
    struct Share {
        QString title;
        QString text;
        QString webUrl;
        QString imageUrl;
        QString imageName;
    };

    // The session user's id, empty when logged out.
    std::function<QString()> userId;
    // A login screen reporting to the two handlers (success, cancel); null when there is none.
    std::function<ViewController*(std::function<void()> onSuccess, std::function<void()> onCancel)> makeLogin;
    // Shares from the given screen.
    std::function<void(const Share& share, ViewController* from)> share;

    // The services in use; a test scopes them with corvex::Scoped<BrowserServices::Slot>.
    using Slot = corvex::Slot<BrowserServices, BrowserServices>;
    [[nodiscard]] static BrowserServices& current();
    static void install(BrowserServices services);

    // Puts services in place for its lifetime and the previous ones back when it goes.
    class Scoped final {
    public:
        explicit Scoped(BrowserServices services);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        std::unique_ptr<BrowserServices> m_previous;
    };
};
