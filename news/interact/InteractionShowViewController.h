#pragma once

#include "kit/BaseViewController.h"
#include "kit/NavigationBarHider.h"
#include "account/LoginControllerDelegate.h"
#include "news/interact/ProgramInteractionHost.h"
#include "platform/ui/Button.h"

#include <QPointer>
#include <QString>

#include <functional>

class ProgramInteractionView;

// A full quiz screen for one page address, or for the default quiz page of a programme section
// (no address). Logged out, it asks "您还没用登陆，是否登陆？" before it shows anything: "登陆"
// shows the login screen, "取消" goes back. The page view is dropped before the screen leaves
// and built again at the next appearance, so the page always loads afresh. Its own top bar (title
// and back) is its only bar: the navigation bar is hidden while it shows.
class InteractionShowViewController final : public BaseViewController,
                                            public ProgramInteractionHost,
                                            public LoginControllerDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "InteractionShowViewController";
    static constexpr auto kLoginQuestion = "您还没用登陆，是否登陆？";

    explicit InteractionShowViewController(const QString& interactUrl = QString(), QObject* parent = nullptr);

    void setSectionId(quint64 sectionId) { m_sectionId = sectionId; }
    [[nodiscard]] quint64 sectionId() const { return m_sectionId; }
    void setKey(const QString& key) { m_key = key; }
    [[nodiscard]] QString interactUrl() const { return m_interactUrl; }

    // Host operations of the quiz page.
    void showSharedBtn(bool hidden) override;
    void showDetailInteract(const QString& url) override;

    void sharedAction();
    void back();
    // Closes the login screen shown from the question.
    void backDetailVc();
    void loginSuccess() override;
    void loginDidCancel() override;
    // true when someone is logged in; otherwise asks to log in.
    bool isUserLoginWithTag(int tag);

    [[nodiscard]] ProgramInteractionView* interactionView() const { return m_interactionView; }
    [[nodiscard]] Button* btnShared() const { return m_btnShared; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupInteractionView();
    void presentLogin();

    QString m_interactUrl;
    quint64 m_sectionId = 0;
    QString m_key;
    std::function<void()> m_backBlock;
    QPointer<ProgramInteractionView> m_interactionView;
    QPointer<Button> m_btnShared;
    QPointer<ViewController> m_login;
    NavigationBarHider m_barHider;
};
