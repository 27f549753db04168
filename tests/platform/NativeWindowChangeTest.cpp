// Texture content (a web page, an OpenGL view) joining a shown window makes Qt replace the
// window's native window and its QWindow on an X display. Gestures keep working and nothing
// crashes, whenever that happens: between two taps, inside a tap's own handling, or inside a
// button's. Offscreen nothing is replaced; the web page cases still run there.
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextureHost.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowCover.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"
#include "tests/support/ScreenTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QPointer>
#include <QSurface>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using corvex::test::waitUntil;

bool onXDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

enum class Content { OpenGLWidget, HostedOpenGLWidget, WebPage };
enum class Moment { BetweenTaps, InTapHandler, InButtonAction };

struct ChangeCase {
    const char* name;
    Content content;
    Moment moment;
};

class NativeWindowChange : public corvex::test::ScreenTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (GetParam().content != Content::WebPage && !onXDisplay())
            GTEST_SKIP() << "OpenGL widgets need an X display (offscreen has no OpenGL)";
        if (GetParam().content == Content::WebPage && !WebEngine::isAvailable())
            GTEST_SKIP() << "built without QtWebEngine";
        pad = new View(QRectF(0, 100, 375, 200));
        pad->setName(QStringLiteral("pad"));
        pad->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) {
            ++taps;
            if (GetParam().moment == Moment::InTapHandler && taps == 1)
                addContentDuringEvent();
        }));
        window()->addSubview(pad);
        button = new Button(QRectF(0, 400, 375, 60));
        button->setTitle(QStringLiteral("打开"));
        button->addTarget(ControlEvent::TouchUpInside, [this](Control*) {
            ++presses;
            if (GetParam().moment == Moment::InButtonAction && presses == 1)
                addContentDuringEvent();
        });
        window()->addSubview(button);
    }

    // What a screen does when it opens a page: the content goes into a view of the window.
    void addContent()
    {
        auto* frame = new View(QRectF(0, 320, 375, 60));
        window()->addSubview(frame);
        switch (GetParam().content) {
        case Content::OpenGLWidget: {
            auto* gl = new QOpenGLWidget(frame);
            gl->setGeometry(0, 0, 375, 60);
            gl->show();
            break;
        }
        case Content::HostedOpenGLWidget: {
            auto* host = new TextureHost(new QOpenGLWidget(), frame);
            host->setGeometry(0, 0, 375, 60);
            host->show();
            break;
        }
        case Content::WebPage: {
            page = new WebView(QRectF(0, 0, 375, 60));
            frame->addSubview(page);
            page->loadHTMLString(QStringLiteral("<html><body>页</body></html>"));
            break;
        }
        }
    }

    // Texture content that comes while the window delivers an event.
    void addContentDuringEvent()
    {
        const QPointer<QWindow> delivering = window()->windowHandle();
        addContent();
        replacedDuringEvent = delivering.isNull();
    }

    View* pad = nullptr;
    Button* button = nullptr;
    bool replacedDuringEvent = false;
    QPointer<WebView> page;
    int taps = 0;
    int presses = 0;
};

TEST_P(NativeWindowChange, GesturesStillRecogniseAndNothingCrashes)
{
    const QPointer<QWindow> before = window()->windowHandle();
    switch (GetParam().moment) {
    case Moment::BetweenTaps:
        addContent();
        break;
    case Moment::InTapHandler:
        driver().tap(pad);
        ASSERT_EQ(taps, 1);
        break;
    case Moment::InButtonAction:
        driver().tap(button);
        ASSERT_EQ(presses, 1);
        break;
    }
    // Hosted content (a web page always is) joins after the event: the window the event was
    // delivered to lives until the delivery ends. A bare OpenGL widget replaces it at once.
    if (GetParam().content != Content::OpenGLWidget) {
        EXPECT_FALSE(replacedDuringEvent);
    }
    if (GetParam().content == Content::WebPage) {
        ASSERT_TRUE(corvex::test::waitWithProgress([&] { return page && page->backend()->widget()->findChild<QWidget*>() != nullptr; }));
    }
    // Only an X display replaces the window's QWindow: that is the change the taps must survive.
    if (onXDisplay())
        ASSERT_TRUE(corvex::test::waitWithProgress([&] { return before.isNull() && window()->windowHandle()->isExposed(); }));
    else
        EXPECT_EQ(window()->windowHandle(), before.data());

    const int tapsBefore = taps;
    driver().tap(pad);
    EXPECT_EQ(taps, tapsBefore + 1);
    driver().tap(button);
    EXPECT_EQ(presses, GetParam().moment == Moment::InButtonAction ? 2 : 1);
}

