#pragma once

#include "engine/ChooserMode.h"

#include <memory>

// The overlay on which the user says which IR accessory is plugged into the headphone jack.
// The connection manager shows and removes it; the screen itself is made by the installed
// AccessoryChooserFactory. Without one, asking for the chooser does nothing.
class AccessoryChooser {
public:
    virtual ~AccessoryChooser() = default;

    virtual void setMode(ChooserMode mode) = 0;
    [[nodiscard]] virtual ChooserMode mode() const = 0;
    // True while the overlay is on screen (not when the screen it lay over went away).
    [[nodiscard]] virtual bool isShown() const = 0;
    // Puts the overlay over the whole app. Called only while it is not shown.
    virtual void present() = 0;
    // Takes the overlay away (and any page it opened).
    virtual void removeView() = 0;

    // A new chooser from the installed factory; null when none is installed.
    [[nodiscard]] static std::unique_ptr<AccessoryChooser> make();
};
