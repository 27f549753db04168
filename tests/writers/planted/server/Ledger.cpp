// A sample source for the file writers' check: an append, a stream and an open() that write
// around the writer, and a read beside them. Never compiled.
#include <QFile>

#include <fcntl.h>
#include <fstream>

void keep(const QString& path, const QByteArray& line)
{
    QFile in(path);
    QFile ledger(path + QStringLiteral(".log"));
    if (in.open(QIODevice::ReadOnly) && ledger.open(QIODevice::Append))
        ledger.write(line);
    std::ofstream copy("ledger.copy");
    const int fd = ::open("ledger.new", O_WRONLY | O_CREAT, 0600);
    const int readOnly = ::open("ledger.old", O_RDONLY);
}
