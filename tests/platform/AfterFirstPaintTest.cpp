// Start-up work put off until the window has been painted once.
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/WindowSnapshotter.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using corvex::test::advance;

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

    window->show();
    advance(0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(pictureFirst) << "ran before the first picture was written";

    label->setText(QStringLiteral("two"));
    window->repaint();
    advance(1.0);
    EXPECT_EQ(runs, 1) << "a later paint ran it again";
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
