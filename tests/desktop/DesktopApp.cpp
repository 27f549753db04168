#include "tests/desktop/DesktopApp.h"

#include "tests/desktop/DesktopPaths.h"
#include "tests/desktop/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace {

constexpr auto kWindowClass = "corvex";
constexpr int kPollMs = 50;
// The app's processor time is a sign of progress in steps of this much: an idle app's timers
// stay below it between two polls.
constexpr int kCpuStepMs = 100;
// A wait's cap in its stall bounds.
constexpr int kCapsPerStall = 6;
// Longer than the app's shortest interval between two descriptions of its window.
constexpr int kSteadyMs = 400;

} // namespace

std::function<bool(const ShownView&)> hasText(const QString& text)
{
    return [text](const ShownView& view) { return view.text == text; };
}

std::function<bool(const ShownView&)> hasName(const QString& name)
{
    return [name](const ShownView& view) { return view.name == name; };
}

std::function<bool(const ShownView&)> hasClass(const QString& className)
{
    return [className](const ShownView& view) { return view.className == className; };
}

DesktopApp::DesktopApp(const VirtualDisplay& display, QString configPath, QString dataRoot, QString logPath)
    : m_display(display)
    , m_configPath(std::move(configPath))
    , m_dataRoot(std::move(dataRoot))
    , m_logPath(std::move(logPath))
{
    m_descriptionPath = m_logPath + QStringLiteral(".views.json");
    m_runtimeDir = m_logPath + QStringLiteral(".runtime");
}

