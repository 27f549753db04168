// The headless picture of a window: written when the window changes, not on a timer.
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/WindowSnapshotter.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::waitUntil;

namespace {

class WindowSnapshotterTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setFixedSize(200, 120);
        auto* layout = new QVBoxLayout(window.get());
        label = new QLabel(QStringLiteral("one"), window.get());
        layout->addWidget(label);
        window->show();
        path = QDir(dataRoot()).filePath(QStringLiteral("shots/window.png"));
    }

    [[nodiscard]] QImage picture() const { return QImage(path); }

    std::unique_ptr<QWidget> window;
    QLabel* label = nullptr;
    QString path;
};

// A real display hands the window Qt's repaint request in real time: true once the snapshotter
// has seen a change (a picture is due, or one was written since the call).
bool changeSeen(const WindowSnapshotter& snapshotter)
{
    const int written = snapshotter.writtenCount();
    return waitUntil([&] { return snapshotter.isPending() || snapshotter.writtenCount() > written; });
}

TEST_F(WindowSnapshotterTest, FirstPictureComesWithoutWaitingAndMatchesTheWindow)
{
    WindowSnapshotter snapshotter(window.get(), path);
    advance(0);
    ASSERT_TRUE(QFileInfo::exists(path)) << "no picture on the first turn of the event loop";
    EXPECT_EQ(picture(), window->grab().toImage().convertToFormat(picture().format()));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part.png")));
}

TEST_F(WindowSnapshotterTest, AChangeInAChildViewGivesANewPictureAndQuietGivesNone)
{
    WindowSnapshotter snapshotter(window.get(), path);
    advance(0);
    ASSERT_EQ(snapshotter.writtenCount(), 1);

    // Nothing changes: no grab is due, however long it stays quiet (grabbing is not a change).
    advance(5);
    EXPECT_FALSE(snapshotter.isPending());
    EXPECT_EQ(snapshotter.writtenCount(), 1);

    const QImage before = picture();
    label->setText(QStringLiteral("two"));
    ASSERT_TRUE(changeSeen(snapshotter)) << "the change never reached the window";
    advance(WindowSnapshotter::kMinimumInterval);
    EXPECT_EQ(snapshotter.writtenCount(), 2);
    EXPECT_NE(picture(), before);
    EXPECT_FALSE(snapshotter.isPending());
}

TEST_F(WindowSnapshotterTest, ABurstOfChangesIsCoalescedAndEndsOnTheLastState)
{
    WindowSnapshotter snapshotter(window.get(), path);
    advance(0);
    for (int i = 0; i < 20; ++i) {
        label->setText(QString::number(i));
        advance(0.01);
    }
    EXPECT_LE(snapshotter.writtenCount(), 3) << "one picture per change instead of per interval";
    advance(WindowSnapshotter::kMinimumInterval);
    EXPECT_EQ(picture(), window->grab().toImage().convertToFormat(picture().format()))
        << "the last state of the burst was not written";
}

// The description a tool outside the app reads: what is on view, where, and what is on top.
TEST(ViewDescriptionTest, ListsTheVisibleNamedAndTextViewsClippedAndInPaintingOrder)
{
    View window;
    window.setFixedSize(200, 300);
    auto* panel = new View();
    panel->setName(QStringLiteral("panel"));
    panel->setFrame(QRectF(20, 40, 100, 100));
    window.addSubview(panel);
    auto* title = new Label();
    title->setText(QStringLiteral("请选择遥控配件"));
    title->setFrame(QRectF(10, 80, 150, 30)); // sticks out of the panel: only its inside counts
    panel->addSubview(title);
    auto* hidden = new Label();
    hidden->setText(QStringLiteral("看不见"));
    hidden->setHidden(true);
    panel->addSubview(hidden);
    auto* cancel = new Button();
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setFrame(QRectF(0, 200, 80, 40));
    cancel->setEnabled(false);
    window.addSubview(cancel);
    auto* overlay = new View(); // added last: painted over the rest
    overlay->setName(QStringLiteral("overlay"));
    overlay->setFrame(QRectF(0, 0, 200, 300));
    window.addSubview(overlay);
    window.show();

    const QJsonArray entries = ViewDescription::describe(&window);
    QStringList seen;
    for (const QJsonValue& entry : entries)
        seen << entry[QStringLiteral("name")].toString() + QLatin1Char('|') + entry[QStringLiteral("text")].toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("panel|"), QStringLiteral("|请选择遥控配件"), QStringLiteral("|取消"),
                                 QStringLiteral("overlay|")}))
        << seen.join(u',').toStdString();
    const QJsonObject clipped = entries.at(1).toObject();
    EXPECT_EQ(QRect(clipped[QStringLiteral("x")].toInt(), clipped[QStringLiteral("y")].toInt(), clipped[QStringLiteral("w")].toInt(),
                    clipped[QStringLiteral("h")].toInt()),
              QRect(30, 120, 90, 20));
    EXPECT_EQ(entries.at(2).toObject().value(QStringLiteral("enabled")), QJsonValue(false));
    EXPECT_EQ(entries.at(2).toObject().value(QStringLiteral("class")), QStringLiteral("Button"));
}

