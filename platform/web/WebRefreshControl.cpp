#include "platform/web/WebRefreshControl.h"

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

const QColor kLightGrey(170, 170, 170);
constexpr qreal kTitleSize = 13;
constexpr auto kScrollScript = "window.scrollY";
// Wheel steps are 120 per notch; a notch pulls this far.
constexpr qreal kWheelNotch = 120;
constexpr qreal kWheelNotchDistance = 40;

} // namespace

WebRefreshControl::WebRefreshControl(WebView* webView, std::function<void()> action)
    : m_webView(webView)
    , m_action(std::move(action))
    , m_label(new Label())
{
    setName(QStringLiteral("webRefreshControl"));
    m_label->setText(QString::fromUtf8(kTitle));
    m_label->setTextColor(kLightGrey);
    m_label->setFont(systemFont(kTitleSize));
    m_label->setTextAlignment(Qt::AlignCenter);
    addSubview(m_label);
    webView->addSubview(this);
    setHidden(true);
    // The web view and the engine's widgets inside it: whichever takes the input, the pull is
    // seen (a press that one of them ignores reaches the next, which changes nothing).
    watch(webView);
}

void WebRefreshControl::watch(QObject* object)
{
    if (!object)
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

void WebRefreshControl::askScrollPosition()
{
    if (!m_webView)
        return;
    QPointer<WebRefreshControl> self(this);
    m_webView->evaluateJavaScript(QString::fromLatin1(kScrollScript), [self](const QVariant& result) {
        bool ok = false;
        const qreal y = result.toDouble(&ok);
        if (self && ok)
            self->m_pageScrollY = y;
    });
}

bool WebRefreshControl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // The engine makes the widget that takes the input later.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = mouse->button() == Qt::LeftButton;
        m_pressY = mouse->globalPosition().y();
        askScrollPosition();
        break;
    }
    case QEvent::MouseMove:
        if (m_pressed) {
            // In points, as the header it pulls down is laid out.
            const qreal down = (static_cast<QMouseEvent*>(event)->globalPosition().y() - m_pressY) / View::pixelsPerPoint();
            pull(pullsForRefresh(m_pageScrollY, down) ? down : 0);
            // A finger pulling the page down moves the page, it selects nothing: the pull's
            // movements stay away from the page, which would take them for a text selection.
            if (m_pulled > 0)
                return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed) {
            m_pressed = false;
            release();
        }
        break;
    case QEvent::Wheel: {
        const qreal up = static_cast<QWheelEvent*>(event)->angleDelta().y() / kWheelNotch * kWheelNotchDistance;
        if (pullsForRefresh(m_pageScrollY, up) || m_pulled > 0) {
            pull(std::max<qreal>(0, m_pulled + up));
            if (m_wheelRest)
                Scheduler::instance().cancel(m_wheelRest);
            QPointer<WebRefreshControl> self(this);
            m_wheelRest = Scheduler::instance().after(kWheelRest, [self] {
                if (!self)
                    return;
                self->m_wheelRest = 0;
                self->release();
            });
        }
        askScrollPosition();
        break;
    }
    default:
        break;
    }
    return View::eventFilter(watched, event);
}

void WebRefreshControl::pull(qreal distance)
{
    if (m_refreshing)
        return;
    m_pulled = std::max<qreal>(0, distance);
    place();
}

void WebRefreshControl::release()
{
    const bool refreshes = releaseRefreshes(m_pulled);
    m_pulled = 0;
    if (refreshes)
        beginRefreshing();
    else
        place();
}

void WebRefreshControl::beginRefreshing()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    place();
    if (m_action)
        m_action();
}

void WebRefreshControl::endRefreshing()
{
    m_refreshing = false;
    m_pulled = 0;
    place();
}

void WebRefreshControl::place()
{
    if (!m_webView)
        return;
    const qreal shown = m_refreshing ? kHeight : std::min(m_pulled, kHeight);
    setHidden(shown <= 0);
    setFrame(QRectF(0, 0, m_webView->bounds().width(), shown));
    m_label->setFrame(QRectF(0, shown - kHeight, bounds().width(), kHeight));
    raise();
}
