#pragma once

#include <functional>

#include <QJsonValue>

#include "platform/core/Slot.h"

// How the splash screen asks the content server for its advert list without depending on the
// content road (which is built after the app frame): the data layer fills the slot at start-up.
// Until then a request gets no answer, as a failed one would.
class SplashRequestSlot final {
public:
    // Success with the parsed answer (an array when the server has adverts), or failure.
    using Answer = std::function<void(bool ok, const QJsonValue& answer)>;
    using Request = std::function<void(Answer answer)>;
    // The request in use; a test scopes it with corvex::Scoped<SplashRequestSlot::Slot>.
    using Slot = corvex::Slot<SplashRequestSlot, Request>;

    static void setRequest(Request request);
    [[nodiscard]] static bool hasRequest();
    // Sends the advert request through the installed filler; without one nothing happens.
    static void requestSplashImages(Answer answer);

    // Puts a request in the slot for its lifetime and the previous one back when it goes.
    class ScopedRequest final {
    public:
        explicit ScopedRequest(Request request);
        ~ScopedRequest();
        ScopedRequest(const ScopedRequest&) = delete;
        ScopedRequest& operator=(const ScopedRequest&) = delete;

    private:
        Request m_previous;
    };
};
