/*
 * Makes helper processes for hidden pages through a stored function: forProgram wraps a program
 * path, none() wraps no function, and seam() keeps the app's own, made from findHelper()'s result.
 */
#include "platform/web/WebPageProcessFactory.h"

#include "platform/web/WebPageProcess.h"

WebPageProcessFactory::WebPageProcessFactory(Make make)
    : m_make(std::move(make))
{
}

WebPageProcess* WebPageProcessFactory::make() const
{
    // An empty function, as none() stores, gives null rather than being called, which would throw.
    return m_make ? m_make() : nullptr;
}

std::shared_ptr<WebPageProcessFactory> WebPageProcessFactory::forProgram(const QString& program)
{
    return std::make_shared<WebPageProcessFactory>(
        [program]() -> WebPageProcess* { return program.isEmpty() ? nullptr : new WebPageProcess(program); });
}

std::shared_ptr<WebPageProcessFactory> WebPageProcessFactory::none()
{
    return std::make_shared<WebPageProcessFactory>(Make());
}

corvex::Seam<WebPageProcessFactory>& WebPageProcessFactory::seam()
{
    // The helper is looked for once, when the first hidden page is made.
    static corvex::Seam<WebPageProcessFactory> seam([] { return forProgram(WebPageProcess::findHelper()); });
    return seam;
}
