/*
 * Each page's backend is a starting backend, which makes a test engine only when it starts.
 */
#include "tests/support/StartingTestEngine.h"

#include "platform/web/StartingEngineBackend.h"

namespace corvex::test {

StartingTestEngine::StartingTestEngine()
    : m_factory(std::make_shared<WebViewBackendFactory>([this] {
        return new StartingEngineBackend([this]() -> WebViewBackend* {
            // This is read at start time, so clearing it after construction still takes effect.
            if (!canStart)
                return nullptr;
            engine = new WebViewTestBackend();
            return engine;
        });
    }))
{
}

} // namespace corvex::test
