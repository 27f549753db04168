/*
 * Checks the app's fixed platform facts and its settings: folders under the data root, a vendor
 * identifier made once, the default screen size, resource lookup limits, translated strings,
 * configuration loading with its error reports, and that Chinese text draws with real glyphs. Each
 * test reads the shared instances through AppInfo, StringTable and Configuration. A Scoped
 * configuration gives one test a second set of built-in defaults to load into, and the setting
 * loads are expected to fail without changing the defaults they reject.
 */
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/core/StringTable.h"
#include "platform/ui/AppFonts.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QUuid>

#include <gtest/gtest.h>

class PlatformInfoTest : public corvex::test::AppTest {};

TEST_F(PlatformInfoTest, FoldersLieUnderTheDataRoot)
{
    const auto& info = AppInfo::instance();
    EXPECT_EQ(info.documentsPath(), dataRoot() + "/Documents");
    EXPECT_TRUE(info.cachesPath().startsWith(dataRoot()));
    EXPECT_TRUE(info.tempPath().startsWith(dataRoot()));
}

TEST_F(PlatformInfoTest, VendorIdentifierIsMadeOnceAndKept)
{
    // The identifier must parse as a non-null UUID, and a second call must return the same string.
    const QString first = AppInfo::instance().identifierForVendor();
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_EQ(AppInfo::instance().identifierForVendor(), first);
}

TEST_F(PlatformInfoTest, ScreenSizeDefaultsToThePhoneAndCanBeSet)
{
    // The default screen size holds until setScreenSize replaces it.
    EXPECT_EQ(AppInfo::instance().screenSize(), QSizeF(375, 667));
    AppInfo::instance().setScreenSize({320, 568});
    EXPECT_EQ(AppInfo::instance().screenSize().width(), 320);
}

TEST_F(PlatformInfoTest, ResourceLookupStaysInsideTheResourcesFolder)
{
    // A name that climbs out with ".." and a missing file both give an empty path rather than a
    // location.
    EXPECT_TRUE(AppInfo::instance().pathForResource("../CMakeLists", "txt").isEmpty());
    EXPECT_TRUE(AppInfo::instance().pathForResource("no-such-file", "json").isEmpty());
}

TEST_F(PlatformInfoTest, StringTableShowsTheKeyWithoutTranslation)
{
    // With no entry the key itself is shown; after an insert the translation replaces it.
    EXPECT_EQ(localizedString("遥控失败"), QString("遥控失败"));
    StringTable::instance().insert("遥控失败", "Remote failed");
    EXPECT_EQ(localizedString("遥控失败"), QString("Remote failed"));
}

TEST_F(PlatformInfoTest, ConfigurationOverridesDefaultsAndRejectsBadValues)
{
    auto& config = Configuration::instance();
    // Built-in values, read before any load.
    EXPECT_EQ(config.string(Configuration::kHttpUser), QString("pelvor"));
    EXPECT_EQ(config.string(Configuration::kResponseKey), QString("qmtrbya781kvp4ne"));

    QString error;
    // A valid load overrides both a URL and a number, read back as port 9000 and 30 seconds.
    EXPECT_TRUE(config.loadFromJson(R"({"serverBaseUrl":"http://127.0.0.1:9000","maxSignalSeconds":30})", &error));
    EXPECT_EQ(config.serverBaseUrl().port(), 9000);
    EXPECT_EQ(config.number(Configuration::kMaxSignalSeconds), 30.0);

    const corvex::Scoped<Configuration> fresh; // the built-in defaults again
    // A load with one invalid key returns false, yet its valid key is still applied while the
    // invalid URL keeps its default.
    EXPECT_FALSE(fresh->loadFromJson(R"({"serverBaseUrl":"ftp://x","httpPassword":"secret-value-1"})", &error));
    EXPECT_EQ(fresh->serverBaseUrl().toString(), QString("http://127.0.0.1:8787"));
    EXPECT_EQ(fresh->string(Configuration::kHttpPassword), QString("secret-value-1"));
    // The error names the bad key but never repeats the rejected value.
    EXPECT_TRUE(error.contains("serverBaseUrl"));
    EXPECT_FALSE(error.contains("ftp://x")); // values are never quoted back

    // Malformed JSON fails with a message. A missing file also fails, and its error says the
    // built-in values remain.
    EXPECT_FALSE(fresh->loadFromJson("{not json", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(fresh->load(dataRoot() + "/missing.json", &error));
    EXPECT_TRUE(error.contains("built-in"));
}

TEST_F(PlatformInfoTest, ChineseTextRendersWithRealGlyphs)
{
    ASSERT_TRUE(AppFonts::hasChineseFont()) << "fonts-noto-cjk is missing";
    QLabel label("遥控器");
    label.setFont(QApplication::font());
    label.resize(200, 60);
    const QImage image = label.grab().toImage();
    corvex::test::grabPng(&label, "platform-chinese-label");
    // The glyphs are drawn: the text leaves dark pixels, and a box glyph would match the same
    // face's rendering of an unknown code point.
    QFontMetrics metrics(label.font());
    // Both code points must be covered by the label's font, not drawn with a fallback box.
    EXPECT_TRUE(metrics.inFont(QChar(0x9065)));
    EXPECT_TRUE(metrics.inFont(QChar(0x63A7)));
    int dark = 0;
    // Counts pixels with grey below 100. Glyphs drawn at this size should leave more than 20 of
    // them on the light background.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
}
