#include "engine/RDConnectionManager.h"
#include "engine/RDDriverFactory.h"
#include "engine/RDDriverProtocol.h"
#include "engine/RemoteDevice.h"
#include "platform/core/Scoped.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "setup/wizard/AddRDevicesViewController.h"
#include "setup/wizard/RCBrandSelectViewController.h"
#include "setup/wizard/RCDeviceSelectViewController.h"
#include "setup/wizard/RCDeviceTypeButton.h"
#include "tests/setup/WizardFixture.h"

#include <QTest>
#include <QWindow>

#include <thread>
#include <utility>

using corvex::test::advance;
using corvex::test::CommandRecorder;

namespace {

// One rc_command entry: its code in src, its place among the test keys in order (a number or text,
// both accepted), and a key name.
QJsonObject command(const QString& src, const QJsonValue& order)
{
    return QJsonObject{{QStringLiteral("src"), src}, {QStringLiteral("order"), order}, {QStringLiteral("kn"), QStringLiteral("键")}};
}

// One candidate record as the candidate answer lists it: rid, model name and command table.
QJsonObject candidate(const QString& rid, const QString& model, const QJsonObject& commands)
{
    return QJsonObject{{QStringLiteral("rid"), rid}, {QStringLiteral("rmodel"), model}, {QStringLiteral("rc_command"), commands}};
}

class TestAndMatch : public WizardTest {
protected:
    // The stand-in answers the candidate request with these records.
    void answerCandidates(const QJsonArray& records)
    {
        // Wraps the records in an answer with code 0 and the list under result, the field
        // RemoteCandidate::listFrom reads.
        answerCandidatesWith(QJsonDocument(QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("result"), records}}).toJson());
    }
    void answerCandidatesWith(const QByteArray& body)
    {
        server.setOperation(QStringLiteral("area_fname"), [body](const StandInRequest&) { return StandInResponse::json(body); });
    }

    AddRDevicesViewController* showTest(int type, qint64 bid = 1, const QString& brand = QStringLiteral("海信"))
    {
        auto* screen = push(new AddRDevicesViewController(type, DeviceBrandModel(bid, brand, 1)));
        EXPECT_TRUE(answered(QStringLiteral("area_fname")));
        return screen;
    }

    void tapTest(AddRDevicesViewController* screen)
    {
        // The short advance lets the send and its outcome reach the screen before the test checks
        // them.
        ASSERT_TRUE(driver().tap(screen->defaultTestView()));
        advance(0.1);
    }

    static bool answersShown(const AddRDevicesViewController* screen)
    {
        // The question counts as asked only when both answer buttons are visible; one alone does
        // not count.
        return !screen->btnTrueMatchRemote()->isHidden() && !screen->btnNotMatchRemote()->isHidden();
    }

    // Holds the mouse down on the view until release() (virtual time moves with advance()).
    void press(View* view)
    {
        // The press point is kept so that release() lifts the mouse at the same window point; the
        // hold lasts as long as the virtual time advanced in between.
        m_pressed = view->mapTo(view->window(), QPoint(view->width() / 2, view->height() / 2));
        QTest::mousePress(view->window()->windowHandle(), Qt::LeftButton, {}, m_pressed);
        corvex::test::processEvents();
    }
    void release(View* view)
    {
        QTest::mouseRelease(view->window()->windowHandle(), Qt::LeftButton, {}, m_pressed);
        corvex::test::processEvents();
    }

private:
    QPoint m_pressed;
};

// ---- What a test hands over

struct HandOverCase {
    const char* name;
    int type;
    QJsonObject commands;
    QStringList codes;
    corvex::test::RecordingDriver::Kind kind;
};

class TestKeyHandOver : public TestAndMatch, public ::testing::WithParamInterface<HandOverCase> { };

