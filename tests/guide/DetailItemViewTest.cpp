// The detail page view (information, Weibo and quiz pages) and the remote side panel.
#include "engine/RDeviceLocalControl.h"
#include "guide/GuideInstall.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/detail/ProgramInfosView.h"
#include "guide/detail/ProgramWeiboList.h"
#include "platform/core/Scoped.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QJsonObject>

namespace {

// A Weibo list that records what the page view asks of it.
class RecordingWeiboList final : public ProgramWeiboList {
public:
    // Keeps a borrowed pointer to the fixture's `calls`, which lives as long as the test, and
    // names its own view so the view can be told apart from the page view's other pages.
    explicit RecordingWeiboList(QStringList* calls)
        : m_calls(calls)
        , m_view(new View())
    {
        m_view->setName(QStringLiteral("RecordingWeibos"));
    }
    View* view() override { return m_view; }
    // Each recorded call adds one entry; the parameterised test joins the entries with commas, so
    // this wording must match the expected strings exactly, e.g. "setPid 7,reload".
    void setPid(quint64 pid) override { m_calls->append(QStringLiteral("setPid %1").arg(pid)); }
    // Posts are stored and returned without being recorded, so a test can read back how many posts
    // the page view handed over.
    void setMarrWeiboLists(std::shared_ptr<LiveProgram::WeiboList> posts) override { m_posts = std::move(posts); }
    [[nodiscard]] std::shared_ptr<LiveProgram::WeiboList> marrWeiboLists() const override { return m_posts; }
    void reloadPgmWeiboLists() override { m_calls->append(QStringLiteral("reload")); }
    void refreshingTabView() override { m_calls->append(QStringLiteral("refresh")); }
    void removeWeibosInfos() override { m_calls->append(QStringLiteral("remove")); }

private:
    QStringList* m_calls;
    QPointer<View> m_view;
    std::shared_ptr<LiveProgram::WeiboList> m_posts;
};

class DetailItemTest : public corvex::test::GuideScreenTest {
protected:
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        // Every Weibo list the page view builds during a test comes from this factory and writes
        // into `calls`.
        pages->registerWeiboList([this] { return std::make_unique<RecordingWeiboList>(&calls); });
    }
    void TearDown() override
    {
        // Detaches the controller and views that show() built before the base fixture tears itself
        // down.
        window()->setRootViewController(nullptr);
        GuideScreenTest::TearDown();
    }

    // The item view sits at y=200 in its parent, but the tests expect each page at (0, 0, 375,
    // 400), so pages are laid out in the item view's own coordinates. The root controller becomes
    // the delegate, which the info page later reports as its super controller.
    DetailItemView* show()
    {
        auto* root = new ViewController;
        window()->setRootViewController(root);
        itemView = new DetailItemView(QRectF(0, 200, 375, 400));
        itemView->setDelegate(root);
        root->view()->addSubview(itemView);
        return itemView;
    }

    // The posts are null entries, so only their count matters to these tests: two posts lead to a
    // reload and one or none to a refresh in the cases below.
    static LiveProgram record(quint64 epId, quint64 pid, int posts)
    {
        LiveProgram program;
        program.ep_id = epId;
        program.pid = pid;
        for (int i = 0; i < posts; ++i)
            program.marrWeibos->append(nullptr);
        return program;
    }

    corvex::Scoped<DetailPageRegistry> pages;
    QStringList calls;
    DetailItemView* itemView = nullptr;
};

struct WeiboCase {
    const char* name;
    quint64 epId;
    quint64 pid;
    int posts;
    // The calls the Weibo list should have seen, joined with commas in order.
    const char* calls;
};

class WeiboPage : public DetailItemTest, public ::testing::WithParamInterface<WeiboCase> {};

} // namespace

