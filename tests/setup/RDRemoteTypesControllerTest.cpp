/*
 * Tests for the accessory type step. Static cases check the side of each grid square and which
 * server lists replace the stored kinds. Fixture tests push the step onto a navigation stack and
 * wait for the server's list_connects answer. They then check the grid, the description, the links
 * and the lifetime of the request. A stored list is written beforehand with
 * ConnectScheme::saveWithBigDictionary. Per-endpoint switches on the server choose the list
 * version or hold the request unanswered, and advance moves the clock so pushes and pops finish
 * before the checks.
 */
#include "engine/RDConnection.h"
#include "engine/RDConnectionManager.h"
#include "engine/screens/RDRemoteTypeCell.h"
#include "platform/core/AppInfo.h"
#include "platform/image/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "setup/wizard/RDRemoteTypesController.h"
#include "tests/setup/WizardFixture.h"

using corvex::test::advance;

namespace {

// Seeing these after the step loads shows that the stored list was kept. A saved server list shows
// its own description and a shop URL ending in /s.html?item=1 instead.
const QString kOldDesc = QStringLiteral("旧的说明");
const QString kOldShop = QStringLiteral("http://127.0.0.1/old/1.html");

// ---- Square sides

struct SideCase {
    const char* name;
    qreal width;
    qreal side;
};

class AccessorySide : public ::testing::TestWithParam<SideCase> { };

TEST_P(AccessorySide, IsAThirdOfOneMoreThanTheWidth)
{
    EXPECT_NEAR(RDRemoteTypesController::cellSide(GetParam().width), GetParam().side, 0.001);
}

// The side is (width + 1) / 3: 375 gives 376 / 3 = 125.333, 320 gives 321 / 3 = 107 and 414 gives
// 138.333, each checked to within 0.001.
INSTANTIATE_TEST_SUITE_P(Widths, AccessorySide,
                         ::testing::Values(SideCase{"W375", 375, 125.333}, SideCase{"W320", 320, 107},
                                           SideCase{"W414", 414, 138.333}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Refresh by version

struct VersionCase {
    const char* name;
    std::optional<int> stored;   // version of the stored kinds; none: empty store
    int server;                  // the list's "version" on the stand-in
    bool saved;                  // the stand-in's kinds replaced the stored ones
    QString desc;                // what the description shows afterwards
};

class AccessoryVersion : public WizardTest, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(AccessoryVersion, SavesOnlyANewerListAndHighlightsAgain)
{
    const VersionCase& c = GetParam();
    // With no stored version nothing is saved first, so the store starts empty.
    if (c.stored) {
        ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
            accessoryList(*c.stored, {accessory(1, QStringLiteral("旧控键"), 1, kOldDesc, kOldShop),
                                      accessory(2, QStringLiteral("旧FSK"), 2, QStringLiteral("旧的FSK"), kOldShop)})));
    }
    StandInSwitches switches;
    // Sets the version carried by the list that the server answers for list_connects.
    switches.listVersion = c.server;
    server.setSwitches(QStringLiteral("list_connects"), switches);

    auto* step = push(new RDRemoteTypesController());
    // Waits for the list request to be answered before any check, since the saving and reloading
    // being checked follow that answer.
    ASSERT_TRUE(answered(QStringLiteral("list_connects")));

    // There is one reload only when the server list was saved, and the first kind's name then
    // tells which list is shown.
    EXPECT_EQ(step->reloadCount(), c.saved ? 1 : 0);
    EXPECT_EQ(step->rcSystemList().first()->name(), c.saved ? QStringLiteral("岚拓控键") : QStringLiteral("旧控键"));
    // In every case the first square is selected and the description and shop link follow it, so a
    // replaced list gets its highlight again.
    EXPECT_EQ(step->collectionView()->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath::forItem(0, 0)});
    EXPECT_EQ(step->descLabel()->text(), c.desc);
    EXPECT_EQ(step->shopURL().endsWith(QStringLiteral("/s.html?item=1")), c.saved);
}

