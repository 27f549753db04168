/*
 * Keeps the splash advert request in the slot that SplashRequestSlot::Slot::current() returns.
 * Every member reads or replaces that one function object, and an empty function makes
 * requestSplashImages do nothing.
 */
#include "app/SplashRequestSlot.h"

#include <utility>

namespace {

SplashRequestSlot::Request& installedRequest()
{
    return SplashRequestSlot::Slot::current();
}

} // namespace

void SplashRequestSlot::setRequest(Request request)
{
    installedRequest() = std::move(request);
}

bool SplashRequestSlot::hasRequest()
{
    return bool(installedRequest());
}

void SplashRequestSlot::requestSplashImages(Answer answer)
{
    if (installedRequest())
        installedRequest()(std::move(answer));
}

// The old request is copied into m_previous before the new one goes in, so the destructor can
// restore it and nested scopes unwind in reverse order.
SplashRequestSlot::ScopedRequest::ScopedRequest(Request request) : m_previous(installedRequest())
{
    installedRequest() = std::move(request);
}

SplashRequestSlot::ScopedRequest::~ScopedRequest()
{
    installedRequest() = std::move(m_previous);
}
