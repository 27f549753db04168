#include "platform/web/StartingEngineBackend.h"

#include "platform/web/WebEngine.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

StartingEngineBackend::StartingEngineBackend(Make make, QObject* parent)
    : WebViewBackend(parent)
    , m_make(std::move(make))
{
}

StartingEngineBackend::~StartingEngineBackend()
{
    if (m_startTask)
        Scheduler::instance().cancel(m_startTask);
    if (m_restTask)
        Scheduler::instance().cancel(m_restTask);
    if (m_tellTask)
        Scheduler::instance().cancel(m_tellTask);
    if (m_engine)
        m_engine->setClient(nullptr);
    delete m_engine;
    delete m_place;
}

QWidget* StartingEngineBackend::widget()
{
    if (!m_place) {
        // The page's place: it draws nothing of its own (the screen behind it shows), and its
        // first paint tells that the page's screen is on view.
        m_place = new QWidget();
        m_place->installEventFilter(this);
    }
    return m_place;
}

bool StartingEngineBackend::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_place && !m_engine && event->type() == QEvent::Paint)
        placePainted();
    if (watched == m_place && m_engine && event->type() == QEvent::Resize) {
        if (QWidget* view = m_engine->widget())
            view->setGeometry(m_place->rect());
    }
    return WebViewBackend::eventFilter(watched, event);
}

void StartingEngineBackend::startAt(double due)
{
    if (m_engine)
        return;
    Scheduler& scheduler = Scheduler::instance();
    if (m_startTask)
        scheduler.cancel(m_startTask);
    m_startDue = due;
    QPointer<StartingEngineBackend> guard(this);
    m_startTask = scheduler.after(std::max(0.0, due - scheduler.now()), [guard] {
        if (guard)
            guard->start();
    });
}

void StartingEngineBackend::placePainted()
{
    if (m_watchingRest)
        return;
    m_watchingRest = true;
    m_restPlace = placeInWindow();
    watchRest();
}

QPoint StartingEngineBackend::placeInWindow() const
{
    return m_place ? m_place->mapTo(m_place->window(), QPoint(0, 0)) : QPoint();
}

void StartingEngineBackend::watchRest()
{
    // A screen sliding in moves the place without painting it again: the engine starts once the
    // place has stayed where it is for kRestSeconds (or at the latest due time).
    Scheduler& scheduler = Scheduler::instance();
    if (m_restTask)
        scheduler.cancel(m_restTask);
    QPointer<StartingEngineBackend> guard(this);
    m_restTask = scheduler.after(kRestSeconds, [guard] {
        if (!guard || guard->m_engine)
            return;
        guard->m_restTask = 0;
        const QPoint now = guard->placeInWindow();
        if (now == guard->m_restPlace) {
            guard->start();
            return;
        }
        guard->m_restPlace = now;
        guard->watchRest();
    });
}

void StartingEngineBackend::wanted()
{
    if (m_latestDue < 0)
        m_latestDue = Scheduler::instance().now() + kLatestSeconds;
    if (!m_startTask || m_startDue > m_latestDue)
        startAt(m_latestDue);
}

void StartingEngineBackend::start()
{
    if (m_engine)
        return;
    for (Scheduler::TaskId* task : {&m_startTask, &m_restTask}) {
        if (*task)
            Scheduler::instance().cancel(*task);
        *task = 0;
    }
    m_engine = m_make();
    if (!m_engine) {
        // No engine to hand the waiting loads to: they fail as the unavailable page's do, told
        // as started or not yet.
        m_waiting.clear();
        m_pendingLoad = false;
        const bool asked = m_toldStart != ToldStart::None;
        dropUntoldStart();
        m_toldStart = ToldStart::None;
        if (asked && client())
            client()->backendDidFailLoad(WebEngine::unavailable(m_pendingURL));
        return;
    }
    m_engine->setParent(this);
    m_engine->setJavaScriptEnabled(isJavaScriptEnabled());
    if (zoomFactor() != 1.0)
        m_engine->setZoomFactor(zoomFactor());
    m_engine->setRequestHeaderRule([this](const QUrl& url) { return requestHeadersFor(url); });
    m_engine->setClient(this);
    if (QWidget* view = m_engine->widget()) {
        // The keyboard's focus given to the place goes on to the engine's page.
        widget()->setFocusProxy(view);
        view->setParent(widget());
        view->setGeometry(m_place->rect());
        view->show();
    }
    const auto waiting = std::exchange(m_waiting, {});
    m_pendingLoad = false;
    for (const auto& step : waiting) {
        if (!m_engine)
            return;
        step.run(m_engine);
    }
}

void StartingEngineBackend::whenStarted(std::function<void(WebViewBackend*)> step, bool load)
{
    if (m_engine) {
        step(m_engine);
        return;
    }
    m_waiting.append(Waiting{std::move(step), load});
    wanted();
}

void StartingEngineBackend::loadRequest(const WebLoadRequest& request)
{
    const bool waiting = !m_engine;
    if (waiting) {
        m_pendingURL = request.url;
        m_pendingLoad = true;
    }
    whenStarted([request](WebViewBackend* engine) { engine->loadRequest(request); }, true);
    // A command is decided, never loaded: nothing starts that could end.
    if (waiting && !isCommandURL(request.url))
        tellLoadStarted();
}