// Each case has one candidate. An empty codes list means the screen must send nothing and show the
// no-data status instead of the question.
TEST_P(TestKeyHandOver, FirstTestOfTheCandidate)
{
    const HandOverCase& c = GetParam();
    answerCandidates({candidate(QStringLiteral("1"), QStringLiteral("M-1"), c.commands)});
    auto* screen = showTest(c.type);
    tapTest(screen);
    if (c.codes.isEmpty()) {
        // Nothing to send: the manager answers for the driver, and nothing can be answered.
        EXPECT_TRUE(recorder.records().empty());
        EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("遥控失败，暂无遥控数据"));
        EXPECT_FALSE(answersShown(screen));
        return;
    }
    ASSERT_EQ(recorder.records().size(), 1u);
    const auto& record = recorder.records().front();
    EXPECT_EQ(record.codes, c.codes);
    EXPECT_EQ(record.kind, c.kind);
    // Only a batch carries a gap between its codes, here 500.
    if (c.kind == corvex::test::RecordingDriver::Kind::Batch) {
        EXPECT_EQ(record.gap, std::optional<double>(500));
    }
    EXPECT_TRUE(answersShown(screen));
}

// Worked cases: the first test is an odd one, so an air conditioner (type 7) sends ar26_r's code
// in place of ar26's, then off's code (orders 1 and 2), and leaves out mode (order 3). A key with
// an empty code is dropped, leaving a batch of one. A TV (type 2) sends one code; given orders 3,
// text "1" and 2, it picks vol+, the lowest number, ahead of the text order.
INSTANTIATE_TEST_SUITE_P(
    Candidates, TestKeyHandOver,
    ::testing::Values(
        HandOverCase{"AirConditionerSendsItsTwoLowestKeysInOneBatch", 7,
                     {{QStringLiteral("ar26"), command(QStringLiteral("1,38000,26"), 1)},
                      {QStringLiteral("ar26_r"), command(QStringLiteral("1,38000,26,1"), 101)},
                      {QStringLiteral("off"), command(QStringLiteral("1,38000,0"), 2)},
                      {QStringLiteral("mode"), command(QStringLiteral("1,38000,9"), 3)}},
                     {QStringLiteral("1,38000,26,1"), QStringLiteral("1,38000,0")}, corvex::test::RecordingDriver::Kind::Batch},
        HandOverCase{"AirConditionerWithOneKeySendsIt", 7, {{QStringLiteral("ar26"), command(QStringLiteral("1,38000,26"), 1)}},
                     {QStringLiteral("1,38000,26")}, corvex::test::RecordingDriver::Kind::Single},
        HandOverCase{"AirConditionerKeyWithoutCodeLeavesTheBatchOfOne", 7,
                     {{QStringLiteral("ar26"), command(QString(), 1)}, {QStringLiteral("off"), command(QStringLiteral("1,38000,0"), 2)}},
                     {QStringLiteral("1,38000,0")}, corvex::test::RecordingDriver::Kind::Batch},
        HandOverCase{"AirConditionerWithoutAnyCodeAsksWithOneEmptyCodeTheManagerRefuses", 7,
                     {{QStringLiteral("ar26"), command(QString(), 1)}, {QStringLiteral("off"), command(QString(), 2)}},
                     {}, corvex::test::RecordingDriver::Kind::Single},
        HandOverCase{"TvSendsOnlyItsFirstKey", 2,
                     {{QStringLiteral("power"), command(QStringLiteral("1,38000,1"), 1)},
                      {QStringLiteral("signal"), command(QStringLiteral("1,38000,2"), 2)}},
                     {QStringLiteral("1,38000,1")}, corvex::test::RecordingDriver::Kind::Single},
        HandOverCase{"NumbersComeBeforeTexts", 2,
                     {{QStringLiteral("mute"), command(QStringLiteral("1,38000,7"), 3)},
                      {QStringLiteral("power"), command(QStringLiteral("1,38000,1"), QStringLiteral("1"))},
                      {QStringLiteral("vol+"), command(QStringLiteral("1,38000,5"), 2)}},
                     {QStringLiteral("1,38000,5")}, corvex::test::RecordingDriver::Kind::Single}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestAndMatch, OddTestsSendTheAlternateAndTheParityRunsOnAcrossCandidates)
{
    // Each candidate has power and its power_r alternate.
    const QJsonObject toggle{{QStringLiteral("power"), command(QStringLiteral("P1"), 1)},
                             {QStringLiteral("power_r"), command(QStringLiteral("P1R"), 101)}};
    const QJsonObject toggle2{{QStringLiteral("power"), command(QStringLiteral("P2"), 1)},
                              {QStringLiteral("power_r"), command(QStringLiteral("P2R"), 101)}};
    answerCandidates({candidate(QStringLiteral("1"), QStringLiteral("A"), toggle), candidate(QStringLiteral("2"), QStringLiteral("B"), toggle2)});
    auto* screen = showTest(2);
    // The taps alternate: the first and third are odd and send P1R, the second sends P1.
    tapTest(screen);
    tapTest(screen);
    tapTest(screen);
    // After moving to the second candidate the count goes on: the fourth tap is even and sends P2,
    // not P2R.
    ASSERT_TRUE(driver().tap(screen->nextButton()));
    tapTest(screen);
    EXPECT_EQ(recorder.codes(), (QStringList{QStringLiteral("P1R"), QStringLiteral("P1"), QStringLiteral("P1R"), QStringLiteral("P2")}));
}

// ---- Moving between the stand-in's candidates of a TV brand

TEST_F(TestAndMatch, ThreeCandidatesGoRoundAndANoMatchOnTheLastAsksForFeedback)
{
    auto* screen = showTest(2);
    ASSERT_EQ(screen->marrSubdevices().size(), 3);
    EXPECT_EQ(screen->lblSubDeviceName()->text(), QStringLiteral("第1/3套遥控方案\nLED-011"));
    EXPECT_EQ(screen->lblDeviceTypeName()->text(), QStringLiteral("海信 电视机"));
    EXPECT_EQ(screen->lblNote()->text(), QStringLiteral("请将手机对准电视机，点击下方的\"电源键\""));

    // Previous on the first candidate wraps round to the third, and next from there goes back to
    // the first.
    ASSERT_TRUE(driver().tap(screen->previousButton()));
    EXPECT_EQ(screen->lblSubDeviceName()->text(), QStringLiteral("第3/3套遥控方案\n未知")); // the lost model name
    ASSERT_TRUE(driver().tap(screen->nextButton()));
    EXPECT_EQ(screen->currentSubDevicePage(), 0);
    ASSERT_TRUE(driver().tap(screen->previousButton()));

    // Page 0 after the wrap, then previous again: the test runs on the last candidate. A no-match
    // there hides the test button and offers the contact button.
    tapTest(screen);
    ASSERT_TRUE(answersShown(screen));
    ASSERT_TRUE(driver().tap(screen->btnNotMatchRemote()));
    EXPECT_FALSE(answersShown(screen));
    EXPECT_TRUE(screen->defaultTestView()->isHidden());
    EXPECT_FALSE(screen->contactButton()->isHidden());
    ASSERT_TRUE(driver().tap(screen->contactButton()));
    // Contact opens the feedback page under the server address through the browser slot that
    // records pages.
    EXPECT_EQ(opened, QStringList{server.baseUrl() + QStringLiteral("/help/all/ios/1002/feedback.html")});
}

TEST_F(TestAndMatch, HoldingTheTestButtonRunsThroughTheCandidatesAndStopsByItself)
{
    // Timeline of a hold: the tip label changes between 0.7 s and 0.85 s, and the first code goes
    // out between 2.25 s and 2.35 s. After that one code goes out every 1.5 s, each on the next
    // candidate.
    auto* screen = showTest(2);
    Button* test = screen->defaultTestView();
    press(test);
    advance(0.7);
    EXPECT_EQ(screen->longPressTipLabel()->text(), QStringLiteral("长按可连续逐个匹配"));
    advance(0.15);
    EXPECT_EQ(screen->longPressTipLabel()->text(), QStringLiteral("按住电源键，电视机有反应时请松开"));
    advance(1.4); // 2.25 s
    EXPECT_TRUE(recorder.records().empty());
    advance(0.1); // 2.35 s: the first code is out, and its candidate stays on the screen
    EXPECT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(screen->currentSubDevicePage(), 0);
    advance(1.5);
    EXPECT_EQ(recorder.records().size(), 2u);
    EXPECT_EQ(screen->currentSubDevicePage(), 1);
    // While the run goes on, no question is asked.
    EXPECT_FALSE(answersShown(screen));
    advance(1.5); // the last candidate: tested, then the run ends and asks about it
    EXPECT_EQ(recorder.records().size(), 3u);
    EXPECT_EQ(screen->currentSubDevicePage(), 2);
    EXPECT_FALSE(screen->isAutoRunning());
    EXPECT_FALSE(screen->autoSend());
    EXPECT_EQ(screen->longPressTipLabel()->text(), QStringLiteral("长按可连续逐个匹配"));
    EXPECT_TRUE(answersShown(screen));
    // The button is still held well past the run's own end before it is released.
    advance(3);
    release(test);
    advance(0.1);
    // Letting go after the run sends nothing more.
    EXPECT_EQ(recorder.records().size(), 3u);
    EXPECT_EQ(screen->currentSubDevicePage(), 2);
    EXPECT_TRUE(answersShown(screen));
}

// Letting go of the test button at some moment of the automatic run (the stand-in's three TV
// candidates; codes go out at 2.3 s, 3.8 s and 5.3 s): the screen asks about the candidate
// whose code went out last, and a match saves that one.
struct ReleaseCase {
    const char* name;
    double releaseAt;   // seconds after the press
    size_t codes;       // sends that reached the driver, the release's included
    int asked;          // the candidate on the screen and asked about; -1: no question
};

class LettingGoOfTheTestButton : public TestAndMatch, public ::testing::WithParamInterface<ReleaseCase> { };

TEST_P(LettingGoOfTheTestButton, AsksAboutTheCandidateWhoseCodeWentOutLast)
{
    const ReleaseCase& c = GetParam();
    auto* screen = showTest(2);
    ASSERT_EQ(screen->marrSubdevices().size(), 3);
    Button* test = screen->defaultTestView();
    press(test);
    advance(c.releaseAt);
    release(test);
    advance(0.1);
    // Nothing more goes out after the release, however long the user then waits.
    advance(4);
    EXPECT_EQ(recorder.records().size(), c.codes);
    EXPECT_FALSE(screen->isAutoRunning());
    EXPECT_EQ(screen->longPressTipLabel()->text(), QStringLiteral("长按可连续逐个匹配"));
    if (c.asked < 0) {
        EXPECT_EQ(screen->currentSubDevicePage(), 0);
        EXPECT_FALSE(answersShown(screen));
        return;
    }
    EXPECT_EQ(screen->currentSubDevicePage(), c.asked);
    // The label's counter is one-based: candidate index 1 shows as 2 of 3.
    EXPECT_TRUE(screen->lblSubDeviceName()->text().startsWith(QStringLiteral("第%1/3套").arg(c.asked + 1)));
    ASSERT_TRUE(answersShown(screen));
    ASSERT_TRUE(driver().tap(screen->btnTrueMatchRemote()));
    // A match asks remote_details once, for the rid of the candidate the screen asked about.
    ASSERT_TRUE(answered(QStringLiteral("remote_details")));
    const auto asked = server.requestsFor(QStringLiteral("remote_details"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().queryValue(QStringLiteral("rid")), screen->marrSubdevices().at(c.asked).rid());
}

INSTANTIATE_TEST_SUITE_P(Moments, LettingGoOfTheTestButton,
                         ::testing::Values(ReleaseCase{"ATapBeforeTheHoldIsRecognised", 0.5, 1, 0},
                                           ReleaseCase{"HeldButNoCodeOutYet", 1.5, 0, -1},
                                           ReleaseCase{"JustAfterTheFirstCode", 2.4, 1, 0},
                                           ReleaseCase{"JustBeforeTheSecondCode", 3.7, 1, 0},
                                           ReleaseCase{"AfterTheSecondCode", 3.9, 2, 1},
                                           ReleaseCase{"AfterTheLastCode", 5.4, 3, 2},
                                           ReleaseCase{"LongAfterTheRunEndedByItself", 8.0, 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Messages

struct MessageCase {
    const char* name;
    QByteArray answer;                // empty: the stand-in's own candidates of 小米 TVs
    CommandRecorder::Acts acts;
    bool tap;
    QString message;
    bool answers;
    bool contact;
    bool containerTakesTouches;
    bool flipped;
};

class TestMessages : public TestAndMatch, public ::testing::WithParamInterface<MessageCase> { };

TEST_P(TestMessages, ShowWhatWentWrong)
{
    const MessageCase& c = GetParam();
    recorder.setActs(c.acts);
    if (!c.answer.isEmpty())
        answerCandidatesWith(c.answer);
    auto* screen = c.answer.isEmpty() ? showTest(2, 15, QStringLiteral("小米")) : showTest(2);
    if (c.tap)
        tapTest(screen);
    EXPECT_EQ(ProgressOverlay::shared().status(), c.message);
    EXPECT_EQ(answersShown(screen), c.answers);
    EXPECT_EQ(!screen->contactButton()->isHidden(), c.contact);
    EXPECT_EQ(screen->containerView()->isUserInteractionEnabled(), c.containerTakesTouches);
    // flipped means the odd-tap flag reads false at the end; every case listed here expects it
    // still true.
    EXPECT_EQ(screen->isOddNumTap(), !c.flipped);
}

// A non-object answer shows a no-data message and leaves the container without touches. An empty
// result shows the feedback message with the contact button. Brand 15's key without a test entry
// shows a no-data status on tap. A not-connected or busy accessory shows no status and no
// question.
INSTANTIATE_TEST_SUITE_P(
    Answers, TestMessages,
    ::testing::Values(
        MessageCase{"NotADictionary", "[]", CommandRecorder::Acts::Connected, false, QStringLiteral("暂无类品牌的遥控数据"), false, false, false, false},
        MessageCase{"EmptyResult", R"({"code":0,"result":[]})", CommandRecorder::Acts::Connected, false,
                    QStringLiteral("暂无数据，请将遥控器反馈给我们"), false, true, true, false},
        MessageCase{"FirstKeyWithoutTestEntry", "", CommandRecorder::Acts::Connected, true, QStringLiteral("没有数据"), false, false, true, false},
        MessageCase{"NotConnected", R"({"result":[{"rid":"1","rmodel":"A","rc_command":{"power":{"src":"1,2","order":1}}}]})",
                    CommandRecorder::Acts::NotConnected, true, QString(), false, false, true, false},
        MessageCase{"Busy", R"({"result":[{"rid":"1","rmodel":"A","rc_command":{"power":{"src":"1,2","order":1}}}]})",
                    CommandRecorder::Acts::Busy, true, QString(), false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A test key tapped while no accessory is chosen (the chooser was dismissed) brings the chooser
// back and sends nothing, so nothing can be answered; once a kind is chosen the test sends and
// only then are the answers offered.
TEST_F(TestAndMatch, WithoutAnAccessoryTheTestBringsUpTheChooserAndOffersNoAnswers)
{
    // With no accessory connected, the tap asks for the chooser instead of sending.
    recorder.setActs(CommandRecorder::Acts::NotConnected);
    answerCandidates({candidate(QStringLiteral("1"), QStringLiteral("A"), {{QStringLiteral("power"), command(QStringLiteral("1,2"), 1)}})});
    auto* screen = showTest(2);
    const int before = recorder.chooserRequests();
    tapTest(screen);
    EXPECT_GT(recorder.chooserRequests(), before);
    EXPECT_TRUE(recorder.codes().isEmpty());
    EXPECT_FALSE(answersShown(screen));
    // The tap does not fall back to the plug-in-the-accessory status.
    EXPECT_NE(ProgressOverlay::shared().status(), QStringLiteral("请插入岚拓控键"));
    EXPECT_TRUE(screen->isOddNumTap()) << "a test that sent nothing moved the alternation on";

    recorder.setActs(CommandRecorder::Acts::Connected); // the kind picked in the chooser
    tapTest(screen);
    EXPECT_EQ(recorder.codes().size(), 1);
    EXPECT_TRUE(answersShown(screen));
}

// A candidate without a code for its test key sends nothing: there is nothing to answer.
TEST_F(TestAndMatch, ATestKeyWithoutACodeOffersNoAnswers)
{
    // The only key's src is empty.
    answerCandidates({candidate(QStringLiteral("1"), QStringLiteral("A"), {{QStringLiteral("power"), command(QString(), 1)}})});
    auto* screen = showTest(2);
    tapTest(screen);
    EXPECT_TRUE(recorder.codes().isEmpty());
    EXPECT_FALSE(answersShown(screen));
}

TEST_F(TestAndMatch, NoTestEntrySendsNothing)
{
    auto* screen = showTest(2, 15, QStringLiteral("小米"));
    tapTest(screen);
    EXPECT_TRUE(recorder.records().empty());
}

// ---- Matching

TEST_F(TestAndMatch, TheWholeRoadEndsWithTheNewRemoteOpenedFromTheHome)
{
    // Starts from the home screen and walks the wizard: the last grid item opens the type screen,
    // the type button tagged 2 opens the brand list, and row 1 opens the test screen, each step
    // after its request is answered.
    ASSERT_TRUE(showHome());
    CollectionView* grid = home->collectionView();
    ASSERT_TRUE(driver().tapItem(grid, IndexPath::forItem(grid->numberOfItems(0) - 1, 0)));
    advance(1);
    auto* types = qobject_cast<RCDeviceSelectViewController*>(top());
    ASSERT_TRUE(types);
    ASSERT_TRUE(answered(QStringLiteral("be_rc_type")));
    RCDeviceTypeButton* tv = nullptr;
    for (RCDeviceTypeButton* button : types->typeButtons()) {
        if (button->tag() == 2)
            tv = button;
    }
    ASSERT_TRUE(tv);
    ASSERT_TRUE(driver().tap(tv));
    advance(1);
    auto* brands = qobject_cast<RCBrandSelectViewController*>(top());
    ASSERT_TRUE(brands);
    ASSERT_TRUE(answered(QStringLiteral("fname_list")));
    ASSERT_TRUE(driver().tapRow(brands->tableView(), IndexPath::forRow(1, 0))); // 海信, the first common brand
    advance(1);
    auto* screen = qobject_cast<AddRDevicesViewController*>(top());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(answered(QStringLiteral("area_fname")));

    tapTest(screen);
    // The rid of the first candidate, the one tested, is the one remote_details must be asked for.
    const QString rid = screen->marrSubdevices().first().rid();
    ASSERT_TRUE(driver().tap(screen->btnTrueMatchRemote()));
    ASSERT_TRUE(answered(QStringLiteral("remote_details")));
    advance(1);
    EXPECT_EQ(server.requestsFor(QStringLiteral("remote_details")).size(), 1);
    EXPECT_EQ(server.requestsFor(QStringLiteral("remote_details")).front().queryValue(QStringLiteral("rid")), rid);
    // One TV remote is saved, with the brand chosen in the list.
    const auto remotes = RemoteDevice::loadAllTV();
    ASSERT_EQ(remotes.size(), 1);
    EXPECT_EQ(remotes.front()->brandName(), QStringLiteral("海信"));
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("遥控器创建成功！"));
    // The stack ends as the home screen plus the new remote's tab bar screen, with the wizard's
    // screens gone.
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_EQ(navigation->viewControllers().first(), home);
    EXPECT_NE(qobject_cast<TabBarController*>(top()), nullptr);
}

TEST_F(TestAndMatch, AMatchCallsTheStoredCompletionOnceWithOneRemote)
{
    int calls = 0;
    QList<CorvexSDK::DevicePtr> handed;
    // The completion stored on the shared create manager is counted; a match must call it once
    // with the one saved device.
    RDCreateManager::sharedManager().setCompletion([&](const QList<CorvexSDK::DevicePtr>& devices, const QString&) {
        ++calls;
        handed = devices;
    });
    auto* screen = showTest(2);
    tapTest(screen);
    ASSERT_TRUE(driver().tap(screen->btnTrueMatchRemote()));
    ASSERT_TRUE(answered(QStringLiteral("remote_details")));
    advance(1);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(RemoteDevice::loadAllTV().size(), 1);
}

TEST_F(TestAndMatch, WithoutACompletionTheOverlayStillEnds)
{
    // No completion is set here; the overlay still shows success and lets touches through.
    auto* screen = showTest(2);
    tapTest(screen);
    ASSERT_TRUE(driver().tap(screen->btnTrueMatchRemote()));
    ASSERT_TRUE(answered(QStringLiteral("remote_details")));
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("遥控器创建成功！"));
    EXPECT_FALSE(ProgressOverlay::shared().blocksTouches());
}

TEST_F(TestAndMatch, AFailingDetailsRequestSaysSoAndBlocksNothing)
{
    StandInSwitches fail;
    fail.status = 500;
    server.setSwitches(QStringLiteral("remote_details"), fail);
    auto* screen = showTest(2);
    tapTest(screen);
    ASSERT_TRUE(driver().tap(screen->btnTrueMatchRemote()));
    ASSERT_TRUE(answered(QStringLiteral("remote_details")));
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("加载失败，请重试"));
    EXPECT_FALSE(ProgressOverlay::shared().blocksTouches());
    EXPECT_TRUE(RemoteDevice::loadAllTV().isEmpty());
    // After the failure no remote is saved and the question is not shown again.
    EXPECT_FALSE(answersShown(screen));
}

// ---- Pages

struct HelpCase {
    const char* name;
    int type;
    QString page; // empty: nothing opens
};

class TestHelp : public TestAndMatch, public ::testing::WithParamInterface<HelpCase> { };

TEST_P(TestHelp, OpensTheTypesPage)
{
    auto* screen = showTest(GetParam().type);
    ASSERT_TRUE(screen->helpButton());
    ASSERT_TRUE(driver().tap(screen->helpButton()));
    if (GetParam().page.isEmpty()) {
        EXPECT_TRUE(opened.isEmpty());
    } else {
        EXPECT_EQ(opened, QStringList{server.baseUrl() + QStringLiteral("/help/all/ios/1002/") + GetParam().page + QStringLiteral(".html")});
    }
}

// Air conditioner (7) and TV (2) open their pages under the server address's help path; type 9
// opens none.
INSTANTIATE_TEST_SUITE_P(Types, TestHelp,
                         ::testing::Values(HelpCase{"AirConditioner", 7, QStringLiteral("10702")}, HelpCase{"Tv", 2, QStringLiteral("10701")},
                                           HelpCase{"NoTypeNine", 9, QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestAndMatch, LeavingCancelsOnlyItsCandidateRequest)
{
    // The candidate request is held open so its task stays running.
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches(QStringLiteral("area_fname"), hold);
    auto* screen = push(new AddRDevicesViewController(2, DeviceBrandModel(1, QStringLiteral("海信"), 1)));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return server.requestsFor(QStringLiteral("area_fname")).size() == 1; }));
    // Captured while the held candidate request is in flight.
    const auto task = CXRequestHelper::requestHelper().task();
    // Opening help pushes a page over the screen; covering the screen must not cancel its request.
    ASSERT_TRUE(driver().tap(screen->helpButton()));
    advance(1);
    EXPECT_EQ(task->state(), HTTPDataTask::State::Running);
    // Popping back to the screen keeps the request running; popping the screen itself ends it.
    navigation->popToViewController(screen, false);
    advance(1);
    navigation->popViewController(false);
    advance(1);
    EXPECT_NE(task->state(), HTTPDataTask::State::Running);
}

// The stand-in's remotes of the brands shipped with the app (the ones on the sample home
// screen) are tested like the library's others: by their first key with a test, shown on the
// button and said in the question, and a tap sends it.
struct ShippedCase {
    const char* name;
    int type;
    qint64 bid;
    const char* brand;
    size_t codes; // an air conditioner sends its state and "off" together
};

class ShippedRemoteTest : public TestAndMatch, public ::testing::WithParamInterface<ShippedCase> { };

TEST_P(ShippedRemoteTest, OffersATestKeyAndSendsIt)
{
    const ShippedCase& c = GetParam();
    auto* screen = showTest(c.type, c.bid, QString::fromUtf8(c.brand));
    // The question text appears once the test key is known; the test button must also have a
    // normal-state image before it is tapped.
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !screen->lblNote()->text().isEmpty(); })) << "no question for the test key";
    EXPECT_FALSE(screen->defaultTestView()->imageForState(unsigned(ControlState::Normal)).isNull());
    tapTest(screen);
    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(size_t(recorder.records().front().codes.size()), c.codes);
    for (const QString& code : recorder.records().front().codes)
        EXPECT_FALSE(code.isEmpty());
}

// Brand ids 33 to 39 are the shipped brands; only the air conditioner sends two codes.
INSTANTIATE_TEST_SUITE_P(Brands, ShippedRemoteTest,
                         ::testing::Values(ShippedCase{"Television", 2, 33, "华视", 1}, ShippedCase{"SetTopBox", 1, 34, "东岳", 1},
                                           ShippedCase{"AirConditioner", 7, 35, "天明", 2}, ShippedCase{"Fan", 6, 36, "美风", 1},
                                           ShippedCase{"Light", 8, 37, "明亮", 1}, ShippedCase{"Projector", 5, 38, "光影", 1},
                                           ShippedCase{"Audio", 13, 39, "声悦", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestAndMatch, Png)
{
    auto* screen = showTest(2);
    tapTest(screen);
    ASSERT_TRUE(answersShown(screen));
    advance(4); // the info overlay of the test is gone
    // Saves a picture of the window with the question shown.
    corvex::test::grabPng(window(), QStringLiteral("AddRDevicesViewController"));
}

} // namespace

namespace {

// A driver whose playback fails to start: it reports from its audio queue, not the main thread.
class AudioQueueDriver final : public RDDriverProtocol {
public:
    // Keeps the completion and reports nothing until reportFromAudioQueue().
    void sendCMD(const QString&, RDSendCompletion completion) override { m_completion = std::move(completion); }
    void reportFromAudioQueue()
    {
        // Calls the completion on a separate thread and waits for it, so the outcome is delivered
        // off the main thread before the test checks the screen.
        std::thread queue([completion = m_completion] { completion(false, QStringLiteral("发送失败")); });
        queue.join();
    }

private:
    RDSendCompletion m_completion;
};

TEST_F(TestAndMatch, AnOutcomeFromTheAudioQueueReachesTheScreenOnTheMainThread)
{
    auto* screen = showTest(2);
    // The accessory plugged in now drives through the audio queue's driver.
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    const auto audioQueue = std::make_shared<AudioQueueDriver>();
    // The factory held by drivers gives the audio-queue driver for any accessory kind, so the
    // connection added next uses it.
    const corvex::Scoped<RDDriverFactory> drivers(
        std::make_shared<RDDriverFactory>([audioQueue](AccessoryKind) { return audioQueue; }));
    RDConnectionManager::sharedManager().addConnectionWithDriver(AccessoryKind::DirectDrive);
    ASSERT_TRUE(driver().tap(screen->defaultTestView()));
    audioQueue->reportFromAudioQueue();
    // Nothing on the screen changed on the audio queue's thread.
    EXPECT_TRUE(screen->isOddNumTap());
    EXPECT_FALSE(answersShown(screen));
    // Processing events lets the outcome queued for the main thread reach the screen: the odd-tap
    // flag flips and the failure message shows.
    corvex::test::processEvents(20);
    EXPECT_FALSE(screen->isOddNumTap());
    // The playback failed: nothing went out to be answered.
    EXPECT_FALSE(answersShown(screen));
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("发送失败"));
}

// A driver whose sends end only when the test says so.
class LateDriver final : public RDDriverProtocol {
public:
    void sendCMD(const QString& cmd, RDSendCompletion completion) override
    {
        codes << cmd;
        m_completion = std::move(completion);
    }
    void finish(bool success)
    {
        // std::exchange empties the stored completion first, so a second finish() calls nothing.
        if (const RDSendCompletion completion = std::exchange(m_completion, {}))
            completion(success, success ? QStringLiteral("发送完毕") : QStringLiteral("发送失败"));
    }
    QStringList codes;

private:
    RDSendCompletion m_completion;
};

struct LateOutcomeCase {
    const char* name;
    bool success;
};

class LateOutcomeOfTheRun : public TestAndMatch, public ::testing::WithParamInterface<LateOutcomeCase> { };

// The code that went out last was still playing when the user let go: the question waits for
// its outcome, and a failed send asks nothing.
TEST_P(LateOutcomeOfTheRun, IsAskedAboutOnceItArrives)
{
    auto* screen = showTest(2);
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    const auto late = std::make_shared<LateDriver>();
    const corvex::Scoped<RDDriverFactory> drivers(std::make_shared<RDDriverFactory>([late](AccessoryKind) { return late; }));
    RDConnectionManager::sharedManager().addConnectionWithDriver(AccessoryKind::DirectDrive);
    Button* test = screen->defaultTestView();
    press(test);
    // At 2.4 s the first code has gone out (the run sends at 2.3 s), but this driver has not
    // finished the send.
    advance(2.4);
    ASSERT_EQ(late->codes.size(), 1);
    release(test);
    advance(0.1);
    EXPECT_EQ(screen->currentSubDevicePage(), 0);
    EXPECT_FALSE(answersShown(screen));
    // Only the late outcome decides what happens: success shows the question about candidate 0,
    // failure asks nothing, and no further code is sent.
    late->finish(GetParam().success);
    corvex::test::processEvents(20);
    EXPECT_EQ(answersShown(screen), GetParam().success);
    EXPECT_EQ(screen->currentSubDevicePage(), 0);
    EXPECT_EQ(late->codes.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LateOutcomeOfTheRun,
                         ::testing::Values(LateOutcomeCase{"Sent", true}, LateOutcomeCase{"Failed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
