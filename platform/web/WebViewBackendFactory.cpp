/*
 * Makes web view backends through a stored function; the seam, one static for the whole program,
 * holds the installed factory.
 */
#include "platform/web/WebViewBackendFactory.h"

WebViewBackendFactory::WebViewBackendFactory(Make make)
    : m_make(std::move(make))
{
}

WebViewBackend* WebViewBackendFactory::make() const
{
    // An empty function makes nothing, so the caller gets null.
    return m_make ? m_make() : nullptr;
}

corvex::Seam<WebViewBackendFactory>& WebViewBackendFactory::seam()
{
    static corvex::Seam<WebViewBackendFactory> seam;
    return seam;
}
