/*
 * The XML property-list reader turns a document into a QVariant tree: a dict becomes a map, an
 * array a list, and scalars keep their types. On any failure it returns an invalid QVariant and
 * fills the error string. Broken documents and nesting depths are driven through
 * value-parameterised cases that all use one small wrapper adding the plist header. The last
 * fixture finds a shipped resource through AppInfo and reads it with the file variant, which must
 * fail on a path that does not exist.
 */
#include "platform/core/AppInfo.h"
#include "platform/core/PropertyList.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// Wraps the body in an XML declaration, a DOCTYPE and a plist root. An empty body gives a plist
// element with no content, which the empty_plist case relies on.
QByteArray plist(const char* body)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)") + body + "</plist>";
}

TEST(PropertyList, ReadsEveryValueKind)
{
    QString error;
    // The document exercises a skipped comment, the &amp; entity, a self-closing empty string, a
    // negative integer, and base64 data with whitespace around it that the reader must ignore.
    const QVariant value = readPropertyList(plist(R"(
<dict>
  <!-- a comment -->
  <key>name</key><string>岚拓 &amp; co</string>
  <key>empty</key><string/>
  <key>count</key><integer>-42</integer>
  <key>ratio</key><real>0.875</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2016-03-01T00:00:00Z</date>
  <key>blob</key><data>
    AQID
  </data>
  <key>list</key><array><integer>1</integer><dict><key>a</key><string>b</string></dict><array/></array>
</dict>)"), &error);
    ASSERT_TRUE(value.isValid()) << error.toStdString();
    const QVariantMap map = value.toMap();
    EXPECT_EQ(map.value(QStringLiteral("name")).toString(), QString::fromUtf8("岚拓 & co"));
    EXPECT_EQ(map.value(QStringLiteral("empty")).toString(), QString());
    EXPECT_EQ(map.value(QStringLiteral("count")).toLongLong(), -42);
    EXPECT_DOUBLE_EQ(map.value(QStringLiteral("ratio")).toDouble(), 0.875);
    // The type check makes sure a true element becomes a boolean, not a string or a number that
    // merely converts to true.
    EXPECT_EQ(map.value(QStringLiteral("on")).typeId(), QMetaType::Bool);
    EXPECT_TRUE(map.value(QStringLiteral("on")).toBool());
    EXPECT_FALSE(map.value(QStringLiteral("off")).toBool());
    // The Z suffix must yield a UTC date-time, which compares equal only when the instant and the
    // time zone both match.
    EXPECT_EQ(map.value(QStringLiteral("when")).toDateTime(), QDateTime(QDate(2016, 3, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(map.value(QStringLiteral("blob")).toByteArray(), QByteArray("\x01\x02\x03"));
    const QVariantList list = map.value(QStringLiteral("list")).toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).toLongLong(), 1);
    EXPECT_EQ(list.at(1).toMap().value(QStringLiteral("a")).toString(), QStringLiteral("b"));
    EXPECT_TRUE(list.at(2).toList().isEmpty());
}

struct BrokenCase {
    const char* name;
    QByteArray xml;
};

class BrokenPropertyList : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPropertyList, GivesNothingAndSaysWhy)
{
    QString error;
    // Each broken input must give both an invalid value and a non-empty reason; neither alone
    // passes.
    EXPECT_FALSE(readPropertyList(GetParam().xml, &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}

// The cases cover text that is not XML, an unclosed element, a dict value without a key, a key
// without a value, a non-numeric integer, an unknown element, a missing plist root, an empty
// plist, and an internal DTD entity declaration. Every one must be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPropertyList,
    ::testing::Values(BrokenCase{"not_xml", "hello"}, BrokenCase{"unclosed", plist("<dict><key>a</key><string>b</dict>")},
                      BrokenCase{"value_without_key", plist("<dict><string>b</string></dict>")},
                      BrokenCase{"key_without_value", plist("<dict><key>a</key></dict>")},
                      BrokenCase{"bad_integer", plist("<integer>12x</integer>")},
                      BrokenCase{"unknown_element", plist("<number>1</number>")},
                      BrokenCase{"wrong_root", "<dict><key>a</key><string>b</string></dict>"},
                      BrokenCase{"empty_plist", plist("")},
                      BrokenCase{"entity_declaration",
                                 R"(<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY x "boom">]><plist><string>&x;</string></plist>)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Depth 2 with arrays gives <array><array></array></array>. The dict opener carries a key, so each
// nested dict is a keyed value of its parent.
QByteArray nested(int depth, const char* open, const char* close)
{
    return plist((QByteArray(open).repeated(depth) + QByteArray(close).repeated(depth)).constData());
}

struct NestingCase {
    const char* name;
    int depth;
    const char* open;
    const char* close;
    bool accepted;
};

class PropertyListNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(PropertyListNesting, DeepContainersAreRefusedWithoutOverflowingTheStack)
{
    const auto& c = GetParam();
    QString error;
    const QVariant value = readPropertyList(nested(c.depth, c.open, c.close), &error);
    // Accepted depths must give a valid value with an empty error; refused ones must give an
    // invalid value with a reason.
    EXPECT_EQ(value.isValid(), c.accepted) << error.toStdString();
    EXPECT_EQ(error.isEmpty(), c.accepted);
}

// Exactly 256 nested containers are accepted and 257 are refused. The 5000-deep cases must be
// refused with an error instead of exhausting the stack, for both arrays and dicts.
INSTANTIATE_TEST_SUITE_P(
    Depths, PropertyListNesting,
    ::testing::Values(NestingCase{"ArraysAtTheLimit", 256, "<array>", "</array>", true},
                      NestingCase{"ArraysOneTooDeep", 257, "<array>", "</array>", false},
                      NestingCase{"FiveThousandArrays", 5000, "<array>", "</array>", false},
                      NestingCase{"FiveThousandDicts", 5000, "<dict><key>k</key>", "</dict>", false}),
    [](const auto& info) { return std::string(info.param.name); });

class EditionTableFile : public corvex::test::AppTest {};

TEST_F(EditionTableFile, TheShippedTableIsReadable)
{
    // The resource is looked up by name and extension; an empty path means it was not found.
    const QString path = AppInfo::instance().pathForResource(QStringLiteral("rudad"), QStringLiteral("plist"));
    ASSERT_FALSE(path.isEmpty());
    QString error;
    const QVariantMap table = readPropertyListFile(path, &error).toMap();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral("com.corvex.tv")));
    // The same error string is reused here; only the invalid result for a missing file is checked.
    EXPECT_FALSE(readPropertyListFile(path + QStringLiteral(".missing"), &error).isValid());
}

} // namespace
