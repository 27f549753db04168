/*
 * Exercises the Utils helpers inside the app fixture. It covers archiving a QVariantMap into the
 * user defaults and reading it back, and the device description and version read through AppInfo.
 * It also covers trimming, digests, replacing JSON nulls with blanks, and loading a picture only
 * from the caches folder.
 */
#include "helpers/NullReplacement.h"
#include "helpers/StringUtils.h"
#include "helpers/Utils.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QImage>

namespace {

class UtilsTest : public corvex::test::AppTest {};

TEST_F(UtilsTest, ArchivedValuesReadBackEqualAndNilReadsBackAsNil)
{
    // The map mixes an int, non-ASCII text and a UTC date-time, so one round trip checks that each
    // of these types reads back equal.
    const QVariantMap user{{QStringLiteral("uid"), 42},
                           {QStringLiteral("nickname"), QString::fromUtf8("小明")},
                           {QStringLiteral("login"), QDateTime(QDate(2016, 3, 1), QTime(8, 0), Qt::UTC)}};
    Utils::storeArchiverData(user, QStringLiteral("UserKey"));
    const corvex::Scoped<UserDefaults> reread(nullptr); // the archive reached the file at once
    EXPECT_EQ(Utils::fetchArchiverDataForKey(QStringLiteral("UserKey")), QVariant(user));
    // Storing an invalid QVariant still writes the key, as the next line checks. Yet reading it
    // gives an invalid value, just as a key never stored or bytes that do not decode do.
    Utils::storeArchiverData(QVariant(), QStringLiteral("UserKey"));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().contains(QStringLiteral("UserKey")));
    EXPECT_FALSE(Utils::fetchArchiverDataForKey(QStringLiteral("UserKey")).isValid());
    EXPECT_FALSE(Utils::fetchArchiverDataForKey(QStringLiteral("Nothing")).isValid());
    UserDefaults::standardUserDefaults().setData(QByteArray("\xff\x01"), QStringLiteral("Broken"));
    EXPECT_FALSE(Utils::fetchArchiverDataForKey(QStringLiteral("Broken")).isValid());
}

TEST_F(UtilsTest, SharesTheEnginesAnswers)
{
    // Both values are set on AppInfo before the Utils calls, which answer from what AppInfo holds.
    AppInfo::instance().setMachineIdentifier(QStringLiteral("iPad4,6"));
    AppInfo::instance().setShortVersion(QStringLiteral("3.1"));
    EXPECT_EQ(Utils::hardwareSimpleDescription(), QStringLiteral("iPad Mini Retina CN"));
    EXPECT_EQ(Utils::appVersion(), QStringLiteral("3.1"));
    EXPECT_EQ(md5HexDigest32(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // Spaces, tabs, CR and LF are removed at both ends only.
    EXPECT_EQ(Utils::trimString(QStringLiteral(" \n\tabc \r\n")), QStringLiteral("abc"));
}

TEST_F(UtilsTest, NullsBecomeBlanks)
{
    // Nulls are replaced at the top level and inside arrays; the number 1 in the array is left as
    // it was.
    const auto cleaned = dictionaryByReplacingNullsWithBlanks(
        QJsonObject{{QStringLiteral("a"), QJsonValue::Null}, {QStringLiteral("b"), QJsonArray{1, QJsonValue::Null}}});
    EXPECT_EQ(cleaned.value(QStringLiteral("a")), QJsonValue(QStringLiteral("")));
    EXPECT_EQ(cleaned.value(QStringLiteral("b")).toArray(), (QJsonArray{1, QStringLiteral("")}));
}

TEST_F(UtilsTest, CachedPicturesOnlyFromTheCachesFolder)
{
    // The same 3x2 picture is saved in both folders, so the lookups below differ only in the
    // folder the name leads to.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(AppInfo::instance().cachesPath() + QStringLiteral("/splash.png")));
    ASSERT_TRUE(image.save(AppInfo::instance().documentsPath() + QStringLiteral("/secret.png")));
    EXPECT_EQ(Utils::loadFileFromCacheWithFileName(QStringLiteral("splash.png")).size(), QSize(3, 2));
    EXPECT_TRUE(Utils::loadFileFromCacheWithFileName(QStringLiteral("missing.png")).isNull());
    // The name climbs out of the caches folder to a file that exists in the documents folder; the
    // loader must still answer a null image.
    EXPECT_TRUE(Utils::loadFileFromCacheWithFileName(QStringLiteral("../../Documents/secret.png")).isNull());
}

} // namespace
