#include "engine/RDDriverFactory.h"

#include "engine/RDAudioDriver.h"
#include "engine/RDConnection.h"
#include "engine/RDFSKAudioDriver.h"

std::shared_ptr<RDDriverProtocol> RDDriverFactory::createDriver(const RDConnection& connection)
{
    switch (connection.remoteType()) {
    case 1:
        return RDAudioDriver::create();
    case 2:
        return RDFSKAudioDriver::create();
    default:
        return nullptr;
    }
}
