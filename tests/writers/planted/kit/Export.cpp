// A sample source for the file writers' check (cmake/CheckFileWriters.cmake): one write around
// the writer, and what passes beside it. Never compiled.
#include <QBuffer>
#include <QPainter>
#include <QSaveFile>

bool exportNote(const QString& path, const QByteArray& note, QPainter& painter, const QImage& image)
{
    // A QSaveFile named in a comment is no write.
    /* nor in a block: QFile f; f.open(QIODevice::WriteOnly);
       over two lines: std::ofstream out; */
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    painter.save();
    const QString text = QStringLiteral("QSaveFile");
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(note) == note.size() && file.commit();
}
