#pragma once

#include <optional>

// What a test can make the stand-in server do for one operation.
struct StandInSwitches {
    int status = 0;                // answer with this status instead of the handler's (0: keep)
    bool requireBasicAuth = false; // challenge until the configured credential comes
    bool encipher = false;         // AES-128-CBC with the configured key and vector, then gzip
    bool blankBody = false;        // an empty body with status 200
    bool neverAnswer = false;      // hold the request until the server stops
    double delaySeconds = 0;       // hold an answer that passed the checks this long after its request arrived, on the Scheduler's clock (virtual in tests)
    std::optional<int> listVersion = std::nullopt; // "list_connects": answer with this "version" (none: the catalog's)
    int delayMs = 0;               // "area_list": how late the cities of the sample's slow provinces come
    bool refuse = false;           // "send_comment": refuse every review as the server does on a failure
};
