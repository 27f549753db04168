/*
 * Checks EncryptUtil against outside references: block decryption with the configured or a given
 * key and vector, lower-case MD5 digests, the five-character pick for "abc", and unscrambling with
 * the configured alphabet. Ciphertexts come from the openssl tool or from StandInCipher, and
 * scrambled codes from StandInScrambler, so each result is compared with data the utility did not
 * produce itself. Every test uses the EncryptUtilTest fixture, and the key, vector and alphabet
 * are read from Configuration::instance().
 */
#include "engine/EncryptUtil.h"
#include "platform/core/Configuration.h"
#include "server/StandInCipher.h"
#include "server/StandInScrambler.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Two whole 16-byte blocks, so a cipher without padding keeps it at 32 bytes, while a padding one
// adds a third block.
const QByteArray kTwoBlocks = QByteArrayLiteral("The quick brown fox jumps over!!"); // 32 bytes

QString configuredAlphabet()
{
    // Read from the shared configuration on each call, so the unscramble cases follow whatever
    // alphabet the configuration holds when they run.
    return Configuration::instance().string(QString::fromLatin1(Configuration::kCodeAlphabet));
}

} // namespace

class EncryptUtilTest : public corvex::test::AppTest {};

TEST_F(EncryptUtilTest, DecryptMatchesAnOutsideCipherAndKeepsEveryByte)
{
    // Enciphered with the openssl command-line tool, response key and vector, no padding.
    const QByteArray cipher = QByteArray::fromHex(
        "c74f5ae5870c30a0c69bc968e85997196fe8826b47c2e9bac9d5aac602db523d");
    // All 32 bytes come back and nothing is stripped, because this ciphertext carries no padding.
    EXPECT_EQ(EncryptUtil::decrypt(cipher), kTwoBlocks);
}

TEST_F(EncryptUtilTest, DecryptLeavesThePaddingForTheCallerToTrim)
{
    // "hello" with PKCS#7 padding, as the server sends it.
    const QByteArray plain = EncryptUtil::decrypt(QByteArray::fromHex("ec00af6ae80f9f7a6907180393e0eebd"));
    // The 16-byte block comes back whole: five text bytes, then eleven padding bytes of value 11,
    // which decrypt leaves in place.
    ASSERT_EQ(plain.size(), 16);
    EXPECT_EQ(plain.left(5), QByteArray("hello"));
    EXPECT_EQ(plain.mid(5), QByteArray(11, '\x0b'));
}

TEST_F(EncryptUtilTest, DecryptFollowsTheConfiguredKey)
{
    auto& config = Configuration::instance();
    // Changing the response key changes what decrypt uses when no key is passed. The vector stays
    // the configured one, which is read back on the next line.
    config.set(QString::fromLatin1(Configuration::kResponseKey), QStringLiteral("0123456789abcdef"));
    const QByteArray enciphered = StandInCipher::aesEncrypt(kTwoBlocks, "0123456789abcdef",
                                                            config.string(Configuration::kResponseIv).toLatin1());
    // 32 plain bytes grow to 48, so the encrypting side adds a full padding block. Only the first
    // 32 decrypted bytes are compared, because decrypt keeps that padding.
    ASSERT_EQ(enciphered.size(), 48);
    EXPECT_EQ(EncryptUtil::decrypt(enciphered).left(32), kTwoBlocks);
}

struct RefusedCipherCase {
    const char* name;
    int size;
};

class DecryptSizeTest : public EncryptUtilTest, public ::testing::WithParamInterface<RefusedCipherCase> {};

// Sizes 0, 20, 15 and 33 are either empty or not a whole number of 16-byte blocks. Decrypt answers
// each with empty data, not a partial result.
TEST_P(DecryptSizeTest, InputTheCipherRefusesGivesEmptyData)
{
    EXPECT_TRUE(EncryptUtil::decrypt(QByteArray(GetParam().size, 'x')).isEmpty());
}

// The name callback turns each case's name into the parameter suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Sizes, DecryptSizeTest,
                         ::testing::Values(RefusedCipherCase{"Empty", 0}, RefusedCipherCase{"TwentyBytes", 20},
                                           RefusedCipherCase{"FifteenBytes", 15}, RefusedCipherCase{"ThirtyThree", 33}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncryptUtilTest, DecryptOfThirtyTwoBytesGivesThirtyTwoBytes)
{
    // 32 bytes are two whole blocks, so even meaningless bytes decrypt to data of the same size.
    EXPECT_EQ(EncryptUtil::decrypt(QByteArray(32, 'x')).size(), 32);
}

TEST_F(EncryptUtilTest, DecryptWithGivenKeyZeroFillsShortTextsAndCutsLongOnes)
{
    // Key "key" and vector "iv", zero-filled to 16 bytes.
    const QByteArray shortKeyCipher = QByteArray::fromHex(
        "31effdff53bd5408a13b03a046b15b3cbea4a67b5fafce280fa28bb8ea9cb594");
    // Both ciphertexts decrypt to exactly kTwoBlocks. A key or vector of the wrong length is
    // therefore fitted to 16 bytes rather than refused.
    EXPECT_EQ(EncryptUtil::decrypt(shortKeyCipher, "key", QString("iv")), kTwoBlocks);

    // Key cut after 16 bytes, no vector means 16 zero bytes.
    const QByteArray zeroIvCipher = QByteArray::fromHex(
        "baa7c84f3eaf1ef4c36b1452959ec14b612eb03555c466e2044fe76acc3ecb4d");
    EXPECT_EQ(EncryptUtil::decrypt(zeroIvCipher, "abcdefghijklmnopqrst", std::nullopt), kTwoBlocks);
}