// Like the attribution page of a first start: a page loads in the window without ever being
// shown. Its content never joins the window, which therefore keeps its native window.
class HiddenWebPage : public corvex::test::ScreenTest { };

TEST_F(HiddenWebPage, LoadsWithoutReplacingTheWindow)
{
    if (!onXDisplay())
        GTEST_SKIP() << "only an X display replaces native windows";
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    struct Loaded final : WebViewDelegate {
        bool done = false;
        void webViewDidFinishLoad(WebView*) override { done = true; }
    } loaded;
    const QPointer<QWindow> before = window()->windowHandle();
    auto page = std::make_unique<WebView>(QRectF(0, 0, 1, 1));
    page->setParent(window());
    page->setDelegate(&loaded);
    page->loadHTMLString(QStringLiteral("<html><body>页</body></html>"));
    ASSERT_TRUE(corvex::test::waitWithProgress([&] { return loaded.done; }));
    corvex::test::processEvents(200);
    EXPECT_FALSE(before.isNull());
}

// On X the replaced native window shows nothing (black) until its first OpenGL frame: the
// screen keeps the window's picture in a cover laid over it, from before the old native window
// goes until the new one has drawn itself.
class CoveredReplacement : public corvex::test::ScreenTest {
protected:
    static QWidget* shownCover()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("windowCover") && widget->isVisible())
                return widget;
        }
        return nullptr;
    }
};

TEST_F(CoveredReplacement, TheOldNativeWindowGoesUnderACoverThatLeavesOnceTheNewOneDrew)
{
    if (!onXDisplay())
        GTEST_SKIP() << "only an X display replaces native windows";
    auto* label = new View(QRectF(0, 100, 375, 200));
    label->setBackgroundColor(QColor(50, 100, 200));
    window()->addSubview(label);
    ASSERT_TRUE(waitUntil([&] { return window()->windowHandle()->isExposed(); }));
    const QPointer<QWindow> before = window()->windowHandle();
    bool coveredWhenReplaced = false;
    QRect coverPlace;
    QObject::connect(before.data(), &QObject::destroyed, [&] {
        const QWidget* cover = shownCover();
        coveredWhenReplaced = cover && cover->windowHandle() && cover->windowHandle()->isExposed();
        if (cover)
            coverPlace = cover->geometry();
    });

    auto* frame = new View(QRectF(0, 320, 375, 60));
    window()->addSubview(frame);
    auto* host = new TextureHost(new QOpenGLWidget(), frame);
    host->setGeometry(0, 0, 375, 60);
    host->show();

    ASSERT_TRUE(corvex::test::waitWithProgress([&] { return before.isNull(); })) << "the content never joined";
    EXPECT_TRUE(coveredWhenReplaced) << "the old native window went with nothing over it";
    EXPECT_EQ(coverPlace, QRect(window()->mapToGlobal(QPoint(0, 0)), window()->size()));
    // Not left up for its longest time: it goes soon after the new native window drew.
    QElapsedTimer covered;
    covered.start();
    ASSERT_TRUE(corvex::test::waitWithProgress([&] { return shownCover() == nullptr; }));
    EXPECT_LT(covered.elapsed(), WindowCover::kLongestMs / 2);
    EXPECT_TRUE(window()->windowHandle()->isExposed());
    EXPECT_EQ(window()->windowHandle()->surfaceType(), QSurface::OpenGLSurface);

    // The window is now drawn with OpenGL: more texture content needs no cover.
    const QPointer<QWindow> replaced = window()->windowHandle();
    auto* second = new TextureHost(new QOpenGLWidget(), frame);
    second->setGeometry(0, 0, 375, 30);
    second->show();
    ASSERT_TRUE(waitUntil([&] { return second->hasJoined(); }));
    EXPECT_EQ(shownCover(), nullptr);
    EXPECT_EQ(window()->windowHandle(), replaced.data());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NativeWindowChange,
    ::testing::Values(ChangeCase{"opengl_between_taps", Content::OpenGLWidget, Moment::BetweenTaps},
                      ChangeCase{"opengl_in_tap_handler", Content::OpenGLWidget, Moment::InTapHandler},
                      ChangeCase{"hosted_opengl_in_button_action", Content::HostedOpenGLWidget, Moment::InButtonAction},
                      ChangeCase{"opengl_in_button_action", Content::OpenGLWidget, Moment::InButtonAction},
                      ChangeCase{"web_page_in_tap_handler", Content::WebPage, Moment::InTapHandler},
                      ChangeCase{"web_page_in_button_action", Content::WebPage, Moment::InButtonAction}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
