/*
 * Tests the programme detail container, DetailTabBarViewController, which DetailControllerAdapter
 * opens as the centre of a SideDrawerController. The tests cover which record it asks for, which
 * bottom-bar tabs and pages it builds from the answer, the notifications that taps post, how a
 * schedule row reloads it, and the remote side panel's size, keys, swipes and feedback. They also
 * check the container's static helpers: bar geometry, live-video detection and newsType parsing.
 * The DetailTest fixture pushes the drawer onto a navigation stack whose root is a plain opener.
 * It then waits in awaitRecord until the pgm_details answer has either built the bottom bar or
 * raised an alert. Meanwhile it collects four container notifications, in order, in `posted`. The
 * expected tabs follow the server's record for each pid; for example, pid 101 yields all five
 * titles.
 */
#include "account/ShareHelper.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/detail/LiveDetailPage.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/detail/ParagraphTextView.h"
#include "guide/detail/ProgramInfosView.h"
#include "guide/hots/HotsDetailOpener.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/ProgramEPG.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"
#include "tests/support/ScreenLint.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <functional>
#include <optional>

namespace {

using Detail = DetailTabBarViewController;

// A live detail page that records what the container hands it.
class RecordingLivePage final : public ViewController, public LiveDetailPage {
public:
    // Counts resets so that a test can tell how often the container started the page over; one
    // load plus one reload makes 2.
    void clearLivePgm() override
    {
        ++cleared;
        program.reset();
    }
    void setLivePgm(std::shared_ptr<LiveProgram> p) override { program = std::move(p); }
    void setIsHaveLiveVideo(bool has) override { liveVideo = has; }
    void setupChannelDatas(const ChannelModel& c) override { channel = c; }
    void setProvider(const std::optional<ProviderModel>& p) override { provider = p; }

    // Public so that assertions can read what the container handed over.
    int cleared = 0;
    std::shared_ptr<LiveProgram> program;
    bool liveVideo = false;
    ChannelModel channel;
    std::optional<ProviderModel> provider;
};

// controlId copies cid, so the side panel's remote number equals the channel id (12 in the drawer
// tests). curPGMName holds a name that the live page must not receive, so any copy of it is
// caught.
ChannelModel channelOf(quint64 cid, quint64 pid, quint64 epgId = 0, qint64 sectionId = 0)
{
    ChannelModel channel;
    channel.cid = cid;
    channel.name = QStringLiteral("CCTV-%1").arg(cid);
    channel.pid = pid;
    channel.epgId = epgId;
    channel.sectionId = sectionId;
    channel.controlId = cid;
    channel.curPGMTime = QStringLiteral("2026-12-14 19:00:00");
    channel.curPGMName = QStringLiteral("不应抄走的名字");
    return channel;
}

class DetailTest : public corvex::test::GuideScreenTest {
protected:
    // The clock is pinned so that time-dependent answers do not vary between runs. The root is a
    // plain controller, so an opened detail makes the stack two deep.
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        corvex::test::setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
        opener = new ViewController();
        navigation = new NavigationController(opener);
        window()->setRootViewController(navigation);
        for (const char* name : {Detail::kStartPlayer, Detail::kPausePlayer, Detail::kSelectedInfo, Detail::kSelectedWeibo}) {
            const QString n = QString::fromLatin1(name);
            // Each observer appends the notification's name, so `posted` keeps both which
            // notifications arrived and in what order.
            NotificationCenter::defaultCenter().addObserver(&observer, n, [this, n](const Notification&) { posted << n; });
        }
    }
    // The observer lambdas capture `this`, so they are removed before the base teardown runs.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(&observer);
        GuideScreenTest::TearDown();
    }

    // Pushes the detail of the channel through the adapter and waits for its record.
    Detail* open(const ChannelModel& channel, bool isNeedEPG = false)
    {
        DetailControllerAdapter adapter;
        adapter.isNeedEPG = isNeedEPG;
        drawer = adapter.pushDetailViewController(opener, channel, false);
        // If the adapter pushes nothing, detail stays null and awaitRecord returns at once. The
        // caller's ASSERT then reports the failure.
        auto* detail = drawer ? qobject_cast<Detail*>(drawer->centerViewController()) : nullptr;
        awaitRecord(detail);
        return detail;
    }
    // Until the record has been shown or refused, and no loading overlay holds the touches a
    // test makes next (under load it can outlast the record's own answer).
    void awaitRecord(Detail* detail, int answers = 1)
    {
        if (!detail)
            return;
        // At least `answers` pgm_details answers must have arrived. A dictionary answer builds the
        // bottom bar, and a rejected answer raises an alert instead, so either one ends the wait.
        EXPECT_TRUE(corvex::test::waitUntil([&] {
            return answered(QStringLiteral("pgm_details")).size() >= answers
                   && (detail->buttomToolView() || !AlertView::visibleAlerts().isEmpty());
        }));
        settle();
        // Without this, a tap made straight afterwards could land on a loading overlay that has
        // not yet gone.
        EXPECT_TRUE(waitForTouches());
    }
    // Titles in the bar's left-to-right order, read from each button's normal state.
    [[nodiscard]] static QStringList barTitles(Detail* detail)
    {
        QStringList titles;
        for (Button* button : detail->buttomToolView()->items())
            titles << button->titleForState(unsigned(ControlState::Normal));
        return titles;
    }
    // Returns the first button with that title, or nullptr when the record left that tab out.
    [[nodiscard]] static Button* barButton(Detail* detail, const QString& title)
    {
        for (Button* button : detail->buttomToolView()->items()) {
            if (button->titleForState(unsigned(ControlState::Normal)) == title)
                return button;
        }
        return nullptr;
    }
    // The titles of the selected buttons; exactly one is expected to be marked at a time.
    [[nodiscard]] static QStringList marked(Detail* detail)
    {
        QStringList titles;
        for (Button* button : detail->buttomToolView()->items()) {
            if (button->isSelected())
                titles << button->titleForState(unsigned(ControlState::Normal));
        }
        return titles;
    }

    ViewController* opener = nullptr;
    NavigationController* navigation = nullptr;
    SideDrawerController* drawer = nullptr;
    QObject observer;
    QStringList posted;
};