// Opening the Weibo page sets page 1 and hides the info page. The cases show which id goes to
// setPid: ep_id when it is not zero, otherwise pid.
TEST_P(WeiboPage, GivesTheProgrammeAndShowsOrRefreshes)
{
    show()->appearPgmWeibosViewWithPgmInfos(record(GetParam().epId, GetParam().pid, GetParam().posts));
    EXPECT_EQ(calls.join(QLatin1Char(',')), QString::fromLatin1(GetParam().calls));
    EXPECT_EQ(itemView->displayItemView(), 1);
    EXPECT_TRUE(itemView->pgmInfosView()->isHidden());
}

// Traced: {7, 3, 2} sends ep_id 7 and reloads; {0, 3, 2} falls back to pid 3; {7, 3, 1} sends 7
// but refreshes; {0, 0, 0} sends 0 and refreshes.
INSTANTIATE_TEST_SUITE_P(
    Records, WeiboPage,
    ::testing::Values(WeiboCase{"EpisodeIdFirst", 7, 3, 2, "setPid 7,reload"},
                      WeiboCase{"ProgrammeIdWithoutEpisode", 0, 3, 2, "setPid 3,reload"},
                      WeiboCase{"OnePostRefreshesFromTheServer", 7, 3, 1, "setPid 7,refresh"},
                      WeiboCase{"NoPostsRefreshes", 0, 0, 0, "setPid 0,refresh"}),
    [](const auto& info) { return std::string(info.param.name); });

// Before any switch, the quiz view is visible and topmost, and all three pages fill the 375×400
// item view. Switching to the info page hides the quiz view and the Weibo page.
TEST_F(DetailItemTest, TheQuizViewOnTopGoesAtTheFirstSwitchAndEveryPageFillsTheView)
{
    show();
    View* quiz = itemView->pgmInteractionView();
    ASSERT_TRUE(quiz);
    EXPECT_FALSE(quiz->isHidden());
    EXPECT_EQ(itemView->subviews().last(), quiz);
    EXPECT_EQ(itemView->mdictSubviews().size(), 3);
    for (const auto& page : itemView->mdictSubviews())
        EXPECT_EQ(page->frame(), QRectF(0, 0, 375, 400));

    itemView->reloadProgramInfosWithInfos(record(0, 3, 0));
    EXPECT_TRUE(quiz->isHidden());
    EXPECT_FALSE(itemView->pgmInfosView()->isHidden());
    EXPECT_TRUE(itemView->pgmWeiboController()->view()->isHidden());
    EXPECT_EQ(itemView->displayItemView(), 0);
    EXPECT_EQ(itemView->pgmInfosView()->superController(), itemView->delegate());

    // After a resize to 414×500 and a layout pass, the info page follows at (0, 0, 414, 500).
    itemView->setFrame(QRectF(0, 200, 414, 500));
    itemView->layoutIfNeeded();
    EXPECT_EQ(itemView->pgmInfosView()->frame(), QRectF(0, 0, 414, 500));

    itemView->refreshWeiboTabDatas();
    itemView->removePgmWeiboInfos();
    // Only these two entries appear, so switching to the info page made no call on the Weibo list;
    // each forwarding method calls the list exactly once.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("refresh"), QStringLiteral("remove")}));
}

TEST_F(DetailItemTest, WithoutTheNewsScreensPlaceholdersStandIn)
{
    // A second scoped registry, with nothing registered on it here, is live while show() builds
    // the view. The view must still give a Weibo controller and a quiz view, and the controller
    // keeps the programme's two posts.
    corvex::Scoped<DetailPageRegistry> empty;
    show();
    ASSERT_TRUE(itemView->pgmWeiboController());
    ASSERT_TRUE(itemView->pgmInteractionView());
    itemView->appearPgmWeibosViewWithPgmInfos(record(7, 3, 2));
    EXPECT_EQ(itemView->displayItemView(), 1);
    EXPECT_EQ(itemView->pgmWeiboController()->marrWeiboLists()->size(), 2);
}

struct KeyCase {
    const char* name;
    // A pointer to a member getter, so one test body can tap any of the panel's buttons.
    Button* (DetailRightSideViewController::*button)() const;
    qint64 remoteId;
    // The codes expected in the single record, in the order they are sent.
    QStringList codes;
};

