#include "engine/RDDriverFactory.h"

#include "engine/RDAudioDriver.h"
#include "engine/RDFSKAudioDriver.h"

std::shared_ptr<RDDriverProtocol> RDDriverFactory::createDriver(AccessoryKind kind)
{
    switch (kind) {
    case AccessoryKind::DirectDrive:
        return RDAudioDriver::create();
    case AccessoryKind::Fsk:
        return RDFSKAudioDriver::create();
    }
    return nullptr;
}
