/*
 * Brings up a headless X server and, when asked, an openbox window manager on it, then acts on
 * that display for the tests. Mouse and key input goes through xdotool runs and screenshots
 * through import. Window lookups, resizes, closes, maximising, frame sizes and pixel grabs go
 * through short-lived Xlib connections. start() has to succeed first, since every other method
 * reaches the server through the display name it sets. Each X method opens its own connection and
 * closes it before returning, and the child processes are stopped when the object goes.
 */
#include "tests/desktop/VirtualDisplay.h"

#include "tests/support/ProgressWait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryFile>
#include <QList>
#include <QProcessEnvironment>
#include <QThread>

// Xlib's macros (None, Bool, Status...) clash with Qt's names: it comes last and stays in here.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

// Seconds allowed for Xvfb or openbox to start, and for Xvfb to print its display number.
constexpr int kStartSeconds = 15;
// Bounds for runTool and startWindowManager: kToolMs without a sign of work ends a wait, and
// kToolCapMs ends it whatever happens.
constexpr int kToolMs = 10000;
constexpr int kToolCapMs = 120000;
constexpr int kToolPollMs = 100;
constexpr int kToolCpuStepMs = 20;
// A drag is cut into this many moves, 20 ms apart, so the app sees a motion rather than one jump.
constexpr int kDragSteps = 12;
// A quick flick: four moves 6 ms apart, released at once (400 px in about 25 ms, as a hand
// flings a long list). A loaded machine stretches xdotool's pauses, so a slower nominal flick
// fell to half its speed there.
constexpr int kFlickSteps = 4;
constexpr auto kFlickPause = "0.006";
// X's wheel buttons.
constexpr auto kWheelUp = "4";
constexpr auto kWheelDown = "5";
constexpr auto kNotchPause = "0.05";

// The first viewable window under `parent` whose WM_CLASS instance is `instance`, or 0: a
// top-level window is the root's child, or lies inside the frame a window manager put around it.
Window findTopLevelUnder(Display* display, Window parent, const QByteArray& instance, int depth)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window that cannot be queried counts as holding no match.
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    // Children come bottom-most first, and each child's subtree is searched before the next child,
    // so the loop stops at the first match in that order.
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        // An unviewable window is skipped together with everything below it.
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        XClassHint hint{};
        // A window with a class hint is a client's top level; Xlib's strings are freed here
        // whether or not it matches.
        if (XGetClassHint(display, children[i], &hint)) {
            const bool matches = hint.res_name && instance == hint.res_name;
            if (hint.res_name)
                XFree(hint.res_name);
            if (hint.res_class)
                XFree(hint.res_class);
            if (matches)
                found = children[i];
            continue; // a client's own windows hold no other client
        }
        // A window without a class hint, such as a frame, is searched one level further down while
        // depth lasts: with kFrameDepth 3 the search reaches four levels below the root.
        if (depth > 0)
            found = findTopLevelUnder(display, children[i], instance, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// A window manager's frame nests its client a level or two down.
constexpr int kFrameDepth = 3;

Window findTopLevel(Display* display, const QByteArray& instance)
{
    return findTopLevelUnder(display, DefaultRootWindow(display), instance, kFrameDepth);
}

// The 32-bit values of a window's property, or nothing when it has none of that type.
std::optional<QList<long>> cardinals(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 values; the length counts 32-bit units, and Xlib hands a format-32 property
    // back as an array of long, which is why the loop reads longs.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type, &actualType, &format, &count,
                           &after, &data)
            != Success
        || !data)
        return std::nullopt;
    std::optional<QList<long>> values;
    // A property of another type or format yields an empty optional, just as a missing one does.
    if (actualType == type && format == 32) {
        values.emplace();
        for (unsigned long i = 0; i < count; ++i)
            values->append(reinterpret_cast<const long*>(data)[i]);
    }
    XFree(data);
    return values;
}

