// The headless picture of a window: written when the window changes, not on a timer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/WindowSnapshotter.h"
#include "tests/support/TestSupport.h"

using corvex::test::advance;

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

} // namespace
