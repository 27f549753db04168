#pragma once

#include <functional>
#include <memory>

// The overlay on which the user says which IR accessory is plugged into the headphone jack.
// The connection manager shows and removes it; the screen itself is made by whoever registers
// a factory (the app does at start-up). Without a factory, asking for the chooser does nothing.
class AccessoryChooser {
public:
    // Pick mode: a tap on an accessory kind connects it. Any other show type is help mode.
    static constexpr int kShowTypeHelp = 0;
    static constexpr int kShowTypePick = 1;

    using Factory = std::function<std::unique_ptr<AccessoryChooser>()>;

    virtual ~AccessoryChooser() = default;

    virtual void setShowType(int showType) = 0;
    [[nodiscard]] virtual int showType() const = 0;
    [[nodiscard]] virtual bool isShown() const = 0;
    // Puts the overlay over the whole app. Called only while it is not shown.
    virtual void present() = 0;
    // Takes the overlay away (and any page it opened).
    virtual void removeView() = 0;

    static void setFactory(Factory factory);
    // A new chooser from the registered factory; null when none is registered.
    [[nodiscard]] static std::unique_ptr<AccessoryChooser> make();
};
