// The shake screen against the stand-in content server, on the virtual clock, and the
// programme detail's quiz page.
#include "CorvexPaths.h"
#include "data/DBHelper.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "news/NewsInstall.h"
#include "news/interact/InteractionShowViewController.h"
#include "news/interact/InteractivePGMViewController.h"
#include "news/interact/ProgramInteractionView.h"
#include "news/interact/ShakeViewController.h"
#include "platform/audio/RecordedClipListener.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MotionSource.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TableView.h"
#include "server/StandInSwitches.h"
#include "tests/news/NewsScreenFixture.h"
#include "tests/support/RecordingAudioOutput.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

constexpr double kWholeShake = 2 * ShakeViewController::kHalfDuration + 0.1;

class ShakeTest : public corvex::test::NewsScreenFixture {
protected:
    void SetUp() override
    {
        NewsScreenFixture::SetUp();
        AppInfo::instance().setResourcesPath(QStringLiteral(CORVEX_RESOURCES_DIR));
        installNews();
    }
    void TearDown() override
    {
        closeAlerts();
        NewsScreenFixture::TearDown();
    }

    ShakeViewController* showShake()
    {
        auto* screen = qobject_cast<ShakeViewController*>(
            SceneRegistry::instance().controllerFromNib(QString::fromLatin1(ShakeViewController::kNibName)));
        EXPECT_TRUE(screen);
        show(screen);
        return screen;
    }
    // One shake through the motion source, run until the halves closed and any request answered.
    // The last shake asked the server for the list. (Counted by arrivals at the server: the
    // network stack may send a request twice when the server closed the connection.)
    bool asked = false;
    void shakeAndSettle()
    {
        const qsizetype before = listRequests();
        asked = false;
        ASSERT_TRUE(MotionSource::instance().shake());
        advance(kWholeShake);
        // A request, when one went out, is answered on the server's thread: wait for its completion.
        ASSERT_TRUE(waitUntil([&] { return !screenIsRecording(); }));
        advance(1.0);
        asked = listRequests() > before;
    }
    [[nodiscard]] bool screenIsRecording() const
    {
        for (ViewController* vc : navigation->viewControllers()) {
            if (auto* shake = qobject_cast<ShakeViewController*>(vc))
                return shake->isRecording();
        }
        return false;
    }
    [[nodiscard]] qsizetype listRequests() const { return server.requestsFor(QStringLiteral("list_interact")).size(); }
    // The address of the quiz screen on top, or empty when none was pushed.
    [[nodiscard]] QString openedQuiz() const
    {
        auto* quiz = qobject_cast<InteractionShowViewController*>(navigation->topViewController());
        return quiz ? quiz->interactUrl() : QString();
    }
    // Leaves the quiz screen as a user does: its login question, which covers the whole window,
    // is answered with cancel first.
    void popToShake(ShakeViewController* screen)
    {
        closeAlerts();
        navigation->popToViewController(screen, false);
        advance(1.0);
    }
    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    static void stampLastRequest(const QDateTime& when)
    {
        UserDefaults::standardUserDefaults().setObject(when, QString::fromLatin1(ShakeViewController::kMinTimeKey));
    }

    corvex::Scoped<MotionSource> motion;
    corvex::Scoped<RecordedClipListener> listener;
};

TEST_F(ShakeTest, SuccessiveShakesCycleThroughTheCurrentInteractionsAndSkipAnItemWithoutId)
{
    ShakeViewController* screen = showShake();
    EXPECT_TRUE(screen->tableView()->isHidden());

    QStringList opened;
    int asks = 0;
    for (int i = 0; i < 4; ++i) {
        shakeAndSettle();
        asks += asked ? 1 : 0;
        opened << openedQuiz();
        auto* quiz = qobject_cast<InteractionShowViewController*>(navigation->topViewController());
        ASSERT_TRUE(quiz) << "shake " << i;
        ASSERT_TRUE(quiz->baseTitleLabel());
        EXPECT_EQ(quiz->baseTitleLabel()->text(), QStringLiteral("摇一摇"));
        popToShake(screen);
    }
    ASSERT_EQ(opened.size(), 4);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("l_id=701")));
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("l_id=702")));
    EXPECT_TRUE(opened[2].endsWith(QStringLiteral("l_id=703")));
    EXPECT_EQ(opened[3], opened[0]);
    // All four within 60 s of the first: one request.
    EXPECT_EQ(asks, 1);
    // The sample's fourth item has no id: no row for it.
    EXPECT_EQ(DBHelper::instance().localAllInteractions().size(), 3);

    // The history lists what was opened, newest first, and shows again after the pop.
    ASSERT_FALSE(screen->tableView()->isHidden());
    corvex::test::grabPng(window(), QStringLiteral("ShakeViewController"));
    const QList<InteractPtr> history = screen->history();
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0]->title(), QStringLiteral("猜歌名赢好礼"));
    EXPECT_EQ(history[1]->title(), QStringLiteral("剧情竞猜"));
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 3);

    // A tap on a history row opens it and counts it.
    ASSERT_TRUE(driver().tapRow(screen->tableView(), IndexPath::forRow(2, 0)));
    advance(1.0);
    EXPECT_TRUE(openedQuiz().endsWith(QStringLiteral("l_id=702")));
    EXPECT_EQ(DBHelper::instance().interactWithInteractId(702)->clickCount(), 2);
}

