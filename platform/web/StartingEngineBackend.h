#pragma once

#include "platform/core/Scheduler.h"
#include "platform/web/WebViewBackend.h"

#include <QList>
#include <QPoint>
#include <QPointer>

#include <functional>

// The engine of a web view made before the web engine has started in this run (the first web
// page). Loading the engine's module and starting it take one to a few seconds on the main
// thread, during which the window cannot draw. Started in answer to the tap that opens a page,
// they held the earlier screen frozen on the screen; this backend lets the page's own screen
// (its bar, its place for the page) draw and come to rest first, then starts the engine and
// hands it everything asked of it meanwhile, in order. A page that is never shown starts it a
// little later all the same; one that goes first never starts it.
//
// A load asked for meanwhile is told to the client as started at once (on the next turn, as the
// engine tells a start), so the page's screen shows that it loads while the engine starts; that
// start always gets its end: the engine's
// own finish or failure of the load, a failure (kCancelled) when the client refuses the load or
// it is stopped before the engine has started it, and the unavailable page's failure when the
// engine cannot be made.
class StartingEngineBackend final : public WebViewBackend, private WebViewBackend::Client {
    Q_OBJECT

public:
    // How long the page's place must have stayed where it is in the window (its screen at rest
    // after sliding in) before the engine starts.
    static constexpr double kRestSeconds = 0.2;
    // The latest start after a load or script was asked for, whether the place rests or is
    // never drawn at all (a hidden page).
    static constexpr double kLatestSeconds = 1.2;

    using Make = std::function<WebViewBackend*()>;
    explicit StartingEngineBackend(Make make, QObject* parent = nullptr);
    ~StartingEngineBackend() override;

    // The engine's backend once started, else null.
    [[nodiscard]] WebViewBackend* engine() const { return m_engine; }

    [[nodiscard]] QWidget* widget() override;
    void loadRequest(const WebLoadRequest& request) override;
    void loadHTMLString(const QString& html, const QUrl& baseURL) override;
    void evaluateJavaScript(const QString& script, ScriptCallback callback) override;
    [[nodiscard]] QString title() const override;
    [[nodiscard]] QUrl url() const override;
    [[nodiscard]] bool isLoading() const override;
    [[nodiscard]] bool canGoBack() const override;
    [[nodiscard]] bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    void reload() override;
    void stopLoading() override;
    void setJavaScriptEnabled(bool enabled) override;
    void setZoomFactor(qreal factor) override;
    [[nodiscard]] bool pageScrollsItself() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startAt(double due);
    void placePainted();
    void watchRest();
    [[nodiscard]] QPoint placeInWindow() const;
    // Something waits for the engine: it starts kLatestSeconds from the first such call at the latest.
    void wanted();
    void start();
    // Runs the step on the engine, now or once it has started; a load is dropped by a stop.
    void whenStarted(std::function<void(WebViewBackend*)> step, bool load = false);

    bool backendShouldStartLoad(const WebNavigationAction& action) override;
    void backendDidStartLoad() override;
    void backendDidFinishLoad() override;
    void backendDidFailLoad(const WebError& error) override;
    void backendTitleChanged(const QString& title) override;
    void backendPassedFocusOn(WebFocusWay way) override;
    // Tells the client, on the next turn, that a load was asked for before the engine started.
    void tellLoadStarted();
    void dropUntoldStart();
    // Ends that told start, unless the engine has started the load itself by now.
    void endToldStart(const WebError& error);

    Make m_make;
    QPointer<QWidget> m_place;
    QPointer<WebViewBackend> m_engine;
    struct Waiting {
        std::function<void(WebViewBackend*)> run;
        bool load = false;
    };
    QList<Waiting> m_waiting;
    Scheduler::TaskId m_startTask = 0;
    double m_startDue = -1;
    double m_latestDue = -1;
    Scheduler::TaskId m_restTask = 0;
    bool m_watchingRest = false;
    QPoint m_restPlace;
    // What the page is about to show, until the engine knows it.
    QUrl m_pendingURL;
    bool m_pendingLoad = false;
    // A start told to the client before the engine started: Pending until told, Waiting until
    // the engine starts the load itself (its own start is then not told again), Loading until
    // that load ends.
    enum class ToldStart { None, Pending, Waiting, Loading };
    ToldStart m_toldStart = ToldStart::None;
    Scheduler::TaskId m_tellTask = 0;
};
