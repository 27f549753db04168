// One key of each panel family, tapped through the window on the panel the home opens, ends as
// a WAV file of the file output holding that key's own code: the whole road from the window to
// the sound, with nothing recording the commands on the way.
#include "engine/CXDeviceType.h"
#include "engine/RemoteDevice.h"
#include "engine/Zappomaticus.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/PanelsInstall.h"
#include "panels/devices/AirConditionViewController.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/devices/CameraDeviceViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeViewController.h"
#include "panels/kit/RDSquareButton176.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/core/Scoped.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "tests/support/ShellRegistrations.h"
#include "tests/engine/screens/FacadeFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using KeyFinder = std::function<QWidget*(BaseSubDeviceView*)>;

KeyFinder atPath(const char* path)
{
    // The lambda keeps the raw pointer. This is fine only because every path passed in is a string
    // literal with static storage.
    return [path](BaseSubDeviceView* panel) -> QWidget* { return panel->controlAtPath(QString::fromLatin1(path)); };
}

struct FamilyCase {
    const char* name;
    CXDeviceType type;
    QStringList keys; // stored on the remote, each with a code of its own
    const char* pressed;
    KeyFinder button;
};

// A code of its own for the key at `index` of a remote, in the form the FSK encoder takes.
QString wavKeyCode(qsizetype index)
{
    // Example: index 0 gives "1,38000,342,171,21,64" and index 2 gives "...,41,64". The fifth
    // field differs per index, so each key's WAV can be told apart.
    return QStringLiteral("1,38000,342,171,%1,64").arg(21 + 10 * index);
}

class PanelWav : public FacadeTest, public ::testing::WithParamInterface<FamilyCase> {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture first, then a usable temporary folder, then the
        // panels' registrations, then the FSK accessory the taps are sent through.
        FacadeTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        installPanels();
        connectAccessory(AccessoryKind::Fsk);
    }

    static std::shared_ptr<RemoteDevice> store(CXDeviceType type, const QStringList& keys)
    {
        QJsonObject commands;
        // Key i gets wavKeyCode(i). The test later recomputes the pressed key's code from its
        // index in the same list.
        for (qsizetype i = 0; i < keys.size(); ++i)
            commands.insert(keys.at(i), key(wavKeyCode(i)));
        return saveRemote(int(type), commands);
    }

    // Shows the home and taps the remote's name, as a user opening its panel.
    BaseSubDeviceView* openFromHome()
    {
        // The home is built from the scene registry by storyboard and identifier, which needs
        // installPanels() to have run.
        auto* navigation = SceneRegistry::instance().scene<NavigationController>(
            QString::fromLatin1(RCHomeViewController::kStoryboard), QString::fromLatin1(RCHomeViewController::kSceneIdentifier));
        // Each failed step is recorded with EXPECT and returns null, so the caller's ASSERT_NE
        // ends the test.
        EXPECT_NE(navigation, nullptr);
        if (!navigation)
            return nullptr;
        window()->setRootViewController(navigation);
        corvex::test::advance(1);
        auto* home = qobject_cast<RCHomeViewController*>(navigation->viewControllers().value(0));
        EXPECT_NE(home, nullptr);
        if (!home)
            return nullptr;
        // Layout is forced so the cell for item 0 exists before it is fetched.
        home->collectionView()->layoutIfNeeded();
        auto* cell = qobject_cast<RCDeviceCollectionViewCell*>(home->collectionView()->cellForItem(IndexPath::forItem(0, 0)));
        EXPECT_NE(cell, nullptr);
        if (!cell || !driver().tap(cell->nameLabel()))
            return nullptr;
        corvex::test::advance(1);
        auto* tabs = qobject_cast<CustomTabBarController*>(navigation->topViewController());
        auto* page = tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(0)) : nullptr;
        return page ? qobject_cast<BaseSubDeviceView*>(page->viewControllers().value(0)) : nullptr;
    }

    [[nodiscard]] QStringList wavFiles() const
    {
        // Lists only the .wav files, sorted by name.
        return QDir(folder.path()).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir folder;
    // The folder is declared first, so it already exists when the output is built on its path.
    corvex::Scoped<FileAudioOutput> wavOutput{std::make_shared<FileAudioOutput>(folder.path(), FileAudioOutput::Retention::Kept)};
};

