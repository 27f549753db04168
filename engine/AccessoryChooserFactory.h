#pragma once

#include "platform/core/Seam.h"

#include <functional>
#include <memory>

class AccessoryChooser;

// Makes the accessory chooser the connection manager shows. The engine's screens install
// theirs when the facade is registered; tests install one that records.
class AccessoryChooserFactory final {
public:
    using Make = std::function<std::unique_ptr<AccessoryChooser>()>;

    explicit AccessoryChooserFactory(Make make);

    [[nodiscard]] std::unique_ptr<AccessoryChooser> make() const;

    // No factory is installed until someone installs one.
    [[nodiscard]] static corvex::Seam<AccessoryChooserFactory>& seam();

private:
    Make m_make;
};
