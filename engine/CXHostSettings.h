#pragma once

#include <functional>

#include <QString>

// What the engine asks of the app around it. The app's edition configuration fills these at
// start-up (it lives in a later folder); until then the engine uses the defaults below.
class CXHostSettings final {
public:
    // The app id sent to the code library; empty until the app provides it.
    [[nodiscard]] static QString appid();
    static void setAppIdProvider(std::function<QString()> provider);
    // True when the first preferred language is Chinese (contains "zh"); the app may override.
    [[nodiscard]] static bool isChinese();
    static void setIsChineseProvider(std::function<bool()> provider);
    // Back to the defaults (tests).
    static void reset();
};
