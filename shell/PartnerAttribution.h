#pragma once

#include "platform/core/Scheduler.h"
#include "platform/web/WebPageProcess.h"
#include "platform/web/WebView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class Window;

// The first launch's partner attribution: a hidden page of the maker's site tells it that this
// installation started, and the site may answer through the app's URL scheme with the partner
// that brought the user. The page is made once the window has shown its first picture (the web
// engine's start takes seconds), in a helper process where there is one, else in the app.
//
// The answer is awaited from the start until it comes, the launch gives up waiting (its time is
// up, and the init goes out without it) or the init goes out for another reason; after that an
// app-scheme URL is no answer any more.
class PartnerAttribution final : public QObject, private WebViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kPagePath = "/iosauth.html";
    // The page waits for the window's first picture at most this long.
    static constexpr double kPageDelay = 1.0;
    // How long the launch waits for the answer.
    static constexpr double kAnswerWait = 5.0;

    // answerScheme: the app's own URL scheme, the one the page answers through.
    explicit PartnerAttribution(QString answerScheme, QObject* parent = nullptr);
    ~PartnerAttribution() override;

    // Starts awaiting the answer and makes the page for window. timeUp runs when no answer came
    // within kAnswerWait. False (and nothing awaited) when the site gives no page to load.
    bool start(Window* window, std::function<void()> timeUp);
    // The answer is no longer awaited (a page made later is not made).
    void stopAwaiting();
    [[nodiscard]] bool isAwaiting() const { return m_awaiting; }

    // The partner's auth id in an answer: the text after the first "=" of the query, up to the
    // next "=" or the end; nothing without "=".
    [[nodiscard]] static QString authIdOf(const QUrl& answer);

    // The hidden page while it is up in the app's process (tests finish its load).
    [[nodiscard]] WebView* page() const { return m_page; }
    // The helper process that loads the page instead, while it is up.
    [[nodiscard]] WebPageProcess* process() const { return m_process; }

signals:
    // The page answered with this app-scheme URL; it goes where any URL opened with the app goes.
    void answered(const QUrl& url);

private:
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoad(WebView* webView, const WebError& error) override;
    bool webViewShouldStartLoad(WebView* webView, const WebNavigationAction& action) override;
    void makePage(Window* window, const QUrl& page);
    // The page in a helper process of its own; false when there is no helper to run.
    bool startProcess(const QUrl& page);
    void takeAnswer(const QUrl& url);
    void drop();

    QString m_answerScheme;
    bool m_awaiting = false;
    bool m_pageMade = false;
    QPointer<WebView> m_page;
    QPointer<WebPageProcess> m_process;
    Scheduler::TaskId m_pageTask = 0;
    Scheduler::TaskId m_timeUpTask = 0;
};
