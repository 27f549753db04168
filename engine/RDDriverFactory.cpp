/*
 * Hands out drivers by accessory kind: the maker held by the factory installed in the seam wins,
 * and without one the kind's own audio driver class is built.
 */
#include "engine/RDDriverFactory.h"

#include "engine/RDAudioDriver.h"
#include "engine/RDFSKAudioDriver.h"

RDDriverFactory::RDDriverFactory(Maker maker)
    : m_maker(std::move(maker))
{
}

corvex::Seam<RDDriverFactory>& RDDriverFactory::seam()
{
    static corvex::Seam<RDDriverFactory> seam([] { return std::make_shared<RDDriverFactory>(); });
    return seam;
}

// The maker is read from the installed factory, not from this object, since the method is static.
std::shared_ptr<RDDriverProtocol> RDDriverFactory::createDriver(AccessoryKind kind)
{
    // A copy: the maker may read other seams.
    const Maker maker = seam().get()->m_maker;
    if (maker)
        return maker(kind);
    switch (kind) {
    case AccessoryKind::DirectDrive:
        return RDAudioDriver::create();
    case AccessoryKind::Fsk:
        return RDFSKAudioDriver::create();
    }
    return nullptr;
}
