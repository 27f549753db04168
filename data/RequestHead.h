#pragma once

#include "engine/CXRequestHead.h"

#include <QString>

// The content client's request head: the engine's head in every respect (time-out, credential,
// User-Agent with its check value, one time stamp per session manager) but for the "imei"
// cookie, which names the app's id and distribution channel instead of the engine's, has no
// "city" field, and carries the whole endpoint URL as its domain.
class RequestHead final : public CXRequestHead {
public:
    [[nodiscard]] static RequestHead& shareRequestHead();

protected:
    // "<vendor id>;model=<model>;time=<stamp>;app=<display name>;bapp_id=<app id>;channel=<channel>"
    [[nodiscard]] QString cookieValue(const QString& timeStamp) const override;
    // The content server's base URL followed by the endpoint path.
    [[nodiscard]] QString cookieDomain() const override;
};
