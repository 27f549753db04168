// The yardstick of the app's cold start: the least a Qt Widgets program does to show a window
// with one label and write its picture, the way the app writes its own (a PNG through a
// temporary file, renamed into place once the window has been painted).
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;

// Writes the window once, after its first paint.
class FirstPaintWriter final : public QObject {
public:
    FirstPaintWriter(QWidget* window, QString path)
        : m_window(window)
        , m_path(std::move(path))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] { write(); });
        }
        return false;
    }

private:
    void write()
    {
        const QImage image = m_window->grab().toImage();
        const QString temp = m_path + QStringLiteral(".part.png");
        if (!image.save(temp, "PNG") || (QFile::exists(m_path) && !QFile::remove(m_path)) || !QFile::rename(temp, m_path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(m_path));
    }

    QWidget* m_window;
    QString m_path;
    bool m_scheduled = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--snapshot"));
    if (at < 0 || at + 1 >= arguments.size()) {
        std::fprintf(stderr, "usage: %s --snapshot FILE\n", argv[0]);
        return 2;
    }
    QLabel label(QStringLiteral("还没有遥控器"));
    label.setAlignment(Qt::AlignCenter);
    label.setFixedSize(kWidth, kHeight);
    FirstPaintWriter writer(&label, QDir(arguments.at(at + 1)).absolutePath());
    label.installEventFilter(&writer);
    label.show();
    return app.exec();
}