// A list is saved only when its version exceeds the stored one: stored 2 with server 3 saves,
// while 2 with 2 and 3 with 2 keep the stored kinds. An empty store takes even version 0.
INSTANTIATE_TEST_SUITE_P(
    Versions, AccessoryVersion,
    ::testing::Values(VersionCase{"NewerListReplacesTheStoredOne", 2, 3, true, QStringLiteral("直驱型，适用于大多数手机")},
                      VersionCase{"SameVersionSavesNothing", 2, 2, false, kOldDesc},
                      VersionCase{"OlderListIsDropped", 3, 2, false, kOldDesc},
                      VersionCase{"EmptyStoreTakesVersionZero", std::nullopt, 0, true, QStringLiteral("直驱型，适用于大多数手机")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The grid

class AccessoryGrid : public WizardTest { };

TEST_F(AccessoryGrid, SevenKindsShowTheFirstSixByOrder)
{
    // Seven kinds are stored under version 9. The expression 1 + i % 2 alternates the type: i = 1
    // gives 2, i = 2 gives 1.
    QJsonArray kinds;
    for (int i = 1; i <= 7; ++i)
        kinds.append(accessory(i, QStringLiteral("控键%1").arg(i), 1 + i % 2, QStringLiteral("说明%1").arg(i), kOldShop));
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(accessoryList(9, kinds)));
    auto* step = push(new RDRemoteTypesController());
    ASSERT_TRUE(answered(QStringLiteral("list_connects")));

    // The grid holds six squares, so the seventh kind gets none and no view shows its name.
    EXPECT_EQ(step->collectionView()->numberOfItems(0), 6);
    auto* last = qobject_cast<RDRemoteTypeCell*>(step->collectionView()->cellForItem(IndexPath::forItem(5, 0)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->titleLabel()->text(), QStringLiteral("控键6"));
    EXPECT_EQ(driver().findByText(QStringLiteral("控键7")), nullptr);
}

TEST_F(AccessoryGrid, TwoKindsLeaveBlankSquaresThatCannotBeSelected)
{
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
        accessoryList(9, {accessory(1, QStringLiteral("控键"), 1, QStringLiteral("直驱"), kOldShop),
                          accessory(2, QStringLiteral("FSK"), 2, QStringLiteral("调频"), kOldShop)})));
    auto* step = push(new RDRemoteTypesController());
    ASSERT_TRUE(answered(QStringLiteral("list_connects")));
    CollectionView* grid = step->collectionView();

    // Selects the second kind so its description shows. Each blank square from item 2 to item 5 is
    // then tapped and must leave that selection and text in place.
    ASSERT_TRUE(driver().tap(grid->cellForItem(IndexPath::forItem(1, 0))));
    EXPECT_EQ(step->descLabel()->text(), QStringLiteral("调频"));
    for (int item = 2; item < 6; ++item) {
        auto* cell = qobject_cast<RDRemoteTypeCell*>(grid->cellForItem(IndexPath::forItem(item, 0)));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
        ASSERT_TRUE(driver().tap(cell));
        EXPECT_EQ(grid->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath::forItem(1, 0)}) << item;
    }
    EXPECT_EQ(step->descLabel()->text(), QStringLiteral("调频"));
}

// With something in the headphone jack, the kind tapped on the step is the one plugged in: it
// connects (the accessory chooser need not come back) and the step moves on.
TEST_F(AccessoryGrid, WithTheJackInUseATappedKindConnectsAndTheStepMovesOn)
{
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
        accessoryList(9, {accessory(1, QStringLiteral("控键"), 1, QStringLiteral("直驱"), kOldShop),
                          accessory(2, QStringLiteral("FSK"), 2, QStringLiteral("调频"), kOldShop)})));
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    // Sets up the connection manager and plugs in headphones while the recorder does not answer as
    // connected. The jack is therefore in use but nothing is connected when the step opens.
    RDConnectionManager::sharedManager().setup();
    route->plugHeadphones();
    advance(0);
    ASSERT_FALSE(RDConnectionManager::sharedManager().isConnected());
    auto* step = push(new RDRemoteTypesController());
    ASSERT_TRUE(answered(QStringLiteral("list_connects")));

    // Tapping the second kind connects with the FSK kind and pushes the next step, leaving three
    // controllers on the stack.
    ASSERT_TRUE(driver().tap(step->collectionView()->cellForItem(IndexPath::forItem(1, 0))));
    advance(0.5);
    ASSERT_TRUE(RDConnectionManager::sharedManager().isConnected());
    EXPECT_EQ(RDConnectionManager::sharedManager().connection()->accessoryKind(), AccessoryKind::Fsk);
    EXPECT_EQ(navigation->viewControllers().size(), 3) << "the step did not move on";
}

