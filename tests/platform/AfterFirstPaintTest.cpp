// Start-up work put off until the window has been painted once.
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/WindowSnapshotter.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::waitUntil;

namespace {

class AfterFirstPaintTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setFixedSize(200, 120);
        auto* layout = new QVBoxLayout(window.get());
        label = new QLabel(QStringLiteral("one"), window.get());
        layout->addWidget(label);
    }

    std::unique_ptr<QWidget> window;
    QLabel* label = nullptr;
};

TEST_F(AfterFirstPaintTest, RunsOnceAfterTheFirstPictureOfTheWindowIsWritten)
{
    const QString path = QDir(dataRoot()).filePath(QStringLiteral("shots/window.png"));
    WindowSnapshotter snapshotter(window.get(), path);
    int runs = 0;
    bool pictureFirst = false;
    AfterFirstPaint::run(window.get(), [&] {
        ++runs;
        pictureFirst = QFileInfo::exists(path);
    });

    advance(1.0);
    EXPECT_EQ(runs, 0) << "ran before the window was ever painted";

    // A real display exposes the window when it gets to it, in real time.
    window->show();
    EXPECT_TRUE(waitUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(pictureFirst) << "ran before the first picture was written";

    label->setText(QStringLiteral("two"));
    window->repaint();
    advance(1.0);
    EXPECT_EQ(runs, 1) << "a later paint ran it again";
}

// Qt paints only the views of a window they cover with opaque paint: the window itself gets no
// paint event, and its first picture is the first paint of a view in it.
TEST_F(AfterFirstPaintTest, RunsWhenOpaqueViewsCoverTheWholeWindow)
{
    auto* cover = new QWidget(window.get());
    cover->setAttribute(Qt::WA_OpaquePaintEvent);
    cover->setGeometry(window->rect());
    label->setParent(cover);
    PaintCounter windowPaints(window.get());
    PaintCounter coverPaints(cover);
    int runs = 0;
    AfterFirstPaint::run(window.get(), [&] { ++runs; });

    window->show();
    EXPECT_TRUE(waitUntil([&] { return coverPaints.paints() > 0 && runs > 0; }));
    ASSERT_GT(coverPaints.paints(), 0);
    EXPECT_EQ(windowPaints.paints(), 0) << "the fixture no longer covers the window";
    EXPECT_EQ(runs, 1);
}

// The first paint counted is one the user sees: of this window, once it is shown.
TEST_F(AfterFirstPaintTest, PaintsOfOtherWindowsAndGrabsOfAHiddenWindowDoNotCount)
{
    int runs = 0;
    AfterFirstPaint::run(window.get(), [&] { ++runs; });
    QWidget other;
    other.resize(100, 100);
    other.show();
    (void)window->grab();
    advance(0.5);
    EXPECT_EQ(runs, 0);

    window->show();
    EXPECT_TRUE(waitUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(AfterFirstPaintTest, AWindowClosedBeforeItsFirstPaintDropsTheTask)
{
    int runs = 0;
    AfterFirstPaint::run(window.get(), [&] { ++runs; });
    window.reset();
    advance(1.0);
    EXPECT_EQ(runs, 0);
}

} // namespace
