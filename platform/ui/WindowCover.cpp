#include "platform/ui/WindowCover.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QSurface>
#include <QTimer>
#include <QWindow>

// Its delays are on the real clock, not the app's scheduler: they wait for frames of the window
// system, which a test's virtual clock does not move.
namespace {

// After the covered window's first paint in its new native window, the time for that frame to
// reach the screen before the cover leaves.
constexpr int kSettleMs = 150;

} // namespace

bool WindowCover::wouldBeReplaced(QWidget* window)
{
    if (!window || !window->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QWindow* native = window->windowHandle();
    return native && native->surfaceType() == QSurface::RasterSurface;
}

void WindowCover::coverWhile(QWidget* window, std::function<void()> underCover)
{
    new WindowCover(window, std::move(underCover));
}

WindowCover::WindowCover(QWidget* window, std::function<void()> underCover)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_window(window)
    , m_picture(window->grab())
    , m_underCover(std::move(underCover))
{
    setObjectName(QStringLiteral("windowCover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    // The picture covers everything it is drawn over: nothing behind it shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    connect(window, &QObject::destroyed, this, &QWidget::close);
    window->installEventFilter(this);
    show();
    // Whatever happens on the screen, the window is never left covered for long.
    QTimer::singleShot(kLongestMs, this, [this] {
        runUnderCover();
        close();
    });
}

void WindowCover::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture);
    // The picture reaches the screen when this paint is flushed, in this turn of the event loop;
    // the native window is replaced in a later one.
    if (!m_ran)
        QTimer::singleShot(0, this, [this] { runUnderCover(); });
}

void WindowCover::runUnderCover()
{
    if (m_ran)
        return;
    m_ran = true;
    if (m_underCover && m_window)
        m_underCover();
    m_underCover = nullptr;
}

bool WindowCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && m_ran && event->type() == QEvent::Paint)
        leaveSoon();
    return QWidget::eventFilter(watched, event);
}

void WindowCover::leaveSoon()
{
    if (m_leaving)
        return;
    m_leaving = true;
    QTimer::singleShot(kSettleMs, this, &QWidget::close);
}
