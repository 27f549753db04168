// A web page and the keyboard, on the real web engine (Chromium starts: seconds, so one test):
// the page is one stop whose own links Tab walks, from the first, and past its last the focus
// goes on to the control after the page; Shift+Tab goes back into it from its last link and out
// before its first.
#include "platform/core/Scoped.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewBackendFactory.h"
#include "tests/platform/KeyboardScreenTest.h"

#include <QGuiApplication>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace {

using corvex::test::waitWithProgress;

class WebKeyboardTest : public KeyboardScreenTest {
protected:
    // The id of the page's element with the focus, empty for none.
    QString activeId() { return run(QStringLiteral("document.activeElement ? document.activeElement.id : ''")); }

    // What a script in the page answers, as text.
    QString run(const QString& script)
    {
        QString id;
        bool done = false;
        page->evaluateJavaScript(script,
                                 [&](const QVariant& value) {
                                     id = value.toString();
                                     done = true;
                                 });
        EXPECT_TRUE(waitWithProgress([&] { return done; }));
        return id;
    }

    WebView* page = nullptr;
};

TEST_F(WebKeyboardTest, TabWalksThePagesOwnLinksAndLeavesItPastTheLast)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    // Under the virtual X display the engine's page never takes the element focus the script
    // gives it (the window is no active one there); the offscreen run drives the same engine.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "the page takes no element focus in an inactive X window";
    corvex::Scoped<WebViewBackendFactory> engine(
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); }));
    add(namedButton(QStringLiteral("above"), QRectF(20, 80, 150, 44)));
    page = new WebView(QRectF(0, 150, 375, 300));
    page->setName(QStringLiteral("page"));
    add(page);
    add(namedButton(QStringLiteral("below"), QRectF(20, 480, 150, 44)));
    page->loadHTMLString(QStringLiteral("<html><body><p>竞猜</p><a id='share' href='#share'>分享给朋友</a><br>"
                                        "<a id='login' href='#login'>登录后参与竞猜</a></body></html>"));
    ASSERT_TRUE(waitWithProgress([&] { return run(QStringLiteral("document.links.length")) == QStringLiteral("2"); }));

    EXPECT_EQ(walk(2), QStringList({QStringLiteral("above"), QStringLiteral("page")}));
    ASSERT_TRUE(waitWithProgress([&] { return activeId() == QStringLiteral("share"); })) << "the page's first link";
    driver().pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitWithProgress([&] { return activeId() == QStringLiteral("login"); }));
    EXPECT_EQ(focusedName(), QStringLiteral("page"));
    driver().pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitWithProgress([&] { return focusedName() == QStringLiteral("below"); })) << "past the page's last link";
    // Space now presses the app's control, not the page.
    int pressed = 0;
    static_cast<Button*>(driver().findByName(QStringLiteral("below")))->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++pressed; });
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(pressed, 1);

    // Back: into the page at its last link, then out before its first.
    driver().pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(waitWithProgress([&] { return activeId() == QStringLiteral("login"); }));
    driver().pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(waitWithProgress([&] { return activeId() == QStringLiteral("share"); }));
    driver().pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(waitWithProgress([&] { return focusedName() == QStringLiteral("above"); }));
}

} // namespace
