#pragma once

#include "kit/CXViewUtils.h"

#include <QColor>
#include <QString>

// "#rrggbb"-style text: the first character is skipped whatever it is, the hex digits after it
// are read as one number (0 when there are none; a larger number than 32 bits saturates), and
// its bits 16-23, 8-15 and 0-7 give red, green and blue. Never fails; no digits give black.
[[nodiscard]] QColor colorFromHexString(const QString& text);

// Six hex digits, as cx_colorWithHexString.
[[nodiscard]] inline QColor colorWithHexString(const QString& text)
{
    return cx_colorWithHexString(text);
}
