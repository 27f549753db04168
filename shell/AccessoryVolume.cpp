/*
 * Keeps the user's own output volume in the preferences and sets the level an IR accessory needs.
 * saveUsersVolume stores the current volume under kOldVolumeKey and syncs it. restoreUsersVolume
 * reads it back. setForConnectedAccessory applies forRemoteType's level only when an accessory is
 * connected and its type has one.
 */
#include "shell/AccessoryVolume.h"

#include "engine/screens/CorvexSDK.h"
#include "platform/audio/OutputVolume.h"
#include "platform/core/UserDefaults.h"

#include <QString>

namespace {

constexpr float kFallbackVolume = 0.25f;
constexpr float kDirectDriveVolume = 1.0f;
constexpr float kFskVolume = 0.875f;
constexpr unsigned kDirectDriveType = 1;
constexpr unsigned kFskType = 2;

} // namespace

void AccessoryVolume::saveUsersVolume()
{
    UserDefaults& preferences = UserDefaults::standardUserDefaults();
    preferences.setFloat(OutputVolume::instance().volume(), QString::fromLatin1(kOldVolumeKey));
    preferences.synchronize();
}

void AccessoryVolume::restoreUsersVolume()
{
    const float old = UserDefaults::standardUserDefaults().floatForKey(QString::fromLatin1(kOldVolumeKey));
    // A kept value of exactly 0 is replaced by 0.25, so the volume is never put back to silence.
    OutputVolume::instance().setVolume(old == 0.0f ? kFallbackVolume : old);
}

void AccessoryVolume::setForConnectedAccessory()
{
    if (!CorvexSDK::isConnected())
        return;
    // Types other than 1 and 2 leave the current volume untouched.
    if (const auto volume = forRemoteType(CorvexSDK::currentRemoteType()))
        OutputVolume::instance().setVolume(*volume);
}

std::optional<float> AccessoryVolume::forRemoteType(unsigned remoteType)
{
    switch (remoteType) {
    case kDirectDriveType:
        return kDirectDriveVolume;
    case kFskType:
        return kFskVolume;
    default:
        return std::nullopt;
    }
}
