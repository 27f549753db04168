#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "panels/home/QRCodeScanDelegate.h"
#include "platform/core/Scoped.h"
#include "platform/core/SerialQueue.h"
#include "platform/image/QRCode.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/CapturePreviewView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "server/CodeLibraryOperations.h"
#include "setup/wizard/QRViewController.h"
#include "tests/setup/WizardFixture.h"

#include <QJsonArray>
#include <QPainter>

using corvex::test::advance;
using corvex::test::ScreenDriver;

namespace {

// Overlay texts the tests compare against; kCreating is the loading text that importEnded waits to
// see replaced.
constexpr auto kInvalid = "此二维码无效！";
constexpr auto kCreated = "遥控器创建成功！";
constexpr auto kFailed = "遥控创建失败！";
constexpr auto kCreating = "正在创建遥控器";

QList<std::shared_ptr<RemoteDevice>> storedRemotes()
{
    // Ordered by update_time, so remotes made by an import sort after those counted in SetUp.
    return CXDBManager::context().fetch<RemoteDevice>({}, {{QStringLiteral("update_time"), true}});
}

// The home with the stand-in's code library, and helpers that wait for the import to end.
class QRImportTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        ASSERT_TRUE(showHome());
        // The baseline that newRemotes and the home's list sizes are measured from.
        before = storedRemotes().size();
    }

    // Waits until the loading overlay of the import gave way to its result.
    bool importEnded()
    {
        const bool ended = corvex::test::waitUntil([] {
            const ProgressOverlay& overlay = ProgressOverlay::shared();
            // A visible overlay with any other status means the import has shown its result,
            // success or failure.
            return overlay.isVisible() && overlay.status() != QString::fromUtf8(kCreating);
        });
        // Gives the home time to reload its list after the result appears.
        corvex::test::processEvents(20);
        return ended;
    }

    [[nodiscard]] QStringList requestedIds() const
    {
        QStringList ids;
        // One "cid" per request; several ids travel comma-joined in a single value.
        for (const StandInRequest& request : server.requestsFor(QStringLiteral("code_details")))
            ids << request.queryValue(QStringLiteral("cid"));
        // The library challenges the first try for its credential: one request may arrive twice.
        ids.removeDuplicates();
        return ids;
    }

    // Everything past the baseline is what the current import stored.
    [[nodiscard]] QList<std::shared_ptr<RemoteDevice>> newRemotes() const { return storedRemotes().mid(before); }

    // A remote record of the stand-in's library.
    [[nodiscard]] QJsonObject record(qint64 codeset) const { return catalog->remoteByCodeset(codeset).value_or(QJsonObject()); }

    qsizetype before = 0;
};

// ---- The QR text

struct LinkCase {
    const char* name;
    QString text;
    QString requested;    // the "cid" sent; empty: nothing is sent
    QStringList showNames; // the new remotes' own names
    // The overlay status expected once the text has been handled.
    const char* overlay;
};

class QRImportLinks : public QRImportTest, public ::testing::WithParamInterface<LinkCase> { };

TEST_P(QRImportLinks, SendOnlyValidIdsAndNameTheRemotesWhenTheCountsAgree)
{
    const LinkCase& c = GetParam();
    // Handed to the home directly, without the scanner.
    home->parseScanResult(c.text);
    if (!c.requested.isEmpty()) {
        ASSERT_TRUE(importEnded());
    } else {
        // Invalid text sends nothing and shows no loading overlay, so there is nothing to wait
        // for; a short advance lets the invalid message appear.
        advance(0.5);
    }

    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(c.overlay));
    EXPECT_EQ(requestedIds(), c.requested.isEmpty() ? QStringList() : QStringList{c.requested});
    QStringList names;
    for (const auto& remote : newRemotes())
        names << remote->show_name();
    EXPECT_EQ(names, c.showNames);
}

