// The profile screen against the stand-in server: loading, the field checks of a save, the
// server's answers to a save, and logging out of the drawer.
#include "shell/SettingViewController.h"
#include "data/RequestHelper.h"
#include "account/UserInfoViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TextView.h"
#include "tests/account/AccountScreenTest.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::waitUntil;

namespace {

// Fixture for a logged-in profile screen inside a side drawer. open() sets the four QPointer
// fields, and each one turns null rather than dangling if its object is deleted.
class DrawerProfileTest : public corvex::test::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // open() loads the menu from NibRegistry under kLayoutName, so the layout is registered
        // here, before any test calls open().
        SettingViewController::registerNib();
    }
    // Logs in as zhangwei on the stand-in and opens the profile in the drawer's centre.
    void open()
    {
        bool done = false;
        RequestHelper::shareRequestHelper().userLogin("zhangwei", "123456", [&](const RequestAnswer& answer) {
            SessionManager::sharedSession().saveLoginInfo(answer.dictionary(), "123456", std::nullopt);
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        // Registered as the current centre, so the logout test can expect the drawer's centre to
        // be this same object again.
        home = new ViewController;
        HomeCenter::setCurrentCenterViewController(home);
        menu = NibRegistry::instance().loadFirst<SettingViewController>(QString::fromLatin1(SettingViewController::kLayoutName));
        // user() is dereferenced without a check, so this relies on the login above having stored
        // a user.
        profile = new UserInfoViewController(*SessionManager::sharedSession().user());
        // The profile is the drawer's centre and the settings menu its left side.
        drawer = new SideDrawerController(profile, menu);
        window()->setRootViewController(drawer);
        // The profile screen sends its own user_info request. The wait lasts until that request is
        // answered once and the progress overlay is hidden, and the 0.5 s on the virtual clock
        // lets the appearance settle.
        ASSERT_TRUE(waitUntil([&] { return answered("user_info") == 1 && !overlay().isVisible(); }));
        advance(0.5);
    }
    void edit(const QString& nickname, const QString& phone, const QString& receiver, const QString& post, const QString& address)
    {
        // The edit button toggles: in view mode it enters edit mode, and in edit mode it saves.
        // Tapping it only when not editing keeps edit() from submitting the form.
        if (!profile->isEditMode())
            driver().tap(profile->editButton());
        profile->nicknameField()->setText(nickname);
        profile->phoneField()->setText(phone);
        profile->receiverField()->setText(receiver);
        profile->postNumField()->setText(post);
        // The address is a text view rather than a line field, but it is filled the same way.
        profile->addressTextView()->setText(address);
    }
    void saveAndWait()
    {
        // The count is taken before the tap, so the wait works whatever saves came earlier. The
        // overlay check waits until the spinner gives way to the result.
        const int before = answered("update_userinfo");
        // The form is in edit mode here, so this tap submits it.
        driver().tap(profile->editButton());
        EXPECT_TRUE(waitUntil([&] { return answered("update_userinfo") == before + 1 && overlay().kind() != ProgressOverlay::Kind::Spinner; }));
        // Gives the result overlay or alert 0.2 s on the virtual clock to show.
        advance(0.2);
    }

    QPointer<ViewController> home;
    QPointer<SettingViewController> menu;
    QPointer<UserInfoViewController> profile;
    QPointer<SideDrawerController> drawer;
};

TEST_F(DrawerProfileTest, OpeningLoadsTheProfileIntoTheFields)
{
    open();
    EXPECT_EQ(profile->phoneField()->text(), "13800138000");
    EXPECT_EQ(profile->postNumField()->text(), "100022");
    EXPECT_FALSE(profile->isEditMode());
    EXPECT_FALSE(profile->logoutButton()->isHidden());
    EXPECT_FALSE(profile->addressTextView()->isEditable());
    EXPECT_EQ(profile->constraintVS(), -40);
}

// Heights of 480 and 568 share a spacing of 8, 667 gives -40 and 736 gives -60.
TEST_F(DrawerProfileTest, TheSpacingFollowsTheScreenHeight)
{
    EXPECT_EQ(UserInfoViewController::constraintVSForHeight(480), 8);
    EXPECT_EQ(UserInfoViewController::constraintVSForHeight(568), 8);
    EXPECT_EQ(UserInfoViewController::constraintVSForHeight(667), -40);
    EXPECT_EQ(UserInfoViewController::constraintVSForHeight(736), -60);
}

// One row per case: the typed values and the alert messages expected in order. An empty warnings
// list means the save must go through.
struct FieldRow {
    const char* name;
    QString nickname;
    QString phone;
    QString post;
    QString address;
    QStringList warnings;
};

// Each row runs the whole open, edit and save path of the drawer fixture.
class ProfileFieldTest : public DrawerProfileTest, public ::testing::WithParamInterface<FieldRow> {};

// Every field passing saves them all; a refused one warns (each in table order), sends nothing
// and keeps the form open with what was typed, to be put right. A phone number and a postcode
// may be left empty, and are digits otherwise.
TEST_P(ProfileFieldTest, ARefusedFieldWarnsInTableOrderAndKeepsTheFormAsTyped)
{
    open();
    // A snapshot taken before editing, used to show that a refused edit changes none of the model.
    const UserModel before = profile->user();
    const int saves = answered("update_userinfo");
    const FieldRow& row = GetParam();
    // The receiver is fixed to a valid name, so only the other four fields vary between rows.
    edit(row.nickname, row.phone, QString::fromUtf8("张伟"), row.post, row.address);
    driver().tap(profile->editButton());
    // Accepted branch: exactly one save is answered, no alert shows, view mode returns, and the
    // request carries the typed values. The EmptyPhoneAndPostcode row sends empty strings.
    if (row.warnings.isEmpty()) {
        ASSERT_TRUE(waitUntil([&] { return answered("update_userinfo") == saves + 1 && overlay().kind() != ProgressOverlay::Kind::Spinner; }));
        advance(0.2);
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_FALSE(profile->isEditMode());
        const StandInRequest save = last("update_userinfo");
        EXPECT_EQ(save.fields.value("nickname"), row.nickname);
        EXPECT_EQ(save.fields.value("phone"), row.phone);
        EXPECT_EQ(save.fields.value("postcode"), row.post);
        EXPECT_EQ(profile->user().phone, row.phone);
        return;
    }
    // Refused branch: no request should go out, so there is no answer to wait on. A fixed 0.5 s
    // gives the alerts time to appear.
    advance(0.5);
    EXPECT_EQ(alertMessages(), row.warnings);
    EXPECT_EQ(answered("update_userinfo"), saves) << "a refused edit was sent";
    EXPECT_TRUE(profile->isEditMode());
    EXPECT_EQ(profile->phoneField()->text(), row.phone) << "what was typed is gone";
    EXPECT_EQ(profile->nicknameField()->text(), row.nickname);
    EXPECT_EQ(profile->user().nickname, before.nickname) << "half of a refused edit was kept";
    EXPECT_EQ(profile->user().phone, before.phone);
}

// Boundaries: a nickname of 16 passes and 17 is refused, and an address of 40 passes and 41 is
// refused. A phone needs 11 digits, so 7 digits or 11 letters are refused. A postcode needs 6
// digits. TwoRefused expects the nickname warning before the phone warning.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileFieldTest,
    ::testing::Values(FieldRow{"NicknameOf16", QString(16, 'n'), "13900000000", "100022", "address", {}},
                      FieldRow{"NicknameOf17", QString(17, 'n'), "13900000000", "100022", "address", {QString::fromUtf8("昵称长度超出了限制")}},
                      FieldRow{"EmptyPhoneAndPostcode", "nick", "", "", "address", {}},
                      FieldRow{"ShortPhone", "nick", "1380013", "100022", "address", {QString::fromUtf8("手机号码应为11位数字")}},
                      FieldRow{"ElevenLetters", "nick", "abcdefghijk", "100022", "address", {QString::fromUtf8("手机号码应为11位数字")}},
                      FieldRow{"PostcodeOfFive", "nick", "13900000000", "10002", "address", {QString::fromUtf8("邮寄编码应为6位数字")}},
                      FieldRow{"AddressOf40", "nick", "13900000000", "100022", QString(40, 'a'), {}},
                      FieldRow{"AddressOf41", "nick", "13900000000", "100022", QString(41, 'a'), {QString::fromUtf8("邮寄地址长度超出了限制")}},
                      FieldRow{"TwoRefused", QString(17, 'n'), "1", "100022", "address",
                               {QString::fromUtf8("昵称长度超出了限制"), QString::fromUtf8("手机号码应为11位数字")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawerProfileTest, ASaveRefusedWithAnErrorShowsItAndReloads)
{
    open();
    server.setOperation("update_userinfo", [](const StandInRequest&) {
        return StandInResponse::json(QStringLiteral("{\"error\":\"昵称包含敏感词\"}").toUtf8());
    });
    edit("nick", "13900000000", "receiver", "100022", "address");
    saveAndWait();
    EXPECT_TRUE(waitUntil([&] { return answered("user_info") == 2; }));
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("昵称包含敏感词")});
    EXPECT_NE(overlay().status(), QString::fromUtf8("用户资料修改成功"));
}

// With the server stopped, the save fails at the network and the overlay turns to Error. The test
// expects the typed nickname to stay both in the screen's model and in the session's user.
TEST_F(DrawerProfileTest, ASaveAgainstAStoppedServerShowsTheFailureAndKeepsTheEdits)
{
    open();
    edit("nick", "13900000000", "receiver", "100022", "address");
    server.stop();
    driver().tap(profile->editButton());
    EXPECT_TRUE(waitUntil([&] { return overlay().kind() == ProgressOverlay::Kind::Error; }));
    EXPECT_EQ(overlay().status(), QString::fromUtf8("用户资料修改失败"));
    EXPECT_EQ(profile->user().nickname, "nick");
    EXPECT_EQ(SessionManager::sharedSession().user()->nickname, "nick");
}

// Answers that do not say the profile was saved: the screen reports the failure, never success.
struct UnusableSaveAnswer {
    const char* name;
    QByteArray body;
};

// gtest prints a parameter through PrintTo in its messages. Printing only the name keeps rows such
// as the empty body readable.
void PrintTo(const UnusableSaveAnswer& row, std::ostream* os)
{
    *os << row.name;
}

class UnusableSaveAnswerTest : public DrawerProfileTest, public ::testing::WithParamInterface<UnusableSaveAnswer> {};

TEST_P(UnusableSaveAnswerTest, ShowsTheFailureAndKeepsTheEdits)
{
    open();
    const QByteArray body = GetParam().body;
    // The body is captured by value because the handler runs later, when the request arrives,
    // after this scope's locals could be gone.
    server.setOperation("update_userinfo", [body](const StandInRequest&) { return StandInResponse::json(body); });
    edit("nick", "13900000000", "receiver", "100022", "address");
    saveAndWait();
    EXPECT_EQ(overlay().kind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(overlay().status(), QString::fromUtf8("用户资料修改失败"));
    EXPECT_EQ(profile->user().nickname, "nick");
}

// An empty object, an object with a non-zero code, an empty body and a JSON array must each end
// with the Error overlay and the failure text.
INSTANTIATE_TEST_SUITE_P(Answers, UnusableSaveAnswerTest,
                         ::testing::Values(UnusableSaveAnswer{"EmptyDictionary", "{}"},
                                           UnusableSaveAnswer{"RefusedByCode", R"({"code":3,"msg":"busy"})"},
                                           UnusableSaveAnswer{"EmptyBody", ""},
                                           UnusableSaveAnswer{"AList", "[]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawerProfileTest, ASuccessfulSaveWithoutAutoLoginStoresNothing)
{
    // Set before open(), so both the login and the save run with auto-login off. A successful save
    // then shows success but writes no user under kUserKey.
    UserDefaults::standardUserDefaults().setBool(false, QString::fromLatin1(SessionManager::kAutoLoginKey));
    open();
    edit("nick", "13900000000", "receiver", "100022", "address");
    saveAndWait();
    EXPECT_EQ(overlay().status(), QString::fromUtf8("用户资料修改成功"));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(SessionManager::kUserKey)).isValid());
}

TEST_F(DrawerProfileTest, LogoutBringsTheHomeBackAndTheMenuReadsLoggedOut)
{
    open();
    driver().tap(profile->logoutButton());
    advance(0.5);
    // Logging out records the Setup_logout event, ends the session and puts the original home back
    // as the drawer's centre.
    EXPECT_TRUE(analytics->events().contains("Setup_logout"));
    EXPECT_FALSE(SessionManager::sharedSession().isLogin());
    // data() gives the raw pointer the QPointer holds, for comparison with the centre.
    EXPECT_EQ(drawer->centerViewController(), home.data());
    drawer->openLeft(false);
    advance(0.5);
    // The menu's User entry reads as a login entry once the drawer is opened again.
    EXPECT_EQ(menu->titleArr().value(SettingViewController::User), QString::fromUtf8("用户登录"));
}

TEST_F(DrawerProfileTest, TheKeyboardMovesTheFormOnlyInEditMode)
{
    open();
    // Posts the notification a keyboard frame change would, with the end frame in the user info.
    // The frame is 260 high and starts at 407, so it ends at 667.
    const auto postKeyboard = [] {
        NotificationCenter::defaultCenter().postNotificationName(
            QString::fromLatin1(KeyboardNotifications::kDidChangeFrame), {},
            {{QString::fromLatin1(KeyboardNotifications::kKeyboardFrameEndKey), QRectF(0, 407, 375, 260)}});
    };
    postKeyboard();
    // In view mode the keyboard leaves the scroll view's bottom inset at 0. Only after the edit
    // tap does the inset take the keyboard's height of 260, and hideKeyboard() brings it back to
    // 0.
    EXPECT_EQ(profile->scrollView()->contentInset().bottom, 0);
    driver().tap(profile->editButton());
    postKeyboard();
    EXPECT_EQ(profile->scrollView()->contentInset().bottom, 260);
    profile->hideKeyboard();
    EXPECT_EQ(profile->scrollView()->contentInset().bottom, 0);
}

TEST_F(DrawerProfileTest, TheReturnKeyMovesToTheNextFieldOfItsPair)
{
    open();
    driver().tap(profile->editButton());
    profile->nicknameField()->becomeFirstResponder();
    // The key goes to the field's underlying editor widget, where Return is handled. Return moves
    // nickname to phone and receiver to postcode.
    QTest::keyClick(profile->nicknameField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(profile->phoneField()->isEditing());
    profile->receiverField()->becomeFirstResponder();
    QTest::keyClick(profile->receiverField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(profile->postNumField()->isEditing());
}

TEST_F(DrawerProfileTest, PictureInEditMode)
{
    open();
    driver().tap(profile->editButton());
    advance(0.5);
    // Edit mode hides the logout button, and the picture records that state.
    EXPECT_TRUE(profile->logoutButton()->isHidden());
    corvex::test::grabPng(window(), QStringLiteral("UserInfoViewController"));
}

} // namespace
