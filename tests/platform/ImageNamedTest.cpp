#include "platform/core/AppInfo.h"
#include "platform/image/DecodedPictureStore.h"
#include "platform/image/ImageNamed.h"
#include "platform/image/PictureFolderWatch.h"
#include "platform/ui/ImageView.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <tuple>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

namespace {

class ImageNamedTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_resources.isValid());
        QDir(m_resources.path()).mkpath(QStringLiteral("images"));
        AppInfo::instance().setResourcesPath(m_resources.path());
    }

    void writePng(const QString& file, int side, QColor colour)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(m_resources.path() + QStringLiteral("/images/") + file, "PNG"));
    }

    // Rewrites a picture as a later change of its file: a picture rewritten within the file
    // system's time step, at the same length (a 4 x 4 and a 6 x 6 one-colour PNG are both 99
    // bytes), would otherwise look unchanged.
    void rewritePng(const QString& file, int side, QColor colour)
    {
        const QString path = m_resources.path() + QStringLiteral("/images/") + file;
        const QDateTime before = QFileInfo(path).lastModified();
        writePng(file, side, colour);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime));
    }

    // Lets the event loop turn: a change of a picture's file is seen from the next turn on.
    static void nextTurn() { corvex::test::processEvents(); }

    void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile out(m_resources.path() + QStringLiteral("/images/") + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir m_resources;
};

TEST_F(ImageNamedTest, PrefersTheDoubleScalePicture)
{
    writePng(QStringLiteral("logo.png"), 10, Qt::red);
    writePng(QStringLiteral("logo@2x.png"), 20, Qt::blue);
    for (const QString& name : {QStringLiteral("logo"), QStringLiteral("logo.png")}) {
        const QImage image = imageNamed(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(20, 20));
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    }
}

TEST_F(ImageNamedTest, ReadsPlainPicturesAtScaleOne)
{
    writePng(QStringLiteral("dot.png"), 4, Qt::green);
    const QImage image = imageNamed(QStringLiteral("dot"));
    EXPECT_EQ(image.size(), QSize(4, 4));
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 1.0);
}