// ---- Links

TEST_F(AccessoryGrid, HelpAndShopOpenOnlyWebPages)
{
    // The first kind's shop link is a javascript: URL and the second kind's is an https one.
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
        accessoryList(9, {accessory(1, QStringLiteral("控键"), 1, QStringLiteral("直驱"), QStringLiteral("javascript:alert(1)")),
                          accessory(2, QStringLiteral("FSK"), 2, QStringLiteral("调频"), QStringLiteral("https://shop.example.cn/fsk"))})));
    auto* step = push(new RDRemoteTypesController());
    ASSERT_TRUE(answered(QStringLiteral("list_connects")));

    // With the first kind selected the shop tap opens nothing and the step stays on top. Only the
    // help page is recorded, and then, once the second kind is chosen, its https shop link.
    ASSERT_TRUE(driver().tap(step->shopButton()));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(top(), step);
    ASSERT_TRUE(driver().tap(step->helpButton()));
    advance(1);
    navigation->popViewController(false);
    advance(1);
    ASSERT_EQ(top(), step);
    ASSERT_TRUE(driver().tap(step->collectionView()->cellForItem(IndexPath::forItem(1, 0))));
    ASSERT_TRUE(driver().tap(step->shopButton()));
    EXPECT_EQ(opened, (QStringList{server.baseUrl() + QStringLiteral("/help/all/ios/1002/10300.html"), QStringLiteral("https://shop.example.cn/fsk")}));
}

TEST_F(AccessoryGrid, NextPushesTheDeviceTypeStep)
{
    // Next needs no answered list; the tap pushes the device type step as the third controller.
    auto* step = push(new RDRemoteTypesController());
    ASSERT_TRUE(driver().tap(step->nextButton()));
    advance(0.5);
    EXPECT_EQ(navigation->viewControllers().size(), 3);
}

TEST_F(AccessoryGrid, LeavingCancelsItsOwnRequestButBeingCoveredDoesNot)
{
    StandInSwitches hold;
    // neverAnswer keeps list_connects open, so the test can watch the task's state across
    // navigation.
    hold.neverAnswer = true;
    server.setSwitches(QStringLiteral("list_connects"), hold);
    auto* step = push(new RDRemoteTypesController());
    ASSERT_TRUE(corvex::test::waitUntil([&] { return server.requestsFor(QStringLiteral("list_connects")).size() == 1; }));
    // The request helper's current task is the pending list request.
    const auto task = CXRequestHelper::requestHelper().task();
    ASSERT_TRUE(task);

    // Covering the step with the next step leaves the task running, and so does coming back to it;
    // only popping the step itself stops the task.
    ASSERT_TRUE(driver().tap(step->nextButton()));
    advance(0.5);
    EXPECT_EQ(task->state(), HTTPDataTask::State::Running);

    navigation->popViewController(false); // back from the device type step
    advance(0.5);
    EXPECT_EQ(task->state(), HTTPDataTask::State::Running);
    navigation->popViewController(false); // back from this step
    advance(0.5);
    EXPECT_NE(task->state(), HTTPDataTask::State::Running);
}

// ---- Picture

TEST_F(AccessoryGrid, Png)
{
    corvex::Scoped<ImageCache> pictures;
    auto* step = push(new RDRemoteTypesController());
    ASSERT_TRUE(answered(QStringLiteral("list_connects")));
    // The server's default list has three kinds.
    ASSERT_EQ(step->rcSystemList().size(), 3);
    // The kinds' pictures come from the stand-in's web site.
    ASSERT_TRUE(corvex::test::waitUntil([&] {
        for (int item = 0; item < 3; ++item) {
            auto* cell = qobject_cast<RDRemoteTypeCell*>(step->collectionView()->cellForItem(IndexPath::forItem(item, 0)));
            if (!cell || cell->iconView()->image().isNull())
                return false;
        }
        return true;
    }));
    corvex::test::grabPng(window(), QStringLiteral("RDRemoteTypesController"));
}

} // namespace
