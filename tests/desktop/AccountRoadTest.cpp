// An account on a real desktop: the sample account logged in from the drawer, its profile
// edited, the login kept by a restart (with the edit, which the stand-in keeps), and logged out.
#include "tests/desktop/DesktopRoads.h"

#include <QString>

#include <gtest/gtest.h>

#include <csignal>

namespace roads {

namespace {

const QString kLoginRow = QStringLiteral("用户登录");
const QString kUser = QStringLiteral("zhangwei");
const QString kPassword = QStringLiteral("123456");
// The sample account's nickname, which the drawer's row shows once logged in.
const QString kNickname = QStringLiteral("张伟");
const QString kNewPostcode = QStringLiteral("310012");
const QString kEdit = QStringLiteral("编辑");
const QString kDone = QStringLiteral("完成");

} // namespace

class AccountRoad : public DesktopRoads {
protected:
    // Opens the drawer from the home and taps its row that reads `rowText`.
    static void openDrawerRow(const DesktopApp& app, const QString& rowText)
    {
        // (A tap while the last screen's word of success still covers the home is repeated.)
        ASSERT_TRUE(tapUntil(app, isHomeButton, hasText(rowText))) << "the drawer does not open onto " << rowText.toStdString();
        const auto row = uncoveredDrawerRow(app, rowText, isHomeButton);
        ASSERT_TRUE(row) << "the drawer has no row " << rowText.toStdString();
        ASSERT_TRUE(app.tap(*row));
    }

    // Types into the field named `name` and waits until it shows what was typed (a password
    // field only as many bullets: its text never reaches the description). On a loaded machine
    // a click can land before the field took the keyboard (the screen still coming in): as a
    // user would, the field is clicked and the text typed over again, which replaces it whole.
    enum class Shown { Text, Hidden };
    static void typeInto(const DesktopApp& app, const QString& name, const QString& text, Shown shown = Shown::Text)
    {
        constexpr int kTries = 3;
        constexpr int kAnswerMs = 4000;
        const QString expected = shown == Shown::Text ? text : QString(text.size(), QChar(0x25CF));
        for (int attempt = 1; attempt <= kTries; ++attempt) {
            const auto field = app.waitForName(name);
            ASSERT_TRUE(field) << "no field " << name.toStdString();
            ASSERT_TRUE(app.tap(*field));
            ASSERT_TRUE(app.pressKey(QStringLiteral("ctrl+a")));
            ASSERT_TRUE(app.type(text));
            if (app.waitFor(hasNameAndText(name, expected), attempt < kTries ? kAnswerMs : DesktopApp::kWaitMs))
                return;
        }
        FAIL() << name.toStdString() << " does not show what was typed";
    }
};

TEST_F(AccountRoad, TheSampleAccountLogsInEditsItsProfileStaysLoggedInAfterARestartAndLogsOut)
{
    const QString root = laterStartDataRoot(QStringLiteral("account"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp* app = &startApp(root, QStringLiteral("account"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));

    ASSERT_NO_FATAL_FAILURE(openDrawerRow(*app, kLoginRow));
    ASSERT_NO_FATAL_FAILURE(typeInto(*app, QStringLiteral("usernameField"), kUser));
    ASSERT_NO_FATAL_FAILURE(typeInto(*app, QStringLiteral("passwordField"), kPassword, Shown::Hidden));
    lookAt(QStringLiteral("account-login"));
    const auto login = app->waitForName(QStringLiteral("loginButton"));
    ASSERT_TRUE(login);
    ASSERT_TRUE(app->tap(*login));
    ASSERT_TRUE(s_server->waitForRequest(QStringLiteral("c=login"), app->progressWait())) << "no login asked for";
    ASSERT_TRUE(app->waitFor(isHomeButton)) << "a login does not lead home";

    // The drawer names the account; its row opens the profile, whose edit the stand-in keeps.
    ASSERT_NO_FATAL_FAILURE(openDrawerRow(*app, kNickname));
    ASSERT_TRUE(app->waitForName(QStringLiteral("postNumField"))) << "no profile";
    const auto edit = app->waitFor(hasNameAndText(QStringLiteral("editButton"), kEdit));
    ASSERT_TRUE(edit);
    ASSERT_TRUE(app->tap(*edit));
    ASSERT_TRUE(app->waitFor(hasNameAndText(QStringLiteral("editButton"), kDone))) << "编辑 does not start editing";
    ASSERT_NO_FATAL_FAILURE(typeInto(*app, QStringLiteral("postNumField"), kNewPostcode));
    const auto done = app->waitFor(hasNameAndText(QStringLiteral("editButton"), kDone));
    ASSERT_TRUE(done);
    ASSERT_TRUE(app->tap(*done));
    ASSERT_TRUE(s_server->waitForRequest(QStringLiteral("c=update_userinfo"), app->progressWait())) << "the edit was not sent";
    ASSERT_TRUE(app->waitFor(hasNameAndText(QStringLiteral("editButton"), kEdit))) << "完成 does not end editing";
    lookAt(QStringLiteral("account-profile-edited"));

    // A restart keeps the login; the profile comes with the edit.
    app = &restart(*app, root, QStringLiteral("account-restart"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));
    ASSERT_NO_FATAL_FAILURE(openDrawerRow(*app, kNickname));
    EXPECT_TRUE(app->waitFor(hasNameAndText(QStringLiteral("postNumField"), kNewPostcode))) << "the edit is not in the profile";
    lookAt(QStringLiteral("account-profile-after-restart"));

    // Logging out leads home, and the drawer offers the login again.
    const auto logout = app->waitForName(QStringLiteral("logoutButton"));
    ASSERT_TRUE(logout);
    ASSERT_TRUE(app->tap(*logout));
    ASSERT_TRUE(app->waitFor(isHomeButton)) << "logging out does not lead home";
    ASSERT_NO_FATAL_FAILURE(openDrawerRow(*app, kLoginRow));
    EXPECT_TRUE(app->waitForName(QStringLiteral("usernameField"))) << "the login row does not open the login";
    app->sendSignal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kExitMs), 0);
}

} // namespace roads
