#pragma once

#include "platform/store/ObjectModel.h"

#include <memory>

// The entities of the app's store stack: the app's own tables and the engine's, listed beside
// them so the app can count the engine's remotes (each stack extends only its own tables).
class AppObjectModel final {
public:
    AppObjectModel() = delete;

    [[nodiscard]] static std::shared_ptr<const ObjectModel> make();
};
