/*
 * Turns six hex digits into an opaque colour and falls back to mid grey for text of the wrong
 * length. pairValue reads each two-character pair on its own, using hexDigit and stopping at the
 * first character that is not a hex digit.
 */
#include "kit/CXViewUtils.h"

namespace {

int hexDigit(QChar c)
{
    const char ch = c.toLatin1();
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// The hex digits at the start of a two-character pair; 0 when it starts with none.
int pairValue(const QString& pair)
{
    int value = 0;
    for (const QChar c : pair) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        // The pair "7G" stops at G and gives 7; "G7" stops at once and gives 0.
        value = value * 16 + digit;
    }
    return value;
}

QColor grey()
{
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
}

} // namespace

QColor cx_colorWithHexString(const QString& text)
{
    QString digits = text.trimmed().toUpper();
    // This check also runs before the prefix is removed, so "0XFF", at four characters, gives
    // grey.
    if (digits.size() < 6)
        return grey();
    if (digits.startsWith(QLatin1String("0X")))
        digits.remove(0, 2);
    // Exactly six characters must remain once the prefix is gone: "0X00FF00" passes, "#00FF00"
    // (seven characters) does not.
    if (digits.size() != 6)
        return grey();
    return QColor::fromRgbF(float(pairValue(digits.mid(0, 2))) / 255.0f, float(pairValue(digits.mid(2, 2))) / 255.0f,
                            float(pairValue(digits.mid(4, 2))) / 255.0f, 1.0f);
}