class SidePanelKeys : public DetailItemTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    // Saves remote 1 with a distinct code string for each key and makes it the current device. The
    // expected codes are looked up in this map, so each case shows which key a button sends.
    void SetUp() override
    {
        DetailItemTest::SetUp();
        QJsonObject keys;
        for (int digit = 0; digit <= 9; ++digit)
            keys.insert(QString::number(digit), key(QStringLiteral("1,38000,%1").arg(digit)));
        keys.insert(QStringLiteral("ok"), key(QStringLiteral("1,38000,99")));
        keys.insert(QStringLiteral("back"), key(QStringLiteral("1,38000,50")));
        keys.insert(QStringLiteral("right"), key(QStringLiteral("1,38000,51")));
        keys.insert(QStringLiteral("left"), key(QStringLiteral("1,38000,52")));
        keys.insert(QStringLiteral("mute"), key(QStringLiteral("1,38000,53")));
        RDeviceLocalControl::sharedManager().setDevice(saveRemote(1, keys));
    }
};

TEST_P(SidePanelKeys, EachKeySendsItsCode)
{
    // The panel comes from its nib through the scene registry, so the tapped buttons are the ones
    // the nib builds. The remote id is set before the panel is shown.
    auto* panel = SceneRegistry::instance().nib<DetailRightSideViewController>(
        QString::fromLatin1(DetailRightSideViewController::kNibName));
    ASSERT_TRUE(panel);
    panel->setRemoteId(GetParam().remoteId);
    window()->setRootViewController(panel);
    ASSERT_TRUE(driver().tap((panel->*GetParam().button)()));
    // One tap gives one record, even when that record carries several codes.
    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records().front().codes, GetParam().codes);
}

// Volume up sends the "right" key and volume down the "left" key. With remote id 105, the
// programme button sends digits 1, 0 and 5, then ok. With id 0 it still sends digit 0 and then ok,
// so a zero id is not skipped.
INSTANTIATE_TEST_SUITE_P(
    Keys, SidePanelKeys,
    ::testing::Values(KeyCase{"Back", &DetailRightSideViewController::backButton, 0, {QStringLiteral("1,38000,50")}},
                      KeyCase{"VolumeUpIsRight", &DetailRightSideViewController::volumeUpButton, 0, {QStringLiteral("1,38000,51")}},
                      KeyCase{"VolumeDownIsLeft", &DetailRightSideViewController::volumeDownButton, 0, {QStringLiteral("1,38000,52")}},
                      KeyCase{"Mute", &DetailRightSideViewController::muteButton, 0, {QStringLiteral("1,38000,53")}},
                      KeyCase{"ChannelZeroIsSentToo", &DetailRightSideViewController::programButton, 0,
                              {QStringLiteral("1,38000,0"), QStringLiteral("1,38000,99")}},
                      KeyCase{"ChannelDigitsThenOk", &DetailRightSideViewController::programButton, 105,
                              {QStringLiteral("1,38000,1"), QStringLiteral("1,38000,0"), QStringLiteral("1,38000,5"),
                               QStringLiteral("1,38000,99")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailItemTest, SidePanelWithoutARemoteSendsNothingAndSaysSo)
{
    // With no device set, neither tap may send anything, and the shared overlay must show the
    // status text instead.
    RDeviceLocalControl::sharedManager().setDevice(nullptr);
    auto* panel = new DetailRightSideViewController;
    panel->setRemoteId(12);
    window()->setRootViewController(panel);
    ASSERT_TRUE(driver().tap(panel->programButton()));
    ASSERT_TRUE(driver().tap(panel->muteButton()));
    EXPECT_TRUE(recorder.records().empty());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("请选择遥控器"));
    // Panel widths are checked at two screen widths: 320 gives 93 and 414 gives 121.
    EXPECT_DOUBLE_EQ(DetailRightSideViewController::panelWidth(320), 93);
    EXPECT_DOUBLE_EQ(DetailRightSideViewController::panelWidth(414), 121);
    corvex::test::grabPng(window(), QStringLiteral("DetailRightSideViewController"));
}
