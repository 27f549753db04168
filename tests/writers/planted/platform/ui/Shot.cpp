// A sample source for the file writers' check: a picture saved straight to its path, a file
// copied and an fopen for writing. Never compiled.
#include <QFile>
#include <QImage>

#include <cstdio>

void shoot(const QImage& image, const QString& path)
{
    image.save(path, "PNG");
    QFile::copy(path, path + QStringLiteral(".bak"));
    FILE* out = std::fopen("shot.txt", "w");
    FILE* in = std::fopen("shot.txt", "r");
}