// A password typed into a field never reaches the description other programs read.
TEST(ViewDescriptionTest, APasswordFieldIsDescribedByItsLengthOnly)
{
    View window;
    window.setFixedSize(200, 100);
    auto* password = new TextField();
    password->setName(QStringLiteral("passwordField"));
    password->setSecureTextEntry(true);
    password->setText(QStringLiteral("123456"));
    password->setFrame(QRectF(0, 0, 200, 40));
    window.addSubview(password);
    auto* name = new TextField();
    name->setName(QStringLiteral("nameField"));
    name->setText(QStringLiteral("zhangwei"));
    name->setFrame(QRectF(0, 50, 200, 40));
    window.addSubview(name);
    window.show();

    const QByteArray written = QJsonDocument(ViewDescription::describe(&window)).toJson();
    EXPECT_FALSE(written.contains("123456")) << written.toStdString();
    EXPECT_TRUE(written.contains(QString(6, QChar(0x25CF)).toUtf8())) << written.toStdString();
    EXPECT_TRUE(written.contains("zhangwei")) << written.toStdString();
}

// One field of every view in a written description, in its order; empty when there is none.
QStringList describedValues(const QString& description, const QString& field)
{
    QFile file(description);
    QStringList found;
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array())
        found << entry[field].toString();
    return found;
}

TEST_F(WindowSnapshotterTest, TheDescriptionIsWrittenWithEachNewPicture)
{
    const QString description = QDir(dataRoot()).filePath(QStringLiteral("shots/window.json"));
    WindowSnapshotter snapshotter(window.get(), QString());
    snapshotter.setDescriptionPath(description);
    advance(0);
    EXPECT_FALSE(QFileInfo::exists(path));
    const auto texts = [&] { return describedValues(description, QStringLiteral("class")); };
    EXPECT_EQ(texts(), QStringList{});
    auto* remote = new Label();
    remote->setParent(window.get());
    remote->setText(QStringLiteral("遥控器"));
    remote->setFrame(QRectF(0, 0, 100, 20));
    remote->show();
    ASSERT_TRUE(changeSeen(snapshotter)) << "the change never reached the window";
    advance(WindowSnapshotter::kMinimumInterval);
    EXPECT_EQ(snapshotter.writtenCount(), 2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Label")});
}

// A view that draws nothing (a shield laid over a screen to catch its taps) leaves the picture
// as it was; a tool that waits for it in the description must still find it.
TEST_F(WindowSnapshotterTest, AViewThatDrawsNothingStillReachesTheDescription)
{
    const QString description = QDir(dataRoot()).filePath(QStringLiteral("shots/window.json"));
    WindowSnapshotter snapshotter(window.get(), path);
    snapshotter.setDescriptionPath(description);
    advance(0);
    const auto names = [&] { return describedValues(description, QStringLiteral("name")); };
    ASSERT_FALSE(names().contains(QStringLiteral("shield")));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray pictureBefore = before.readAll();

    auto* shield = new View();
    shield->setName(QStringLiteral("shield"));
    shield->setParent(window.get());
    shield->setFrame(QRectF(0, 0, 200, 120));
    shield->show();
    ASSERT_TRUE(changeSeen(snapshotter)) << "the change never reached the window";
    advance(WindowSnapshotter::kMinimumInterval);
    EXPECT_TRUE(names().contains(QStringLiteral("shield"))) << names().join(u',').toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), pictureBefore) << "the shield drew something: the case shows nothing";

    // Quiet again: neither file is written once more.
    const int written = snapshotter.writtenCount();
    advance(5);
    EXPECT_EQ(snapshotter.writtenCount(), written);
}

} // namespace

// A tool that clicks from outside must know a view is still on its way to its place (a screen
// sliding in): every view inside a moving one is marked, and the mark goes once it rests, even
// when the last steps of the move change no pixel (nothing is repainted then).
TEST_F(WindowSnapshotterTest, AViewOnItsWayIsMarkedMovingUntilItRests)
{
    const QString description = QDir(dataRoot()).filePath(QStringLiteral("shots/window.json"));
    WindowSnapshotter snapshotter(window.get(), QString());
    snapshotter.setDescriptionPath(description);
    auto* screen = new View();
    screen->setParent(window.get());
    screen->setFrame(QRectF(0, 0, 200, 120));
    auto* cell = new Label();
    cell->setText(QStringLiteral("电视机"));
    cell->setFrame(QRectF(10, 10, 80, 20));
    screen->addSubview(cell);
    auto* still = new Label();
    still->setText(QStringLiteral("标题"));
    still->setParent(window.get());
    still->setFrame(QRectF(100, 100, 80, 20));
    screen->show();
    still->show();
    advance(0);
    // The texts of the views the written description marks as moving.
    const auto moving = [&] {
        QFile file(description);
        QStringList found;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
                if (entry[QStringLiteral("moving")].toBool())
                    found << entry[QStringLiteral("text")].toString();
            }
        }
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return describedValues(description, QStringLiteral("text")).contains(QStringLiteral("电视机")); }));
    EXPECT_EQ(moving(), QStringList{});

    // One pixel over two seconds: the only repaint comes half way, the rest of the move is below
    // a pixel.
    View::animate(2.0, [&] { screen->setFrame(QRectF(1, 0, 200, 120)); });
    for (int step = 0; step < 20 && moving().isEmpty(); ++step) {
        QCoreApplication::processEvents();
        advance(0.05);
    }
    EXPECT_EQ(moving(), QStringList{QStringLiteral("电视机")});
    for (int step = 0; step < 60; ++step) {
        QCoreApplication::processEvents();
        advance(0.05);
    }
    EXPECT_FALSE(screen->isMoving());
    EXPECT_EQ(moving(), QStringList{}) << "the description still says the screen moves";
}