TEST_F(ImageNamedTest, DrawsVectorPicturesAtScreenScale)
{
    writeFile(QStringLiteral("star.svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="30" height="20" fill="#ff0000"/></svg>)");
    AppInfo::instance().setScreenScale(3.0);
    const QImage image = imageNamed(QStringLiteral("star"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(90, 60));
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 3.0);
    EXPECT_EQ(image.pixelColor(45, 30), QColor(Qt::red));
}

TEST_F(ImageNamedTest, APngNameFallsBackToAVectorPictureOfTheSameBaseName)
{
    writeFile(QStringLiteral("mark.svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="26"><rect width="26" height="26" fill="#00ff00"/></svg>)");
    writePng(QStringLiteral("both.png"), 4, Qt::blue);
    writeFile(QStringLiteral("both.svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="26"><rect width="26" height="26" fill="#ff0000"/></svg>)");
    const QImage mark = imageNamed(QStringLiteral("mark.png"));
    ASSERT_FALSE(mark.isNull());
    EXPECT_EQ(mark.pixelColor(10, 10), QColor(Qt::green));
    // A real PNG wins over the drawing.
    EXPECT_EQ(imageNamed(QStringLiteral("both.png")).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(imageNamed(QStringLiteral("mark.jpg")).isNull());
}

TEST_F(ImageNamedTest, MissingBrokenOrOutsidePicturesGiveNullImages)
{
    writeFile(QStringLiteral("broken.png"), "not a picture");
    writePng(QStringLiteral("../outside.png"), 4, Qt::green);
    EXPECT_TRUE(imageNamed(QStringLiteral("nothing")).isNull());
    EXPECT_TRUE(imageNamed(QStringLiteral("broken")).isNull());
    EXPECT_TRUE(imageNamed(QStringLiteral("../outside")).isNull());
    EXPECT_TRUE(imageNamed(QString()).isNull());
}

// Pictures are read in the format their file names end in (no plugin is asked to find it):
// every shipped kind and a name in capitals still read, and what is not a picture does not.
TEST_F(ImageNamedTest, PictureFilesAreReadInTheFormatTheirNamesEndIn)
{
    struct Case {
        QString file;
        const char* format;
        QSize size;
    };
    const Case cases[] = {
        {QStringLiteral("wide.png"), "PNG", QSize(12, 5)},
        {QStringLiteral("photo.jpg"), "JPEG", QSize(8, 6)},
        {QStringLiteral("SHOUT.PNG"), "PNG", QSize(3, 7)},
    };
    const QString folder = m_resources.path() + QStringLiteral("/images/");
    for (const Case& c : cases) {
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder + c.file, c.format)) << c.file.toStdString();
        EXPECT_EQ(pictureFileSize(folder + c.file), c.size) << c.file.toStdString();
    }
    const QImage photo = imageNamed(QStringLiteral("photo"));
    ASSERT_FALSE(photo.isNull());
    EXPECT_EQ(photo.size(), QSize(8, 6));
    EXPECT_EQ(imageNamed(QStringLiteral("wide"), QSize(24, 10), 2.0).size(), QSize(24, 10));

    writeFile(QStringLiteral("broken.png"), "not a picture");
    EXPECT_FALSE(pictureFileSize(folder + QStringLiteral("broken.png")).isValid());
    EXPECT_FALSE(pictureFileSize(folder + QStringLiteral("nothing.png")).isValid());
}

// A screen asks for the same key pictures on every opening: a picture is read or drawn once and
// the same pixels handed out again, until its file or the screen scale changes.
TEST_F(ImageNamedTest, APictureIsReadOnceAndReadAgainWhenItsFileOrTheScaleChanges)
{
    writeFile(QStringLiteral("key.svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><circle cx="15" cy="15" r="14" fill="#ff0000"/></svg>)");
    writePng(QStringLiteral("dot.png"), 4, Qt::green);
    for (const QString& name : {QStringLiteral("key"), QStringLiteral("dot")}) {
        const QImage first = imageNamed(name);
        ASSERT_FALSE(first.isNull()) << name.toStdString();
        EXPECT_EQ(imageNamed(name).cacheKey(), first.cacheKey()) << name.toStdString() << " was read a second time";
    }

    const QImage drawn = imageNamed(QStringLiteral("key"));
    AppInfo::instance().setScreenScale(3.0);
    const QImage sharper = imageNamed(QStringLiteral("key"));
    EXPECT_NE(sharper.cacheKey(), drawn.cacheKey());
    EXPECT_EQ(sharper.size(), QSize(90, 90));

    rewritePng(QStringLiteral("dot.png"), 6, Qt::blue);
    nextTurn();
    const QImage changed = imageNamed(QStringLiteral("dot"));
    EXPECT_EQ(changed.size(), QSize(6, 6));
    EXPECT_EQ(changed.pixelColor(1, 1), QColor(Qt::blue));
}

// The pixmap of a picture by name is made once and shared (one view drawing on its copy changes
// no other), and follows its picture when the file or the screen scale changes.
TEST_F(ImageNamedTest, APixmapByNameIsSharedUntilItsPictureChanges)
{
    writePng(QStringLiteral("dot.png"), 4, Qt::green);
    writeFile(QStringLiteral("key.svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><rect width="30" height="30" fill="#ff0000"/></svg>)");
    const QPixmap first = ImageView::imageNamed(QStringLiteral("dot"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(ImageView::imageNamed(QStringLiteral("dot")).cacheKey(), first.cacheKey()) << "the pixmap was made again";
    EXPECT_TRUE(ImageView::imageNamed(QStringLiteral("nothing")).isNull());

    QPixmap drawnOn = ImageView::imageNamed(QStringLiteral("dot"));
    {
        QPainter painter(&drawnOn);
        painter.fillRect(QRect(0, 0, 4, 4), Qt::red);
    }
    EXPECT_EQ(first.toImage().pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(ImageView::imageNamed(QStringLiteral("dot")).toImage().pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(drawnOn.toImage().pixelColor(2, 2), QColor(Qt::red));

    rewritePng(QStringLiteral("dot.png"), 6, Qt::blue);
    nextTurn();
    const QPixmap changed = ImageView::imageNamed(QStringLiteral("dot"));
    EXPECT_EQ(changed.size(), QSize(6, 6));
    EXPECT_EQ(changed.toImage().pixelColor(1, 1), QColor(Qt::blue));

    const QPixmap drawn = ImageView::imageNamed(QStringLiteral("key"));
    AppInfo::instance().setScreenScale(3.0);
    const QPixmap sharper = ImageView::imageNamed(QStringLiteral("key"));
    EXPECT_EQ(sharper.size(), QSize(90, 90));
    EXPECT_EQ(sharper.devicePixelRatio(), 3.0);
    EXPECT_NE(sharper.cacheKey(), drawn.cacheKey());
}

// Qt's pixmap cache lets pixmaps go (after some idle seconds, or pushed out by others); a
// picture by name drawn at a key's size is then made and kept anew under a new serial number,
// screen after screen. What the keys of the pixmaps already gone took is given back: drawing
// the same key for hours holds no more than drawing it for minutes (it had grown by about 150
// bytes a drawing).
TEST_F(ImageNamedTest, PixmapsTheCacheLetGoLeaveNothingBehind)
{
    writePng(QStringLiteral("pattern@2x.png"), 24, Qt::darkCyan);
    QImage canvas(60, 60, QImage::Format_ARGB32_Premultiplied);
    const auto drawKey = [&canvas] {
        const QPixmap picture = ImageView::imageNamed(QStringLiteral("pattern"));
        QPainter painter(&canvas);
        ImageView::drawImage(painter, QRectF(0, 0, 30, 30), picture, ContentMode::ScaleToFill);
    };
    const auto letGo = [] {
        const int limit = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(0);
        QPixmapCache::setCacheLimit(limit);
    };
    const auto drawAndLetGo = [&](int times) {
        for (int i = 0; i < times; ++i) {
            drawKey();
            letGo();
        }
    };
    drawAndLetGo(300);
    const size_t before = mallinfo2().uordblks;
    drawAndLetGo(1000);
    // The app's own keys are looked over as they grow: some slack for those not yet dropped,
    // far less than 1,000 left behind.
    EXPECT_LT(double(mallinfo2().uordblks) - double(before), 16384.0);
    EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::darkCyan)) << "the key was not drawn";
}

// A screen asks for the same names for every key and state while it is made: within one turn of
// the event loop a name's file is checked once and every ask gets that picture (the screen shows
// one picture throughout); from the next turn on a changed file is shown, not the stale picture,
// by the views made then as by the names asked for.
TEST_F(ImageNamedTest, AChangedPictureIsShownFromTheNextTurnOfTheEventLoop)
{
    writePng(QStringLiteral("dot.png"), 4, Qt::green);
    const QImage first = imageNamed(QStringLiteral("dot"));
    ASSERT_EQ(first.pixelColor(1, 1), QColor(Qt::green));

    rewritePng(QStringLiteral("dot.png"), 6, Qt::blue);
    EXPECT_EQ(imageNamed(QStringLiteral("dot")).cacheKey(), first.cacheKey()) << "checked twice in one turn";

    nextTurn();
    ImageView view(QRectF(0, 0, 6, 6));
    view.setImageNamed(QStringLiteral("dot"));
    EXPECT_EQ(view.image().size(), QSize(6, 6));
    EXPECT_EQ(view.image().toImage().pixelColor(1, 1), QColor(Qt::blue)) << "the view shows the stale picture";
    EXPECT_EQ(imageNamed(QStringLiteral("dot")).pixelColor(1, 1), QColor(Qt::blue));

    // A name that had no picture is searched again at the next turn too.
    EXPECT_TRUE(imageNamed(QStringLiteral("later")).isNull());
    writePng(QStringLiteral("later.png"), 4, Qt::red);
    nextTurn();
    EXPECT_EQ(imageNamed(QStringLiteral("later")).pixelColor(1, 1), QColor(Qt::red));
}

// Which file a name was found in is remembered; a file that went is not handed out from that
// memory: the name is searched again, found under its next candidate or missing.
TEST_F(ImageNamedTest, APictureWhoseFileWentIsSearchedAgain)
{
    writePng(QStringLiteral("mark@2x.png"), 20, Qt::blue);
    writePng(QStringLiteral("mark.png"), 10, Qt::red);
    writePng(QStringLiteral("gone.png"), 4, Qt::green);
    ASSERT_EQ(imageNamed(QStringLiteral("mark")).size(), QSize(20, 20));
    ASSERT_FALSE(imageNamed(QStringLiteral("gone")).isNull());

    const QString images = m_resources.path() + QStringLiteral("/images/");
    ASSERT_TRUE(QFile::remove(images + QStringLiteral("mark@2x.png")));
    ASSERT_TRUE(QFile::remove(images + QStringLiteral("gone.png")));
    nextTurn();
    const QImage plain = imageNamed(QStringLiteral("mark"));
    EXPECT_EQ(plain.size(), QSize(10, 10));
    EXPECT_EQ(plain.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(imageNamed(QStringLiteral("gone")).isNull());
    EXPECT_TRUE(imagePathForName(QStringLiteral("gone")).isEmpty());
}

// How a picture's file may change between two turns of the event loop, and what the name then
// shows. Before the change the folder holds dot.png and keys/dot.png (4 x 4, green); later/ does
// not exist. Some changes only the folder watch can tell: a file rewritten at the same length
// and change time, a picture added under a name tried before the one found.
struct PictureChange {
    const char* name;
    QString asked;
    std::function<void(const QString& images)> change;
    QSize size; // invalid: no picture
    QColor colour;
    bool onlyWatched = false;
};

void PrintTo(const PictureChange& change, std::ostream* out)
{
    *out << change.name;
}

enum class Watching { Watched, Unwatched };

QImage onePicture(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

void savePicture(const QString& path, int side, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(onePicture(side, colour).save(path, "PNG")) << path.toStdString();
}

// Writes `side` x `side` in `colour` over the file in place, and puts its change time back to the
// nanosecond: nothing a file check reads tells the change.
void overwriteUnnoticed(const QString& path, int side, QColor colour)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(onePicture(side, colour).save(&buffer, "PNG"));
    ASSERT_EQ(bytes.size(), before.st_size) << "the rewrite must keep the file's length";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void renameOver(const QString& from, const QString& to)
{
    ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
}

const PictureChange kPictureChanges[] = {
    {"OverwrittenInPlaceAtTheSameLengthAndTime", QStringLiteral("dot"),
     [](const QString& images) { overwriteUnnoticed(images + QStringLiteral("dot.png"), 4, Qt::blue); }, QSize(4, 4),
     Qt::blue, true},
    {"ReplacedByRename", QStringLiteral("dot"),
     [](const QString& images) {
         savePicture(images + QStringLiteral("dot.png.part"), 6, Qt::blue);
         renameOver(images + QStringLiteral("dot.png.part"), images + QStringLiteral("dot.png"));
     },
     QSize(6, 6), Qt::blue},
    {"Deleted", QStringLiteral("dot"),
     [](const QString& images) { ASSERT_TRUE(QFile::remove(images + QStringLiteral("dot.png"))); }, QSize(), QColor()},
    {"DeletedAndMadeAgain", QStringLiteral("dot"),
     [](const QString& images) {
         ASSERT_TRUE(QFile::remove(images + QStringLiteral("dot.png")));
         savePicture(images + QStringLiteral("dot.png"), 5, Qt::red);
     },
     QSize(5, 5), Qt::red},
    {"DoubleScalePictureAdded", QStringLiteral("dot"),
     [](const QString& images) { savePicture(images + QStringLiteral("dot@2x.png"), 8, Qt::blue); }, QSize(8, 8),
     Qt::blue, true},
    {"ChangedInASubFolder", QStringLiteral("keys/dot"),
     [](const QString& images) { savePicture(images + QStringLiteral("keys/dot.png"), 6, Qt::blue); }, QSize(6, 6),
     Qt::blue},
    {"SubFolderMovedAwayAndMadeAgain", QStringLiteral("keys/dot"),
     [](const QString& images) {
         renameOver(images + QStringLiteral("keys"), images + QStringLiteral("old-keys"));
         savePicture(images + QStringLiteral("keys/dot.png"), 5, Qt::red);
     },
     QSize(5, 5), Qt::red},
    {"PicturesFolderDeletedAndMadeAgain", QStringLiteral("dot"),
     [](const QString& images) {
         ASSERT_TRUE(QDir(images).removeRecursively());
         savePicture(images + QStringLiteral("dot.png"), 5, Qt::red);
     },
     QSize(5, 5), Qt::red},
    {"FolderMadeAfterTheFirstAsk", QStringLiteral("later/dot"),
     [](const QString& images) { savePicture(images + QStringLiteral("later/dot.png"), 5, Qt::red); }, QSize(5, 5),
     Qt::red},
};

class PictureChangeTest : public ImageNamedTest,
                          public ::testing::WithParamInterface<std::tuple<PictureChange, Watching>> {};

TEST_P(PictureChangeTest, IsShownFromTheNextTurnAndNotBefore)
{
    const auto& [c, watching] = GetParam();
    if (watching == Watching::Unwatched && c.onlyWatched)
        GTEST_SKIP() << "only a folder watch tells this change";
    std::optional<corvex::Scoped<PictureFolderWatch>> unwatched;
    if (watching == Watching::Unwatched)
        unwatched.emplace(std::make_shared<PictureFolderWatch>(PictureFolderWatch::Kind::Unavailable));
    const QString images = m_resources.path() + QStringLiteral("/images/");
    savePicture(images + QStringLiteral("dot.png"), 4, Qt::green);
    savePicture(images + QStringLiteral("keys/dot.png"), 4, Qt::green);
    // The watch in use is taken at the first ask of a turn.
    nextTurn();

    const QImage first = imageNamed(c.asked);
    // Unchanged, the same picture is handed out turn after turn.
    nextTurn();
    EXPECT_EQ(imageNamed(c.asked).cacheKey(), first.cacheKey());

    c.change(images);
    EXPECT_EQ(imageNamed(c.asked).cacheKey(), first.cacheKey()) << "the picture changed within one turn";
    nextTurn();
    const QImage changed = imageNamed(c.asked);
    if (!c.size.isValid()) {
        EXPECT_TRUE(changed.isNull());
        EXPECT_TRUE(imagePathForName(c.asked).isEmpty());
        return;
    }
    ASSERT_FALSE(changed.isNull()) << "the new picture is not seen";
    EXPECT_EQ(changed.size(), c.size);
    EXPECT_EQ(changed.pixelColor(1, 1), c.colour);
    ImageView view(QRectF(0, 0, 6, 6));
    view.setImageNamed(c.asked);
    EXPECT_EQ(view.image().toImage().pixelColor(1, 1), c.colour) << "the view shows the stale picture";
}

INSTANTIATE_TEST_SUITE_P(Changes, PictureChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kPictureChanges),
                                            ::testing::Values(Watching::Watched, Watching::Unwatched)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == Watching::Watched ? "_Watched" : "_Unwatched");
                         });

// A folder deleted or moved away ends its watch; the folder made again in its place is watched
// anew, so even a change only the watch tells is seen there.
TEST_F(ImageNamedTest, AFolderMadeAgainIsWatchedAgain)
{
    const QString keys = m_resources.path() + QStringLiteral("/images/keys/");
    savePicture(keys + QStringLiteral("dot.png"), 4, Qt::green);
    nextTurn();
    ASSERT_EQ(imageNamed(QStringLiteral("keys/dot")).pixelColor(1, 1), QColor(Qt::green));

    ASSERT_TRUE(QDir(keys).removeRecursively());
    savePicture(keys + QStringLiteral("dot.png"), 4, Qt::red);
    nextTurn();
    ASSERT_EQ(imageNamed(QStringLiteral("keys/dot")).pixelColor(1, 1), QColor(Qt::red));

    renameOver(m_resources.path() + QStringLiteral("/images/keys"), m_resources.path() + QStringLiteral("/images/gone"));
    savePicture(keys + QStringLiteral("dot.png"), 4, Qt::blue);
    nextTurn();
    ASSERT_EQ(imageNamed(QStringLiteral("keys/dot")).pixelColor(1, 1), QColor(Qt::blue));

    overwriteUnnoticed(keys + QStringLiteral("dot.png"), 4, Qt::yellow);
    nextTurn();
    EXPECT_EQ(imageNamed(QStringLiteral("keys/dot")).pixelColor(1, 1), QColor(Qt::yellow));
}

// Tests and the app's own settings may point the resources elsewhere at any time: the pictures
// handed out follow the folder in use at once, each from its own folder, and going back to a
// folder gives its pictures again (and its changes).
TEST_F(ImageNamedTest, PicturesFollowTheResourcesFolderInUse)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    savePicture(m_resources.path() + QStringLiteral("/images/dot.png"), 4, Qt::green);
    savePicture(other.path() + QStringLiteral("/images/dot.png"), 6, Qt::blue);
    nextTurn();
    const QImage green = imageNamed(QStringLiteral("dot"));
    ASSERT_EQ(green.pixelColor(1, 1), QColor(Qt::green));

    AppInfo::instance().setResourcesPath(other.path());
    EXPECT_EQ(imageNamed(QStringLiteral("dot")).pixelColor(1, 1), QColor(Qt::blue));
    savePicture(m_resources.path() + QStringLiteral("/images/dot.png"), 5, Qt::red);
    nextTurn();
    EXPECT_EQ(imageNamed(QStringLiteral("dot")).pixelColor(1, 1), QColor(Qt::blue));

    AppInfo::instance().setResourcesPath(m_resources.path());
    const QImage red = imageNamed(QStringLiteral("dot"));
    EXPECT_EQ(red.size(), QSize(5, 5));
    EXPECT_EQ(red.pixelColor(1, 1), QColor(Qt::red));
}

// A large picture shipped with smaller copies (images/sized/<base name>.<W>x<H>.png): asked for
// at a size, it is read from the smallest copy covering that size in both directions, else from
// its own file; the result has the size asked for either way. Each file has its own colour, so
// the picture read tells which file it came from.
struct SizedCopyCase {
    const char* name;
    QSize pixels;
    QColor from;
};

class SizedCopyTest : public ImageNamedTest, public ::testing::WithParamInterface<SizedCopyCase> {
protected:
    void SetUp() override
    {
        ImageNamedTest::SetUp();
        const QString images = m_resources.path() + QStringLiteral("/images/");
        ASSERT_TRUE(QDir(images).mkpath(QStringLiteral("sized")));
        const auto write = [&images](const QString& file, QSize size, QColor colour) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(colour);
            ASSERT_TRUE(image.save(images + file, "PNG"));
        };
        write(QStringLiteral("poster@3x.png"), QSize(90, 160), Qt::red);
        write(QStringLiteral("sized/poster@3x.30x53.png"), QSize(30, 53), Qt::green);
        write(QStringLiteral("sized/poster@3x.60x107.png"), QSize(60, 107), Qt::blue);
        // Copies of other pictures, or not named as copies, are never read for this one.
        write(QStringLiteral("sized/poster.45x80.png"), QSize(45, 80), Qt::yellow);
        write(QStringLiteral("sized/poster@3x.big.png"), QSize(45, 80), Qt::yellow);
        write(QStringLiteral("sized/other@3x.45x80.png"), QSize(45, 80), Qt::yellow);
    }
};

TEST_P(SizedCopyTest, IsReadFromTheSmallestFileCoveringTheSize)
{
    const QImage image = imageNamed(QStringLiteral("poster@3x.png"), GetParam().pixels, 2.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), GetParam().pixels);
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), GetParam().from);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizedCopyTest,
    ::testing::Values(SizedCopyCase{"ExactlyTheSmallCopy", QSize(30, 53), Qt::green},
                      SizedCopyCase{"SmallerThanTheSmallCopy", QSize(20, 35), Qt::green},
                      SizedCopyCase{"OnePixelWiderThanTheSmallCopy", QSize(31, 53), Qt::blue},
                      SizedCopyCase{"OnePixelTallerThanTheSmallCopy", QSize(30, 54), Qt::blue},
                      SizedCopyCase{"ExactlyTheLargeCopy", QSize(60, 107), Qt::blue},
                      SizedCopyCase{"LargerThanEveryCopy", QSize(61, 107), Qt::red},
                      SizedCopyCase{"TallerThanEveryCopyInOtherProportions", QSize(20, 120), Qt::red}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SizedCopyTest, ADamagedOrMissingCopyFallsBackToTheLargeFile)
{
    const QString sized = m_resources.path() + QStringLiteral("/images/sized/");
    QFile damaged(sized + QStringLiteral("poster@3x.30x53.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a picture");
    damaged.close();
    QImage image = imageNamed(QStringLiteral("poster@3x.png"), QSize(30, 53), 1.0);
    ASSERT_EQ(image.size(), QSize(30, 53));
    EXPECT_EQ(image.pixelColor(15, 26), QColor(Qt::red));

    // A copy gone since the folder was listed.
    ASSERT_TRUE(QFile::remove(sized + QStringLiteral("poster@3x.60x107.png")));
    image = imageNamed(QStringLiteral("poster@3x.png"), QSize(60, 107), 1.0);
    ASSERT_EQ(image.size(), QSize(60, 107));
    EXPECT_EQ(image.pixelColor(30, 53), QColor(Qt::red));
}

// A copy shipped while the app runs is read from the next turn on: the folder of copies is
// listed again once it changed.
TEST_F(SizedCopyTest, ACopyAddedLaterIsReadFromTheNextTurn)
{
    const QSize pixels(40, 70);
    EXPECT_EQ(imageNamed(QStringLiteral("poster@3x.png"), pixels, 1.0).pixelColor(20, 35), QColor(Qt::blue));
    QImage copy(QSize(40, 71), QImage::Format_RGB32);
    copy.fill(Qt::magenta);
    ASSERT_TRUE(copy.save(m_resources.path() + QStringLiteral("/images/sized/poster@3x.40x71.png"), "PNG"));
    nextTurn();
    EXPECT_EQ(imageNamed(QStringLiteral("poster@3x.png"), pixels, 1.0).pixelColor(20, 35), QColor(Qt::magenta));
}

// A picture drawn at another size than its own (a key's background) is kept scaled; drawing it
// from there gives the very pixels of scaling it on every paint, over what lies under it, faded
// or not, at any whole-pixel place and for a size that is not whole. A picture not made by name
// (a faded copy) is scaled as it is drawn, with the same pixels.
struct ScaledDrawCase {
    const char* name;
    QRectF rect;
    QPoint offset;
    qreal opacity;
    bool byName;
};

class ScaledPictureDrawing : public ImageNamedTest, public ::testing::WithParamInterface<ScaledDrawCase> {};

TEST_P(ScaledPictureDrawing, GivesTheSamePixelsAsScalingOnEveryPaint)
{
    const ScaledDrawCase& c = GetParam();
    QImage source(40, 24, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            source.setPixelColor(x, y, QColor(x * 6, y * 10, (x * y) % 255, 80 + (x + y) * 2));
    }
    ASSERT_TRUE(source.save(m_resources.path() + QStringLiteral("/images/pattern@2x.png"), "PNG"));
    QPixmap picture = ImageView::imageNamed(QStringLiteral("pattern"));
    ASSERT_EQ(picture.size(), QSize(40, 24));
    ASSERT_EQ(picture.devicePixelRatio(), 2.0);
    if (!c.byName)
        picture = picture.copy();
    const auto under = [] {
        QImage canvas(90, 60, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x)
                canvas.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, 128, 255));
        }
        return canvas;
    };

    QImage expected = under();
    {
        QPainter painter(&expected);
        painter.translate(c.offset);
        painter.setOpacity(c.opacity);
        painter.setClipRect(c.rect);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(c.rect, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    }
    for (int round = 0; round < 2; ++round) {
        QImage drawn = under();
        {
            QPainter painter(&drawn);
            painter.translate(c.offset);
            painter.setOpacity(c.opacity);
            ImageView::drawImage(painter, c.rect, picture, ContentMode::ScaleToFill);
        }
        EXPECT_EQ(drawn, expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScaledPictureDrawing,
    ::testing::Values(ScaledDrawCase{"HalfSizeAtTheOrigin", QRectF(0, 0, 20, 12), QPoint(0, 0), 1.0, true},
                      ScaledDrawCase{"LargerAndMoved", QRectF(0, 0, 57, 31), QPoint(9, 5), 1.0, true},
                      ScaledDrawCase{"SizeNotWhole", QRectF(0, 0, 33.5, 20.25), QPoint(3, 7), 1.0, true},
                      ScaledDrawCase{"Faded", QRectF(0, 0, 57, 31), QPoint(4, 2), 0.3, true},
                      ScaledDrawCase{"NotByName", QRectF(0, 0, 57, 31), QPoint(9, 5), 1.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A full-screen backdrop is drawn at its own size on every opening of a screen; a picture whose
// rows are each one opaque colour is then drawn band by band. Whatever the picture and however it
// is drawn (moved, scaled, faded, clipped to the part of the screen being painted again), the
// pixels are those of the picture copied over what lies under it.
struct BackdropPicture {
    const char* name;
    std::function<QColor(int x, int y)> colour;
};

const BackdropPicture kBackdrops[] = {
    {"Bands", [](int, int y) { return QColor(10 + y / 8, 40, 200 - y / 8); }},
    {"TwoBands", [](int, int y) { return y < 70 ? QColor(Qt::darkBlue) : QColor(Qt::darkGreen); }},
    {"EveryRowItsColour", [](int, int y) { return QColor(y % 256, (y * 7) % 256, 90); }},
    {"OneOddPixel", [](int x, int y) { return x == 217 && y == 131 ? QColor(11, 12, 13) : QColor(30, 60, 120 + y / 8); }},
    {"OddLastColumn", [](int x, int y) { return x == 299 ? QColor(255, 0, 0) : QColor(30, 60, 120 + y / 8); }},
    {"SeeThroughBand", [](int, int y) { return QColor(30, 60, 120 + y / 8, y >= 100 && y < 110 ? 128 : 255); }},
    {"Striped", [](int, int y) { return y % 2 ? QColor(Qt::white) : QColor(Qt::black); }},
};

struct BackdropDraw {
    const char* name;
    QRectF rect;
    QPointF offset;
    qreal opacity = 1.0;
    bool antialiased = false;
};

const BackdropDraw kBackdropDraws[] = {
    {"AtItsSize", QRectF(0, 0, 300, 240), QPointF(0, 0)},
    {"Moved", QRectF(7, 3, 300, 240), QPointF(21, 12)},
    {"Antialiased", QRectF(3, 4, 300, 240), QPointF(0, 0), 1.0, true},
    {"Stretched", QRectF(0, 0, 330, 270), QPointF(2, 1)},
    {"Faded", QRectF(0, 0, 300, 240), QPointF(0, 0), 0.5},
    {"OffWholePixels", QRectF(0.5, 0, 300, 240), QPointF(0, 0)},
    {"MovedByHalfPixels", QRectF(0.5, 0.5, 300, 240), QPointF(0.5, 0.5)},
};

class BackdropDrawing : public ImageNamedTest,
                        public ::testing::WithParamInterface<std::tuple<BackdropPicture, BackdropDraw>> {
protected:
    static QImage under()
    {
        QImage canvas(340, 280, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x)
                canvas.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, 128, 255));
        }
        return canvas;
    }

    void writePicture(const QString& file, const std::function<QColor(int, int)>& colour)
    {
        QImage source(300, 240, QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x)
                source.setPixelColor(x, y, colour(x, y));
        }
        ASSERT_TRUE(source.save(m_resources.path() + QStringLiteral("/images/") + file, "PNG"));
    }

    static QImage drawn(const BackdropDraw& draw, const QPixmap& picture, bool byDrawImage)
    {
        QImage canvas = under();
        QPainter painter(&canvas);
        painter.translate(draw.offset);
        painter.setOpacity(draw.opacity);
        painter.setRenderHint(QPainter::Antialiasing, draw.antialiased);
        if (byDrawImage) {
            ImageView::drawImage(painter, draw.rect, picture, ContentMode::ScaleToFill);
            return canvas;
        }
        painter.setClipRect(draw.rect);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(draw.rect, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
        return canvas;
    }
};

TEST_P(BackdropDrawing, GivesThePixelsOfThePictureCopied)
{
    const auto& [backdrop, draw] = GetParam();
    writePicture(QStringLiteral("backdrop.png"), backdrop.colour);
    const QPixmap picture = ImageView::imageNamed(QStringLiteral("backdrop"));
    ASSERT_EQ(picture.size(), QSize(300, 240));
    const QImage expected = drawn(draw, picture, false);
    // Twice: the picture's bands are found at the first drawing and kept for the next.
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(drawn(draw, picture, true), expected) << "round " << round;
}

INSTANTIATE_TEST_SUITE_P(Backdrops, BackdropDrawing,
                         ::testing::Combine(::testing::ValuesIn(kBackdrops), ::testing::ValuesIn(kBackdropDraws)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The bands go with the picture they were found in: a backdrop whose file changed is drawn with
// its new colours, and a view painting only part of itself again (what a screen does when
// something over the backdrop changes) paints that part as it was.
TEST_F(BackdropDrawing, AChangedPictureAndAPartPaintedAgainShowThePictureAsItIs)
{
    writePicture(QStringLiteral("backdrop.png"), [](int, int y) { return QColor(200, 100, y / 8); });
    const BackdropDraw atItsSize{"AtItsSize", QRectF(0, 0, 300, 240), QPointF(0, 0)};
    const QPixmap first = ImageView::imageNamed(QStringLiteral("backdrop"));
    EXPECT_EQ(drawn(atItsSize, first, true), drawn(atItsSize, first, false));

    const QDateTime before = QFileInfo(m_resources.path() + QStringLiteral("/images/backdrop.png")).lastModified();
    writePicture(QStringLiteral("backdrop.png"), [](int, int y) { return QColor(10, 200 - y / 8, 40); });
    {
        QFile written(m_resources.path() + QStringLiteral("/images/backdrop.png"));
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime));
    }
    nextTurn();
    const QPixmap second = ImageView::imageNamed(QStringLiteral("backdrop"));
    ASSERT_NE(second.cacheKey(), first.cacheKey());
    const QImage shown = drawn(atItsSize, second, true);
    EXPECT_EQ(shown, drawn(atItsSize, second, false));
    EXPECT_EQ(shown.pixelColor(150, 200), QColor(10, 200 - 200 / 8, 40));

    ImageView view;
    view.setImageNamed(QStringLiteral("backdrop"));
    view.setFrame(QRectF(0, 0, 300, 240));
    // Two parts of the view painted again, with the view placed at (17, 9) of the screen.
    const QRegion again = QRegion(10, 20, 50, 60) + QRegion(200, 150, 70, 30);
    const QPoint place(17, 9);
    QImage painted = under();
    view.render(&painted, place + again.boundingRect().topLeft(), again);
    QImage expected = under();
    {
        QPainter painter(&expected);
        painter.translate(place);
        painter.setClipRegion(again);
        painter.drawPixmap(QPointF(0, 0), second);
    }
    EXPECT_EQ(painted, expected);
    EXPECT_EQ(painted.pixelColor(place + QPoint(30, 50)), QColor(10, 200 - 50 / 8, 40));
    EXPECT_EQ(painted.pixelColor(place + QPoint(100, 50)), under().pixelColor(place + QPoint(100, 50))) << "painted outside the part";
}


// A picture kept decoded between starts: read back it is the very picture decoded from the PNG,
// and a copy that no longer matches its file, or that was damaged, is never shown.
class DecodedPictureStoreTest : public ImageNamedTest {
protected:
    // A 60 x 40 picture with a different colour in every pixel, some of them see-through.
    void writePattern(const QString& file)
    {
        QImage image(60, 40, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor(x * 4, y * 6, (x * y) % 256, x < 10 ? 120 : 255));
        }
        ASSERT_TRUE(image.save(m_resources.path() + QStringLiteral("/images/") + file, "PNG"));
    }
    QFileInfo source(const QString& file) const { return QFileInfo(m_resources.path() + QStringLiteral("/images/") + file); }

    QTemporaryDir m_cache;
    DecodedPictureStore m_store{m_cache.path() + QStringLiteral("/Decoded")};
};

TEST_F(DecodedPictureStoreTest, ThePictureReadBackIsTheDecodedOneAndIsNotDecodedAgain)
{
    writePattern(QStringLiteral("launch@2x.png"));
    const QSize pixels(45, 30);
    bool decoded = false;
    const QImage first = imageNamed(QStringLiteral("launch"), pixels, 1.5, m_store, &decoded);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(decoded);
    EXPECT_EQ(first, imageNamed(QStringLiteral("launch"), pixels, 1.5));
    EXPECT_DOUBLE_EQ(first.devicePixelRatio(), 1.5);
    // Nothing is written until the caller asks.
    EXPECT_FALSE(QFileInfo::exists(m_store.filePath(source(QStringLiteral("launch@2x.png")), pixels)));
    ASSERT_TRUE(m_store.write(source(QStringLiteral("launch@2x.png")), first));

    const QImage again = imageNamed(QStringLiteral("launch"), pixels, 1.5, m_store, &decoded);
    EXPECT_FALSE(decoded);
    EXPECT_EQ(again.format(), first.format());
    EXPECT_EQ(again, first);
    EXPECT_DOUBLE_EQ(again.devicePixelRatio(), 1.5);
    // Another size is another picture: decoded, not the kept one stretched.
    const QImage larger = imageNamed(QStringLiteral("launch"), QSize(60, 40), 2.0, m_store, &decoded);
    EXPECT_TRUE(decoded);
    EXPECT_EQ(larger.size(), QSize(60, 40));
}

// Pictures of every kind a decoder hands out come back with their pixels; one with a colour
// table is kept in a plain format with the same colours.
TEST_F(DecodedPictureStoreTest, EveryFormatComesBackWithItsColours)
{
    writePattern(QStringLiteral("any.png"));
    const QFileInfo file = source(QStringLiteral("any.png"));
    QImage pattern(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixelColor(x, y, QColor(x * 30, y * 50, 90, 255));
    }
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                        QImage::Format_Grayscale8, QImage::Format_Indexed8}) {
        const QImage image = pattern.convertToFormat(format);
        ASSERT_TRUE(m_store.write(file, image)) << format;
        const QImage back = m_store.read(file, image.size());
        ASSERT_FALSE(back.isNull()) << format;
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32)) << format;
        if (format != QImage::Format_Indexed8) {
            EXPECT_EQ(back.format(), format);
        }
    }
}

// What makes a kept picture unusable, and the file it leaves: each is ignored (the picture is
// decoded from its file instead) and the next write replaces it.
struct DamagedCase {
    const char* name;
    std::function<void(const QString& kept, const QString& png)> damage;
};

void cutTo(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

void overwriteAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class DamagedDecodedPicture : public DecodedPictureStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDecodedPicture, IsIgnoredAndReplaced)
{
    writePattern(QStringLiteral("launch@2x.png"));
    const QSize pixels(30, 20);
    const QString png = source(QStringLiteral("launch@2x.png")).filePath();
    const QImage decoded = imageNamed(QStringLiteral("launch"), pixels, 1.0);
    ASSERT_TRUE(m_store.write(QFileInfo(png), decoded));
    const QString kept = m_store.filePath(QFileInfo(png), pixels);
    ASSERT_TRUE(QFileInfo::exists(kept));

    GetParam().damage(kept, png);
    bool fromFile = false;
    const QImage shown = imageNamed(QStringLiteral("launch"), pixels, 1.0, m_store, &fromFile);
    EXPECT_TRUE(fromFile);
    const QImage expected = imageNamed(QStringLiteral("launch"), pixels, 1.0);
    EXPECT_EQ(shown, expected);

    ASSERT_TRUE(m_store.write(QFileInfo(png), shown));
    const QImage back = imageNamed(QStringLiteral("launch"), pixels, 1.0, m_store, &fromFile);
    EXPECT_FALSE(fromFile);
    EXPECT_EQ(back, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDecodedPicture,
    ::testing::Values(
        DamagedCase{"Missing", [](const QString& kept, const QString&) { QFile::remove(kept); }},
        DamagedCase{"Empty", [](const QString& kept, const QString&) { cutTo(kept, 0); }},
        DamagedCase{"HeaderCutShort", [](const QString& kept, const QString&) { cutTo(kept, 20); }},
        DamagedCase{"PixelsCutShort", [](const QString& kept, const QString&) { cutTo(kept, QFileInfo(kept).size() - 1); }},
        DamagedCase{"LongerThanItsPixels",
                    [](const QString& kept, const QString&) { cutTo(kept, QFileInfo(kept).size() + 4); }},
        DamagedCase{"NotAKeptPicture", [](const QString& kept, const QString&) { overwriteAt(kept, 0, "GARBAGE!"); }},
        // The format field (offset 32) names a format with a colour table: its pixels alone are not the picture.
        DamagedCase{"FormatWithAColourTable",
                    [](const QString& kept, const QString&) {
                        const qint32 indexed = QImage::Format_Indexed8;
                        overwriteAt(kept, 32, QByteArray(reinterpret_cast<const char*>(&indexed), sizeof indexed));
                    }},
        // The line length (offset 36) disagrees with the width and the format.
        DamagedCase{"LineLengthWrong",
                    [](const QString& kept, const QString&) {
                        const qint32 line = 7;
                        overwriteAt(kept, 36, QByteArray(reinterpret_cast<const char*>(&line), sizeof line));
                    }},
        // The PNG changed: same size, a later change time.
        DamagedCase{"PictureChangedSince",
                    [](const QString&, const QString& png) {
                        QFile file(png);
                        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
                    }},
        // The PNG replaced by another picture of another length.
        DamagedCase{"PictureReplaced",
                    [](const QString&, const QString& png) {
                        QImage other(8, 8, QImage::Format_RGB32);
                        other.fill(Qt::blue);
                        ASSERT_TRUE(other.save(png, "PNG"));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecodedPictureStoreTest, NothingIsKeptOrReadWithoutASourceFileOrWhereNothingCanBeWritten)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_FALSE(m_store.write(source(QStringLiteral("none.png")), image));
    EXPECT_TRUE(m_store.read(source(QStringLiteral("none.png")), QSize(4, 4)).isNull());

    writePattern(QStringLiteral("any.png"));
    QFile blocker(m_cache.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DecodedPictureStore blocked(blocker.fileName() + QStringLiteral("/Decoded"));
    EXPECT_FALSE(blocked.write(source(QStringLiteral("any.png")), image));
    EXPECT_TRUE(blocked.read(source(QStringLiteral("any.png")), QSize(4, 4)).isNull());
}

} // namespace
