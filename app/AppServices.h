#pragma once

#include <functional>

#include <QJsonValue>

#include "platform/core/Slot.h"

// What the application frame needs from the data services, which it may not include: one slot
// per need, filled by the data services at start-up (installData). An empty slot means the
// service is not installed; callers treat that as a failed request. A test scopes the slot with
// corvex::Scoped<AppServices::Slot>.
class AppServices final {
public:
    // The "init" request: ok with the parsed answer, or false with nothing.
    using InitCompletion = std::function<void(bool ok, const QJsonValue& answer)>;
    using InitRequest = std::function<void(InitCompletion complete)>;

    using Slot = corvex::Slot<AppServices, InitRequest>;

    static void setInitRequest(InitRequest request);
    [[nodiscard]] static const InitRequest& initRequest();
};