// A message to the root window about `window`, as a pager or a task bar sends the window manager.
bool askWindowManager(Display* display, Window window, const char* message, const QList<long>& data)
{
    // At most five longs are carried; any beyond the fifth are dropped, and unused ones stay zero.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    for (int i = 0; i < data.size() && i < 5; ++i)
        event.xclient.data.l[i] = data.at(i);
    // Sent to the root with the substructure masks, so the window manager that redirects the
    // root's substructure receives it; the result says only that it was sent.
    const Status sent = XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Flushes the request before the caller closes the connection.
    XSync(display, False);
    return sent != 0;
}

} // namespace

VirtualDisplay::~VirtualDisplay()
{
    // The window manager is stopped before the server, while the display it is connected to still
    // exists; each gets terminate, then kill after five seconds.
    if (m_windowManager && m_windowManager->state() != QProcess::NotRunning) {
        m_windowManager->terminate();
        if (!m_windowManager->waitForFinished(5000))
            m_windowManager->kill();
        m_windowManager->waitForFinished(2000);
    }
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000))
            m_server->kill();
        m_server->waitForFinished(2000);
    }
}

bool VirtualDisplay::start()
{
    // Servers started side by side may pick the same free number: the loser says the server
    // is already running and is started again.
    constexpr int kAttempts = 5;
    // The pause grows with each attempt, 100, 250, 400 ms and so on, so servers started together
    // spread out in time.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (startOnce())
            return true;
        QThread::msleep(100 + 150 * attempt);
    }
    return false;
}

bool VirtualDisplay::startOnce()
{
    // A server from a failed attempt is killed and reaped before the next one is made.
    if (m_server) {
        m_server->kill();
        m_server->waitForFinished(2000);
    }
    m_server = std::make_unique<QProcess>();
    // Separate channels keep stdout to the display number alone; stderr is read only to explain a
    // failure.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd: the server takes a free display number and writes it to stdout once it listens.
    m_server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kScreenSize.width()).arg(kScreenSize.height()), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
    if (!m_server->waitForStarted(kStartSeconds * 1000)) {
        m_problem = QStringLiteral("Xvfb did not start (is it installed? see scripts/install-deps)");
        return false;
    }
    QByteArray line;
    const QDeadlineTimer deadline(kStartSeconds * 1000);
    // Output may come in pieces, so it is gathered until a whole line arrives or the deadline
    // passes.
    while (!line.contains('\n') && !deadline.hasExpired()) {
        if (!m_server->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        line += m_server->readAllStandardOutput();
    }
    bool ok = false;
    // The whole line is the number: "99\n" gives the name ":99", while an empty or partial line
    // fails to parse and the attempt counts as failed.
    const int number = line.trimmed().toInt(&ok);
    if (!ok) {
        m_problem = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
        return false;
    }
    m_name = QStringLiteral(":%1").arg(number);
    return true;
}

bool VirtualDisplay::runTool(const QString& program, const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForStarted(kToolMs))
        return false;
    // On a loaded machine a picture of the screen takes long: the tool is waited for while it
    // works, and given up once it stalls.
    ProgressWait wait(kToolMs, kToolCapMs, {processSign(tool.processId(), kToolCpuStepMs)});
    // Each poll waits up to kToolPollMs for the exit; a stall or the cap kills the tool and counts
    // as failure.
    while (!tool.waitForFinished(kToolPollMs)) {
        if (!wait.goesOn()) {
            tool.kill();
            tool.waitForFinished(kToolMs);
            return false;
        }
    }
    // A crash or a non-zero exit code is a failure too.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool VirtualDisplay::click(QPoint at) const
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                               QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("click"),
                                               QStringLiteral("1")});
}

bool VirtualDisplay::pressKey(const QString& keyName) const
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keyName});
}

bool VirtualDisplay::drag(QPoint from, QPoint to) const
{
    QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= kDragSteps; ++step) {
        // Each step lies a share of the way, rounded by QPoint's division: from (0,0) to (100,0),
        // step 1 lands at (8,0) and step 12 exactly at (100,0).
        const QPoint at = from + (to - from) * step / kDragSteps;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mousemove") << QString::number(at.x())
                  << QString::number(at.y());
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return runTool(QStringLiteral("xdotool"), arguments);
}

