#include "platform/ui/Application.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The status bar draws its time, carrier and battery in the ink of the present style and in the
// app's present font: what it shows follows each change at its next paint, whatever it drew
// before.
class StatusBarLook : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto* ground = new View(window()->bounds());
        ground->setBackgroundColor(QColor(128, 128, 128));
        window()->insertSubview(ground, 0);
        Application::shared().setStatusBarHidden(false);
    }

    // The middle of the bar, where the time is.
    [[nodiscard]] QImage time() const
    {
        const int middle = int(window()->bounds().width()) / 2;
        return window()->grab(QRect(middle - 25, 0, 50, int(kStatusBarHeight))).toImage();
    }
};

struct Inks {
    int dark = 0;
    int light = 0;
};

Inks inks(const QImage& image)
{
    Inks found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            found.dark += gray < 80 ? 1 : 0;
            found.light += gray > 176 ? 1 : 0;
        }
    }
    return found;
}

// Puts back the font a test gave the whole application: Qt's own, which no scope holds (the
// status bar's style goes with the fixture's own Application).
struct KeptFont {
    QFont font = QApplication::font();
    ~KeptFont() { QApplication::setFont(font); }
};

TEST_F(StatusBarLook, DrawsInTheInkOfThePresentStyle)
{
    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
    const Inks dark = inks(time());
    EXPECT_GT(dark.dark, 0);
    EXPECT_EQ(dark.light, 0);

    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent);
    const Inks light = inks(time());
    EXPECT_GT(light.light, 0);
    EXPECT_EQ(light.dark, 0);

    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
    EXPECT_EQ(inks(time()).light, 0);
}

TEST_F(StatusBarLook, DrawsInTheAppsPresentFont)
{
    const KeptFont kept;
    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
    const QImage before = time();
    QFont serif = QApplication::font();
    serif.setFamilies({QStringLiteral("DejaVu Serif")});
    QApplication::setFont(serif);
    const QImage after = time();
    EXPECT_GT(inks(after).dark, 0);
    EXPECT_NE(after, before) << "the time is drawn in the font it was first drawn in";
}

} // namespace
