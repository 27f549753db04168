#include "platform/audio/AudioRoute.h"
#include "platform/audio/DefaultAudio.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/audio/LazyAudioRoute.h"
#include "platform/audio/SettingAudioRoute.h"
#include "platform/core/Configuration.h"
#include "platform/core/MultimediaModule.h"
#include "platform/core/Scoped.h"
#include "platform/core/StringTable.h"
#include "platform/media/MediaModuleEntries.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPlayerFactory.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/CaptureInput.h"
#include "tests/support/TestAudioRoute.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using corvex::test::AppTest;

namespace {

class MultimediaModuleTest : public AppTest {};

// The module as the app finds it: next to the program in the build folder (the test binaries
// one folder below), loaded by the app's own path, and the factory's player is its player.
TEST_F(MultimediaModuleTest, TheBuildsModuleIsFoundAndMakesThePlayers)
{
    MultimediaModule module(MultimediaModule::defaultCandidatePaths());
    ASSERT_TRUE(module.isAvailable()) << module.problem().toStdString();
    EXPECT_TRUE(module.isLoaded());
    EXPECT_TRUE(module.problem().isEmpty());
    EXPECT_NE(module.entry(MediaModuleEntries::kMakePlayer), nullptr);
    EXPECT_EQ(module.entry(ModuleEntry<MediaPlayer*()>{"corvex_multimedia_no_such_entry"}), nullptr);

    const corvex::Scoped<MediaPlayerFactory> factory(nullptr);
    const std::unique_ptr<MediaPlayer> player(MediaPlayerFactory::seam().get()->make());
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->metaObject()->className(), "QtMediaPlayer");
}

// A module that cannot be loaded takes nothing down: the sound goes to files, the route is the
// setting's, there is no stream player, and the scanner says there is no camera.
struct BrokenModuleCase {
    const char* name;
    // The file tried, made in folder when the case needs one.
    QString (*path)(const QString& folder);
};

class BrokenModuleTest : public AppTest, public ::testing::WithParamInterface<BrokenModuleCase> {};

TEST_P(BrokenModuleTest, EveryFeatureGoesOnWithoutIt)
{
    const QString path = GetParam().path(dataRoot());
    const corvex::Scoped<MultimediaModule> broken(std::make_shared<MultimediaModule>(QStringList{path}));
    EXPECT_FALSE(MultimediaModule::shared()->isAvailable());
    EXPECT_FALSE(MultimediaModule::shared()->isLoaded());
    EXPECT_TRUE(MultimediaModule::shared()->problem().contains(path)) << MultimediaModule::shared()->problem().toStdString();

    const QString folder = QDir(dataRoot()).filePath(QStringLiteral("ir-audio"));
    const auto output = DefaultAudio::makeOutput(folder);
    ASSERT_NE(dynamic_cast<FileAudioOutput*>(output.get()), nullptr) << "even on a machine with a sound device";
    EXPECT_EQ(output->description(), FileAudioOutput(folder).description());
    const auto route = DefaultAudio::makeRoute();
    EXPECT_NE(dynamic_cast<SettingAudioRoute*>(route.get()), nullptr);

    const corvex::Scoped<MediaPlayerFactory> factory(nullptr);
    EXPECT_EQ(MediaPlayerFactory::seam().get()->make(), nullptr);

    CaptureDevice device;
    device.useCamera();
    QString error;
    EXPECT_EQ(device.makeInput(&error), nullptr);
    EXPECT_EQ(error, localizedString(QString::fromUtf8(CaptureDevice::kNoCameraError)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenModuleTest,
    ::testing::Values(
        BrokenModuleCase{"Missing", [](const QString& folder) { return QDir(folder).filePath(QStringLiteral("libcorvex_multimedia.so")); }},
        BrokenModuleCase{"NotALibrary",
                         [](const QString& folder) {
                             const QString path = QDir(folder).filePath(QStringLiteral("libcorvex_multimedia.so"));
                             QFile file(path);
                             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                             file.write("not a shared object\n");
                             return path;
                         }},
        // A real library without the module's entry points.
        BrokenModuleCase{"AnotherLibrary",
                         [](const QString&) {
                             return QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Sql.so.6"));
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

// The route is made when it is first asked for, once; until then, and without a route to make,
// the setting describes it; the made route's changes reach the route's watchers.
TEST_F(MultimediaModuleTest, TheLazyRouteIsMadeWhenFirstAskedAndPassesItsChangesOn)
{
    Configuration::instance().set(QString::fromLatin1(Configuration::kAudioRouteFallback), QStringLiteral("speaker"));
    int made = 0;
    std::shared_ptr<corvex::test::TestAudioRoute> inner;
    LazyAudioRoute route([&] {
        ++made;
        inner = std::make_shared<corvex::test::TestAudioRoute>();
        return inner;
    });
    QSignalSpy changes(&route, &AudioRoute::routeChanged);
    EXPECT_FALSE(route.isChosen());
    EXPECT_EQ(made, 0);

    EXPECT_FALSE(route.hasHeadphones());
    EXPECT_EQ(made, 1);
    ASSERT_NE(inner, nullptr);
    inner->plugHeadphones();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(route.hasHeadphones()) << "the made route's outputs, not the setting's";
    EXPECT_EQ(route.choose(), inner.get());
    EXPECT_EQ(made, 1);

    LazyAudioRoute none([] { return std::shared_ptr<AudioRoute>(); });
    EXPECT_EQ(none.choose(), nullptr);
    EXPECT_EQ(none.currentOutputs(), AudioRoute::outputsFromSetting());
    Configuration::instance().set(QString::fromLatin1(Configuration::kAudioRouteFallback), QStringLiteral("headphones"));
    EXPECT_TRUE(none.hasHeadphones());
}

} // namespace
