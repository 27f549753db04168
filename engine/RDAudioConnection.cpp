/*
 * connect() only marks the connection as connected and reports success. driver() builds the driver
 * lazily.
 */
#include "engine/RDAudioConnection.h"

#include "engine/RDDriverFactory.h"

std::shared_ptr<RDDriverProtocol> RDAudioConnection::driver()
{
    // Built once for the kind set at the first call; a later kind change keeps this driver.
    if (!m_driver)
        m_driver = RDDriverFactory::createDriver(m_kind);
    return m_driver;
}

void RDAudioConnection::connect(ConnectCompletion completion)
{
    m_isConnected = true;
    if (completion)
        completion(true, QVariant());
}
