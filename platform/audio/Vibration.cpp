#include "platform/audio/Vibration.h"

Vibration& Vibration::instance()
{
    static Vibration vibration;
    return vibration;
}
