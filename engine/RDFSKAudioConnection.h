#pragma once

#include "engine/RDAudioConnection.h"

// The connection to the FSK accessory (remote type 2); its driver is the FSK driver.
class RDFSKAudioConnection final : public RDAudioConnection {
public:
    RDFSKAudioConnection() { setRemoteType(2); }
};
