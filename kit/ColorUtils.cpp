/*
 * Reads "#rrggbb"-style text into an opaque colour: the hex digits are added up into one number
 * and its low three bytes become red, green and blue.
 */
#include "kit/ColorUtils.h"

#include <limits>

QColor colorFromHexString(const QString& text)
{
    QString rest = text.mid(1).trimmed();
    if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        rest.remove(0, 2);
    quint64 value = 0;
    for (const QChar c : rest) {
        bool ok = false;
        const uint digit = QString(c).toUInt(&ok, 16);
        if (!ok)
            break;
        value = value * 16 + digit;
        // Capping the value at 0xFFFFFFFF keeps the 64-bit sum from overflowing on long input; its
        // low 24 bits are then all ones, which gives white.
        if (value > std::numeric_limits<quint32>::max()) {
            value = std::numeric_limits<quint32>::max();
            break;
        }
    }
    // Only bits 0-23 count: "#1A2B3C4D" reads as 0x1A2B3C4D and gives red 0x2B, green 0x3C and
    // blue 0x4D.
    const auto rgb = static_cast<quint32>(value);
    return QColor::fromRgbF(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                            float(rgb & 0xFF) / 255.0f, 1.0f);
}
