// The home and a remote's panel reached by the keyboard alone, through real key events on the
// window: Tab shows a drawn focus on the home, Space opens the remote it rests on, and on the
// panel Space on a key sends that key's own code, out as a WAV file. The context-menu key opens
// the edit mode a long press opens, whose badge deletes the remote, and Delete asks as the badge
// does.
#include "engine/CXDeviceType.h"
#include "engine/RemoteDevice.h"
#include "engine/Zappomaticus.h"
#include "panels/PanelsInstall.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCAddDeviceCollectionViewCell.h"
#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/ShellRegistrations.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using corvex::test::advance;

namespace {

// A code of its own for each key of the remote, in the form the FSK encoder takes.
QString keyCode(qsizetype index)
{
    return QStringLiteral("1,38000,342,171,%1,64").arg(21 + 10 * index);
}

const QStringList kTvKeys{QStringLiteral("power"), QStringLiteral("ok"), QStringLiteral("menu")};
constexpr auto kOkKeyPath = "cursorGroupView.cursorView.okButton";

class HomeKeyboard : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        installPanels();
        connectAccessory(AccessoryKind::Fsk);
        QJsonObject commands;
        for (qsizetype i = 0; i < kTvKeys.size(); ++i)
            commands.insert(kTvKeys.at(i), key(keyCode(i)));
        tv = saveRemote(int(CXDeviceType::TV), commands);
        navigation = SceneRegistry::instance().scene<NavigationController>(
            QString::fromLatin1(RCHomeViewController::kStoryboard), QString::fromLatin1(RCHomeViewController::kSceneIdentifier));
        ASSERT_NE(navigation, nullptr);
        window()->setRootViewController(navigation);
        advance(1);
        home = qobject_cast<RCHomeViewController*>(navigation->viewControllers().value(0));
        ASSERT_NE(home, nullptr);
        home->collectionView()->layoutIfNeeded();
    }

    // Presses Tab until the focus rests on a view `wanted` accepts, at most once round the screen;
    // the views it rested on, in order.
    template <typename Wanted>
    QList<View*> tabUntil(const Wanted& wanted)
    {
        QList<View*> visited;
        const qsizetype round = KeyboardFocus::order(window()).size();
        for (qsizetype i = 0; i <= round; ++i) {
            driver().pressKey(Qt::Key_Tab);
            View* focused = KeyboardFocus::focusedView();
            visited.append(focused);
            if (focused && wanted(focused))
                break;
        }
        return visited;
    }

    [[nodiscard]] QStringList wavFiles() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir folder;
    corvex::Scoped<FileAudioOutput> wavOutput{std::make_shared<FileAudioOutput>(folder.path(), FileAudioOutput::Retention::Kept)};
    std::shared_ptr<RemoteDevice> tv;
    NavigationController* navigation = nullptr;
    RCHomeViewController* home = nullptr;
};

// What a view of the home is to a user: its name, or for a cell what it stands for.
QString describe(const View* view)
{
    if (!view)
        return QStringLiteral("nothing");
    if (qobject_cast<const RCDeviceCollectionViewCell*>(view))
        return QStringLiteral("remote");
    if (qobject_cast<const RCAddDeviceCollectionViewCell*>(view))
        return QStringLiteral("add");
    return view->name();
}

TEST_F(HomeKeyboard, TabGoesThroughTheBarTheRemotesAndTheAddCellInReadingOrder)
{
    // The bar from the left (settings, the title's accessory state, the scanner), then the grid
    // line by line: the remote, its power key, the add cell.
    const QStringList expected{QStringLiteral("leftBarButton"), QStringLiteral("actionButton"), QStringLiteral("rightBarButton"),
                               QStringLiteral("remote"),        QStringLiteral("powerButton"),  QStringLiteral("add")};
    QStringList round;
    for (qsizetype i = 0; i <= expected.size(); ++i) {
        driver().pressKey(Qt::Key_Tab);
        round << describe(KeyboardFocus::focusedView());
    }
    EXPECT_EQ(round, expected + QStringList{expected.first()}) << "and round again";
    QStringList back;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        driver().pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(describe(KeyboardFocus::focusedView()));
    }
    EXPECT_EQ(back, expected) << "Shift+Tab goes back the same way";
}