// --- The request rule, against the stand-in ---

struct RequestCase {
    const char* name;
    quint64 pid;
    quint64 epgId;
    qint64 sectionId;
    const char* type;
    const char* rid;
};

class DetailRequest : public DetailTest, public ::testing::WithParamInterface<RequestCase> { };

// The rule: a non-zero pid asks type 1 with rid = pid. Otherwise a non-zero epgId asks type 0 with
// rid = epgId. Otherwise the request asks type 1 with rid = sectionId. For example, pid 0 with
// epgId 9 gives type "0" and rid "9".
TEST_P(DetailRequest, AsksForTheProgrammeElseTheScheduleEntryElseTheSection)
{
    const RequestCase& row = GetParam();
    open(channelOf(7, row.pid, row.epgId, row.sectionId));
    const auto asked = answered(QStringLiteral("pgm_details"));
    // The container asks first; the live page's information view then asks for its broadcasts.
    ASSERT_FALSE(asked.isEmpty());
    // Only the first request is checked, because the information view makes later requests of its
    // own.
    EXPECT_EQ(asked.first().queryValue(QStringLiteral("type")), QString::fromLatin1(row.type));
    EXPECT_EQ(asked.first().queryValue(QStringLiteral("rid")), QString::fromLatin1(row.rid));
}

