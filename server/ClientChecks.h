#pragma once

#include "server/StandInResponse.h"

#include <QString>

#include <functional>
#include <optional>

class StandInServer;
struct StandInRequest;

// What the maker's server asks of every client request before it answers: the HTTP credential
// (a request without it is challenged with 401 and "WWW-Authenticate: Basic") and a User-Agent
// "<model> CX;<language>;<version>;<check>;" whose check value is the first five characters of
// the MD5 of the shared two-letter constant followed by the time stamp of the "imei" cookie.
// Anything else is refused with 403 and a JSON reason.
class ClientChecks final {
public:
    // Adds both checks to the server, for the operations appliesTo accepts.
    static void install(StandInServer& server, std::function<bool(const QString& c)> appliesTo);

    [[nodiscard]] static std::optional<StandInResponse> checkCredential(const StandInRequest& request);
    [[nodiscard]] static std::optional<StandInResponse> checkUserAgent(const StandInRequest& request);

    // The check value the server expects for a time stamp, with the configured constant.
    [[nodiscard]] static QString expectedCheckValue(const QString& timeStamp);
};