bool VirtualDisplay::flick(QPoint from, QPoint to) const
{
    QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= kFlickSteps; ++step) {
        const QPoint at = from + (to - from) * step / kFlickSteps;
        arguments << QStringLiteral("sleep") << QString::fromLatin1(kFlickPause) << QStringLiteral("mousemove")
                  << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return runTool(QStringLiteral("xdotool"), arguments);
}

bool VirtualDisplay::press(QPoint at) const
{
    // Leaves the button down until release(), so a test can hold the press as long as it needs.
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                               QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("mousedown"),
                                               QStringLiteral("1")});
}

bool VirtualDisplay::release() const
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool VirtualDisplay::wheel(QPoint at, int notches) const
{
    QStringList arguments{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    // Positive notches turn downward and negative ones upward: wheel(p, -3) moves to p and clicks
    // button 4 three times, and zero only moves the pointer.
    const QString button = QString::fromLatin1(notches > 0 ? kWheelDown : kWheelUp);
    for (int notch = 0; notch < std::abs(notches); ++notch)
        arguments << QStringLiteral("sleep") << QString::fromLatin1(kNotchPause) << QStringLiteral("click") << button;
    return runTool(QStringLiteral("xdotool"), arguments);
}

bool VirtualDisplay::type(const QString& text) const
{
    // The text goes as one argument with 30 ms between keys, so its spaces need no quoting.
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool VirtualDisplay::requestClose(const QString& windowClass) const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return false;
    const Window window = findTopLevel(display, windowClass.toLocal8Bit());
    // Asks the client itself to close with WM_DELETE_WINDOW in WM_PROTOCOLS, as a window manager
    // does for its close button; the manager plays no part.
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
    }
    XCloseDisplay(display);
    // True means the window was found and the message sent, not that it closed.
    return window != 0;
}

bool VirtualDisplay::resizeWindow(const QString& windowClass, QSize size) const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return false;
    const Window window = findTopLevel(display, windowClass.toLocal8Bit());
    if (window) {
        // With a window manager running, the resize goes to it as a request it may adjust, which
        // the result does not show.
        XResizeWindow(display, window, unsigned(size.width()), unsigned(size.height()));
        XSync(display, False);
    }
    XCloseDisplay(display);
    return window != 0;
}

std::optional<QRect> VirtualDisplay::windowPlace(const QString& windowClass) const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return std::nullopt;
    std::optional<QRect> place;
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    // The client's own origin is translated into root coordinates, so with a frame around it the
    // result starts inside the frame and its size leaves the frame out.
    if (const Window window = findTopLevel(display, windowClass.toLocal8Bit());
        window && XGetWindowAttributes(display, window, &attributes)
        && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        place = QRect(x, y, attributes.width, attributes.height);
    XCloseDisplay(display);
    return place;
}

bool VirtualDisplay::startWindowManager()
{
    // Its own settings folders: the road's window manager is the one installed, as it comes.
    m_windowManagerHome = std::make_unique<QTemporaryDir>();
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    environment.insert(QStringLiteral("HOME"), m_windowManagerHome->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_windowManagerHome->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_windowManagerHome->filePath(QStringLiteral("cache")));
    // The session bus of the tests' own desktop is kept from it.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_windowManager->setProcessEnvironment(environment);
    // --sm-disable keeps it from connecting to a session manager.
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted(kStartSeconds * 1000)) {
        m_problem = QStringLiteral("openbox did not start (is it installed? see scripts/install-deps)");
        return false;
    }
    // Running once it holds the screen's window manager selection; waited for while it starts.
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display) {
        m_problem = QStringLiteral("the display cannot be opened");
        return false;
    }
    // WM_S0 is the window manager selection of screen 0, which a manager takes once it manages the
    // screen.
    const Atom selection = XInternAtom(display, "WM_S0", False);
    ProgressWait wait(kToolMs, kToolCapMs, {processSign(m_windowManager->processId(), kToolCpuStepMs)});
    bool running = false;
    // Also stops once openbox exits; polled every 25 ms.
    while (!(running = XGetSelectionOwner(display, selection) != 0) && m_windowManager->state() == QProcess::Running
           && wait.goesOn())
        QThread::msleep(kToolPollMs / 4);
    XCloseDisplay(display);
    // The problem names why the wait ended and what openbox printed.
    if (!running)
        m_problem = QStringLiteral("openbox did not take the screen: ") + wait.why() + QLatin1Char(' ')
            + QString::fromLocal8Bit(m_windowManager->readAll());
    return running;
}

