#pragma once

#include <QString>

// The general pasteboard: the desktop's clipboard.
class Pasteboard final {
public:
    Pasteboard() = delete;
    static void setString(const QString& text);
    [[nodiscard]] static QString string();
};
