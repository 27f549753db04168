#pragma once

class QApplication;

// The screens are Chinese: name the Simplified Chinese face explicitly, otherwise the
// fallback picks the Japanese one and some characters take Japanese shapes. Emoji are drawn by
// the colour emoji face, named last so that it draws nothing the others can.
class AppFonts final {
public:
    static void install(QApplication& app);
    // True when a Simplified Chinese font is installed (without one, text shows as boxes).
    [[nodiscard]] static bool hasChineseFont();
};