std::optional<QMargins> VirtualDisplay::frameExtents(const QString& windowClass) const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return std::nullopt;
    std::optional<QMargins> extents;
    if (const Window window = findTopLevel(display, windowClass.toLocal8Bit())) {
        // _NET_FRAME_EXTENTS lists left, right, top, bottom, while QMargins takes left, top,
        // right, bottom, hence 0, 2, 1, 3: values {1, 1, 24, 4} give QMargins(1, 24, 1, 4).
        if (const auto values = cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL); values && values->size() == 4)
            extents = QMargins(int(values->at(0)), int(values->at(2)), int(values->at(1)), int(values->at(3)));
    }
    XCloseDisplay(display);
    return extents;
}

QRect VirtualDisplay::rootGeometry() const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return {};
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    QRect geometry;
    // The root window spans the whole screen, so this is the screen's size; an empty rectangle
    // means the display could not be opened or asked.
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth))
        geometry = QRect(x, y, int(width), int(height));
    XCloseDisplay(display);
    return geometry;
}

bool VirtualDisplay::setMaximised(const QString& windowClass, bool maximised) const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return false;
    const Window window = findTopLevel(display, windowClass.toLocal8Bit());
    constexpr long kRemove = 0;
    constexpr long kAdd = 1;
    constexpr long kFromAPager = 2;
    // An EWMH state request: the action, both maximised states so width and height change
    // together, and source 2 for a pager; true says only that it was sent.
    const bool asked = window
        && askWindowManager(display, window, "_NET_WM_STATE",
                            {maximised ? kAdd : kRemove, long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                             long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), kFromAPager});
    XCloseDisplay(display);
    return asked;
}

bool VirtualDisplay::closeThroughWindowManager(const QString& windowClass) const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return false;
    const Window window = findTopLevel(display, windowClass.toLocal8Bit());
    constexpr long kFromAPager = 2;
    // Unlike requestClose, this asks the window manager to close the window; the data are a
    // timestamp and the pager source.
    const bool asked = window && askWindowManager(display, window, "_NET_CLOSE_WINDOW", {CurrentTime, kFromAPager});
    XCloseDisplay(display);
    return asked;
}

QImage VirtualDisplay::grab(QRect area) const
{
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display)
        return {};
    QImage picture;
    // The root window's image is what the screen shows, whichever windows lie where.
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                                  unsigned(area.height()), AllPlanes, ZPixmap)) {
        // Only a 32-bit-per-pixel image is converted; any other depth gives a null picture.
        if (image->bits_per_pixel == 32) {
            // Copied because the image wraps Xlib's buffer, which XDestroyImage frees just below.
            picture = QImage(reinterpret_cast<const uchar*>(image->data), area.width(), area.height(), image->bytes_per_line,
                             QImage::Format_RGB32)
                          .copy();
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

QImage VirtualDisplay::screenshot(const QString& path) const
{
    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/screen-XXXXXX.png"));
    QString target = path;
    // Without a path the picture goes to a temporary file, removed when this returns but only
    // after it has been loaded.
    if (target.isEmpty()) {
        if (!temporary.open())
            return {};
        target = temporary.fileName();
    }
    // ImageMagick's import captures the whole root window; a failed run gives a null image.
    if (!runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), target}))
        return {};
    return QImage(target);
}