void StartingEngineBackend::loadHTMLString(const QString& html, const QUrl& baseURL)
{
    const bool waiting = !m_engine;
    if (waiting) {
        m_pendingURL = baseURL.isEmpty() ? QUrl(QStringLiteral("about:blank")) : baseURL;
        m_pendingLoad = true;
    }
    whenStarted([html, baseURL](WebViewBackend* engine) { engine->loadHTMLString(html, baseURL); }, true);
    if (waiting)
        tellLoadStarted();
}

void StartingEngineBackend::tellLoadStarted()
{
    if (m_toldStart != ToldStart::None)
        return;
    m_toldStart = ToldStart::Pending;
    QPointer<StartingEngineBackend> guard(this);
    m_tellTask = Scheduler::instance().runOnMain([guard] {
        if (!guard || guard->m_toldStart != ToldStart::Pending)
            return;
        guard->m_tellTask = 0;
        guard->m_toldStart = ToldStart::Waiting;
        if (guard->client())
            guard->client()->backendDidStartLoad();
    });
}

void StartingEngineBackend::dropUntoldStart()
{
    if (m_toldStart != ToldStart::Pending)
        return;
    Scheduler::instance().cancel(m_tellTask);
    m_tellTask = 0;
    m_toldStart = ToldStart::None;
}

void StartingEngineBackend::endToldStart(const WebError& error)
{
    // Not told yet: nothing to end.
    dropUntoldStart();
    if (m_toldStart != ToldStart::Waiting)
        return;
    m_toldStart = ToldStart::None;
    if (client())
        client()->backendDidFailLoad(error);
}

void StartingEngineBackend::evaluateJavaScript(const QString& script, ScriptCallback callback)
{
    whenStarted([script, callback](WebViewBackend* engine) { engine->evaluateJavaScript(script, callback); });
}

QString StartingEngineBackend::title() const
{
    return m_engine ? m_engine->title() : QString();
}

QUrl StartingEngineBackend::url() const
{
    return m_engine ? m_engine->url() : m_pendingURL;
}

bool StartingEngineBackend::isLoading() const
{
    if (!m_engine)
        return m_pendingLoad;
    return m_engine->isLoading() || m_toldStart == ToldStart::Pending || m_toldStart == ToldStart::Waiting;
}

bool StartingEngineBackend::canGoBack() const
{
    return m_engine && m_engine->canGoBack();
}

bool StartingEngineBackend::canGoForward() const
{
    return m_engine && m_engine->canGoForward();
}

void StartingEngineBackend::goBack()
{
    if (m_engine)
        m_engine->goBack();
}

void StartingEngineBackend::goForward()
{
    if (m_engine)
        m_engine->goForward();
}

void StartingEngineBackend::reload()
{
    whenStarted([](WebViewBackend* engine) { engine->reload(); }, true);
}

void StartingEngineBackend::stopLoading()
{
    const WebError stopped = WebEngine::failure(WebError::kCancelled, url());
    if (m_engine) {
        m_engine->stopLoading();
        // The engine had not yet started the load it was handed: it has nothing to stop.
        endToldStart(stopped);
        return;
    }
    // The waiting loads are dropped (scripts still run once the engine is in); the start told
    // for them ends here.
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(), [](const Waiting& step) { return step.load; }),
                    m_waiting.end());
    m_pendingLoad = false;
    endToldStart(stopped);
}

bool StartingEngineBackend::pageScrollsItself() const
{
    return m_engine && m_engine->pageScrollsItself();
}

void StartingEngineBackend::setJavaScriptEnabled(bool enabled)
{
    WebViewBackend::setJavaScriptEnabled(enabled);
    if (m_engine)
        m_engine->setJavaScriptEnabled(enabled);
}

void StartingEngineBackend::setZoomFactor(qreal factor)
{
    WebViewBackend::setZoomFactor(factor);
    if (m_engine)
        m_engine->setZoomFactor(factor);
}

bool StartingEngineBackend::backendShouldStartLoad(const WebNavigationAction& action)
{
    const bool allowed = !client() || client()->backendShouldStartLoad(action);
    if (!allowed && (m_toldStart == ToldStart::Pending || m_toldStart == ToldStart::Waiting) && action.mainFrame
        && !action.newWindow) {
        // The engine reports nothing more of a load its client refused, so the start told for
        // it ends here; on the next turn, out of the engine's decision, and only if the engine
        // has not started a load (a later one handed to it) meanwhile.
        QPointer<StartingEngineBackend> guard(this);
        const QUrl refused = action.url;
        Scheduler::instance().runOnMain([guard, refused] {
            if (guard)
                guard->endToldStart(WebEngine::failure(WebError::kCancelled, refused));
        });
    }
    return allowed;
}

void StartingEngineBackend::backendDidStartLoad()
{
    // The engine came first: its own start is the one told.
    dropUntoldStart();
    if (m_toldStart == ToldStart::Waiting) {
        // Told already.
        m_toldStart = ToldStart::Loading;
        return;
    }
    if (client())
        client()->backendDidStartLoad();
}

void StartingEngineBackend::backendDidFinishLoad()
{
    dropUntoldStart();
    m_toldStart = ToldStart::None;
    if (client())
        client()->backendDidFinishLoad();
}

void StartingEngineBackend::backendDidFailLoad(const WebError& error)
{
    dropUntoldStart();
    m_toldStart = ToldStart::None;
    if (client())
        client()->backendDidFailLoad(error);
}

void StartingEngineBackend::backendTitleChanged(const QString& title)
{
    if (client())
        client()->backendTitleChanged(title);
}

void StartingEngineBackend::backendPassedFocusOn(WebFocusWay way)
{
    if (client())
        client()->backendPassedFocusOn(way);
}
