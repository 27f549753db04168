/*
 * Turns a plain IR code of digits, commas and minus signs into letters and digits, one character
 * for one character. The alphabet is checked first. Any character outside the three kinds makes
 * the whole result empty, not a partial one.
 */
#include "server/StandInScrambler.h"

#include "platform/core/Configuration.h"

#include <QSet>

namespace {

// A digit 0 to 9 plus a place offset of 0 to 15 (i % 16) reaches at most index 24, so 25 letters
// cover every case.
constexpr qsizetype kAlphabetLength = 25;

bool isUsableAlphabet(const QString& alphabet)
{
    if (alphabet.size() < kAlphabetLength)
        return false;
    QSet<QChar> seen;
    for (QChar letter : alphabet) {
        // Non-ASCII characters, non-letters, 'Z' (which encodes the minus sign) and repeats are
        // all refused. Upper and lower case count as different letters.
        if (letter.unicode() >= 0x80 || !letter.isLetter() || letter == QLatin1Char('Z') || seen.contains(letter))
            return false;
        seen.insert(letter);
    }
    return true;
}

} // namespace

QString StandInScrambler::scramble(const QString& plain, const QString& alphabet)
{
    if (!isUsableAlphabet(alphabet))
        return {};
    QString scrambled;
    scrambled.reserve(plain.size());
    // For example, "12,-" gives alphabet[1], alphabet[1 + 2] = alphabet[3], the digit (2 * 7 + 3)
    // % 10 = '7', and 'Z'.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c.isDigit() && c.unicode() < 0x80)
            scrambled += alphabet.at(c.digitValue() + i % 16);
        else if (c == QLatin1Char(','))
            scrambled += QChar(u'0' + char16_t((i * 7 + 3) % 10)); // any digit stands for a comma
        else if (c == QLatin1Char('-'))
            scrambled += QLatin1Char('Z');
        else
            return {};
    }
    return scrambled;
}

QString StandInScrambler::scramble(const QString& plain)
{
    return scramble(plain, Configuration::instance().string(QString::fromLatin1(Configuration::kCodeAlphabet)));
}
