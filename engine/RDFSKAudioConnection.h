#pragma once

#include "engine/RDAudioConnection.h"

// The connection to the FSK accessory; its driver is the FSK driver.
class RDFSKAudioConnection final : public RDAudioConnection {
public:
    RDFSKAudioConnection() { setAccessoryKind(AccessoryKind::Fsk); }
};
