#pragma once

#include "data/RequestAnswer.h"
#include "data/records/UserModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

struct Notification;

// The logged-in user's profile: nickname and a postal contact (receiver, phone, postcode,
// address). Loads it from the server ("user_info") on opening; "编辑" switches to edit mode, and
// "完成" checks each field, copies the valid ones and saves ("update_userinfo"). Offers the
// logout. Edits the session's user: each change is written back to the session at once (and
// archived under "UserKey" while auto-login is on). Layout "UserInfoViewController".
class UserInfoViewController final : public ViewController, private TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr auto kLayoutName = "UserInfoViewController";
    static constexpr int kNicknameMax = 16;
    static constexpr int kPhoneLength = 11;
    static constexpr int kReceiverMax = 16;
    static constexpr int kPostCodeLength = 6;
    static constexpr int kAddressMax = 40;

    explicit UserInfoViewController(const UserModel& user, QObject* parent = nullptr);
    ~UserInfoViewController() override;

    static void registerNib();
    // The vertical spacing of the form for a screen height in points.
    [[nodiscard]] static qreal constraintVSForHeight(qreal height);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    [[nodiscard]] const UserModel& user() const { return m_user; }
    [[nodiscard]] bool isEditMode() const { return m_editing; }
    [[nodiscard]] qreal constraintVS() const { return m_constraintVS; }

    // Leaving edit mode saves; a refused field keeps the form open with what was typed.
    void editAction();
    // Warns of each field that fails its check; when none does, copies them all into the user.
    // True when every field passed.
    bool saveChangeOnTextField();
    void requestUserInfoByUid(const QString& uid);
    void saveUserInfo(const QJsonObject& answer);
    void requestUserSaveInfo();
    void updateUI();
    void logout();
    void back();
    void hideKeyboard();
    void keyboardUp(const Notification& notification);

    // Outlets the tests read.
    [[nodiscard]] Button* editButton() const { return m_editButton; }
    [[nodiscard]] Button* logoutButton() const { return m_logoutButton; }
    [[nodiscard]] TextField* nicknameField() const { return m_nicknameField; }
    [[nodiscard]] TextField* phoneField() const { return m_phoneField; }
    [[nodiscard]] TextField* receiverField() const { return m_receiverField; }
    [[nodiscard]] TextField* postNumField() const { return m_postNumField; }
    [[nodiscard]] TextView* addressTextView() const { return m_addressTextView; }
    [[nodiscard]] ScrollView* scrollView() const { return m_scrollView; }

private:
    static QList<QObject*> buildNib(QObject* owner);
    void storeUser();

    bool textFieldShouldReturn(TextField* field) override;
    void textFieldDidBeginEditing(TextField* field) override;

    UserModel m_user;
    bool m_editing = false;
    qreal m_constraintVS = 0;
    QPointer<TextField> m_currentField;
    QPointer<Button> m_editButton;
    QPointer<Button> m_logoutButton;
    QPointer<TextField> m_nicknameField;
    QPointer<TextField> m_phoneField;
    QPointer<TextField> m_receiverField;
    QPointer<TextField> m_postNumField;
    QPointer<TextView> m_addressTextView;
    QPointer<ScrollView> m_scrollView;
    QPointer<ImageView> m_topBarBgView;
    QPointer<View> m_form;
};
