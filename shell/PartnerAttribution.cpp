#include "shell/PartnerAttribution.h"

#include "platform/core/Configuration.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/Window.h"
#include "platform/web/WebPageProcessFactory.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <utility>

namespace {

// Seconds since 1 January 2001 (GMT), the phone's reference date: the page's address carries it.
double secondsSinceReferenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(Scheduler::instance().currentDateTime())) / 1000.0;
}

} // namespace

PartnerAttribution::PartnerAttribution(QString answerScheme, QObject* parent)
    : QObject(parent)
    , m_answerScheme(std::move(answerScheme))
{
}

PartnerAttribution::~PartnerAttribution()
{
    stopAwaiting();
    if (m_pageTask != 0)
        Scheduler::instance().cancel(m_pageTask);
    if (m_page)
        m_page->setDelegate(nullptr);
}

bool PartnerAttribution::start(Window* window, std::function<void()> timeUp)
{
    QString site = Configuration::instance().webSiteBaseUrl().toString();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    const QUrl page(site + QString::fromLatin1(kPagePath)
                    + QStringLiteral("?t=%1").arg(secondsSinceReferenceDate(), 0, 'f', 6));
    if (!page.isValid() || site.isEmpty())
        return false;
    m_awaiting = true;
    // The page needs the web engine, whose start takes seconds: it is made once the window has
    // shown its first picture (or after kPageDelay, for a window that is not drawn), so a first
    // run shows its guide at once. The answer is awaited from now on.
    const QPointer<PartnerAttribution> self(this);
    const QPointer<Window> on(window);
    const auto make = [self, on, page] {
        if (self)
            self->makePage(on, page);
    };
    AfterFirstPaint::run(window, make);
    m_pageTask = Scheduler::instance().after(kPageDelay, make);
    m_timeUpTask = Scheduler::instance().after(kAnswerWait, [this, timeUp = std::move(timeUp)] {
        m_timeUpTask = 0;
        m_awaiting = false;
        timeUp();
    });
    return true;
}

void PartnerAttribution::stopAwaiting()
{
    m_awaiting = false;
    if (m_timeUpTask != 0)
        Scheduler::instance().cancel(std::exchange(m_timeUpTask, 0));
}

QString PartnerAttribution::authIdOf(const QUrl& answer)
{
    const QStringList pieces = answer.query(QUrl::FullyDecoded).split(QLatin1Char('='));
    return pieces.size() > 1 ? pieces.at(1) : QString();
}

void PartnerAttribution::makePage(Window* window, const QUrl& page)
{
    if (m_pageTask != 0)
        Scheduler::instance().cancel(std::exchange(m_pageTask, 0));
    if (m_pageMade || !m_awaiting)
        return;
    m_pageMade = true;
    // The page is invisible: it only tells the maker's site that this installation started, and
    // the site may answer through the app's URL scheme. Made by the helper where there is one, so
    // that the web engine never comes into the app's process for it; else here.
    if (startProcess(page))
        return;
    m_page = new WebView();
    m_page->setParent(window);
    m_page->setGeometry(0, 0, 1, 1);
    m_page->setAlpha(0.0);
    m_page->setDelegate(this);
    m_page->loadRequest(page);
}

bool PartnerAttribution::startProcess(const QUrl& page)
{
    const std::shared_ptr<WebPageProcessFactory> factory = WebPageProcessFactory::seam().get();
    WebPageProcess* process = factory ? factory->make() : nullptr;
    if (!process)
        return false;
    process->setParent(this);
    connect(process, &WebPageProcess::answered, this, &PartnerAttribution::takeAnswer);
    // A page that ended without answering (or a helper that died) leaves the answer to the timer.
    connect(process, &WebPageProcess::ended, this, &PartnerAttribution::drop);
    if (!process->start(page, Configuration::instance().webSiteBaseUrl(), {m_answerScheme})) {
        delete process;
        return false;
    }
    m_process = process;
    return true;
}

void PartnerAttribution::takeAnswer(const QUrl& url)
{
    // An answer after the time was up (a web engine slow to start on a busy machine): the start
    // went on without it, and it is this page's own, nothing to tell anyone about.
    if (!m_awaiting) {
        drop();
        return;
    }
    emit answered(url);
    // The page has answered: its view, and the engine's page and renderer with it (or the helper
    // process), go now rather than whenever the page's own load ends.
    drop();
}

void PartnerAttribution::webViewDidFinishLoad(WebView* webView)
{
    if (webView == m_page)
        drop();
}

void PartnerAttribution::webViewDidFailLoad(WebView* webView, const WebError&)
{
    if (webView == m_page)
        drop();
}

bool PartnerAttribution::webViewShouldStartLoad(WebView* webView, const WebNavigationAction& action)
{
    if (webView == m_page && action.url.scheme() == m_answerScheme) {
        takeAnswer(action.url);
        return false;
    }
    return true;
}

void PartnerAttribution::drop()
{
    if (WebPageProcess* process = m_process.data()) {
        m_process = nullptr;
        process->disconnect(this);
        // Let go: it ends by itself (or is killed) and is deleted then.
        process->stop();
        if (process->isRunning())
            connect(process, &WebPageProcess::ended, process, &QObject::deleteLater);
        else
            process->deleteLater();
    }
    if (!m_page)
        return;
    m_page->setDelegate(nullptr);
    m_page->deleteLater();
    m_page = nullptr;
}
