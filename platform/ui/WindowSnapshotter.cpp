#include "platform/ui/WindowSnapshotter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/core/Scheduler.h"

namespace {

constexpr double kSnapshotInterval = 0.5;

} // namespace

WindowSnapshotter::WindowSnapshotter(QWidget* window, QString filePath, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_path(std::move(filePath))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QPointer<WindowSnapshotter> self(this);
    m_task = Scheduler::instance().every(kSnapshotInterval, [self] {
        if (self)
            self->snapshot();
    });
}

WindowSnapshotter::~WindowSnapshotter()
{
    Scheduler::instance().cancel(m_task);
}

bool WindowSnapshotter::snapshot()
{
    if (!m_window)
        return false;
    const QImage image = m_window->grab().toImage();
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()), QCryptographicHash::Sha1);
    if (digest == m_lastDigest)
        return false;
    const QString temp = m_path + QStringLiteral(".part.png");
    if (!image.save(temp, "PNG"))
        return false;
    QFile::remove(m_path);
    if (!QFile::rename(temp, m_path))
        return false;
    m_lastDigest = digest;
    return true;
}
