#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/core/Slot.h"

class ViewController;

// What the drawer's menu needs from the account part, which lives above the app: whether
// someone is logged in and the name to show, the login screen (no delegate: its back opens the
// menu) and the profile screen of the session's user. The data folder fills it at start-up;
// until then the menu shows "用户登录" and opens nothing for it.
class DrawerServices final {
public:
    // The logged-in user's nickname, or the user name when the nickname is empty; nothing
    // (a null string) when nobody is logged in.
    std::function<QString()> userTitle;
    std::function<ViewController*()> makeLogin;
    std::function<ViewController*()> makeUserInfo;

    // The services in use; a test scopes them with corvex::Scoped<DrawerServices::Slot>.
    using Slot = corvex::Slot<DrawerServices, DrawerServices>;
    [[nodiscard]] static DrawerServices& current();
    static void install(DrawerServices services);

    // Puts services in place for its lifetime and the previous ones back when it goes.
    class Scoped final {
    public:
        explicit Scoped(DrawerServices services);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        std::unique_ptr<DrawerServices> m_previous;
    };
};
