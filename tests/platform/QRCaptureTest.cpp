/*
 * QRCode::image draws text as a code picture and QRCode::read gives back optional text. These
 * tests check both directions, including on rotated and embedded pictures. A CaptureDevice is told
 * where codes come from (a picture, a picture file, plain text, or a one-time handed-over code),
 * and makeInput turns that into an input or an error message. A CaptureSession takes the input in
 * this order: setInput, then setCodesOutput with a SerialQueue, then startRunning. It delivers
 * code lists to the callback on that queue only as advance() moves the test clock. Picture paths
 * that are not regular files are checked against a watchdog thread so a blocking read cannot hang
 * the run.
 */
#include "CorvexPaths.h"
#include "platform/core/Scoped.h"
#include "platform/core/SerialQueue.h"
#include "platform/image/QRCode.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/CaptureInput.h"
#include "platform/ui/CaptureSession.h"
#include "server/CodeLibraryCatalog.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using corvex::test::advance;

namespace {

// The path holds non-ASCII characters, so reading the code back also checks that UTF-8 text
// survives the round trip.
const QString kLink = QStringLiteral("http://tv.example.com/irs/1001/客厅电视");

// ---- Reading and drawing codes

struct PictureCase {
    const char* name;
    // Each case turns the drawn code into the picture handed to the reader.
    std::function<QImage(const QImage& code)> frame; // the code as the camera sees it
};

class QRCodePictures : public ::testing::TestWithParam<PictureCase> { };

TEST_P(QRCodePictures, ReadTheUtf8TextBack)
{
    const QImage code = QRCode::image(kLink, 240);
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(QRCode::read(GetParam().frame(code)), kLink);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, QRCodePictures,
    ::testing::Values(PictureCase{"AsDrawn", [](const QImage& code) { return code; }},
                      PictureCase{"TurnedAQuarter", [](const QImage& code) { return code.transformed(QTransform().rotate(90)); }},
                      PictureCase{"InsideALargerColouredPhoto",
                                  [](const QImage& code) {
                                      // The code is drawn at (300, 200) on a 900 by 700 uniform
                                      // coloured background, so the reader must find it away from
                                      // the picture's edges.
                                      QImage photo(900, 700, QImage::Format_RGB32);
                                      photo.fill(QColor(90, 120, 150));
                                      QPainter painter(&photo);
                                      painter.drawImage(QPointF(300, 200), code);
                                      return photo;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QRCodeRead, PictureWithoutCodeOrNoPictureReadsNothing)
{
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Both a picture with no code and a null picture must give an empty optional, not an empty
    // string.
    EXPECT_FALSE(QRCode::read(blank).has_value());
    EXPECT_FALSE(QRCode::read(QImage()).has_value());
}

TEST(QRCodeImage, TextTooLongForACodeGivesNoPicture)
{
    // 8000 digits is more than a QR code can hold, so the result is a null image rather than a
    // truncated code.
    EXPECT_TRUE(QRCode::image(QString(8000, QLatin1Char('7')), 300).isNull());
}

// ---- The capture session with the camera's stand-in

class CaptureSessionTest : public corvex::test::AppTest {
protected:
    // Starts a session on the default device's input; codes are collected per queue run.
    void start()
    {
        QString error;
        // A failed ASSERT here returns only from start(); the calling test goes on and fails on
        // its own checks.
        auto input = device->makeInput(&error);
        ASSERT_TRUE(input) << qPrintable(error);
        session.setInput(std::move(input));
        session.setCodesOutput(
            [this](const QList<MachineReadableCode>& codes) {
                for (const MachineReadableCode& code : codes)
                    texts << code.text;
                // Records, for every delivery, whether the callback ran on the queue given below.
                onQueue << queue->isCurrent();
            },
            queue);
        session.startRunning();
    }

    corvex::Scoped<CaptureDevice> device;
    // A session delivers on this queue, and the callback compares against it with isCurrent().
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>(QStringLiteral("TestScanQueue"));
    CaptureSession session;
    QStringList texts;
    QList<bool> onQueue;
};

TEST_F(CaptureSessionTest, PictureCodeIsHandedOverOnTheQueue)
{
    device->usePicture(QRCode::image(kLink, 240));
    start();
    // startRunning delivers nothing synchronously; codes arrive only after the clock moves.
    EXPECT_TRUE(texts.isEmpty()); // nothing before start() returned
    advance(0.5);
    EXPECT_EQ(texts, QStringList{kLink});
    // One delivery, made on the queue.
    EXPECT_EQ(onQueue, QList<bool>{true});
}

TEST_F(CaptureSessionTest, SamplePictureFileOfTheReadmeImportsTheRemotesItsNamesSay)
{
    device->usePictureFile(QStringLiteral(CORVEX_RESOURCES_DIR "/samples/qr-import-tv-and-ac.png"));
    start();
    advance(0.5);
    ASSERT_EQ(texts, QStringList{QStringLiteral("http://127.0.0.1/irs/10021/客厅电视/30117/卧室空调")});
    // Each code set of the stand-in's library is of the kind its name tells: a TV, an air conditioner.
    const CodeLibraryCatalog catalog(QStringLiteral("QWERTYUIOPASDFGHJKLXCVBNM"), QStringLiteral("http://127.0.0.1"));
    // For this link the split gives irs, 10021, the first name, 30117, the second name. Each name
    // follows its code set number.
    const QStringList parts = QUrl(texts.first()).path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QList<QPair<int, QString>> kinds{{2, QStringLiteral("电视")}, {7, QStringLiteral("空调")}};
    for (const auto& [type, word] : kinds) {
        // The first name is found at index 2, so its code set is parts[1] (10021); the second at
        // index 4, so parts[3] (30117). Requiring an index above 1 keeps "irs" at index 0 from
        // being read as a number.
        const qsizetype at = parts.indexOf(QRegularExpression(QStringLiteral(".*%1$").arg(word)));
        ASSERT_GT(at, 1) << word.toStdString();
        // The record's be_rc_type must be 2 for the set named as a television and 7 for the one
        // named as an air conditioner.
        const auto record = catalog.remoteByCodeset(parts[at - 1].toLongLong());
        ASSERT_TRUE(record.has_value()) << word.toStdString();
        EXPECT_EQ((*record)[QStringLiteral("be_rc_type")].toVariant().toInt(), type) << word.toStdString();
    }
}

TEST_F(CaptureSessionTest, GivenTextIsHandedOverAsAQRCode)
{
    device->useText(QStringLiteral("/irs/1002"));
    start();
    advance(0.5);
    EXPECT_EQ(texts, QStringList{QStringLiteral("/irs/1002")});
}

TEST_F(CaptureSessionTest, NothingIsHandedOverAfterStop)
{
    device->usePicture(QRCode::image(kLink, 240));
    start();
    // Stopping before the clock moves means the scan scheduled by startRunning must never deliver.
    session.stopRunning();
    advance(0.5);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_FALSE(session.isRunning());
}

// A code handed over from outside is read by one input only: every input after it reads the
// device's own source, as does one made after a handed-over code was dropped unread.
TEST_F(CaptureSessionTest, AHandedOverCodeIsReadByOneInputOnly)
{
    // Each call builds a fresh input and session, runs them for half a second and returns the
    // first code's text. codes.value(0) gives an empty text when a list is empty. If makeInput
    // fails, the error message is returned instead.
    const auto readOne = [this]() -> QString {
        QString error;
        auto input = device->makeInput(&error);
        if (!input)
            return error;
        CaptureSession one;
        QString read;
        one.setInput(std::move(input));
        one.setCodesOutput([&read](const QList<MachineReadableCode>& codes) { read = codes.value(0).text; }, queue);
        one.startRunning();
        advance(0.5);
        one.stopRunning();
        return read;
    };
    const QString own = QStringLiteral("/irs/1002");
    device->useText(own);
    const QString picture = QDir(dataRoot()).filePath(QStringLiteral("handed-over.png"));
    ASSERT_TRUE(QRCode::image(kLink, 240).save(picture));
    device->handOverPictureFile(picture);
    // A hand-over sits beside the device's own text source rather than replacing it.
    EXPECT_EQ(device->source(), CaptureDevice::Source::Text) << "the own source was replaced";
    // The first input made after the hand-over reads the handed-over picture and uses it up. The
    // next two inputs fall back to the device's own text.
    EXPECT_EQ(readOne(), kLink);
    EXPECT_FALSE(device->hasHandOver());
    EXPECT_EQ(readOne(), own);
    EXPECT_EQ(readOne(), own);

    device->handOverText(QStringLiteral("/irs/1001/书房电视"));
    EXPECT_EQ(readOne(), QStringLiteral("/irs/1001/书房电视"));
    EXPECT_EQ(readOne(), own);

    device->handOverText(QStringLiteral("/irs/1001/卧室电视"));
    // A hand-over dropped before any input reads it leaves the next input on the device's own
    // text.
    device->dropHandOver();
    EXPECT_EQ(readOne(), own);
}

struct MissingCase {
    const char* name;
    std::function<void(CaptureDevice&)> configure;
    const char* error;
};

class CaptureDeviceMissing : public corvex::test::AppTest, public ::testing::WithParamInterface<MissingCase> { };

TEST_P(CaptureDeviceMissing, GivesNoInputAndSaysWhy)
{
    corvex::Scoped<CaptureDevice> device;
    // The case sets the device up before makeInput, which must then return null with exactly that
    // case's message.
    GetParam().configure(*device);
    QString error;
    EXPECT_EQ(device->makeInput(&error), nullptr);
    EXPECT_EQ(error, QString::fromUtf8(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CaptureDeviceMissing,
    ::testing::Values(MissingCase{"NoCamera", [](CaptureDevice& d) { d.setMissing(); }, CaptureDevice::kNoCameraError},
                      MissingCase{"UnreadablePictureFile",
                                  [](CaptureDevice& d) { d.usePictureFile(QStringLiteral("/nonexistent/qr.png")); },
                                  CaptureDevice::kNoPictureError}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture path that names no regular file is refused at once with its own message: a named pipe
// nobody writes to held the app until something did. A link to a picture file still reads.
struct PicturePathCase {
    const char* name;
    enum class Kind { Fifo, Folder, Device, LinkToPicture } kind;
};

class PicturePath : public corvex::test::AppTest, public ::testing::WithParamInterface<PicturePathCase> {
protected:
    // The path of the case, made in the data root.
    QString make()
    {
        const QString picture = QDir(dataRoot()).filePath(QStringLiteral("qr.png"));
        const QString path = QDir(dataRoot()).filePath(QStringLiteral("given"));
        switch (GetParam().kind) {
        case PicturePathCase::Kind::Fifo:
            // Opening a FIFO for reading blocks until some writer opens it, which is the hang this
            // test guards against.
            EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case PicturePathCase::Kind::Folder:
            EXPECT_TRUE(QDir().mkpath(path));
            break;
        case PicturePathCase::Kind::Device:
            // /dev/zero is a character device that already exists, so nothing is made in the data
            // root for this case.
            return QStringLiteral("/dev/zero");
        case PicturePathCase::Kind::LinkToPicture:
            EXPECT_TRUE(QRCode::image(kLink, 300).save(picture));
            // The path is a link to a valid picture; the check must follow it and accept the
            // regular file it leads to.
            EXPECT_TRUE(QFile::link(picture, path));
            break;
        }
        return path;
    }
};

TEST_P(PicturePath, ThatNamesNoRegularFileIsRefusedWithoutWaitingOnIt)
{
    corvex::Scoped<CaptureDevice> device;
    const QString path = make();
    device->usePictureFile(path);
    // Far longer than a refusal takes even on a loaded machine; a read held by the pipe is let go
    // by a writer that comes and goes, so a failing run ends.
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::atomic<bool> heldTheRead{false};
    // If makeInput has not returned within 10 seconds, the watchdog marks the run as held and
    // briefly opens the FIFO for writing. That releases a reader blocked in open. With O_NONBLOCK,
    // opening for writing fails when no reader is waiting, hence the check on the descriptor.
    std::thread watchdog([&] {
        if (finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            return;
        heldTheRead = true;
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    });
    QString error;
    const bool input = device->makeInput(&error) != nullptr;
    // Fulfilling the promise before join lets the watchdog return at once whenever makeInput
    // finished in time.
    done.set_value();
    watchdog.join();
    ASSERT_FALSE(heldTheRead) << "reading the picture waited on what the path names";
    if (GetParam().kind == PicturePathCase::Kind::LinkToPicture) {
        EXPECT_TRUE(input) << error.toStdString();
        return;
    }
    EXPECT_FALSE(input);
    // Every kind other than the link must be refused with the not-a-file message, not the
    // unreadable-picture one.
    EXPECT_EQ(error, QString::fromUtf8(CaptureDevice::kNotAFileError));
}

INSTANTIATE_TEST_SUITE_P(Paths, PicturePath,
                         ::testing::Values(PicturePathCase{"Fifo", PicturePathCase::Kind::Fifo},
                                           PicturePathCase{"Folder", PicturePathCase::Kind::Folder},
                                           PicturePathCase{"Device", PicturePathCase::Kind::Device},
                                           PicturePathCase{"LinkToPicture", PicturePathCase::Kind::LinkToPicture}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