struct Md5Case {
    const char* name;
    QString text;
    const char* hex;
};

class Md5Test : public EncryptUtilTest, public ::testing::WithParamInterface<Md5Case> {};

TEST_P(Md5Test, GivesLowerCaseHexDigest)
{
    // The digest is compared as exactly 32 lower-case hex characters.
    EXPECT_EQ(EncryptUtil::MD5Encode(GetParam().text), QString::fromLatin1(GetParam().hex));
}

// The StopsAtZeroByte case expects the same digest as "abc", so the text is hashed only up to its
// first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Test,
    ::testing::Values(Md5Case{"Empty", QString(), "d41d8cd98f00b204e9800998ecf8427e"},
                      Md5Case{"Abc", QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"MessageDigest", QStringLiteral("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
                      Md5Case{"StopsAtZeroByte", QString::fromLatin1("abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"Utf8Bytes", QStringLiteral("遥控"), "0a84ab7f4a1cd953197a0b95be92bc7a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncryptUtilTest, EncryptPicksFiveDigestCharacters)
{
    EXPECT_EQ(EncryptUtil::encrypt("abc"), QString("01802"));
}

struct UnscrambleCase {
    const char* name;
    QString text;
    QString plain;
};

class UnscrambleTest : public EncryptUtilTest, public ::testing::WithParamInterface<UnscrambleCase> {};

TEST_P(UnscrambleTest, TurnsScrambledBytesIntoPlainText)
{
    // Digits become commas and Z becomes a minus. Each case fits a letter's value being its
    // alphabet index minus its byte position modulo 16. Q (index 0) gives 0 at byte 0, -1 at byte
    // 1 and 0 again at byte 16, while M (index 24) at byte 15 gives 9. Bytes outside the alphabet,
    // such as q and the space, add nothing but still advance the position. A two-byte UTF-8
    // character advances it by two, and a zero byte ends the text.
    EXPECT_EQ(EncryptUtil::stringDecrypt(GetParam().text, configuredAlphabet()), GetParam().plain);
}

// The default alphabet begins with Q and ends with M (its 25th letter).
INSTANTIATE_TEST_SUITE_P(
    Cases, UnscrambleTest,
    ::testing::Values(
        UnscrambleCase{"Empty", QString(), QString()},
        UnscrambleCase{"EveryDigitIsAComma", QStringLiteral("0123456789"), QStringLiteral(",,,,,,,,,,")},
        UnscrambleCase{"ZIsAMinus", QStringLiteral("Z"), QStringLiteral("-")},
        UnscrambleCase{"FirstLetterAtZero", QStringLiteral("Q"), QStringLiteral("0")},
        UnscrambleCase{"FirstLetterAtOne", QStringLiteral("0Q"), QStringLiteral(",-1")},
        UnscrambleCase{"FirstLetterAtSixteen", QStringLiteral("0000000000000000Q"), QString(16, ',') + "0"},
        UnscrambleCase{"LastLetterAtFifteen", QStringLiteral("000000000000000M"), QString(15, ',') + "9"},
        UnscrambleCase{"UnknownBytesSkippedButCounted", QStringLiteral("q W"), QStringLiteral("-1")},
        UnscrambleCase{"MultiByteCharacterCountsTwice", QStringLiteral("éE"), QStringLiteral("0")},
        UnscrambleCase{"StopsAtZeroByte", QString::fromLatin1("Q\0W", 3), QStringLiteral("0")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncryptUtilTest, UnscramblerReversesTheServersScrambler)
{
    // A four-field code, a longer timing list, and a code with a leading 0, another carrier and a
    // negative value. Each must come back unchanged.
    const QStringList codes = {
        QStringLiteral("1,38000,1,1"),
        QStringLiteral("1,38000,342,171,21,21,21,64,21,1520"),
        QStringLiteral("0,36000,-5,96,32,32,64,32,32,32,32,64,32,32,32,32,32,32,32,32,3200"),
    };
    for (const QString& code : codes) {
        const QString scrambled = StandInScrambler::scramble(code);
        ASSERT_FALSE(scrambled.isEmpty()) << code.toStdString();
        EXPECT_FALSE(scrambled.contains(',')) << scrambled.toStdString();
        // The round trip through stringDecrypt with the configured alphabet must restore each code
        // character for character, commas included.
        EXPECT_EQ(EncryptUtil::stringDecrypt(scrambled, configuredAlphabet()), code);
    }
}

TEST_F(EncryptUtilTest, ScramblerRefusesWhatItCannotRepresent)
{
    // A fractional value cannot be scrambled and gives an empty string.
    EXPECT_TRUE(StandInScrambler::scramble(QStringLiteral("1,38000,562.5")).isEmpty());
    // With 25 distinct letters and no Z, each of the nine input characters becomes one output
    // character. An alphabet that holds Z (the minus sign) or repeats a letter is refused with an
    // empty string.
    EXPECT_EQ(StandInScrambler::scramble(QStringLiteral("1,38000,5"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")).size(), 9);
    EXPECT_TRUE(StandInScrambler::scramble(QStringLiteral("1,38000,5"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXZ")).isEmpty());
    EXPECT_TRUE(StandInScrambler::scramble(QStringLiteral("1,38000,5"), QStringLiteral("AACDEFGHIJKLMNOPQRSTUVWXY")).isEmpty());
}
