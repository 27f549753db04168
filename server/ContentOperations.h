#pragma once

#include "server/StandInServer.h"

#include <QString>

#include <optional>

// The content side of the stand-in server: the operations the app's screens ask for on the
// shared endpoint, each in its family ("live" or "vod"), the request head the app must send
// with them, and the answers that are made rather than read from a sample file (init).
// Operations of the IR code library on the same endpoint are not touched here.
class ContentOperations final {
public:
    enum class Family { Live, Vod };

    // Registers the checks and made answers on the server. Call once per server.
    static void install(StandInServer& server);

    // The family of a content operation, or nothing when c is not one.
    [[nodiscard]] static std::optional<Family> familyOf(const QString& c);

    // Refuses a content request whose cookie or User-Agent is not the app's head (the
    // credential is checked before, as for the code library).
    [[nodiscard]] static std::optional<StandInResponse> checkHead(const StandInRequest& request);
    // Refuses a content request asked for in the wrong family ("m").
    [[nodiscard]] static std::optional<StandInResponse> checkFamily(const StandInRequest& request);

    // The init answer: the sample file with the server's time of now written in.
    [[nodiscard]] static StandInResponse init(const StandInServer& server, const StandInRequest& request);
    // A review: needs the session id in the query and a text; a picture part is optional.
    [[nodiscard]] static StandInResponse sendComment(const StandInRequest& request);
};