TEST_P(PanelWav, ATappedKeyEndsAsAWavWithItsCode)
{
    const FamilyCase& c = GetParam();
    store(c.type, c.keys);
    BaseSubDeviceView* panel = openFromHome();
    ASSERT_NE(panel, nullptr);
    // The panel the home opened must be the class the SDK names for this type.
    EXPECT_EQ(QString::fromLatin1(panel->metaObject()->className()), CorvexSDK::panelClassNameForType(int(c.type)));
    QWidget* button = c.button(panel);
    ASSERT_NE(button, nullptr) << c.pressed;
    ASSERT_TRUE(button->isVisibleTo(window())) << c.pressed;
    EXPECT_TRUE(wavFiles().isEmpty()) << "opening the panel sends nothing";

    ASSERT_TRUE(driver().tap(button));
    // Polls in 0.1-second steps until a WAV appears. The extra five seconds then give any further
    // file time to show, so the single-file assert can catch it.
    ASSERT_TRUE(corvex::test::waitUntil([&] {
        corvex::test::advance(0.1);
        return !wavFiles().isEmpty();
    })) << "no WAV for " << c.pressed;
    corvex::test::advance(5);

    const QStringList files = wavFiles();
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    QFile file(QDir(folder.path()).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // After the 44-byte header, with "RIFF" at offset 0 and "WAVE" at offset 8, the data must
    // equal the FSK encoding of the pressed key's own code. Example: Dvd presses "menu", index 2,
    // so the code ends "41,64".
    ASSERT_GT(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
    EXPECT_EQ(wav.mid(44), dataWithFSK(wavKeyCode(c.keys.indexOf(QString::fromLatin1(c.pressed))))) << "the WAV holds another code than " << c.pressed;
}

const char* const kOkKeyPath = "cursorGroupView.cursorView.okButton";

// Most cases find their key by view path. The air conditioner and the camera use accessors on
// their panel classes instead.
INSTANTIATE_TEST_SUITE_P(
    Families, PanelWav,
    ::testing::Values(
        FamilyCase{"Tv", CXDeviceType::TV, {"power", "ok", "menu"}, "ok", atPath(kOkKeyPath)},
        FamilyCase{"SetTopBox", CXDeviceType::SetTopBox, {"power", "ok", "next"}, "next", atPath("playControlBasicView.nextButton")},
        FamilyCase{"InternetBox", CXDeviceType::InternetBox, {"power", "ok", "vol+"}, "vol+", atPath("addSubGroupView.addButton")},
        FamilyCase{"Dvd", CXDeviceType::DVD, {"power", "ok", "menu"}, "menu", atPath("cursorGroupView.leftTopButton")},
        FamilyCase{"Audio", CXDeviceType::AudioEquipment, {"power", "ok", "mute"}, "mute", atPath("volGroupView.rightButton")},
        FamilyCase{"Projector", CXDeviceType::Projector, {"power", "ok", "signal"}, "signal", atPath("topButtonGroupView.middleButton")},
        FamilyCase{"AirConditioner", CXDeviceType::AirConditioner, {"off", "ar26", "ar27"}, "off",
                   [](BaseSubDeviceView* panel) -> QWidget* {
                       auto* ac = qobject_cast<AirConditionViewController*>(panel);
                       // A failed cast gives null, which the test's ASSERT_NE reports with the
                       // key's name.
                       return ac ? ac->powerButton() : nullptr;
                   }},
        FamilyCase{"Fan", CXDeviceType::Fan, {"power", "poweroff"}, "power", atPath("keysView.powerButton")},
        FamilyCase{"AirPurifier", CXDeviceType::AirPurifier, {"power", "sleep"}, "power", atPath("keysView.powerButton")},
        FamilyCase{"Light", CXDeviceType::Light, {"power", "poweroff"}, "poweroff", atPath("singleAddSubGroupView.rightButton")},
        FamilyCase{"Sweeper", CXDeviceType::RobotSweeper, {"pause", "charge", "up"}, "up", atPath("cursorGroupView.cursorView.upButton")},
        FamilyCase{"Camera", CXDeviceType::Camera, {"power"}, "power",
                   [](BaseSubDeviceView* panel) -> QWidget* {
                       auto* camera = qobject_cast<CameraDeviceViewController*>(panel);
                       // The camera's shot button is the key tapped for "power".
                       return camera ? camera->shotButton() : nullptr;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
