/*
 * Checks the engine's string helpers, namely the MD5 hex digest of UTF-8 text, escaping for
 * queries, strict decimal parsing and compact JSON output. It also checks the device helpers that
 * map a machine identifier to a model name and read the app version, build, display name and
 * device from AppInfo and StringTable. The parameterised suites take each test's name suffix from
 * the row's name field.
 */
#include "engine/CXStringUtils.h"
#include "engine/CorvexUtils.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

using corvex::test::AppTest;

// text is hashed; hex is the expected lower-case 32-character digest.
struct DigestCase {
    const char* name;
    QString text;
    const char* hex;
};

class Md5Digest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Md5Digest, GivesLowerCaseHexOfTheUtf8Bytes)
{
    // The digest is compared as a string, so upper-case hex would fail.
    EXPECT_EQ(cx_md5HexDigest32(GetParam().text), QString::fromLatin1(GetParam().hex));
}

INSTANTIATE_TEST_SUITE_P(
    Rfc1321AndOwn, Md5Digest,
    ::testing::Values(DigestCase{"empty", QStringLiteral(""), "d41d8cd98f00b204e9800998ecf8427e"},
                      DigestCase{"abc", QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
                      DigestCase{"message_digest", QStringLiteral("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
                      // Chinese text is hashed as UTF-8, as the server does.
                      DigestCase{"chinese", QString::fromUtf8("中"), "aed1dfbc31703955e64806b799b67645"},
                      // Only the bytes before a zero byte count.
                      DigestCase{"stops_at_zero", QStringLiteral("abc") + QChar(0) + QStringLiteral("def"),
                                 "900150983cd24fb0d6963f7d28e17f72"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EscapeCase {
    const char* name;
    QString text;
    const char* escaped;
};

class UrlEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(UrlEscaping, FollowsTheQueryRule)
{
    // cx_URLEncodedString_ch escapes the UTF-8 bytes of the text for a query value.
    EXPECT_EQ(cx_URLEncodedString_ch(GetParam().text), QString::fromLatin1(GetParam().escaped));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEscaping,
    ::testing::Values(EscapeCase{"space_slash_chinese", QString::fromUtf8("a b/中"), "a+b%2F%E4%B8%AD"},
                      EscapeCase{"unreserved_stay", QStringLiteral("AZaz09-._~"), "AZaz09-._~"},
                      EscapeCase{"reserved_escape", QStringLiteral("+&=?%#"), "%2B%26%3D%3F%25%23"},
                      EscapeCase{"empty", QStringLiteral(""), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole string must be one decimal number, with an optional sign and exponent; trailing text,
// an empty string, the word nan and a comma as decimal mark all give NaN.
TEST(CXStringUtils, ReadsDecimalNumbersAndGivesNaNOtherwise)
{
    EXPECT_DOUBLE_EQ(cx_numberValue(QStringLiteral("12")), 12.0);
    EXPECT_DOUBLE_EQ(cx_numberValue(QStringLiteral("-3.5")), -3.5);
    EXPECT_DOUBLE_EQ(cx_numberValue(QStringLiteral("+1e3")), 1000.0);
    EXPECT_TRUE(std::isnan(cx_numberValue(QStringLiteral("12abc"))));
    EXPECT_TRUE(std::isnan(cx_numberValue(QStringLiteral(""))));
    EXPECT_TRUE(std::isnan(cx_numberValue(QStringLiteral("nan"))));
    EXPECT_TRUE(std::isnan(cx_numberValue(QStringLiteral("1,5"))));
}

TEST(CXStringUtils, WritesCompactJson)
{
    const QJsonObject object{{QStringLiteral("a"), 1}, {QStringLiteral("名"), QStringLiteral("值")}};
    EXPECT_EQ(cx_jsonStringWithDictionary(object), QString::fromUtf8(R"({"a":1,"名":"值"})"));
    EXPECT_EQ(cx_jsonStringWithDictionary(QJsonObject()), QStringLiteral("{}"));
}

struct ModelCase {
    const char* name;
    const char* machine;
    // A nullptr model expects a null QString, not merely an empty one.
    const char* model; // nullptr: no name
};

class ModelName : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelName, MapsTheMachineIdentifier)
{
    // This overload maps the given identifier instead of the device's own.
    const QString name = CorvexUtils::hardwareSimpleDescription(QString::fromLatin1(GetParam().machine));
    if (GetParam().model)
        EXPECT_EQ(name, QString::fromLatin1(GetParam().model));
    else
        EXPECT_TRUE(name.isNull()) << name.toStdString();
}

// An identifier of a known family with an unlisted number falls back to the family name; an
// identifier of another prefix and an empty one give no name.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelName,
    ::testing::Values(ModelCase{"iPhone2G", "iPhone1,1", "iPhone 2G"}, ModelCase{"iPhone4_gsm", "iPhone3,3", "iPhone 4"},
                      ModelCase{"iPhone5C", "iPhone5,4", "iPhone 5C"}, ModelCase{"iPhone6Plus", "iPhone7,1", "iPhone 6 Plus"},
                      ModelCase{"iPhone6", "iPhone7,2", "iPhone 6"}, ModelCase{"iPod5", "iPod5,1", "iPod Touch (5 Gen)"},
                      ModelCase{"iPad1", "iPad1,1", "iPad"}, ModelCase{"iPadMini", "iPad2,5", "iPad Mini"},
                      ModelCase{"iPadMiniRetinaCN", "iPad4,6", "iPad Mini Retina CN"},
                      ModelCase{"iPadAir2", "iPad5,4", "iPad Air 2"}, ModelCase{"simulator", "x86_64", "Simulator"},
                      ModelCase{"unknown_iPhone", "iPhone9,9", "iPhone"}, ModelCase{"unknown_iPod", "iPod9,1", "iPod"},
                      ModelCase{"unknown_iPad", "iPad9,9", "iPad"}, ModelCase{"appleTV", "AppleTV5,3", nullptr},
                      ModelCase{"empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class CorvexUtilsTest : public AppTest {};

// appName looks up the display name as a key in StringTable and returns the inserted translation;
// the argument-free hardwareSimpleDescription maps AppInfo's machine identifier exactly as the
// table row for the same identifier.
TEST_F(CorvexUtilsTest, ReadsTheBundleAndTheDevice)
{
    auto& info = AppInfo::instance();
    info.setShortVersion(QStringLiteral("3.2.1"));
    info.setBuildVersion(QStringLiteral("321"));
    info.setDisplayName(QStringLiteral("CorVexTV"));
    info.setMachineIdentifier(QStringLiteral("iPhone7,2"));
    StringTable::instance().insert(QStringLiteral("CorVexTV"), QString::fromUtf8("岚拓电视"));
    EXPECT_EQ(CorvexUtils::appVersion(), QStringLiteral("3.2.1"));
    EXPECT_EQ(CorvexUtils::appBuildVersion(), QStringLiteral("321"));
    EXPECT_EQ(CorvexUtils::appName(), QString::fromUtf8("岚拓电视"));
    EXPECT_EQ(CorvexUtils::hardwareString(), QStringLiteral("iPhone7,2"));
    EXPECT_EQ(CorvexUtils::hardwareSimpleDescription(), QStringLiteral("iPhone 6"));
}

} // namespace