// When the list was last asked for, relative to the shake, and whether the shake asks again.
struct RequestRuleCase {
    const char* name;
    std::optional<double> lastRequestOffset; // seconds from now; none: never asked
    bool requests;
};

class ShakeRequestRuleTest : public ShakeTest, public ::testing::WithParamInterface<RequestRuleCase> {};

TEST_P(ShakeRequestRuleTest, AsksForTheListOnlyWhenTheLastRequestIsMoreThanAMinuteAway)
{
    const RequestRuleCase& c = GetParam();
    showShake();
    // Measured from the moment the halves have closed, when the rule is applied.
    if (c.lastRequestOffset)
        stampLastRequest(Scheduler::instance().currentDateTime().addMSecs(
            qint64((*c.lastRequestOffset + 2 * ShakeViewController::kHalfDuration) * 1000)));
    shakeAndSettle();
    EXPECT_EQ(asked, c.requests);
    if (c.requests) {
        // Stamped when asked.
        const QDateTime stamp =
            UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(ShakeViewController::kMinTimeKey)).toDateTime();
        EXPECT_LE(std::abs(stamp.secsTo(Scheduler::instance().currentDateTime())), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ShakeRequestRuleTest,
                         ::testing::Values(RequestRuleCase{"NeverAsked", std::nullopt, true},
                                           RequestRuleCase{"ThirtySecondsAgo", -30.0, false},
                                           RequestRuleCase{"SixtyOneSecondsAgo", -61.0, true},
                                           RequestRuleCase{"ClockMovedBackSixtyOneSeconds", 61.0, true},
                                           RequestRuleCase{"ClockMovedBackThirtySeconds", 30.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShakeTest, ShakesThirtySecondsApartAskOnceAndAgainAfterAMinute)
{
    ShakeViewController* screen = showShake();
    shakeAndSettle();
    EXPECT_TRUE(asked);
    popToShake(screen);
    advance(30);
    shakeAndSettle();
    EXPECT_FALSE(asked);
    popToShake(screen);
    advance(61);
    shakeAndSettle();
    EXPECT_TRUE(asked);
}

TEST_F(ShakeTest, AFailedRequestEndsSilentlyAndTheNextShakeFindsNoInteraction)
{
    StandInSwitches failing;
    failing.status = 500;
    server.setSwitches(QStringLiteral("list_interact"), failing);
    ShakeViewController* screen = showShake();

    shakeAndSettle();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(screen->isRecording());
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(navigation->topViewController(), screen);

    // Within the minute the stored rows are used, and there are none.
    shakeAndSettle();
    EXPECT_FALSE(asked);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("暂无活动！")});
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(ShakeTest, NoInteractionCurrentOffersTheLeastClickedOldOne)
{
    ShakeViewController* screen = showShake();
    shakeAndSettle(); // 701 opened
    popToShake(screen);
    // The server's list now holds only an unknown item without id: nothing new, the old rows
    // are no longer current, so the fewest clicks win (702 and 703 have none).
    server.setOperation(QStringLiteral("list_interact"), [](const StandInRequest&) {
        return StandInResponse::json(R"([{"title": "无编号", "url": "http://x.example/0"}])");
    });
    advance(61);
    shakeAndSettle();
    EXPECT_TRUE(asked);
    const QString second = openedQuiz();
    EXPECT_TRUE(second.endsWith(QStringLiteral("l_id=702")) || second.endsWith(QStringLiteral("l_id=703"))) << second.toStdString();
    for (const InteractPtr& row : DBHelper::instance().localAllInteractions())
        EXPECT_FALSE(row->isDynamic()) << row->proj_id().toStdString();
}

TEST_F(ShakeTest, TheSoundPlaysWhenTheHalvesOpenUnlessMuted)
{
    corvex::Scoped<corvex::test::RecordingAudioOutput> output;
    ShakeViewController* screen = showShake();
    ASSERT_TRUE(MotionSource::instance().shake());
    advance(0.1);
    EXPECT_EQ(output->playCount(), 1);
    // The halves are parting while the shake runs; a second shake meanwhile is ignored.
    EXPECT_LT(screen->aboveView()->frame().top(), 0);
    EXPECT_TRUE(screen->isRecording());
    MotionSource::instance().shake();
    advance(kWholeShake);
    ASSERT_TRUE(waitUntil([&] { return !screen->isRecording(); }));
    advance(1.0);
    EXPECT_GE(listRequests(), 1);
    EXPECT_DOUBLE_EQ(screen->aboveView()->frame().top(), 0);
    EXPECT_TRUE(screen->aboveView()->subviews().isEmpty()); // the border lines are gone
    popToShake(screen);

    EXPECT_TRUE(driver().tap(screen->soundButton()));
    EXPECT_TRUE(screen->soundButton()->isSelected());
    EXPECT_FALSE(screen->isSpeakerOn());
    shakeAndSettle();
    EXPECT_EQ(output->playCount(), 1);
}

TEST_F(ShakeTest, TvModeRecognisesFromTheRecordedClipAndTakesTheNextShake)
{
    ShakeViewController* screen = showShake();
    EXPECT_TRUE(driver().tap(screen->tvButton()));
    EXPECT_TRUE(screen->tvButton()->isSelected());
    EXPECT_FALSE(screen->interactionButton()->isSelected());
    EXPECT_EQ(screen->selectedType(), ShakeViewController::ShakeType::TV);

    ASSERT_TRUE(MotionSource::instance().shake());
    advance(kWholeShake);
    EXPECT_FALSE(screen->stateLabel()->isHidden());
    EXPECT_EQ(screen->stateLabel()->text(), QStringLiteral("正在识别听到的电视节目..."));
    EXPECT_TRUE(screen->isRecording());
    advance(2.0); // the clip's length
    EXPECT_FALSE(screen->isRecording());
    EXPECT_EQ(listRequests(), 0);

    // The next shake is taken (its start hides the status again).
    ASSERT_TRUE(MotionSource::instance().shake());
    EXPECT_TRUE(screen->isRecording());
    EXPECT_TRUE(screen->stateLabel()->isHidden());
    advance(kWholeShake + 2.0);
    EXPECT_FALSE(screen->isRecording());

    // Without its clip the listening fails, and the screen still comes back.
    RecordedClipListener::instance().setClipName(QStringLiteral("missing.wav"));
    MotionSource::instance().shake();
    advance(kWholeShake + 0.1);
    EXPECT_FALSE(screen->isRecording());

    EXPECT_TRUE(driver().tap(screen->interactionButton()));
    EXPECT_EQ(screen->selectedType(), ShakeViewController::ShakeType::Interactions);
    EXPECT_FALSE(screen->tvButton()->isSelected());
}

// A TV shake ends in an answer: the programme taken as heard, or that none was recognised with
// a way to try again; never the "recognising" line for good.
TEST_F(ShakeTest, TvModeNamesWhatItTookAsHeardOrSaysItRecognisedNothingAndTriesAgain)
{
    ShakeViewController* screen = showShake();
    ASSERT_TRUE(driver().tap(screen->tvButton()));
    ASSERT_TRUE(MotionSource::instance().shake());
    advance(kWholeShake + 2.0); // the halves, then the clip's length
    ASSERT_FALSE(screen->isRecording());
    EXPECT_EQ(screen->stateLabel()->text(), QStringLiteral("没有识别出节目")) << "nothing was opened yet";
    ASSERT_TRUE(screen->tryAgainButton());
    EXPECT_TRUE(screen->tryAgainButton()->isVisible());
    corvex::test::grabPng(window(), QStringLiteral("ShakeViewController_not_recognised"));

    // The user opened CCTV-1's schedule meanwhile: what is on there is taken as heard.
    ChannelPtr channel = DBHelper::instance().insertChannel();
    channel->setCid(1);
    channel->setProviderId(101);
    channel->setValue(QStringLiteral("name"), QStringLiteral("CCTV-1 综合"));
    channel->setValue(QStringLiteral("curPGMName"), QStringLiteral("新闻联播"));
    ASSERT_TRUE(DBHelper::instance().saveContext());
    ASSERT_TRUE(DBHelper::instance().saveRecentChannel(1, 101, Scheduler::instance().currentDateTime()));
    ASSERT_TRUE(driver().tap(screen->tryAgainButton()));
    EXPECT_TRUE(screen->isRecording());
    EXPECT_EQ(screen->stateLabel()->text(), QStringLiteral("正在识别听到的电视节目..."));
    EXPECT_FALSE(screen->tryAgainButton()->isVisible());
    advance(2.0);
    EXPECT_FALSE(screen->isRecording());
    EXPECT_EQ(screen->stateLabel()->text(), QStringLiteral("听到的是：CCTV-1 综合《新闻联播》"));
    EXPECT_FALSE(screen->tryAgainButton()->isVisible());
    corvex::test::grabPng(window(), QStringLiteral("ShakeViewController_heard"));

    // Nothing heard (no clip): said so, and a try again listens again.
    RecordedClipListener::instance().setClipName(QStringLiteral("missing.wav"));
    ASSERT_TRUE(MotionSource::instance().shake());
    advance(kWholeShake + 0.1);
    EXPECT_EQ(screen->stateLabel()->text(), QStringLiteral("没有识别出节目"));
    EXPECT_TRUE(screen->tryAgainButton()->isVisible());
    RecordedClipListener::instance().setClipName(QString::fromLatin1(RecordedClipListener::kDefaultClip));
    ASSERT_TRUE(driver().tap(screen->tryAgainButton()));
    advance(2.1);
    EXPECT_EQ(screen->stateLabel()->text(), QStringLiteral("听到的是：CCTV-1 综合《新闻联播》"));

    // The interactions' mode shows no answer of the TV's.
    ASSERT_TRUE(driver().tap(screen->interactionButton()));
    EXPECT_FALSE(screen->stateLabel()->isVisible());
    EXPECT_FALSE(screen->tryAgainButton()->isVisible());
}

TEST_F(ShakeTest, OnlyTheShownShakeScreenReceivesShakes)
{
    ShakeViewController* screen = showShake();
    EXPECT_EQ(MotionSource::instance().firstResponder(), screen);
    ASSERT_TRUE(driver().tap(screen->moreButton()));
    advance(1.0);
    auto* more = qobject_cast<InteractivePGMViewController*>(navigation->topViewController());
    ASSERT_TRUE(more);
    // Covered: the screen resigned, so a shake reaches nobody.
    EXPECT_FALSE(MotionSource::instance().shake());
    EXPECT_FALSE(screen->isRecording());
    EXPECT_FALSE(MotionSource::instance().resignFirstResponder(more));
    popToShake(screen);
    EXPECT_EQ(MotionSource::instance().firstResponder(), screen);
    ASSERT_TRUE(driver().tap(screen->backButton()));
    advance(1.0);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(MotionSource::instance().firstResponder(), nullptr);
}

TEST_F(ShakeTest, TheProgrammeDetailShowsTheQuizOfItsSectionUnderInteraction)
{
    auto* opener = new ViewController;
    navigation = new NavigationController(opener);
    window()->setRootViewController(navigation);
    advance(0.5);
    ChannelModel channel;
    channel.cid = 1;
    channel.pid = 101;
    channel.controlId = 1;
    channel.name = QStringLiteral("CCTV-1");
    DetailControllerAdapter adapter;
    SideDrawerController* drawer = adapter.pushDetailViewController(opener, channel, false);
    auto* detail = drawer ? qobject_cast<DetailTabBarViewController*>(drawer->centerViewController()) : nullptr;
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitUntil([&] { return detail->buttomToolView() != nullptr; }));
    advance(1.0);

    Button* interaction = nullptr;
    for (Button* item : detail->buttomToolView()->items())
        if (item->titleForState(unsigned(ControlState::Normal)) == QStringLiteral("互动"))
            interaction = item;
    ASSERT_TRUE(driver().tap(interaction));
    advance(1.0);
    auto* quiz = qobject_cast<InteractionShowViewController*>(detail->selectedViewController());
    ASSERT_TRUE(quiz);
    EXPECT_EQ(quiz->sectionId(), 12u);
    EXPECT_EQ(quiz->property("key").toString(), QStringLiteral("互动"));
    EXPECT_TRUE(quiz->interactUrl().isEmpty());
}

} // namespace
