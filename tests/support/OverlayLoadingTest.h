#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/StandInRequest.h"
#include "server/StandInResponse.h"
#include "server/StandInServer.h"
#include "server/StandInSwitches.h"
#include "tests/support/TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>

namespace corvex::test {

// A screen whose request shows the window-wide loading overlay: the operation whose answer is
// held back, how to make the screen, and what the stand-in answers (its sample answer when
// empty).
struct LoadingCase {
    const char* name;
    const char* operation;
    std::function<ViewController*()> make;
    std::function<StandInResponse(StandInServer&, const StandInRequest&)> answer;
};

inline void PrintTo(const LoadingCase& c, std::ostream* out)
{
    *out << c.name;
}

// What a user sees of such a screen while its answer is late, on a folder's screen fixture
// (one with the stand-in as `server`): the overlay goes with a screen the user leaves and lets
// the page below take touches, a late answer brings nothing back nor takes away an overlay shown
// since, and on a screen that stays the answer takes the overlay away. Each folder names its
// fixture, its table of screens and CORVEX_OVERLAY_LOADING_TESTS(<its test>).
template <class Fixture>
class OverlayLoadingTest : public Fixture, public ::testing::WithParamInterface<LoadingCase> {
protected:
    static constexpr double kAnswerDelay = 5.0;

    void TearDown() override
    {
        this->window()->setRootViewController(nullptr);
        processEvents();
        Fixture::TearDown();
    }

    // Holds the case's answer back for a while, shows its screen over a root page with a button
    // (a tap on it shows whether the overlay still takes the touches) and waits for the request.
    void openWithTheAnswerHeldBack()
    {
        const LoadingCase& c = this->GetParam();
        m_operation = QString::fromLatin1(c.operation);
        this->server.setSwitches(m_operation, StandInSwitches{.delaySeconds = kAnswerDelay});
        this->server.setOperation(m_operation, [this, c, operation = m_operation](const StandInRequest& request) {
            ++m_answersSent;
            return c.answer ? c.answer(this->server, request) : *this->server.sampleAnswer(operation);
        });
        ViewController* screen = c.make();
        ASSERT_NE(screen, nullptr);
        auto* root = new ViewController;
        m_rootButton = new Button(QRectF(100, 300, 120, 60));
        m_rootButton->setTitle(QStringLiteral("根页按钮"));
        m_rootButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { ++m_rootTaps; });
        root->view()->addSubview(m_rootButton);
        m_navigation = new NavigationController(root);
        this->window()->setRootViewController(m_navigation);
        advance(0.5);
        m_navigation->pushViewController(screen, true);
        advance(1.0);
        // The try that carries the credential is the one that waits for its answer.
        ASSERT_TRUE(waitUntil([this] {
            for (const StandInRequest& request : this->server.requestsFor(m_operation)) {
                if (!request.header("authorization").isEmpty())
                    return true;
            }
            return false;
        }));
        ASSERT_TRUE(ProgressOverlay::shared().blocksTouches()) << "the request shows no loading overlay";
    }

    void letTheAnswerCome()
    {
        advance(kAnswerDelay + 1.0);
        ASSERT_TRUE(waitUntil([this] { return m_answersSent.load() > 0; }));
        for (int i = 0; i < 2; ++i) {
            processEvents(50);
            advance(1.0);
            processEvents(10);
        }
    }

    void theOverlayGoesWithTheScreen()
    {
        ASSERT_NO_FATAL_FAILURE(openWithTheAnswerHeldBack());
        // The user leaves while the request is out.
        m_navigation->popViewController(true);
        advance(1.0);
        EXPECT_FALSE(ProgressOverlay::shared().isVisible()) << "the overlay outlived its screen";
        ASSERT_TRUE(this->driver().tap(m_rootButton));
        EXPECT_EQ(m_rootTaps, 1) << "the page below takes no touch";

        // The answer arrives with nobody to take it.
        ASSERT_NO_FATAL_FAILURE(letTheAnswerCome());
        EXPECT_FALSE(ProgressOverlay::shared().isVisible());
        ASSERT_TRUE(this->driver().tap(m_rootButton));
        EXPECT_EQ(m_rootTaps, 2);
    }

    void aLaterOverlayStays()
    {
        ASSERT_NO_FATAL_FAILURE(openWithTheAnswerHeldBack());
        m_navigation->popViewController(true);
        advance(1.0);
        // Something else shows the overlay after the screen went: the late answer leaves it alone.
        ProgressOverlay::shared().setDefaultMaskType(ProgressOverlay::MaskType::Clear);
        ProgressOverlay::shared().show(QStringLiteral("别处加载中"));
        ASSERT_NO_FATAL_FAILURE(letTheAnswerCome());
        EXPECT_TRUE(ProgressOverlay::shared().isVisible());
        EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("别处加载中"));
        ProgressOverlay::shared().dismiss();
    }

    void theAnswerHidesTheOverlay()
    {
        ASSERT_NO_FATAL_FAILURE(openWithTheAnswerHeldBack());
        ASSERT_NO_FATAL_FAILURE(letTheAnswerCome());
        ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().blocksTouches(); }));
        // A page's text still loading keeps a sign that lets touches through; its end takes it.
        for (WebViewTestBackend* page : WebViewTestBackend::instances()) {
            if (page->isLoading())
                page->finishLoad();
        }
        ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
    }

private:
    QString m_operation;
    std::atomic<int> m_answersSent = 0;
    NavigationController* m_navigation = nullptr;
    Button* m_rootButton = nullptr;
    int m_rootTaps = 0;
};

} // namespace corvex::test

// The three roads for a folder's OverlayLoadingTest, under the name the folder gives it.
#define CORVEX_OVERLAY_LOADING_TESTS(Suite)                                                          \
    TEST_P(Suite, TheOverlayGoesWithTheScreenAndALateAnswerBringsNothingBack)                         \
    {                                                                                                \
        theOverlayGoesWithTheScreen();                                                               \
    }                                                                                                \
    TEST_P(Suite, ALaterOverlayIsNotTakenAwayByTheScreenThatWent)                                    \
    {                                                                                                \
        aLaterOverlayStays();                                                                        \
    }                                                                                                \
    TEST_P(Suite, TheAnswerHidesTheOverlayOfAScreenThatStays)                                        \
    {                                                                                                \
        theAnswerHidesTheOverlay();                                                                  \
    }
