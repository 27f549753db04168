#include "guide/GuideInstall.h"
#include "guide/hots/HotsViewController.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Window.h"
#include "server/GuideOperations.h"
#include "tests/guide/GuideScreenFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

constexpr double kAnswerDelay = 5.0;

// A guide screen whose request shows the window-wide loading overlay: the operation held back,
// and the operations that must answer at once before it is sent.
struct GuideLoadingCase {
    const char* name;
    const char* operation;
    std::function<ViewController*()> make;
};

void PrintTo(const GuideLoadingCase& c, std::ostream* out)
{
    *out << c.name;
}

ViewController* cctv1Schedule()
{
    auto* screen = SceneRegistry::instance().scene<ChannelEPGForIphoneViewController>(
        QString::fromLatin1(kGuideStoryboard), QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName));
    if (!screen)
        return nullptr;
    ChannelModel channel;
    channel.cid = 1;
    channel.name = QStringLiteral("CCTV-1 综合");
    channel.controlId = 1;
    ChannelEPG epg;
    epg.cid = channel.cid;
    epg.pdate = QStringLiteral("2026-12-14");
    epg.title = channel.name;
    screen->setupWithChannelEpg(epg, channel, std::make_shared<LiveProgram>(), 0);
    return screen;
}

class GuideScreenLoadingTest : public corvex::test::GuideScreenTest, public ::testing::WithParamInterface<GuideLoadingCase> {
protected:
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        corvex::test::setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    }
    void TearDown() override
    {
        window()->setRootViewController(nullptr);
        corvex::test::processEvents();
        GuideScreenTest::TearDown();
    }

    // A root page with a button under the screen, so a tap shows whether the overlay still takes
    // the touches.
    void showOverRoot(ViewController* screen)
    {
        ASSERT_NE(screen, nullptr);
        auto* root = new ViewController;
        m_rootButton = new Button(QRectF(100, 300, 120, 60));
        m_rootButton->setTitle(QStringLiteral("根页按钮"));
        m_rootButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { ++m_rootTaps; });
        root->view()->addSubview(m_rootButton);
        m_navigation = new NavigationController(root);
        window()->setRootViewController(m_navigation);
        advance(0.5);
        m_navigation->pushViewController(screen, true);
        advance(1.0);
    }

    // Holds the operation's answer back for a while and counts the answers sent.
    void slowDown(const QString& operation)
    {
        m_operation = operation;
        server.setSwitches(operation, StandInSwitches{.delaySeconds = kAnswerDelay});
        server.setOperation(operation, [this, operation](const StandInRequest& request) {
            ++m_answersSent;
            if (operation == QLatin1String("epg_list"))
                return GuideOperations::epgList(server, request);
            return *server.sampleAnswer(operation);
        });
    }
    [[nodiscard]] bool waitForTheAnsweredTry() const
    {
        return waitUntil([this] { return !answered(m_operation).isEmpty(); });
    }
    void letTheAnswerCome()
    {
        advance(kAnswerDelay + 1.0);
        ASSERT_TRUE(waitUntil([this] { return m_answersSent.load() > 0; }));
        settle();
        settle();
    }

    NavigationController* m_navigation = nullptr;
    QString m_operation;
    std::atomic<int> m_answersSent = 0;
    Button* m_rootButton = nullptr;
    int m_rootTaps = 0;
};

} // namespace

TEST_P(GuideScreenLoadingTest, TheOverlayGoesWithTheScreenAndALateAnswerBringsNothingBack)
{
    const GuideLoadingCase& c = GetParam();
    slowDown(QString::fromLatin1(c.operation));
    showOverRoot(c.make());
    ASSERT_TRUE(waitForTheAnsweredTry());
    ASSERT_TRUE(ProgressOverlay::shared().blocksTouches()) << "the request shows no loading overlay";

    // The user leaves while the request is out.
    m_navigation->popViewController(true);
    advance(1.0);
    EXPECT_FALSE(ProgressOverlay::shared().isVisible()) << "the overlay outlived its screen";
    ASSERT_TRUE(driver().tap(m_rootButton));
    EXPECT_EQ(m_rootTaps, 1) << "the page below takes no touch";

    letTheAnswerCome();
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    ASSERT_TRUE(driver().tap(m_rootButton));
    EXPECT_EQ(m_rootTaps, 2);
}

TEST_P(GuideScreenLoadingTest, TheAnswerHidesTheOverlayOfAScreenThatStays)
{
    const GuideLoadingCase& c = GetParam();
    slowDown(QString::fromLatin1(c.operation));
    showOverRoot(c.make());
    ASSERT_TRUE(waitForTheAnsweredTry());
    ASSERT_TRUE(ProgressOverlay::shared().blocksTouches());
    letTheAnswerCome();
    EXPECT_TRUE(waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GuideScreenLoadingTest,
    ::testing::Values(GuideLoadingCase{"Schedule", "epg_list", [] { return cctv1Schedule(); }},
                      GuideLoadingCase{"HotCategories", "lanmu_cats", [] { return new HotsViewController(); }},
                      GuideLoadingCase{"HotSections", "rec_lanmu", [] { return new HotsViewController(); }}),
    [](const ::testing::TestParamInfo<GuideLoadingCase>& info) { return std::string(info.param.name); });
