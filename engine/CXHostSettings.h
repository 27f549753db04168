#pragma once

#include "platform/core/Seam.h"

#include <QString>

#include <functional>

// What the engine asks of the app around it. The entry point installs one that reads the app's
// edition configuration (it lives in a later folder); until then the engine uses the defaults
// below.
class CXHostSettings final {
public:
    using AppIdProvider = std::function<QString()>;
    using IsChineseProvider = std::function<bool()>;

    // An empty provider keeps the default of its value.
    explicit CXHostSettings(AppIdProvider appId = {}, IsChineseProvider isChinese = {});

    // The app id sent to the code library; empty until the app provides it.
    [[nodiscard]] static QString appid();
    // True when the first preferred language is Chinese (contains "zh"); the app may override.
    [[nodiscard]] static bool isChinese();

    [[nodiscard]] static corvex::Seam<CXHostSettings>& seam();

private:
    AppIdProvider m_appId;
    IsChineseProvider m_isChinese;
};
