#pragma once

#include <optional>

// The system's output volume around the IR accessory: the user's own volume is kept when the app
// comes to the front and put back when it goes to the back; while an accessory is connected the
// codes play at the level its kind needs.
class AccessoryVolume final {
public:
    // Where the user's own volume is kept, in the preferences.
    static constexpr auto kOldVolumeKey = "OldVolume";

    AccessoryVolume() = delete;

    // Keeps the output volume as the user's own.
    static void saveUsersVolume();
    // Puts the user's own volume back (a quarter when none was kept).
    static void restoreUsersVolume();
    // The level of the connected accessory's kind, when one is connected and its kind needs one.
    static void setForConnectedAccessory();
    // The output volume for the accessory kind (1 direct drive, 2 FSK); none for others.
    [[nodiscard]] static std::optional<float> forRemoteType(unsigned remoteType);
};