INSTANTIATE_TEST_SUITE_P(Rule, DetailRequest,
                         ::testing::Values(RequestCase{"NoProgrammeNoEntry", 0, 0, 77, "1", "77"},
                                           RequestCase{"Programme", 5, 9, 77, "1", "5"},
                                           RequestCase{"ScheduleEntry", 0, 9, 77, "0", "9"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The bar ---

struct BarCase {
    const char* name;
    quint64 pid;
    bool isNeedEPG;
    QStringList titles;
    int pages;
};

class DetailBar : public DetailTest, public ::testing::WithParamInterface<BarCase> { };

TEST_P(DetailBar, TitlesAndPagesFollowTheRecordWithDetailsSelected)
{
    const BarCase& row = GetParam();
    Detail* detail = open(channelOf(1, row.pid), row.isNeedEPG);
    ASSERT_TRUE(detail);
    // The container's title list and the buttons actually shown must agree entry for entry.
    EXPECT_EQ(detail->marrTitles(), row.titles);
    EXPECT_EQ(barTitles(detail), row.titles);
    // The pages number fewer than the titles. 微博 and 详情 share page 0, and 节目单 is presented rather
    // than paged. So pages = 1 + one for 资讯 + one for 互动; for example, all five titles make 3.
    EXPECT_EQ(detail->viewControllers().size(), row.pages);
    EXPECT_EQ(detail->selectedIndex(), 0);
    EXPECT_EQ(marked(detail), QStringList{QStringLiteral("详情")});
    // Opening posts start-player and then selected-info, in that order.
    EXPECT_EQ(posted, QStringList({QString::fromLatin1(Detail::kStartPlayer), QString::fromLatin1(Detail::kSelectedInfo)}));
    // The container's own tab bar stays hidden, and ButtomToolView takes its place.
    EXPECT_TRUE(detail->isTabBarHidden());
    // The sharing helper carries this detail's context.
    EXPECT_EQ(ShareHelper::instance().isNeedEPG(), row.isNeedEPG);
    ASSERT_TRUE(ShareHelper::instance().channelModel());
    EXPECT_EQ(ShareHelper::instance().channelModel()->pid, row.pid);
}

// The full bar in its display order: news, interaction, 微博, details and schedule.
const QStringList kAllFive{QStringLiteral("资讯"), QStringLiteral("互动"), QStringLiteral("微博"), QStringLiteral("详情"),
                           QStringLiteral("节目单")};

// pid 201 has neither news nor quiz, and 301 has no schedule. An opener that needs the EPG drops
// the schedule even for 101, and 401 has a quiz only.
INSTANTIATE_TEST_SUITE_P(
    Records, DetailBar,
    ::testing::Values(
        BarCase{"NoNewsNoQuiz", 201, false, {QStringLiteral("微博"), QStringLiteral("详情"), QStringLiteral("节目单")}, 1},
        BarCase{"NewsAndQuiz", 101, false, kAllFive, 3},
        BarCase{"VirtualHasNoSchedule", 301, false, {QStringLiteral("资讯"), QStringLiteral("微博"), QStringLiteral("详情")}, 2},
        BarCase{"ScheduleOpenerHasNoSchedule", 101, true,
                {QStringLiteral("资讯"), QStringLiteral("互动"), QStringLiteral("微博"), QStringLiteral("详情")}, 3},
        BarCase{"QuizOnly", 401, false,
                {QStringLiteral("互动"), QStringLiteral("微博"), QStringLiteral("详情"), QStringLiteral("节目单")}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// At width 414, a button is 93 × 43 at y 1.8. Three buttons leave gaps of (414 − 279) / 4 = 33.75,
// so button 2 starts at 2 × 93 + 3 × 33.75 = 287.25. At 320, width scales to 320 × 93 / 414 ≈
// 71.9, height keeps the ratio 43/93, and the last gap ends exactly at 320.
TEST(DetailBarGeometry, ButtonsSpreadEvenlyAndScaleWithTheScreen)
{
    // 414 wide, three buttons: 93 × 43, gaps of (414 − 279) / 4.
    EXPECT_EQ(ButtomToolView::buttonFrame(414, 3, 0), QRectF(33.75, 1.8, 93, 43));
    EXPECT_EQ(ButtomToolView::buttonFrame(414, 3, 2).x(), 2 * 93 + 3 * 33.75);
    const QRectF four = ButtomToolView::buttonFrame(320, 4, 3);
    EXPECT_DOUBLE_EQ(four.width(), 320 * 93.0 / 414);
    EXPECT_DOUBLE_EQ(four.height(), four.width() * 43 / 93);
    EXPECT_DOUBLE_EQ(four.right() + (320 - 4 * four.width()) / 5, 320);
    EXPECT_DOUBLE_EQ(ButtomToolView::fontSize(375), 375 * 16.0 / 414);
}

// Five buttons of 93/414 of the screen are wider than the screen: they must still lie side by
// side, none over its neighbour (a tap near an edge went to the wrong page), all on screen.
TEST(DetailBarGeometry, ButtonsNeverOverlapAndStayOnScreen)
{
    // Five 93-point buttons take 465 points, more than even the widest screen tested. The test
    // walks every width, count and index. The 1e-9 tolerance absorbs rounding in the computed
    // edges.
    for (const qreal width : {320.0, 375.0, 414.0}) {
        for (int count = 1; count <= 5; ++count) {
            for (int i = 0; i < count; ++i) {
                const QRectF frame = ButtomToolView::buttonFrame(width, count, i);
                EXPECT_GE(frame.left(), -1e-9) << width << " wide, " << count << " buttons, button " << i;
                EXPECT_LE(frame.right(), width + 1e-9) << width << " wide, " << count << " buttons, button " << i;
                if (i + 1 < count) {
                    EXPECT_LE(frame.right(), ButtomToolView::buttonFrame(width, count, i + 1).left() + 1e-9)
                        << width << " wide, " << count << " buttons, button " << i;
                }
            }
        }
    }
}

// 资讯 pauses the player and selects page 1, whose "key" property names it. 微博 restarts the player,
// posts selected-weibo and returns to page 0.
TEST_F(DetailTest, BarTapsPostWhatTheLivePageNeedsAndScheduleNeverTakesTheMark)
{
    Detail* detail = open(channelOf(1, 101));
    ASSERT_TRUE(detail);
    posted.clear();
    ASSERT_TRUE(driver().tap(barButton(detail, QStringLiteral("资讯"))));
    EXPECT_EQ(posted, QStringList{QString::fromLatin1(Detail::kPausePlayer)});
    EXPECT_EQ(detail->selectedIndex(), 1);
    EXPECT_EQ(detail->selectedViewController()->property("key").toString(), QStringLiteral("资讯"));
    EXPECT_EQ(marked(detail), QStringList{QStringLiteral("资讯")});

    posted.clear();
    ASSERT_TRUE(driver().tap(barButton(detail, QStringLiteral("微博"))));
    EXPECT_EQ(posted, QStringList({QString::fromLatin1(Detail::kStartPlayer), QString::fromLatin1(Detail::kSelectedWeibo)}));
    EXPECT_EQ(detail->selectedIndex(), 0);

    posted.clear();
    // 节目单 only pauses the player and presents the schedule modally. The mark stays on 微博 and the
    // page index stays 0.
    ASSERT_TRUE(driver().tap(barButton(detail, QStringLiteral("节目单"))));
    settle();
    EXPECT_EQ(posted, QStringList{QString::fromLatin1(Detail::kPausePlayer)});
    EXPECT_EQ(marked(detail), QStringList{QStringLiteral("微博")});
    EXPECT_EQ(detail->selectedIndex(), 0);
    EXPECT_TRUE(qobject_cast<ChannelEPGForIphoneViewController*>(detail->presentedViewController()));
}

TEST_F(DetailTest, AScheduleRowReloadsTheSameContainerWithItsProgrammeAndReusesTheLivePage)
{
    // The container builds the live page through the registry. The factory hands out this recorder
    // once and returns nullptr afterwards, so keeping the same page across a reload is observable.
    auto* live = new RecordingLivePage;
    corvex::Scoped<NibRegistry> nibs;
    corvex::Scoped<SceneRegistry> registry;
    installGuide();
    // Registered after installGuide, so the factory registered last for the live-detail nib is the
    // recorder.
    SceneRegistry::instance().registerNib(QString::fromLatin1(Detail::kLiveDetailNib), [&live]() -> ViewController* {
        return std::exchange(live, nullptr);
    });
    ProviderModel provider;
    provider.prov_id = 101;
    DetailControllerAdapter adapter;
    adapter.provider = provider;
    drawer = adapter.pushDetailViewController(opener, channelOf(1, 101), false);
    auto* detail = qobject_cast<Detail*>(drawer->centerViewController());
    awaitRecord(detail);
    auto* page = dynamic_cast<RecordingLivePage*>(detail->liveDetailViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->program);
    // The programme and channel names come from the answer for pid 101. The page's channel has
    // curPGMName empty even though channelOf set it.
    EXPECT_EQ(page->program->pgm_name, QStringLiteral("新闻联播"));
    EXPECT_EQ(page->program->channel_name, QStringLiteral("CCTV-1"));
    EXPECT_TRUE(page->liveVideo);
    EXPECT_EQ(page->channel.cid, 1u);
    EXPECT_TRUE(page->channel.curPGMName.isEmpty());
    ASSERT_TRUE(page->provider);
    EXPECT_EQ(page->provider->prov_id, 101);

    ASSERT_TRUE(driver().tap(barButton(detail, QStringLiteral("节目单"))));
    settle();
    auto* schedule = qobject_cast<ChannelEPGForIphoneViewController*>(detail->presentedViewController());
    ASSERT_TRUE(schedule);
    ProgramEPG row;
    row.pid = 401;
    row.epg_id = 4010;
    row.time = QStringLiteral("2026-12-14 21:30:00");
    posted.clear();
    // A row with pid 401 makes a second pgm_details request with rid 401, and the row's epg_id and
    // time are copied into the container's channel.
    schedule->showPgmDetailForEpg(row);
    EXPECT_TRUE(corvex::test::waitUntil([&] { return page->program && page->program->pgm_name == QStringLiteral("今日关注"); }));
    settle();
    const auto asked = answered(QStringLiteral("pgm_details"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().queryValue(QStringLiteral("rid")), QStringLiteral("401"));
    EXPECT_EQ(detail->channelModel().epgId, 4010u);
    EXPECT_EQ(detail->channelModel().curPGMTime, row.time);
    // The reload stays inside the same drawer, container and live page. cleared reaches 2, once
    // for each load.
    EXPECT_EQ(drawer->centerViewController(), detail);
    EXPECT_EQ(detail->liveDetailViewController(), page);
    EXPECT_EQ(page->cleared, 2);
    EXPECT_EQ(page->program->pgm_name, QStringLiteral("今日关注"));
    // The new record has no stream for this channel, so the live-video flag drops to false.
    EXPECT_FALSE(page->liveVideo);
    // A reload moves the mark back to 详情 and posts selected-info again.
    EXPECT_EQ(marked(detail), QStringList{QStringLiteral("详情")});
    EXPECT_TRUE(posted.contains(QString::fromLatin1(Detail::kSelectedInfo)));
}

TEST_F(DetailTest, NewsAndQuizPagesComeFromTheFactoriesWithTheRecordsData)
{
    corvex::Scoped<DetailPageRegistry> factories;
    QJsonArray categories;
    qint64 newsPid = 0;
    QString programName;
    qint64 section = 0;
    // The factories record what they receive: the categories parsed from newsType, the programme's
    // pid and name, and, for the quiz page, the section (12 in the answer for pid 101).
    DetailPageRegistry::instance().registerNewsPage([&](const QJsonArray& c, qint64 pid, const QString& name) -> ViewController* {
        categories = c;
        newsPid = pid;
        programName = name;
        return new ViewController;
    });
    DetailPageRegistry::instance().registerQuizPage([&](qint64 lid) -> ViewController* {
        section = lid;
        return new ViewController;
    });
    Detail* detail = open(channelOf(1, 101));
    ASSERT_TRUE(detail);
    EXPECT_EQ(categories.size(), 3);
    EXPECT_EQ(newsPid, 101);
    EXPECT_EQ(programName, QStringLiteral("新闻联播"));
    EXPECT_EQ(section, 12);
    // Page 2 must be the quiz page, tagged 互动 through its "key" property.
    EXPECT_EQ(detail->viewControllers().at(2)->property("key").toString(), QStringLiteral("互动"));

    // "newsType" that is no JSON: the news page still comes, with no categories.
    server.setOperation(QStringLiteral("pgm_details"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"pid": 9, "newsType": "[{oops", "is_guess": false})");
    });
    categories = QJsonArray{1};
    Detail* second = open(channelOf(1, 9));
    EXPECT_TRUE(corvex::test::waitUntil([&] { return second->buttomToolView() != nullptr; }));
    EXPECT_TRUE(categories.isEmpty());
    EXPECT_EQ(newsPid, 9);
}

// The scoped registry starts with no factories, so pages 1 and 2 fall back to placeholder
// controllers.
TEST_F(DetailTest, WithoutFactoriesTheNewsAndQuizPagesArePlaceholders)
{
    corvex::Scoped<DetailPageRegistry> factories;
    Detail* detail = open(channelOf(1, 101));
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->viewControllers().size(), 3);
    EXPECT_TRUE(qobject_cast<CXPlaceholderViewController*>(detail->viewControllers().at(1)));
    EXPECT_TRUE(qobject_cast<CXPlaceholderViewController*>(detail->viewControllers().at(2)));
}

TEST_F(DetailTest, ANonDictionaryAnswerSaysSoAndConfirmPopsTheDetail)
{
    // An array is a valid JSON answer but not a dictionary record, so the container must reject
    // it.
    server.setOperation(QStringLiteral("pgm_details"), [](const StandInRequest&) { return StandInResponse::json("[1, 2]"); });
    Detail* detail = open(channelOf(1, 101));
    ASSERT_TRUE(detail);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
    ASSERT_TRUE(corvex::test::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->message(), QStringLiteral("加载超时，请稍后再试！"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    // A rejected record builds no titles. Confirming the alert pops the drawer, leaving only the
    // opener.
    EXPECT_TRUE(detail->marrTitles().isEmpty());
    tapAlertButton(alert, 0);
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

// --- The drawer ---

struct DrawerCase {
    const char* name;
    qreal width;
    qreal rightSize;
};

class DetailDrawer : public DetailTest, public ::testing::WithParamInterface<DrawerCase> { };

TEST_P(DetailDrawer, TheSidePanelLeavesTheScreensStripOfTheDetail)
{
    // The side panel's width follows the screen: 227 at width 320 and 293 at width 414. At the
    // default 375, it keeps SideDrawerController's constant.
    AppInfo::instance().setScreenSize(QSizeF(GetParam().width, 667));
    open(channelOf(12, 101));
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->rightSize(), GetParam().rightSize);
}

INSTANTIATE_TEST_SUITE_P(Widths, DetailDrawer,
                         ::testing::Values(DrawerCase{"Narrow320", 320, 227}, DrawerCase{"Wide414", 414, 293},
                                           DrawerCase{"Default375", 375, SideDrawerController::kDefaultRightSize}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailTest, ThePushedDrawerHidesTheBottomBarAndHandsThePanelTheRemoteNumber)
{
    // channelOf(12, …) gives controlId 12, which must reach the right panel as its remote-id
    // property.
    open(channelOf(12, 101));
    ASSERT_TRUE(drawer);
    EXPECT_EQ(navigation->topViewController(), drawer);
    EXPECT_TRUE(drawer->hidesBottomBarWhenPushed());
    ASSERT_TRUE(drawer->rightViewController());
    EXPECT_EQ(drawer->rightViewController()->property(DetailControllerAdapter::kRemoteIdProperty).toULongLong(), 12u);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

TEST_F(DetailTest, TheGuidesRegistryOpensTheRealDetailWithTheOpenersFlags)
{
    // The scoped registry together with installGuide makes the guide's own opener the one pushing
    // the detail, not the fixture's recorder.
    corvex::Scoped<ProgrammeDetailRegistry> registry; // the installed opener, not the recorder
    installGuide();
    ProgrammeDetailRegistry::Request request;
    request.channel = channelOf(1, 101);
    request.epg = ProgrammeDetailRegistry::Tab::Hidden;
    request.channelTab = ProgrammeDetailRegistry::Tab::Shown;
    ProgrammeDetailRegistry::instance().pushDetailViewController(opener, request, false);
    auto* pushed = qobject_cast<SideDrawerController*>(navigation->topViewController());
    ASSERT_TRUE(pushed);
    auto* detail = qobject_cast<Detail*>(pushed->centerViewController());
    ASSERT_TRUE(detail);
    awaitRecord(detail);
    // Requesting the EPG tab as Hidden sets isNeedEPG, and that flag removes 节目单 from the titles.
    EXPECT_TRUE(detail->isNeedEPG());
    EXPECT_TRUE(detail->isNeedChannel());
    EXPECT_FALSE(detail->marrTitles().contains(QStringLiteral("节目单")));
}

TEST_F(DetailTest, AHotSectionOpensWithoutScheduleWithTheChannelAndItsOperator)
{
    ChannelModel item = channelOf(3, 301);
    // The hot-section opener goes through the registry's recorder (details->opened), so the test
    // checks the request instead of a pushed screen.
    HotsDetailOpener::open(item, corvex::test::gehua(corvex::test::Cooperation::No), opener);
    ASSERT_EQ(details->opened.size(), 1u);
    EXPECT_EQ(details->opened.front().epg, ProgrammeDetailRegistry::Tab::Hidden);
    EXPECT_EQ(details->opened.front().channelTab, ProgrammeDetailRegistry::Tab::Shown);
    ASSERT_TRUE(details->opened.front().provider);
    EXPECT_EQ(details->opened.front().provider, corvex::test::gehua(corvex::test::Cooperation::No));
}

// --- What the user sees of the detail ---

TEST_F(DetailTest, TheInformationPageReachesTheBottomBar)
{
    Detail* detail = open(channelOf(1, 101));
    ASSERT_TRUE(detail);
    auto* live = qobject_cast<LiveDetailsViewController*>(detail->viewControllers().value(0));
    ASSERT_TRUE(live);
    const QRect page(live->itemView()->mapTo(window(), QPoint(0, 0)), live->itemView()->size());
    const QRect bar(detail->buttomToolView()->mapTo(window(), QPoint(0, 0)), detail->buttomToolView()->size());
    // QRect::bottom() is top + height − 1, so the +1 compares the page's lower edge with the bar's
    // top, within one point.
    EXPECT_NEAR(page.bottom() + 1, bar.top(), 1) << "a band lies between the page and the bar";
}

namespace {


// The part of a key's glyph that stands out from the panel: its extent (points) inside the key's
// ring, of pixels with a contrast of at least 3 to the panel's colour.
qreal glyphExtent(const QImage& shot, const QRect& key, const QColor& panel)
{
    // Key rectangles are in points and the image is in device pixels, so each coordinate is
    // multiplied by the image's pixel ratio.
    const qreal scale = shot.devicePixelRatio();
    // Trims a fifth off each side to skip the key's ring. For a 50-point key, the scan covers the
    // middle 30 × 30 points.
    const QRect inner = key.adjusted(key.width() / 5, key.height() / 5, -key.width() / 5, -key.height() / 5);
    QRect found;
    for (int y = int(inner.top() * scale); y <= int(inner.bottom() * scale); ++y) {
        for (int x = int(inner.left() * scale); x <= int(inner.right() * scale); ++x) {
            if (corvex::test::contrastRatio(shot.pixel(x, y), panel.rgb()) >= 3.0)
                found |= QRect(x, y, 1, 1);
        }
    }
    // The larger side of the box around all contrasting pixels, converted back to points. The test
    // requires at least 0.3 of the key's width, for example 15 points for a 50-point key.
    return found.isEmpty() ? 0 : std::max(found.width(), found.height()) / scale;
}

} // namespace

TEST_F(DetailTest, TheSidePanelShowsLegibleKeysAcrossItsWidth)
{
    open(channelOf(1, 101));
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(waitForTouches());
    // A leftward drag from x 300 to x 80 opens the right panel, and advancing one second lets its
    // animation finish.
    driver().drag(QPointF(300, 150), QPointF(80, 150));
    corvex::test::advance(1);
    ASSERT_TRUE(drawer->isRightOpen());
    auto* panel = qobject_cast<DetailRightSideViewController*>(drawer->rightViewController());
    ASSERT_TRUE(panel);
    const QRect area(panel->view()->mapTo(window(), QPoint(0, 0)), panel->view()->size());
    const QImage shot = window()->grab().toImage();
    // The panel colour is sampled 3 points inside the panel's right edge and 80 points down, a
    // spot where no key lies.
    const QColor ground = shot.pixelColor(QPoint(int((area.right() - 3) * shot.devicePixelRatio()),
                                                 int((area.top() + 80) * shot.devicePixelRatio())));
    QRect keys;
    QSet<int> columns;
    for (Button* key : {panel->backButton(), panel->volumeUpButton(), panel->volumeDownButton(), panel->muteButton(),
                        panel->programButton()}) {
        const QRect shown(key->mapTo(window(), QPoint(0, 0)), key->size());
        ASSERT_TRUE(area.contains(shown));
        keys |= shown;
        // Distinct key centres on the x axis count columns; two or more show that the keys use the
        // panel's width.
        columns.insert(shown.center().x());
        EXPECT_GE(glyphExtent(shot, shown, ground), 0.3 * shown.width()) << key->name().toStdString();
    }
    // The keys sit in the middle of what the panel shows, in as many columns as fit.
    EXPECT_NEAR(keys.center().x(), area.center().x(), 2);
    EXPECT_GE(columns.size(), 2) << "one narrow column in a wide panel";
}

// Where a swipe towards the left starts on the detail's page (the window's y, or none when that
// part is not on screen), and whether it opens the remote side panel: everywhere but what
// scrolls sideways itself.
struct PanelSwipeCase {
    const char* name;
    // Returns the window y at which to start the swipe, or nothing when that part of the page is
    // not showing.
    std::function<std::optional<int>(LiveDetailsViewController*, QWidget*)> y;
};

std::optional<int> middleShown(QWidget* view, QWidget* window)
{
    // A missing or hidden view yields nothing, and the test then fails with "not on screen".
    if (!view || !view->isVisible())
        return std::nullopt;
    const QRect visible = QRect(view->mapTo(window, QPoint(0, 0)), view->size()) & window->rect();
    // The visible part must be more than 20 points tall before its middle counts as a place to
    // swipe; otherwise nothing is returned.
    return visible.height() > 20 ? std::optional<int>(visible.center().y()) : std::nullopt;
}

class DetailPanelSwipe : public DetailTest, public ::testing::WithParamInterface<PanelSwipeCase> {};

TEST_P(DetailPanelSwipe, OpensTheRemotePanel)
{
    Detail* detail = open(channelOf(1, 101));
    ASSERT_TRUE(detail);
    auto* live = qobject_cast<LiveDetailsViewController*>(detail->viewControllers().value(0));
    ASSERT_TRUE(live);
    const std::optional<int> y = GetParam().y(live, window());
    ASSERT_TRUE(y) << "not on screen";
    // The swipe starts 40 points inside the right edge and ends at x 80, crossing the text or list
    // being tested.
    driver().drag(QPointF(window()->width() - 40, *y), QPointF(80, *y));
    corvex::test::advance(1);
    EXPECT_TRUE(drawer->isRightOpen()) << "a swipe at y " << *y;
}

INSTANTIATE_TEST_SUITE_P(
    Places, DetailPanelSwipe,
    ::testing::Values(PanelSwipeCase{"TopOfThePage", [](LiveDetailsViewController*, QWidget*) { return std::optional<int>(150); }},
                      PanelSwipeCase{"InformationText",
                                     [](LiveDetailsViewController* live, QWidget* window) {
                                         ProgramInfosView* infos = live->itemView()->pgmInfosView();
                                         return middleShown(infos ? infos->mDetails() : nullptr, window);
                                     }},
                      PanelSwipeCase{"InformationList",
                                     [](LiveDetailsViewController* live, QWidget* window) {
                                         ProgramInfosView* infos = live->itemView()->pgmInfosView();
                                         return middleShown(infos ? infos->tableView() : nullptr, window);
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The introduction is text to read inside the real detail page too: a drag along it from left
// to right selects its first characters (neither the side drawer around the page nor its
// pages take that drag) and Ctrl+C copies them; a swipe to the left over it still opens the
// remote panel (DetailPanelSwipe).
TEST_F(DetailTest, ADragAlongTheIntroductionSelectsItsStartAndCtrlCCopiesIt)
{
    Detail* detail = open(channelOf(1, 101));
    ASSERT_TRUE(detail);
    auto* live = qobject_cast<LiveDetailsViewController*>(detail->viewControllers().value(0));
    ASSERT_TRUE(live);
    ProgramInfosView* infos = live->itemView()->pgmInfosView();
    ParagraphTextView* text = infos ? infos->mDetails() : nullptr;
    ASSERT_TRUE(text && text->isVisible());
    const QString whole = text->text();
    ASSERT_GT(whole.size(), 4);
    const QRect onScreen = QRect(text->mapTo(window(), QPoint(0, 0)), text->size()) & window()->rect();
    ASSERT_GT(onScreen.height(), 10) << "the introduction is not on screen";
    // The drag runs at most 8 points below the introduction's visible top, which keeps it on the
    // first line.
    const int line = onScreen.top() + std::min(onScreen.height() / 2, 8);
    const QList<ViewController*> screens = navigation->viewControllers();
    QGuiApplication::clipboard()->clear();

    // The drag goes from the text's left edge to its middle. Ten steps, with the release after a
    // rest, make it a selection drag rather than a flick.
    driver().drag(QPointF(onScreen.left() + 1, line), QPointF(onScreen.center().x(), line), 10, corvex::test::DragRelease::AfterRest);
    corvex::test::advance(1);
    driver().pressKey(Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_FALSE(copied.isEmpty()) << "the drag selected nothing";
    EXPECT_LT(copied.size(), whole.size()) << "half a line took the whole text";
    // The copied text must be a non-empty prefix shorter than the whole, and neither a drawer side
    // nor the navigation stack may change.
    EXPECT_TRUE(whole.startsWith(copied)) << copied.toStdString();
    EXPECT_FALSE(drawer->isSideOpen()) << "the drag opened a side of the drawer";
    EXPECT_EQ(navigation->viewControllers(), screens) << "the drag went back from the detail";
}

// A user who never swiped there learns of the panel from the tab at the page's edge: on screen,
// at the right edge, in reach, and a tap on it opens the panel.
TEST_F(DetailTest, ATabAtThePagesEdgeShowsThereIsARemotePanelAndOpensIt)
{
    open(channelOf(1, 101));
    ASSERT_TRUE(drawer);
    View* hint = driver().findByName(QStringLiteral("remotePanelHint"));
    ASSERT_TRUE(hint) << "nothing on the page hints at the panel";
    const QRect shown = QRect(hint->mapTo(window(), QPoint(0, 0)), hint->size()) & window()->rect();
    EXPECT_GE(shown.width(), 12);
    EXPECT_EQ(shown.right(), window()->rect().right()) << "not at the right edge";
    // The widget hit at the hint's centre must be the hint or one of its children; anything else
    // is covering it.
    QWidget* top = window()->childAt(shown.center());
    EXPECT_TRUE(top == hint || hint->isAncestorOf(top)) << "covered by " << (top ? top->objectName().toStdString() : "nothing");
    corvex::test::grabPng(window(), QStringLiteral("LiveDetailsViewController_panelHint"));

    // tapAt takes a point in the hint's own coordinates, so the window position is converted back
    // into it.
    ASSERT_TRUE(driver().tapAt(hint, QPointF(shown.center() - hint->mapTo(window(), QPoint(0, 0)))));
    corvex::test::advance(1);
    EXPECT_TRUE(drawer->isRightOpen());
}

// The switch of the panel says what it did where the user looks, over the panel: the channel it
// switched to, or (the engine's word, over the whole window) that there is no remote.
struct SwitchWordCase {
    const char* name;
    bool withRemote;
    const char* word;
    // How many remote key sends the recorder should hold after the tap.
    std::size_t sends;
};

class DetailPanelSwitch : public DetailTest, public ::testing::WithParamInterface<SwitchWordCase> {};

TEST_P(DetailPanelSwitch, SaysWhatItDidOverThePanel)
{
    const SwitchWordCase& c = GetParam();
    if (c.withRemote) {
        QJsonObject keys;
        for (const char* name : {"1", "ok"})
            keys.insert(QString::fromLatin1(name), key(QStringLiteral("1,38000,%1").arg(QString::fromLatin1(name))));
        RDeviceLocalControl::sharedManager().setDevice(saveRemote(1, keys));
    } else {
        RDeviceLocalControl::sharedManager().setDevice(nullptr);
    }
    open(channelOf(1, 101));
    ASSERT_TRUE(drawer);
    driver().drag(QPointF(window()->width() - 40, 150), QPointF(80, 150));
    corvex::test::advance(1);
    ASSERT_TRUE(drawer->isRightOpen());
    auto* panel = qobject_cast<DetailRightSideViewController*>(drawer->rightViewController());
    ASSERT_TRUE(panel);

    // With a remote, the tap sends one key and shows a label. Without one, nothing is sent, no
    // label appears, and the engine's shared progress overlay carries the word instead.
    ASSERT_TRUE(driver().tap(panel->programButton()));
    EXPECT_EQ(recorder.records().size(), c.sends);
    auto* word = qobject_cast<Label*>(driver().findByName(QStringLiteral("programFeedback")));
    if (!c.withRemote) {
        // The engine's word, over the window's middle, above everything the window shows.
        EXPECT_FALSE(word) << "a second word on the panel";
        EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(c.word));
        View* overlay = ProgressOverlay::shared().overlayView();
        ASSERT_TRUE(overlay && overlay->isVisible());
        EXPECT_TRUE(window()->overlays().contains(overlay));
        return;
    }
    ASSERT_TRUE(word) << "the switch said nothing on the panel";
    EXPECT_EQ(word->text(), QString::fromUtf8(c.word));
    // On the panel as it shows, above the switch, whole, and drawn over whatever lies there.
    const QRect area(panel->view()->mapTo(window(), QPoint(0, 0)), panel->view()->size());
    const QRect shown(word->mapTo(window(), QPoint(0, 0)), word->size());
    const QRect key(panel->programButton()->mapTo(window(), QPoint(0, 0)), panel->programButton()->size());
    EXPECT_TRUE((area & window()->rect()).contains(shown));
    EXPECT_LE(shown.bottom(), key.top());
    EXPECT_GE(word->width(), word->textSize(word->width()).width()) << "the word does not fit";
    const QImage shot = window()->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    // Sampled one label-height in from the label's left edge, at its vertical middle, in device
    // pixels. That pixel must be the label's background colour.
    const QPoint inside(int((shown.left() + shown.height()) * scale), int(shown.center().y() * scale));
    EXPECT_EQ(shot.pixelColor(inside).rgb(), word->backgroundColor().rgb()) << "the word is not drawn on top";
    corvex::test::grabPng(window(), QStringLiteral("DetailRightSideViewController_switched_%1").arg(QString::fromLatin1(c.name)));

    // Advancing just past kFeedbackDuration must hide the label.
    corvex::test::advance(DetailRightSideViewController::kFeedbackDuration + 0.1);
    EXPECT_FALSE(word->isVisible()) << "the word stays";
}

INSTANTIATE_TEST_SUITE_P(Remotes, DetailPanelSwitch,
                         ::testing::Values(SwitchWordCase{"Switched", true, "换台 1", 1},
                                           SwitchWordCase{"NoRemote", false, "请选择遥控器", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Live video ---

struct VideoCase {
    const char* name;
    const char* channels; // JSON of "channel_array", empty for none
    bool isNeedEPG;
    bool expected;
};

class DetailLiveVideo : public ::testing::TestWithParam<VideoCase> { };

TEST_P(DetailLiveVideo, TheFirstItemOfTheChannelDecides)
{
    QJsonObject program;
    // An empty string leaves "channel_array" out entirely, which is the NoArray case.
    if (*GetParam().channels)
        program.insert(QStringLiteral("channel_array"), QJsonDocument::fromJson(GetParam().channels).array());
    // For channel 7, only the first array item whose channel_id matches (the text "7" counts)
    // decides. Its ios_stream_url must be non-empty. An empty first match means false even if a
    // later match has a stream, and an opener needing the EPG always gets false.
    EXPECT_EQ(Detail::hasLiveVideo(program, 7, GetParam().isNeedEPG), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DetailLiveVideo,
    ::testing::Values(
        VideoCase{"Stream", R"([{"channel_id":"3","ios_stream_url":"x"},{"channel_id":"7","ios_stream_url":"http://s"}])", false, true},
        VideoCase{"ScheduleOpener", R"([{"channel_id":"7","ios_stream_url":"http://s"}])", true, false},
        VideoCase{"FirstMatchEmpty", R"([{"channel_id":"7","ios_stream_url":""},{"channel_id":"7","ios_stream_url":"http://s"}])",
                  false, false},
        VideoCase{"NoMatch", R"([{"channel_id":"8","ios_stream_url":"http://s"}])", false, false},
        VideoCase{"NoArray", "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetailNewsType, ParsesAJsonArrayTextOnly)
{
    // Array text yields a result holding its elements. Null text and broken JSON both yield
    // nothing.
    EXPECT_EQ(Detail::parseCategoriesWithNewsType(QStringLiteral(R"([{"id":1}])"))->size(), 1);
    EXPECT_FALSE(Detail::parseCategoriesWithNewsType(QString()));
    EXPECT_FALSE(Detail::parseCategoriesWithNewsType(QStringLiteral("[{")));
}

TEST_F(DetailTest, PngOfTheDetailWithTheSidePanelOpen)
{
    // Two pictures: the detail alone, then with the right panel opened without animation.
    // settlePictures waits for images to finish loading first.
    open(channelOf(1, 101));
    ASSERT_TRUE(drawer);
    settlePictures();
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("DetailTabBarViewController")).isEmpty());
    drawer->openRight(false);
    settlePictures();
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("DetailControllerAdapter")).isEmpty());
}

} // namespace

namespace {

// A detail opened by its programme alone, as the programme push opens it: its schedule (节目单)
// is the channel the record names first, or is not offered when the record names none. A record
// that gives the channel no name has it titled by the current remote's operator's table.
struct ProgrammeAloneCase {
    const char* name;
    quint64 pid;
    quint64 scheduleChannel; // 0: no schedule offered
    const char* channelName;
    // When non-zero, this operator's channel table is fetched and stored, and a remote of that
    // operator is made current.
    qint64 remotesOperator = 0; // its table stored and a remote of it current; 0: none
};

class ProgrammeAlone : public DetailTest, public ::testing::WithParamInterface<ProgrammeAloneCase> {
protected:
    // Keeps the guide's own opener installed for the test's duration, so the push goes through it.
    corvex::Scoped<ProgrammeDetailRegistry> realDetails; // the guide's own opener, as the push uses it
};

} // namespace

TEST_P(ProgrammeAlone, OffersTheScheduleOfTheRecordsChannelOrNone)
{
    const ProgrammeAloneCase& c = GetParam();
    if (c.remotesOperator != 0) {
        bool stored = false;
        // Only an array answer is stored, but `stored` is set either way, so the wait below ends
        // on any answer.
        RequestHelper::shareRequestHelper().requestLivingChannelListWithProvider(c.remotesOperator, [&](const RequestAnswer& answer) {
            if (answer.isArray())
                DBHelper::instance().updateChannelList(answer.array(), quint64(c.remotesOperator));
            stored = true;
        });
        ASSERT_TRUE(corvex::test::waitUntil([&] { return stored; }, 60000));
        ProviderModel provider = corvex::test::huashu();
        provider.prov_id = c.remotesOperator;
        const auto box = saveRemote(1, QJsonObject{{QStringLiteral("ok"), key(QStringLiteral("1,38000,99"))}});
        // The provider's JSON text becomes the remote's source, which tells the detail which
        // operator's table names the channel.
        box->setSource(provider.toJsonText());
        box->save();
        RDeviceLocalControl::sharedManager().setDevice(box);
    }
    ProgrammeDetailRegistry::Request request;
    // The request carries only a pid; the record alone must name the channel whose schedule is
    // offered.
    request.channel.pid = c.pid;
    ProgrammeDetailRegistry::instance().pushDetailViewController(opener, request, false);
    drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
    ASSERT_TRUE(drawer);
    auto* detail = qobject_cast<Detail*>(drawer->centerViewController());
    awaitRecord(detail);
    ASSERT_TRUE(detail && detail->buttomToolView());
    if (c.scheduleChannel == 0) {
        EXPECT_FALSE(barTitles(detail).contains(QStringLiteral("节目单"))) << "an empty schedule is offered";
        return;
    }
    ASSERT_TRUE(barTitles(detail).contains(QStringLiteral("节目单")));
    ASSERT_TRUE(driver().tap(barButton(detail, QStringLiteral("节目单"))));
    settle();
    auto* schedule = qobject_cast<ChannelEPGForIphoneViewController*>(detail->presentedViewController());
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->channelEpg().cid, c.scheduleChannel);
    EXPECT_EQ(schedule->channelEpg().title, QString::fromUtf8(c.channelName));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !schedule->epgController()->marrEpgList().isEmpty(); }))
        << "the schedule stays empty";
    settle();
    // The last epg_list request must name the record's channel, proving the schedule loaded for
    // it.
    EXPECT_EQ(answered(QStringLiteral("epg_list")).last().queryValue(QStringLiteral("cid")), QString::number(c.scheduleChannel));
    corvex::test::grabPng(window(), QStringLiteral("ProgrammeAloneSchedule"));

    // A row chosen there is a showing on that channel: the detail loads it for the channel.
    const qsizetype records = answered(QStringLiteral("pgm_details")).size();
    TableView* rows = schedule->epgController()->channelEpgTabView();
    ASSERT_TRUE(driver().tapRow(rows, IndexPath::forRow(int(schedule->epgController()->marrEpgList().size()) - 1, 0)));
    // Tapping the last schedule row must produce exactly one more pgm_details answer. The detail
    // then shows that channel and still offers its schedule.
    awaitRecord(detail, int(records) + 1);
    EXPECT_EQ(detail->channelModel().cid, c.scheduleChannel);
    EXPECT_TRUE(barTitles(detail).contains(QStringLiteral("节目单")));
}

// pid 5001 names channel 11, pid 777 names none so no schedule appears, and pid 201 names channel
// 2 without a title, which then comes from the stored operator table.
INSTANTIATE_TEST_SUITE_P(Records, ProgrammeAlone,
                         ::testing::Values(ProgrammeAloneCase{"NamingChannels", 5001, 11, "北京卫视"},
                                           ProgrammeAloneCase{"NamingNone", 777, 0, ""},
                                           ProgrammeAloneCase{"NamelessChannelOfTheRemotesOperator", 201, 2, "CCTV-2 财经",
                                                              corvex::test::kHangzhouOperator}),
                         [](const auto& info) { return std::string(info.param.name); });
