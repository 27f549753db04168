#include "platform/image/ImageNamed.h"

#include "platform/core/AppInfo.h"
#include "platform/core/LoopTurn.h"
#include "platform/image/DecodedPictureStore.h"
#include "platform/image/PictureFolderWatch.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHashFunctions>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

const QStringList& pictureTypes()
{
    static const QStringList types{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("jpg")};
    return types;
}

QStringList candidates(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    QStringList files;
    if (pictureTypes().contains(suffix)) {
        const QString base = name.left(name.size() - suffix.size() - 1);
        files << base + QStringLiteral("@2x.") + suffix << name;
        // A picture named with ".png" may be drawn as an SVG of the same base name.
        if (suffix == QLatin1String("png"))
            files << base + QStringLiteral(".svg");
        return files;
    }
    files << name + QStringLiteral("@2x.png");
    for (const QString& type : pictureTypes())
        files << name + QLatin1Char('.') + type;
    return files;
}

QImage renderedSvg(const QString& path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const double scale = AppInfo::instance().screenScale();
    const QSize points = renderer.defaultSize();
    if (points.isEmpty())
        return {};
    QImage image((QSizeF(points) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

// Reads `path` in the format its name ends in, through Qt's own reader for PNG (and the one
// plugin of that format for others), without asking every image plugin first.
void readInSuffixFormat(QImageReader& reader, const QString& path)
{
    reader.setFileName(path);
    reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

QImage readPicture(const QString& path)
{
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return renderedSvg(path);
    QImageReader reader;
    readInSuffixFormat(reader, path);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(QFileInfo(path).completeBaseName().endsWith(QLatin1String("@2x")) ? 2.0 : 1.0);
    return image;
}

QImage readPictureAt(const QString& path, const QSize& pixels)
{
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QImageReader reader;
    readInSuffixFormat(reader, path);
    const QSize full = reader.size();
    // Formats that cannot scale while decoding are scaled by the reader afterwards, smoothly.
    if (full.isValid() && full != pixels)
        reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (!image.isNull() && image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QFileInfo searchPictureFile(const QString& folder, const QString& name)
{
    for (const QString& file : candidates(name)) {
        QFileInfo info(folder + file);
        if (info.isFile())
            return info;
    }
    return {};
}

// Which file each name was found in: a panel asks for the same few dozen names on every
// opening, and trying each candidate file costs a file system call per name and kind. The
// found file is still checked where the picture is (its change time and size key the pictures),
// and a name whose file went is searched again. On the application thread what was found in a
// watched folder is forgotten when the folder changes, so a picture added later under a name
// tried before the one found is seen from the next turn; elsewhere, at the next start.
struct FoundFiles {
    QMutex mutex;
    QHash<QString, QString> paths;
};

FoundFiles& foundFiles()
{
    static FoundFiles found;
    return found;
}

QString picturesFolder()
{
    return AppInfo::instance().resourcesPath() + QStringLiteral("/images/");
}

// The folder of the files a name may be found in: the pictures folder, or the sub-folder the
// name points into ("keys/power" is looked for in images/keys/).
QString folderOfName(const QString& folder, const QString& name)
{
    return folder + name.left(name.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isSafePictureName(const QString& name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1String("..")) && !name.startsWith(QLatin1Char('/'));
}

// The file `name` was last found in, unchecked; empty when it was not looked for yet.
QString knownPictureFile(const QString& name)
{
    if (!isSafePictureName(name))
        return {};
    FoundFiles& found = foundFiles();
    const QMutexLocker lock(&found.mutex);
    return found.paths.value(picturesFolder() + name);
}

// On the application thread: forgets what changed in the pictures' folders since the last
// turn, and watches `folder` from now on. Nothing elsewhere. (With the pictures by name below.)
void followFolder(const QString& folder);

QFileInfo pictureFile(const QString& name)
{
    if (!isSafePictureName(name))
        return {};
    const QString folder = picturesFolder();
    followFolder(folderOfName(folder, name));
    const QString key = folder + name;
    FoundFiles& found = foundFiles();
    QString known;
    {
        const QMutexLocker lock(&found.mutex);
        known = found.paths.value(key);
    }
    if (!known.isEmpty()) {
        QFileInfo info(known);
        if (info.isFile())
            return info;
    }
    QFileInfo info = searchPictureFile(folder, name);
    const QMutexLocker lock(&found.mutex);
    if (info.filePath().isEmpty())
        found.paths.remove(key);
    else
        found.paths.insert(key, info.filePath());
    return info;
}

// Smaller copies of large pictures, in the folder "sized" beside them, as phone apps ship a
// picture at each screen's scale: welcome-guide1@3x.375x667.png is welcome-guide1@3x.png at
// 375 x 667 (made by scripts/make-sized-pictures). A picture asked for at a size is read from
// the smallest copy at least that large, so a full-screen picture shown on a small screen does
// not inflate a file three times its size in each direction. The folder is listed once, and
// again after it changed where it is watched (see followFolder).
struct SizedCopy {
    QSize size;
    QString path;
};

struct SizedCopies {
    QMutex mutex;
    // By folder, then by the source's file name.
    QHash<QString, QHash<QString, QList<SizedCopy>>> folders;
};

SizedCopies& sizedCopies()
{
    static SizedCopies copies;
    return copies;
}

QHash<QString, QList<SizedCopy>> listSizedCopies(const QString& folder)
{
    QHash<QString, QList<SizedCopy>> bySource;
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
        // "<source's base name>.<width>x<height>.<source's type>"
        const qsizetype typeDot = file.lastIndexOf(QLatin1Char('.'));
        const qsizetype sizeDot = typeDot > 0 ? file.lastIndexOf(QLatin1Char('.'), typeDot - 1) : -1;
        if (sizeDot <= 0)
            continue;
        const QStringList size = file.mid(sizeDot + 1, typeDot - sizeDot - 1).split(QLatin1Char('x'));
        bool wideOk = false;
        bool highOk = false;
        const int width = size.size() == 2 ? size.at(0).toInt(&wideOk) : 0;
        const int height = size.size() == 2 ? size.at(1).toInt(&highOk) : 0;
        if (!wideOk || !highOk || width <= 0 || height <= 0)
            continue;
        bySource[file.left(sizeDot) + file.mid(typeDot)].append({QSize(width, height), dir.filePath(file)});
    }
    return bySource;
}

// The file to read `source` from at `pixels`: its smallest copy covering `pixels` in both
// directions, or the file itself.
QString sizedSource(const QFileInfo& source, const QSize& pixels)
{
    const QString folder = source.path() + QStringLiteral("/sized");
    SizedCopies& copies = sizedCopies();
    QList<SizedCopy> candidates;
    followFolder(folder + QLatin1Char('/'));
    {
        const QMutexLocker lock(&copies.mutex);
        auto known = copies.folders.constFind(folder);
        if (known == copies.folders.constEnd())
            known = copies.folders.insert(folder, listSizedCopies(folder));
        candidates = known->value(source.fileName());
    }
    const SizedCopy* best = nullptr;
    for (const SizedCopy& copy : candidates) {
        if (copy.size.width() < pixels.width() || copy.size.height() < pixels.height())
            continue;
        if (!best || qint64(copy.size.width()) * copy.size.height() < qint64(best->size.width()) * best->size.height())
            best = &copy;
    }
    return best && QFileInfo(best->path).isFile() ? best->path : source.filePath();
}

// Pictures already read or drawn: a panel shows the same few dozen key pictures on every
// opening, and drawing a vector picture takes far longer than finding its file. Keyed by the
// file, its change time and size and the screen scale, so a changed file or scale is read anew;
// bounded, so rarely used pictures do not stay for the whole run.
constexpr qsizetype kCacheKilobytes = 16 * 1024;

// A picture's file as it was read: a changed file or scale is another key. Compared as numbers
// rather than formatted into one string, which cost more than the rest of a file's check.
struct PictureKey {
    QString path;
    qint64 modified = 0;
    qint64 size = 0;
    double scale = 0;
    friend bool operator==(const PictureKey& a, const PictureKey& b) noexcept
    {
        return a.modified == b.modified && a.size == b.size && a.scale == b.scale && a.path == b.path;
    }
};

size_t qHash(const PictureKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.path, key.modified, key.size, key.scale);
}

struct PictureCache {
    QMutex mutex;
    QCache<PictureKey, QImage> images{kCacheKilobytes};
};

PictureCache& pictureCache()
{
    static PictureCache cache;
    return cache;
}

// Forgets what was found and read in `folder` (a path ending in '/') and its sub-folders, as it
// changed: which file each name was found in, the folder's listing of smaller copies and the
// pictures read from its files. The pictures' keys would mostly tell a changed file anyway, but
// not one rewritten at the same length within the file system's time step.
void forgetFolder(const QString& folder)
{
    {
        FoundFiles& found = foundFiles();
        const QMutexLocker lock(&found.mutex);
        found.paths.removeIf([&folder](const auto& known) { return known.key().startsWith(folder); });
    }
    {
        SizedCopies& copies = sizedCopies();
        const QMutexLocker lock(&copies.mutex);
        copies.folders.removeIf(
            [&folder](const auto& listed) { return (listed.key() + QLatin1Char('/')).startsWith(folder); });
    }
    PictureCache& cache = pictureCache();
    const QMutexLocker lock(&cache.mutex);
    for (const PictureKey& key : cache.images.keys()) {
        if (key.path.startsWith(folder))
            cache.images.remove(key);
    }
}

void forgetAllFolders()
{
    {
        FoundFiles& found = foundFiles();
        const QMutexLocker lock(&found.mutex);
        found.paths.clear();
    }
    {
        SizedCopies& copies = sizedCopies();
        const QMutexLocker lock(&copies.mutex);
        copies.folders.clear();
    }
    PictureCache& cache = pictureCache();
    const QMutexLocker lock(&cache.mutex);
    cache.images.clear();
}

// The pictures by name handed out on the application thread. A panel asks for each of its few
// dozen names once per key and state (hundreds of asks while it is made), and the same names
// again at every opening; checking each name's file (and building the picture cache's key) was
// a tenth of an opening. A name's picture is therefore handed out again without a check for as
// long as its folder is watched and did not change: the watch is read once, at the first ask of
// a turn of the event loop, so a change is shown from the next turn on. A name whose folder
// cannot be watched is checked once per turn: within one turn (one tap's handler, one screen
// made) every ask gets the same picture, from the next turn on a changed file is shown anew.
class NamedPictures final {
public:
    static NamedPictures& instance()
    {
        static NamedPictures named;
        return named;
    }

    [[nodiscard]] static bool applies() { return LoopTurn::applies(); }

    // At the first ask of a turn: what changed in the watched folders since the last turn is
    // forgotten, and the pictures of folders not watched are checked again.
    void beginAsk()
    {
        const quint64 turn = LoopTurn::current();
        if (turn == m_turn)
            return;
        m_turn = turn;
        std::shared_ptr<PictureFolderWatch> watch = PictureFolderWatch::seam().get();
        if (watch != m_watch) {
            // Another watch has seen none of the changes since the last one was read.
            m_watch = std::move(watch);
            forgetAll();
        }
        if (!m_watch)
            return;
        const PictureFolderWatch::Changes changes = m_watch->takeChanges();
        if (changes.everything) {
            forgetAll();
            return;
        }
        for (const QString& folder : changes.folders) {
            m_images.removeIf([&folder](const auto& entry) { return entry.value().folder.startsWith(folder); });
            forgetFolder(folder);
        }
    }

    [[nodiscard]] std::optional<QImage> find(const QString& name, double scale, const QString& resources) const
    {
        const auto known = m_images.constFind(name);
        if (known == m_images.cend() || known->scale != scale || known->resources != resources
            || (!known->watched && known->turn != m_turn))
            return std::nullopt;
        return known->image;
    }

    // Starts watching the folder `name` is looked for in, before it is looked for there.
    bool watchFolderOf(const QString& name, const QString& resources)
    {
        return m_watch && m_watch->watch(folderOfName(resources + QStringLiteral("/images/"), name));
    }
    void watchFolder(const QString& folder)
    {
        if (m_watch)
            m_watch->watch(folder);
    }

    void insert(const QString& name, double scale, const QString& resources, bool watched, const QImage& image)
    {
        // Bounded as the picture cache is: a run that shows ever more large pictures by name
        // starts over rather than keeping all of them.
        m_kilobytes += std::max<qsizetype>(1, image.sizeInBytes() / 1024);
        if (m_kilobytes > kCacheKilobytes) {
            m_images.clear();
            m_kilobytes = 0;
        }
        m_images.insert(name, Entry{image, resources, folderOfName(resources + QStringLiteral("/images/"), name),
                                    scale, m_turn, watched});
    }

private:
    void forgetAll()
    {
        m_images.clear();
        m_kilobytes = 0;
        forgetAllFolders();
    }

    struct Entry {
        QImage image;
        QString resources;
        QString folder;
        double scale = 0;
        quint64 turn = 0;
        // Handed out past its turn: its folder is watched.
        bool watched = false;
    };

    QHash<QString, Entry> m_images;
    // What the pictures inserted since the last clearing hold, about.
    qsizetype m_kilobytes = 0;
    quint64 m_turn = 0;
    std::shared_ptr<PictureFolderWatch> m_watch;
};

void followFolder(const QString& folder)
{
    if (!NamedPictures::applies())
        return;
    NamedPictures& named = NamedPictures::instance();
    named.beginAsk();
    named.watchFolder(folder);
}

// A regular file's change time (in nanoseconds) and size, read in one file system call; nothing
// when `path` is not a regular file. QFileInfo gives the change time as local time, whose
// conversion asked the time zone again for every picture: as much as the file check itself.
std::optional<std::pair<qint64, qint64>> fileStamp(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return std::pair<qint64, qint64>(qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                                     qint64(status.st_size));
}

QImage lookUpPicture(const QString& name)
{
    QString path = knownPictureFile(name);
    std::optional<std::pair<qint64, qint64>> stamp = path.isEmpty() ? std::nullopt : fileStamp(path);
    if (!stamp) {
        path = pictureFile(name).filePath();
        stamp = path.isEmpty() ? std::nullopt : fileStamp(path);
        if (!stamp)
            return {};
    }
    const PictureKey key{path, stamp->first, stamp->second, AppInfo::instance().screenScale()};
    PictureCache& cache = pictureCache();
    {
        const QMutexLocker lock(&cache.mutex);
        if (const QImage* known = cache.images.object(key))
            return *known;
    }
    const QImage image = readPicture(path);
    if (image.isNull())
        return {};
    const QMutexLocker lock(&cache.mutex);
    cache.images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

} // namespace

QString imagePathForName(const QString& name)
{
    const QFileInfo info = pictureFile(name);
    return info.filePath();
}

QImage imageNamed(const QString& name)
{
    if (!NamedPictures::applies())
        return lookUpPicture(name);
    NamedPictures& named = NamedPictures::instance();
    named.beginAsk();
    const AppInfo& info = AppInfo::instance();
    const double scale = info.screenScale();
    const QString resources = info.resourcesPath();
    if (std::optional<QImage> known = named.find(name, scale, resources))
        return *std::move(known);
    const bool watched = isSafePictureName(name) && named.watchFolderOf(name, resources);
    QImage image = lookUpPicture(name);
    named.insert(name, scale, resources, watched, image);
    return image;
}

QImage imageNamed(const QString& name, const QSize& pixels, qreal devicePixelRatio)
{
    if (pixels.isEmpty())
        return {};
    const QFileInfo info = pictureFile(name);
    if (info.filePath().isEmpty())
        return {};
    const bool drawing = info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    const QString file = drawing ? info.filePath() : sizedSource(info, pixels);
    QImage image = readPictureAt(file, pixels);
    // A damaged copy is no reason to show nothing: the large file is still there.
    if (image.isNull() && file != info.filePath())
        image = readPictureAt(info.filePath(), pixels);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    return image;
}

QImage imageNamed(const QString& name, const QSize& pixels, qreal devicePixelRatio, const DecodedPictureStore& store,
                  bool* decoded)
{
    if (decoded)
        *decoded = false;
    if (pixels.isEmpty())
        return {};
    const QFileInfo info = pictureFile(name);
    if (info.filePath().isEmpty())
        return {};
    QImage image = store.read(info, pixels);
    if (!image.isNull()) {
        image.setDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0);
        return image;
    }
    image = imageNamed(name, pixels, devicePixelRatio);
    if (decoded)
        *decoded = !image.isNull();
    return image;
}

QSize pictureFileSize(const QString& path)
{
    QImageReader reader;
    readInSuffixFormat(reader, path);
    return reader.size();
}