TEST_F(HomeKeyboard, TabShowsTheFocusAndSpaceOpensTheRemoteItRestsOnThenSendsAKey)
{
    const QList<View*> visited = tabUntil([](View* v) { return qobject_cast<RCDeviceCollectionViewCell*>(v) != nullptr; });
    auto* cell = qobject_cast<RCDeviceCollectionViewCell*>(KeyboardFocus::focusedView());
    ASSERT_NE(cell, nullptr) << visited.size() << " presses reached no remote";
    corvex::test::processEvents();
    corvex::test::grabPng(window(), QStringLiteral("panels-home-keyboard-focus"));
    // The ring shows at the cell's edge.
    const QImage picture = window()->grab().toImage();
    const QColor edge = picture.pixelColor(cell->mapTo(window(), QPoint(cell->width() / 2, 2)));
    EXPECT_GT(edge.red(), 200) << edge.name().toStdString();
    EXPECT_LT(edge.blue(), 80) << edge.name().toStdString();

    driver().pressKey(Qt::Key_Space);
    advance(1);
    auto* tabs = qobject_cast<CustomTabBarController*>(navigation->topViewController());
    ASSERT_NE(tabs, nullptr) << "Space opened no panel";
    auto* page = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
    auto* panel = page ? qobject_cast<BaseSubDeviceView*>(page->viewControllers().value(0)) : nullptr;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->device()->localDevice_id(), tv->localDevice_id());
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "opened once";

    // On the panel: the home underneath is never reached, and the OK key sends its own code.
    QWidget* ok = panel->controlAtPath(QString::fromLatin1(kOkKeyPath));
    ASSERT_NE(ok, nullptr);
    const QList<View*> onPanel = tabUntil([ok](View* v) { return v == ok; });
    ASSERT_EQ(KeyboardFocus::focusedView(), ok) << onPanel.size() << " presses did not reach OK";
    for (View* v : onPanel)
        EXPECT_FALSE(home->view()->isAncestorOf(v)) << v->name().toStdString();
    corvex::test::grabPng(window(), QStringLiteral("panels-tv-keyboard-focus"));
    EXPECT_TRUE(wavFiles().isEmpty()) << "moving the focus sends nothing";
    driver().pressKey(Qt::Key_Space);
    ASSERT_TRUE(corvex::test::waitUntil([&] {
        advance(0.1);
        return !wavFiles().isEmpty();
    })) << "no WAV for OK";
    advance(5);
    const QStringList files = wavFiles();
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    QFile file(QDir(folder.path()).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().mid(44), dataWithFSK(keyCode(kTvKeys.indexOf(QStringLiteral("ok")))));
}

struct MenuKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class HomeContextMenu : public HomeKeyboard, public ::testing::WithParamInterface<MenuKey> { };

TEST_P(HomeContextMenu, OpensTheEditModeWhoseBadgeDeletesTheRemoteOnConfirmation)
{
    tabUntil([](View* v) { return qobject_cast<RCDeviceCollectionViewCell*>(v) != nullptr; });
    ASSERT_NE(qobject_cast<RCDeviceCollectionViewCell*>(KeyboardFocus::focusedView()), nullptr);
    const int before = home->collectionView()->numberOfItems(0);
    driver().pressKey(GetParam().key, GetParam().modifiers);
    advance(1);
    ASSERT_TRUE(home->isEditing()) << "what a long press opens";
    auto* cell = qobject_cast<RCDeviceCollectionViewCell*>(KeyboardFocus::focusedView());
    ASSERT_NE(cell, nullptr) << "the focus stayed on the remote through the grid drawn anew";
    ASSERT_FALSE(cell->deleteButton()->isHidden());
    tabUntil([cell](View* v) { return v == cell->deleteButton(); });
    ASSERT_EQ(KeyboardFocus::focusedView(), cell->deleteButton());
    driver().pressKey(Qt::Key_Space);
    advance(1);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(home->collectionView()->numberOfItems(0), before) << "nothing deleted before the confirmation";
    // Enter confirms: the alert's last button, 确定.
    driver().pressKey(Qt::Key_Return);
    advance(1);
    EXPECT_EQ(home->collectionView()->numberOfItems(0), before - 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, HomeContextMenu,
                         ::testing::Values(MenuKey{"context_menu_key", Qt::Key_Menu, Qt::NoModifier},
                                           MenuKey{"shift_f10", Qt::Key_F10, Qt::ShiftModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeKeyboard, DeleteOnARemoteAsksAsItsBadgeDoesAndEscapeKeepsIt)
{
    tabUntil([](View* v) { return qobject_cast<RCDeviceCollectionViewCell*>(v) != nullptr; });
    View* cell = KeyboardFocus::focusedView();
    ASSERT_NE(qobject_cast<RCDeviceCollectionViewCell*>(cell), nullptr);
    const int before = home->collectionView()->numberOfItems(0);
    driver().pressKey(Qt::Key_Delete);
    advance(1);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1) << "asked, outside the edit mode too";
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("确认要删除此遥控器吗"));
    driver().pressKey(Qt::Key_Escape);
    advance(1);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(home->collectionView()->numberOfItems(0), before);
    EXPECT_EQ(KeyboardFocus::focusedView(), cell) << "the focus is still on the remote";
}

// Down from the grid's last cell leaves the focus where a tap reaches it and its ring shows: on a
// control below if one shows, else where it was.
TEST_F(HomeKeyboard, DownFromTheLastCellKeepsADrawnFocus)
{
    tabUntil([](View* v) { return qobject_cast<RCAddDeviceCollectionViewCell*>(v) != nullptr; });
    View* last = KeyboardFocus::focusedView();
    ASSERT_NE(qobject_cast<RCAddDeviceCollectionViewCell*>(last), nullptr);
    for (int i = 0; i < 3; ++i) {
        driver().pressKey(Qt::Key_Down);
        View* focused = KeyboardFocus::focusedView();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(KeyboardFocus::order(window()).contains(focused)) << "press " << i << ": " << focused->name().toStdString();
        const QWidget* ring = window()->findChild<QWidget*>(QStringLiteral("focusRing"));
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->parentWidget(), focused);
    }
}

} // namespace
