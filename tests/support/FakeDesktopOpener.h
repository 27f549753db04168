#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace corvex::test {

// A desktop opener (xdg-open) of the test's own, first on PATH while it lives: it writes the
// address it was given to a file and ends with the status it was made with, or keeps running
// as an opener does while the program it started runs in the foreground. PATH is put back when
// it ends.
class FakeDesktopOpener final {
public:
    enum class Ends { Now, Never };

    explicit FakeDesktopOpener(int status, Ends ends = Ends::Now)
        : m_previousPath(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + addressesPath().toUtf8() + "'\n";
            // Noise on both outputs, as the real one prints when nothing is set up.
            text += "echo 'xdg-open: probing' ; echo 'xdg-open: no method available' >&2\n";
            if (ends == Ends::Never)
                text += "exec sleep 600\n";
            text += "exit " + QByteArray::number(status) + "\n";
            file.write(text);
            file.close();
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QDir::toNativeSeparators(m_dir.path()).toUtf8() + ':' + m_previousPath);
    }
    ~FakeDesktopOpener() { qputenv("PATH", m_previousPath); }
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    // The addresses it was started with, in order.
    [[nodiscard]] QStringList addresses() const
    {
        QFile file(addressesPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    [[nodiscard]] QString addressesPath() const { return m_dir.filePath(QStringLiteral("addresses")); }

    QTemporaryDir m_dir;
    QByteArray m_previousPath;
};

} // namespace corvex::test