// Longer than 32 characters; only the first 32 become the name.
const QString kLongName = QStringLiteral("客厅里那台用了很多年的老电视机和它旁边的机顶盒还有音响设备全部都在这里");

// Names are kept only when their count equals the ids'. In the eleven-component case, the
// components after the marker are 1001, a, 1002, b … 1006: six ids and five names, so no names.
// The marker must be lowercase "irs" as the first component of an absolute path, and each id must
// be digits only.
INSTANTIATE_TEST_SUITE_P(
    Texts, QRImportLinks,
    ::testing::Values(
        LinkCase{"OneIdNoName", QStringLiteral("/irs/1001"), QStringLiteral("1001"), {QString()}, kCreated},
        LinkCase{"IdAndName", QStringLiteral("/irs/1001/客厅电视"), QStringLiteral("1001"), {QStringLiteral("客厅电视")}, kCreated},
        LinkCase{"FullLinkWithHost", QStringLiteral("http://tv.example.com/irs/1002/卧室 空调?x=1"), QStringLiteral("1002"),
                 {QStringLiteral("卧室 空调")}, kCreated},
        LinkCase{"TwoIdsOneNameGiveNoNames", QStringLiteral("/irs/1001/客厅/1002"), QStringLiteral("1001,1002"),
                 {QString(), QString()}, kCreated},
        LinkCase{"OnlyElevenComponentsAfterTheMarker",
                 QStringLiteral("/irs/1001/a/1002/b/1003/c/1004/d/1005/e/1006/f/1007/g"),
                 QStringLiteral("1001,1002,1003,1004,1005,1006"), {QString(), QString(), QString(), QString(), QString(), QString()},
                 kCreated},
        LinkCase{"LongNameIsCut", QStringLiteral("/irs/1001/") + kLongName, QStringLiteral("1001"), {kLongName.left(32)}, kCreated},
        LinkCase{"MarkerInOtherCase", QStringLiteral("/IRS/1001"), QString(), {}, kInvalid},
        LinkCase{"MarkerInThirdPlace", QStringLiteral("/x/irs/1001"), QString(), {}, kInvalid},
        LinkCase{"RelativePath", QStringLiteral("irs/1001"), QString(), {}, kInvalid},
        LinkCase{"MarkerAlone", QStringLiteral("/irs"), QString(), {}, kInvalid},
        LinkCase{"MarkerWithSlashOnly", QStringLiteral("http://tv.example.com/irs/"), QString(), {}, kInvalid},
        LinkCase{"IdWithQueryCharacters", QStringLiteral("/irs/1&c=x"), QString(), {}, kInvalid},
        LinkCase{"SecondIdNotDigits", QStringLiteral("/irs/1001/a/10%2C02"), QString(), {}, kInvalid},
        LinkCase{"EmptyText", QString(), QString(), {}, kInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Read by the scanner

// A name of 31 characters and a television emoji (two UTF-16 units) after them, then one more.
const QString kThirtyOne = QStringLiteral("客厅里那台用了很多年的老电视机和它旁边的机顶盒还有音响设备全部");
// One character made of two UTF-16 units, used to check where a name is cut.
const QString kTv = QStringLiteral("\U0001F4FA");

struct ScannedCase {
    const char* name;
    QString text;
    QString requested; // the "cid" sent; empty: nothing is sent
    QStringList showNames;
    const char* overlay;
};

// Makes failure messages show the case's name instead of a dump of the struct.
void PrintTo(const ScannedCase& c, std::ostream* os)
{
    *os << c.name;
}

class QRScanned : public QRImportTest, public ::testing::WithParamInterface<ScannedCase> {
protected:
    // The QR key of the home's bar.
    Button* qrKey() const
    {
        // The QR key is the bar's last button; null when the bar has none.
        const QList<Button*> items = navigation->navigationBar()->itemButtons();
        return items.isEmpty() ? nullptr : items.last();
    }
};

TEST_P(QRScanned, EachPathComponentIsDecodedOnItsOwnAndNamesAreCutBetweenCharacters)
{
    const ScannedCase& c = GetParam();
    // Confirms the bar starts with the settings item, so the last item really is the QR key.
    ASSERT_EQ(ScreenDriver::textOf(navigation->navigationBar()->itemButtons().value(0)), QStringLiteral("设置"));
    corvex::Scoped<CaptureDevice> device;
    // The camera shows this QR picture, 300 pixels across, of the host plus the case's path.
    device->usePicture(QRCode::image(QStringLiteral("http://tv.example.com") + c.text, 300));
    ASSERT_TRUE(driver().tap(qrKey()));
    advance(1);
    if (!c.requested.isEmpty()) {
        ASSERT_TRUE(importEnded());
    } else {
        advance(0.5);
    }
    advance(1);

    // After reading, the scanner is gone and the home is on top.
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(c.overlay));
    EXPECT_EQ(requestedIds(), c.requested.isEmpty() ? QStringList() : QStringList{c.requested});
    QStringList names;
    for (const auto& remote : newRemotes())
        names << remote->show_name();
    EXPECT_EQ(names, c.showNames);
    home->collectionView()->layoutIfNeeded();
    for (int i = 0; i < c.showNames.size(); ++i) {
        ASSERT_TRUE(remoteCell(int(before) + i));
        // Unnamed remotes show a default label, so only given names are compared.
        if (!c.showNames.at(i).isEmpty()) {
            EXPECT_EQ(remoteCell(int(before) + i)->displayNameLabel()->text(), c.showNames.at(i));
        }
    }
}

// Escapes are decoded after splitting into components, so an escaped slash stays in a name but
// spoils an id. The cut counts 32 characters, an emoji as one: 31 characters, an emoji and one
// more keep the first 32 with the emoji whole (33 units); 30 characters and two emoji, 32
// characters in 34 units, are kept in full.
INSTANTIATE_TEST_SUITE_P(
    Texts, QRScanned,
    ::testing::Values(
        ScannedCase{"EscapedSlashStaysInTheName", QStringLiteral("/irs/1001/A%2F1004"), QStringLiteral("1001"),
                    {QStringLiteral("A/1004")}, kCreated},
        ScannedCase{"EscapedSlashMakesAnIdInvalid", QStringLiteral("/irs/1001%2F1004"), QString(), {}, kInvalid},
        ScannedCase{"EscapedChineseName", QStringLiteral("/irs/1001/%E5%AE%A2%E5%8E%85"), QStringLiteral("1001"),
                    {QStringLiteral("客厅")}, kCreated},
        ScannedCase{"EmojiAtTheCutIsKeptWhole", QStringLiteral("/irs/1001/") + kThirtyOne + kTv + QStringLiteral("尾"),
                    QStringLiteral("1001"), {kThirtyOne + kTv}, kCreated},
        ScannedCase{"EmojiPastTheCutIsLeftOut", QStringLiteral("/irs/1001/") + kThirtyOne + QStringLiteral("尾") + kTv,
                    QStringLiteral("1001"), {kThirtyOne + QStringLiteral("尾")}, kCreated},
        ScannedCase{"ThirtyTwoCharactersEndingInAnEmojiAreKept", QStringLiteral("/irs/1001/") + kThirtyOne.left(30) + kTv + kTv,
                    QStringLiteral("1001"), {kThirtyOne.left(30) + kTv + kTv}, kCreated}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The library's answers

struct AnswerCase {
    const char* name;
    QString text;
    // A scripted "code_details" answer (records by code set, 0 for a value that is no record);
    // none: the stand-in's own.
    std::optional<QList<qint64>> scripted;
    // How many remotes the import must store.
    int stored;
    QString overlay;
};

class QRImportAnswers : public QRImportTest, public ::testing::WithParamInterface<AnswerCase> { };

TEST_P(QRImportAnswers, ReportWhatWasStored)
{
    const AnswerCase& c = GetParam();
    if (c.scripted) {
        QJsonArray answer;
        // A record for each code set, or the bare number 5 in place of a 0, a list entry that is
        // not a record.
        for (const qint64 codeset : *c.scripted)
            answer.append(codeset ? QJsonValue(record(codeset)) : QJsonValue(5));
        // The answer is captured by value, so it outlives this block and serves every
        // "code_details" request.
        server.setOperation(QStringLiteral("code_details"), [answer](const StandInRequest&) {
            return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        });
    }
    home->parseScanResult(c.text);
    ASSERT_TRUE(importEnded());

    EXPECT_EQ(ProgressOverlay::shared().status(), c.overlay);
    EXPECT_EQ(newRemotes().size(), c.stored);
    home->collectionView()->layoutIfNeeded();
    // The home lists exactly the remotes the import stored, on top of those before.
    EXPECT_EQ(home->rcArray().size(), before + c.stored);
}

// An expired code set shows the library's own error; any other unusable answer shows the generic
// failure.
INSTANTIATE_TEST_SUITE_P(
    Answers, QRImportAnswers,
    ::testing::Values(
        AnswerCase{"RefusalShowsItsError", QStringLiteral("/irs/%1").arg(CodeLibraryOperations::kExpiredCodeset), std::nullopt, 0,
                   QString::fromUtf8(CodeLibraryOperations::kExpiredError)},
        AnswerCase{"DictionaryWithoutCodeFails", QStringLiteral("/irs/%1").arg(CodeLibraryOperations::kOddAnswerCodeset),
                   std::nullopt, 0, QString::fromUtf8(kFailed)},
        // One import is one commit: a record that cannot be stored keeps the others out too.
        AnswerCase{"SecondOfThreeNotStorableKeepsNone", QStringLiteral("/irs/1001/1002/1003"), QList<qint64>{1001, 0, 1003}, 0,
                   QString::fromUtf8(kFailed)},
        // Saved within the same second, every remote still gets an id of its own.
        AnswerCase{"ThreeCodeSetsAreThreeRemotes", QStringLiteral("/irs/1001/1002/1003"), QList<qint64>{1001, 1002, 1003}, 3,
                   QString::fromUtf8(kCreated)},
        AnswerCase{"EmptyListFails", QStringLiteral("/irs/1001"), QList<qint64>{}, 0, QString::fromUtf8(kFailed)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QRImportTest, AnswerWithoutBodyReportsFailure)
{
    StandInSwitches switches;
    // The "code_details" answer arrives with an empty body.
    switches.blankBody = true;
    server.setSwitches(QStringLiteral("code_details"), switches);
    home->parseScanResult(QStringLiteral("/irs/1001"));
    ASSERT_TRUE(importEnded());
    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(kFailed));
    EXPECT_TRUE(newRemotes().isEmpty());
}

// ---- The scanner

// Records on which queue the scanner hands its text over.
class ProbeDelegate : public QObject, public QRCodeScanDelegate {
public:
    // Answering true makes the scanner hand its text to scanDidSuccess.
    [[nodiscard]] bool implementsScanDidSuccess() const override { return true; }
    void scanDidSuccess(const QString& text) override
    {
        texts << text;
        // Records whether the call came on the scanner's queue; the QPointer reads false if the
        // scanner is gone.
        onScanQueue << (scanner && scanner->scanQueue()->isCurrent());
    }
    QPointer<QRViewController> scanner;
    QStringList texts;
    QList<bool> onScanQueue;
};

TEST_F(QRImportTest, PictureIsReadOnceOnTheScanQueue)
{
    corvex::Scoped<CaptureDevice> device;
    device->usePicture(QRCode::image(QStringLiteral("http://tv.example.com/irs/1001/客厅电视"), 300));
    ProbeDelegate probe;
    auto* scanner = new QRViewController();
    probe.scanner = scanner;
    scanner->setScanDelegate(&probe);
    navigation->pushViewController(scanner, false);
    advance(1);

    // The text is handed over once, exactly as read, not parsed.
    EXPECT_EQ(probe.texts, QStringList{QStringLiteral("http://tv.example.com/irs/1001/客厅电视")});
    EXPECT_EQ(probe.onScanQueue, QList<bool>{true});
    // The session stops after one read, so the same picture is not read again.
    EXPECT_FALSE(scanner->captureSession().isRunning());
    ASSERT_TRUE(scanner->videoPreviewLayer());
    // The preview still shows the last picture after the session stopped.
    EXPECT_FALSE(scanner->videoPreviewLayer()->image().isNull());
}

TEST_F(QRImportTest, ScannedPictureImportsTheRemoteAndTheHomeListsIt)
{
    corvex::Scoped<CaptureDevice> device;
    device->usePicture(QRCode::image(QStringLiteral("http://tv.example.com/irs/1001/客厅电视"), 300));
    // The right bar item opens the scanner; the import then runs from what it reads.
    ASSERT_TRUE(driver().tapBarItem(home->navigationItem()->rightBarButtonItem()));
    advance(1);
    ASSERT_TRUE(importEnded());
    advance(1);

    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(kCreated));
    ASSERT_EQ(home->rcArray().size(), before + 1);
    EXPECT_EQ(home->rcArray().last()->show_name(), QStringLiteral("客厅电视"));
    home->collectionView()->layoutIfNeeded();
    ASSERT_TRUE(remoteCell(int(before)));
    EXPECT_EQ(remoteCell(int(before))->displayNameLabel()->text(), QStringLiteral("客厅电视"));
}

// However long the home's list, an import says which remotes it made, by the names the home
// lists them under, and brings the first of them into view.
TEST_F(QRImportTest, SaysWhatItImportedAndBringsItIntoView)
{
    QJsonArray earlier;
    // Twenty earlier remotes make the home's list taller than the grid, so the new one starts out
    // of view.
    for (int i = 0; i < 20; ++i)
        earlier.append(record(1002));
    ASSERT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(earlier));
    advance(0.5);
    // Counted again, since the baseline from SetUp no longer covers the remotes just added.
    before = storedRemotes().size();
    ASSERT_EQ(home->rcArray().size(), before);
    corvex::Scoped<CaptureDevice> device;
    device->usePicture(QRCode::image(QStringLiteral("http://tv.example.com/irs/1001/客厅电视/1002/卧室空调"), 300));

    ASSERT_TRUE(driver().tapBarItem(home->navigationItem()->rightBarButtonItem()));
    advance(1);
    ASSERT_TRUE(importEnded());
    advance(1);

    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(kCreated));
    // The message lists the new remotes by name, joined by "、".
    EXPECT_NE(driver().findByText(QStringLiteral("已导入：客厅电视、卧室空调")), nullptr);
    ASSERT_EQ(home->rcArray().size(), before + 2);
    CollectionView* grid = home->collectionView();
    grid->layoutIfNeeded();
    RCDeviceCollectionViewCell* first = remoteCell(int(before));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->displayNameLabel()->text(), QStringLiteral("客厅电视"));
    // The first imported cell, in the grid's coordinates, must lie wholly inside the visible grid.
    const QRect shown(first->mapTo(grid, QPoint(0, 0)), first->size());
    EXPECT_TRUE(grid->rect().contains(shown)) << "the imported remote at " << shown.y() << " of a grid " << grid->height() << " high";
    // Saves a picture of the screen under this name.
    corvex::test::grabPng(window(), QStringLiteral("QRImport_SaysWhatItImported"));
}

TEST_F(QRImportTest, WithoutCameraTheErrorShowsAndTheScannerStays)
{
    corvex::Scoped<CaptureDevice> device;
    // The device reports no camera, so the scanner shows the error and reads nothing.
    device->setMissing();
    ASSERT_TRUE(driver().tapBarItem(home->navigationItem()->rightBarButtonItem()));
    advance(1);

    auto* scanner = qobject_cast<QRViewController*>(navigation->topViewController());
    ASSERT_TRUE(scanner);
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(CaptureDevice::kNoCameraError));
    EXPECT_TRUE(server.requestsFor(QStringLiteral("code_details")).isEmpty());

    // Back: the home implements no cancel, so the scanner pops itself.
    ASSERT_TRUE(driver().tapBarItem(scanner->navigationItem()->leftBarButtonItem()));
    // Back on the home after the scanner popped itself.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(QRImportTest, PictureWithoutCodeReadsNothing)
{
    // A plain white picture holds no code.
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    corvex::Scoped<CaptureDevice> device;
    device->usePicture(blank);
    ASSERT_TRUE(driver().tapBarItem(home->navigationItem()->rightBarButtonItem()));
    advance(1);

    auto* scanner = qobject_cast<QRViewController*>(navigation->topViewController());
    ASSERT_TRUE(scanner);
    // Nothing was read, so the session keeps running.
    EXPECT_TRUE(scanner->captureSession().isRunning());
    EXPECT_TRUE(server.requestsFor(QStringLiteral("code_details")).isEmpty());
}

TEST_F(QRImportTest, PictureOfTheScanner)
{
    corvex::Scoped<CaptureDevice> device;
    QImage photo(375, 667, QImage::Format_RGB32);
    photo.fill(QColor(58, 62, 70));
    QImage code = QRCode::image(QStringLiteral("http://tv.example.com/irs/1001/客厅电视"), 200);
    {
        QPainter painter(&photo);
        // The code is drawn centred in a phone-sized grey picture.
        painter.drawImage(QPointF((375 - code.width()) / 2.0, (667 - code.height()) / 2.0), code);
    }
    device->usePicture(photo);
    // A scanner without delegate keeps showing the picture.
    auto* scanner = new QRViewController();
    navigation->pushViewController(scanner, false);
    advance(1);
    ASSERT_TRUE(scanner->videoPreviewLayer());
    // The preview spans the full width of the picture.
    EXPECT_EQ(scanner->videoPreviewLayer()->frame().width(), 375);
    corvex::test::grabPng(window(), QStringLiteral("QRViewController"));
}

// The camera's picture fills what lies under the status and navigation bars, not what is behind
// them, and the scan frame is in the middle of the picture a user sees.
TEST_F(QRImportTest, TheCameraPictureStartsUnderTheBarsWithTheFrameInItsMiddle)
{
    corvex::Scoped<CaptureDevice> device;
    QImage photo(375, 667, QImage::Format_RGB32);
    photo.fill(QColor(58, 62, 70));
    device->usePicture(photo);
    auto* scanner = new QRViewController();
    navigation->pushViewController(scanner, false);
    advance(1);
    ASSERT_TRUE(scanner->videoPreviewLayer());
    NavigationBar* bar = navigation->navigationBar();
    const QRectF barRect(QPointF(bar->mapTo(window(), QPoint(0, 0))), QSizeF(bar->size()));
    View* preview = scanner->videoPreviewLayer();
    const QRectF shown(QPointF(preview->mapTo(window(), QPoint(0, 0))), QSizeF(preview->size()));
    // The preview starts at or below the bar's bottom edge, within half a pixel.
    EXPECT_GE(shown.top(), barRect.bottom() - 0.5);
    // It reaches the bottom of the window.
    EXPECT_NEAR(shown.bottom(), window()->height(), 0.5);
    auto* frame = scanner->view()->findChild<View*>(QStringLiteral("scanFrame"));
    ASSERT_TRUE(frame);
    const QRectF frameRect(QPointF(frame->mapTo(window(), QPoint(0, 0))), QSizeF(frame->size()));
    // The scan frame's centre sits within a pixel of the preview's centre.
    EXPECT_NEAR(frameRect.center().y(), shown.center().y(), 1);
}

} // namespace