DesktopApp::~DesktopApp()
{
    // A road that failed half way leaves nothing running behind it.
    if (isRunning()) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool DesktopApp::start(const QStringList& extra, const QProcessEnvironment& added)
{
    QFile::remove(m_descriptionPath);
    QDir().mkpath(m_runtimeDir);
    QFile::setPermissions(m_runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // No sound server: every sent code is a WAV file in the data folder.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    // Nor a notification service: a reminder shows in the window, where a road sees it.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    for (const QString& key : added.keys())
        environment.insert(key, added.value(key));
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_logPath, QIODevice::Append);
    QStringList arguments{QStringLiteral("--config"), m_configPath, QStringLiteral("--data-root"), m_dataRoot,
                          QStringLiteral("--sample-data"), QStringLiteral("--describe"), m_descriptionPath};
    arguments << extra;
    m_process->start(QString::fromUtf8(kAppBinary), arguments);
    return m_process->waitForStarted(10000);
}

bool DesktopApp::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QList<ShownView> DesktopApp::views() const
{
    QFile file(m_descriptionPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ShownView> found;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject entry = value.toObject();
        found.append(ShownView{entry.value(QStringLiteral("class")).toString(), entry.value(QStringLiteral("name")).toString(),
                               entry.value(QStringLiteral("text")).toString(),
                               QRect(entry.value(QStringLiteral("x")).toInt(), entry.value(QStringLiteral("y")).toInt(),
                                     entry.value(QStringLiteral("w")).toInt(), entry.value(QStringLiteral("h")).toInt()),
                               entry.value(QStringLiteral("enabled")).toBool(true),
                               entry.value(QStringLiteral("moving")).toBool(false)});
    }
    return found;
}

ProgressWait DesktopApp::progressWait(int stallMs, const QList<ProgressWait::Sign>& more) const
{
    QList<ProgressWait::Sign> signs{fileSign(m_descriptionPath)};
    if (isRunning())
        signs << processSign(m_process->processId(), kCpuStepMs);
    signs << m_signs << more;
    // A screen that never rests (a carousel turning) moves all the time: a short wait, which
    // checks what an input does at once, is not stretched past a few of its bounds by that.
    return ProgressWait(stallMs, std::min(kWaitCapMs, kCapsPerStall * stallMs), signs);
}

std::optional<ShownView> DesktopApp::waitFor(const std::function<bool(const ShownView&)>& matches, int timeoutMs) const
{
    // A view is taken once the app no longer marks it as moving and it has stayed in place for a
    // while: one that is still sliding in (a pushed screen) would be clicked where it no longer
    // is. The mark matters on a loaded machine: a starved app writes no new description, so a
    // place that stays the same can still be one half way.
    ProgressWait wait = progressWait(timeoutMs);
    std::optional<ShownView> candidate;
    QDeadlineTimer steady;
    do {
        std::optional<ShownView> found;
        for (const ShownView& view : views()) {
            if (matches(view))
                found = view;
        }
        if (!found || found->moving) {
            candidate.reset();
        } else if (!candidate || candidate->place != found->place) {
            candidate = found;
            steady = QDeadlineTimer(kSteadyMs);
        } else if (steady.hasExpired()) {
            return candidate;
        }
        if (!isRunning()) {
            m_whyNot = QStringLiteral("the app %1").arg(state());
            return std::nullopt;
        }
        QThread::msleep(kPollMs);
    } while (wait.goesOn());
    m_whyNot = wait.why();
    return std::nullopt;
}

std::optional<ShownView> DesktopApp::waitForText(const QString& text, int timeoutMs) const
{
    return waitFor(hasText(text), timeoutMs);
}

std::optional<ShownView> DesktopApp::waitForName(const QString& name, int timeoutMs) const
{
    return waitFor(hasName(name), timeoutMs);
}

bool DesktopApp::waitUntilGone(const std::function<bool(const ShownView&)>& matches, int timeoutMs) const
{
    ProgressWait wait = progressWait(timeoutMs);
    do {
        if (!shows(matches))
            return true;
        QThread::msleep(kPollMs);
    } while (wait.goesOn());
    m_whyNot = wait.why();
    return false;
}

bool DesktopApp::shows(const std::function<bool(const ShownView&)>& matches) const
{
    const QList<ShownView> shown = views();
    return std::any_of(shown.cbegin(), shown.cend(), matches);
}

bool DesktopApp::showsText(const QString& text) const
{
    return shows(hasText(text));
}

bool DesktopApp::showsName(const QString& name) const
{
    return shows(hasName(name));
}

std::optional<QRect> DesktopApp::windowPlace() const
{
    return m_display.windowPlace(QString::fromLatin1(kWindowClass));
}

bool DesktopApp::resizeWindow(QSize size) const
{
    return m_display.resizeWindow(QString::fromLatin1(kWindowClass), size);
}

QPoint DesktopApp::windowOrigin() const
{
    const auto place = m_display.windowPlace(QString::fromLatin1(kWindowClass));
    return place ? place->topLeft() : QPoint();
}

std::optional<ShownView> DesktopApp::atRest(const ShownView& view) const
{
    ProgressWait wait = progressWait();
    do {
        std::optional<ShownView> nearest;
        const auto distance = [&](const ShownView& other) { return (other.place.center() - view.place.center()).manhattanLength(); };
        for (const ShownView& other : views()) {
            if (other.className == view.className && other.name == view.name && other.text == view.text
                && (!nearest || distance(other) < distance(*nearest)))
                nearest = other;
        }
        if (!nearest)
            return std::nullopt;
        if (!nearest->moving)
            return nearest;
        if (!isRunning())
            return std::nullopt;
        QThread::msleep(kPollMs);
    } while (wait.goesOn());
    m_whyNot = wait.why();
    return std::nullopt;
}

bool DesktopApp::stillAt(QPoint point) const
{
    ProgressWait wait = progressWait();
    do {
        const QList<ShownView> shown = views();
        if (std::none_of(shown.cbegin(), shown.cend(), [&](const ShownView& view) { return view.moving && view.place.contains(point); }))
            return true;
        if (!isRunning())
            return false;
        QThread::msleep(kPollMs);
    } while (wait.goesOn());
    m_whyNot = wait.why();
    return false;
}

bool DesktopApp::tap(const ShownView& view) const
{
    // A view gone meanwhile is clicked where it was, as before: the road's next wait tells.
    const std::optional<ShownView> now = atRest(view);
    return m_display.click(windowOrigin() + (now ? now : view)->place.center());
}

bool DesktopApp::pressKey(const QString& keyName) const
{
    // The window took the keyboard when it showed (there is no window manager to move it).
    return m_display.pressKey(keyName);
}

bool DesktopApp::swipe(QPoint from, QPoint to) const
{
    if (!stillAt(from))
        return false;
    const QPoint origin = windowOrigin();
    return m_display.drag(origin + from, origin + to);
}

bool DesktopApp::flick(QPoint from, QPoint to) const
{
    // Not waited for: a flick made while the list still glides adds to the glide, as a user's.
    const QPoint origin = windowOrigin();
    return m_display.flick(origin + from, origin + to);
}

bool DesktopApp::press(const ShownView& view) const
{
    const std::optional<ShownView> now = atRest(view);
    return m_display.press(windowOrigin() + (now ? now : view)->place.center());
}

bool DesktopApp::release() const
{
    return m_display.release();
}

bool DesktopApp::wheel(QPoint at, int notches) const
{
    if (!stillAt(at))
        return false;
    return m_display.wheel(windowOrigin() + at, notches);
}

bool DesktopApp::type(const QString& text) const
{
    return m_display.type(text);
}

bool DesktopApp::closeWindow() const
{
    return m_display.requestClose(QString::fromLatin1(kWindowClass));
}

std::optional<QMargins> DesktopApp::frameExtents() const
{
    return m_display.frameExtents(QString::fromLatin1(kWindowClass));
}

bool DesktopApp::setMaximised(bool maximised) const
{
    return m_display.setMaximised(QString::fromLatin1(kWindowClass), maximised);
}

bool DesktopApp::closeThroughWindowManager() const
{
    return m_display.closeThroughWindowManager(QString::fromLatin1(kWindowClass));
}

void DesktopApp::sendSignal(int signal) const
{
    if (isRunning())
        ::kill(pid_t(m_process->processId()), signal);
}

std::optional<int> DesktopApp::waitForExit(int timeoutMs)
{
    if (!m_process)
        return std::nullopt;
    // An ending app that still gets on (saving, stopping its helpers) is waited for.
    ProgressWait wait = progressWait(timeoutMs);
    while (isRunning() && !m_process->waitForFinished(kPollMs)) {
        if (!wait.goesOn()) {
            m_whyNot = wait.why();
            return std::nullopt;
        }
    }
    if (m_process->exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process->exitCode();
}

bool DesktopApp::maps(const QString& fragment) const
{
    if (!isRunning())
        return false;
    QFile file(QStringLiteral("/proc/%1/maps").arg(m_process->processId()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(file.readAll()).contains(fragment);
}

QString DesktopApp::state() const
{
    if (!m_process)
        return QStringLiteral("not started");
    if (isRunning())
        return QStringLiteral("running");
    if (m_process->exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed");
    return QStringLiteral("ended with status %1").arg(m_process->exitCode());
}

QString DesktopApp::output() const
{
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll().right(4000));
}
