#pragma once

#include <functional>
#include <memory>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "platform/core/Slot.h"

// Handles the pushes of the running app: the data services' push helper, as the application
// delegate sees it.
class PushHandling {
public:
    virtual ~PushHandling() = default;
    // A push delivered while the app runs: asks the user first.
    virtual void didReceiveRemoteNotification(const QJsonObject& payload) = 0;
    // The app was launched from this push: routes it at once.
    virtual void didTouchRemoteNotification(const QJsonObject& payload) = 0;
};

// What the start-up road needs of the data services, which the application frame may not
// include: one slot each, filled by installData(). An empty slot does nothing (the session is
// left as it is, no push helper is made, an auth request fails). A test scopes them with
// corvex::Scoped<StartupServices::Slot>.
struct StartupServices {
    // Restores the stored user or drops it.
    std::function<void()> autoLogin;
    std::function<void()> logout;
    // Makes the push helper with the launch's push (empty without one); it starts the push client.
    std::function<std::unique_ptr<PushHandling>(const QJsonObject& launchPush)> makePushHelper;
    // The partner attribution request: ok with the parsed answer, or false.
    std::function<void(const QString& authId, std::function<void(bool ok, const QJsonValue& answer)> done)> businessAuth;

    using Slot = corvex::Slot<StartupServices, StartupServices>;

    static void install(StartupServices services);
    [[nodiscard]] static const StartupServices& installed();
};
