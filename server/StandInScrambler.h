#pragma once

#include <QString>

// How the code library scrambles a stored IR key code: every digit of the plain code becomes a
// letter of the alphabet chosen by the digit and the character's place in the text, a minus
// sign becomes Z and a comma becomes a digit. The client's unscrambler reverses it.
class StandInScrambler final {
public:
    StandInScrambler() = delete;

    // The scrambled form of a plain IR code string, or an empty string when the code holds
    // anything but digits, commas and minus signs, or the alphabet is not 25 distinct ASCII
    // letters without Z.
    [[nodiscard]] static QString scramble(const QString& plain, const QString& alphabet);
    // The same with the configured alphabet.
    [[nodiscard]] static QString scramble(const QString& plain);
};
