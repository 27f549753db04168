#include "platform/ui/WindowSnapshotter.h"

#include "platform/core/WholeFile.h"
#include "platform/ui/ViewDescription.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

WindowSnapshotter::WindowSnapshotter(QWidget* window, QString filePath, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_path(std::move(filePath))
{
    if (!m_path.isEmpty())
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!m_window)
        return;
    // Every repaint of the window or of a view in it reaches the window first as an update
    // request (the first paint after showing comes as a paint of the window itself).
    m_window->installEventFilter(this);
    if (m_window->isVisible())
        schedule();
}

void WindowSnapshotter::setDescriptionPath(const QString& path)
{
    m_descriptionPath = path;
    if (!path.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());
}

WindowSnapshotter::~WindowSnapshotter()
{
    Scheduler::instance().cancel(m_task);
}

bool WindowSnapshotter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && !m_grabbing) {
        switch (event->type()) {
        case QEvent::UpdateRequest:
        case QEvent::Paint:
        case QEvent::Show:
        case QEvent::Resize:
            schedule();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowSnapshotter::schedule()
{
    if (m_task)
        return;
    // The grab runs after the repaint that asked for it has been handled, and no sooner than the
    // minimum interval after the previous one.
    const double now = Scheduler::instance().now();
    const double delay = m_lastGrab < 0 ? 0.0 : std::max(0.0, m_lastGrab + kMinimumInterval - now);
    QPointer<WindowSnapshotter> self(this);
    m_task = Scheduler::instance().after(delay, [self] {
        if (!self)
            return;
        self->m_task = 0;
        self->snapshot();
    });
}

bool WindowSnapshotter::snapshot()
{
    if (!m_window)
        return false;
    m_lastGrab = Scheduler::instance().now();
    // Grabbing paints the window once more; those paints are not changes.
    m_grabbing = true;
    const QImage image = m_window->grab().toImage();
    m_grabbing = false;
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()), QCryptographicHash::Sha1);
    const bool pictureChanged = digest != m_lastDigest;
    // A view that draws nothing (a transparent shield over a screen) changes the description and
    // not the picture: a tool waiting for it must still see it.
    QByteArray json;
    if (!m_descriptionPath.isEmpty()) {
        const QJsonArray entries = ViewDescription::describe(m_window);
        json = QJsonDocument(entries).toJson(QJsonDocument::Indented);
        // A view marked as moving is looked at again: the end of its move may change no pixel
        // (its last steps are below one), and the description must not keep saying it moves.
        if (std::any_of(entries.begin(), entries.end(), [](const QJsonValue& entry) { return entry[QStringLiteral("moving")].toBool(); }))
            schedule();
    }
    const bool descriptionChanged = !m_descriptionPath.isEmpty() && json != m_lastDescription;
    if (!pictureChanged && !descriptionChanged)
        return false;
    if (pictureChanged && !m_path.isEmpty()) {
        QByteArray png;
        QBuffer buffer(&png);
        // Replaced whole in one step: a reader never finds the file missing or half written.
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")
            || !WholeFile::write(m_path, png, WholeFile::Readers::AsBefore).written())
            return false;
    }
    if (descriptionChanged) {
        if (!WholeFile::write(m_descriptionPath, json, WholeFile::Readers::AsBefore).written())
            return false;
        m_lastDescription = json;
    }
    m_lastDigest = digest;
    ++m_written;
    return true;
}
