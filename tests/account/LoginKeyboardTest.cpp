// The login screen by the keyboard alone, through real key events on the window: Tab goes from
// the user name to the password and on, line by line, to the login button, Shift+Tab back, and Space on the
// button logs in against the stand-in server.
#include "account/LoginViewController.h"
#include "data/SessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/account/AccountScreenTest.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

namespace {

class LoginKeyboard : public corvex::test::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        auto* root = new ViewController;
        window()->setRootViewController(root);
        processEvents();
        login = new LoginViewController;
        auto* navigation = new NavigationController(login);
        navigation->setNavigationBarHidden(true);
        root->presentViewController(navigation, false);
        advance(1.0);
    }

    LoginViewController* login = nullptr;
};

TEST_F(LoginKeyboard, TabGoesFromTheNameToThePasswordToTheButtonAndSpaceLogsIn)
{
    ASSERT_TRUE(driver().tap(login->usernameField()));
    driver().typeKeys(QStringLiteral("zhangwei"));
    driver().pressKey(Qt::Key_Tab);
    EXPECT_TRUE(login->passwordField()->isEditing()) << "Tab from the name goes to the password";
    EXPECT_FALSE(login->usernameField()->isEditing());
    driver().typeKeys(QStringLiteral("123456"));
    driver().pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(login->usernameField()->isEditing()) << "Shift+Tab goes back to the name";
    driver().pressKey(Qt::Key_Tab);
    // On from the password line by line: the agreement's box and link, then register and log in
    // side by side, from the left.
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        driver().pressKey(Qt::Key_Tab);
        visited << (KeyboardFocus::focusedView() ? KeyboardFocus::focusedView()->name() : QString());
    }
    EXPECT_EQ(visited, QStringList({QStringLiteral("checkBtn"), QStringLiteral("agreementLabel"), QStringLiteral("registButton"),
                                    QStringLiteral("loginButton")}));
    ASSERT_EQ(KeyboardFocus::focusedView(), login->loginButton());
    EXPECT_FALSE(login->passwordField()->isEditing());
    EXPECT_EQ(login->usernameField()->text(), QStringLiteral("zhangwei"));
    EXPECT_EQ(login->passwordField()->text(), QStringLiteral("123456"));
    driver().pressKey(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return SessionManager::sharedSession().isLogin(); }));
}

// The ring against the orange of 登录 and of the agreement's box: its band must stand apart from
// the control's own colour just inside it.
TEST_F(LoginKeyboard, TheRingStandsOutOnTheOrangeButtonAndTheAgreementBox)
{
    for (View* control : {static_cast<View*>(login->loginButton()), login->view()->window()->findChild<View*>(QStringLiteral("checkBtn"))}) {
        ASSERT_NE(control, nullptr);
        for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != control; ++i)
            driver().pressKey(Qt::Key_Tab);
        ASSERT_EQ(KeyboardFocus::focusedView(), control);
        processEvents();
        const QImage picture = window()->grab().toImage();
        const qreal scale = View::pixelsPerPoint();
        const int middleX = control->width() / 2;
        const QColor band = picture.pixelColor(control->mapTo(window(), QPoint(middleX, int(2 * scale))));
        const QColor inside = picture.pixelColor(control->mapTo(window(), QPoint(middleX, int(7 * scale))));
        const int apart = std::abs(band.red() - inside.red()) + std::abs(band.green() - inside.green())
                          + std::abs(band.blue() - inside.blue());
        EXPECT_GT(apart, 200) << control->name().toStdString() << ": band " << band.name().toStdString() << " on "
                              << inside.name().toStdString();
    }
    corvex::test::grabPng(window(), QStringLiteral("account-login-keyboard-focus"));
}

} // namespace
