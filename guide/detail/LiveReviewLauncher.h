#pragma once

#include "account/LoginControllerDelegate.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class LiveProgram;
class ViewController;

// Writing a review from the live page. A logged-out user is asked to log in first; the login
// screen is presented by the page and closes through it, and once the login succeeds the
// composer opens for the page's programme of that moment, once. The composer comes from
// DetailPageRegistry (nothing opens without one), lies over the whole page and stays until the
// page closes it.
class LiveReviewLauncher final : public QObject, public LoginControllerDelegate {
    Q_OBJECT

public:
    using ProgramSource = std::function<std::shared_ptr<LiveProgram>()>;
    struct Hooks {
        std::function<void()> opened; // the composer covers the page
        std::function<void()> done;   // the composer says it is done
    };

    // The launcher lives as the page's child.
    LiveReviewLauncher(ViewController* page, ProgramSource program, Hooks hooks);

    // Opens the composer, or asks to log in first.
    void write();
    [[nodiscard]] ViewController* composer() const { return m_composer; }
    void closeComposer();

    // Whether the user is logged in; asks to log in when not.
    bool isUserLogin();
    // Closes the login screen when the page presents it.
    void backToPage();

    // LoginControllerDelegate
    void loginSuccess() override;
    void loginDidCancel() override { backToPage(); }

private:
    void presentLogin();
    void openComposer();

    ViewController* m_page;
    ProgramSource m_program;
    Hooks m_hooks;
    bool m_writeAfterLogin = false;
    QPointer<ViewController> m_composer;
    QPointer<ViewController> m_login;
};
