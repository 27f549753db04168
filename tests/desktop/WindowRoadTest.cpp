// The window on a desktop: on a screen scaled twice it opens within the screen, given another
// size by the user it draws the whole phone layout larger (no black frame, no old corner), and a
// click lands on what is drawn under the pointer at every size.
#include "tests/desktop/DesktopRoads.h"

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace roads {

namespace {

// The phone's layout, in points.
constexpr double kLayoutAspect = 375.0 / 667.0;

// The share of the pixels of `area` of `picture` that are pure black: the app never paints
// black at a window's edge, X leaves what no one painted black.
double blackShare(const QImage& picture, const QRect& area)
{
    const QRect inside = area & picture.rect();
    if (inside.isEmpty())
        return 1.0;
    qint64 black = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            black += (picture.pixel(x, y) & 0xffffff) == 0 ? 1 : 0;
    }
    return double(black) / double(inside.width() * inside.height());
}

} // namespace

class WindowRoad : public DesktopRoads {
protected:
    // A picture of the whole window as it lies on the screen, kept as <name>.png; each of its
    // edges is checked for a black frame.
    static QImage lookAtTheWholeWindow(const DesktopApp& app, const QString& name)
    {
        const auto place = app.windowPlace();
        EXPECT_TRUE(place) << "no window";
        if (!place)
            return {};
        const QImage window = s_display->screenshot().copy(*place);
        window.save(outputPath(name + QStringLiteral(".png")));
        const int w = window.width();
        const int h = window.height();
        const struct {
            const char* edge;
            QRect strip;
        } edges[] = {{"left", QRect(0, 0, 3, h)}, {"right", QRect(w - 3, 0, 3, h)}, {"top", QRect(0, 0, w, 3)},
                     {"bottom", QRect(0, h - 3, w, 3)}};
        for (const auto& edge : edges)
            EXPECT_LT(blackShare(window, edge.strip), 0.02) << name.toStdString() << ": black along the " << edge.edge << " edge";
        return window;
    }

    // Opens the drawer by a click on the home's settings button and closes it by Escape: the
    // click reached the button drawn under the pointer.
    static void clickOpensTheDrawer(const DesktopApp& app, const QString& name)
    {
        const auto settings = app.waitFor(isHomeButton);
        ASSERT_TRUE(settings) << "no home";
        ASSERT_TRUE(app.tap(*settings));
        ASSERT_TRUE(uncoveredDrawerRow(app, kHelp, isHomeButton)) << "a click on the settings button drawn there does not open the drawer";
        (void)lookAtTheWholeWindow(app, name);
        ASSERT_TRUE(app.pressKey(QStringLiteral("Escape")));
        ASSERT_TRUE(app.waitFor([&](const ShownView& view) { return isHomeButton(view) && view.place == settings->place; }))
            << "Escape does not close the drawer";
    }
};

TEST_F(WindowRoad, OnAScreenScaledTwiceTheWindowFitsAndClicksLandWhereDrawn)
{
    const QString root = laterStartDataRoot(QStringLiteral("scaled"));
    ASSERT_FALSE(root.isEmpty());
    QProcessEnvironment scaled;
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    DesktopApp& app = startApp(root, QStringLiteral("scaled-twice"), {}, scaled);
    // The home's first dialogs are answered by clicks at the places the app describes: they
    // land at twice the phone's size.
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));

    const auto place = app.windowPlace();
    ASSERT_TRUE(place);
    const QRect screen(QPoint(0, 0), VirtualDisplay::kScreenSize);
    EXPECT_TRUE(screen.contains(*place)) << "the window (" << place->width() << " x " << place->height() << " at "
                                         << place->x() << ", " << place->y() << ") is larger than the screen";
    // As large as the screen lets it be, in the phone's proportions.
    EXPECT_GE(place->height(), screen.height() * 9 / 10);
    EXPECT_NEAR(double(place->width()) / place->height(), kLayoutAspect, 0.01);
    (void)lookAtTheWholeWindow(app, QStringLiteral("scaled-twice-home"));

    // Whatever is drawn at the window's bottom is within reach: the TV's power key sends.
    ASSERT_NO_FATAL_FAILURE(clickOpensTheDrawer(app, QStringLiteral("scaled-twice-drawer")));
    ASSERT_NO_FATAL_FAILURE(sendPowerOfTheTv(app, root));
}

TEST_F(WindowRoad, AWindowResizedTo540By960DrawsTheWholeLayoutAndClicksLandWhereDrawn)
{
    const QString root = laterStartDataRoot(QStringLiteral("resized"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp& app = startApp(root, QStringLiteral("resized"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    const auto before = app.waitFor(isHomeButton);
    ASSERT_TRUE(before);
    const auto opened = app.windowPlace();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->size(), QSize(375, 667)) << "a screen with room opens the window at the phone's size";

    const QSize size(540, 960);
    ASSERT_TRUE(app.resizeWindow(size));
    // The layout is drawn larger: the settings button comes back scaled by the window's width.
    const double scale = std::min(540.0 / 375.0, 960.0 / 667.0);
    const auto after = app.waitFor([&](const ShownView& view) {
        return isHomeButton(view) && std::abs(view.place.width() - before->place.width() * scale) <= 2;
    });
    ASSERT_TRUE(after) << "the home is not drawn larger in the larger window";
    const auto place = app.windowPlace();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->size(), size);
    const QImage window = lookAtTheWholeWindow(app, QStringLiteral("resized-540x960-home"));
    // What lies beyond the phone's old corner is drawn too.
    EXPECT_LT(blackShare(window, QRect(375, 0, 165, 960)), 0.02) << "the right of the window is left black";
    EXPECT_LT(blackShare(window, QRect(0, 667, 540, 293)), 0.02) << "the bottom of the window is left black";

    ASSERT_NO_FATAL_FAILURE(clickOpensTheDrawer(app, QStringLiteral("resized-540x960-drawer")));
    ASSERT_NO_FATAL_FAILURE(sendPowerOfTheTv(app, root));

    // A web page (the engine's own view) in the larger window: it fills its place, drawn at
    // the window's scale, with its text on white.
    const auto settings = app.waitFor(isHomeButton);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(app.tap(*settings));
    const auto help = uncoveredDrawerRow(app, kHelp, isHomeButton);
    ASSERT_TRUE(help) << "the drawer does not open onto its help row";
    ASSERT_TRUE(app.tap(*help));
    ASSERT_TRUE(app.waitFor(hasClass(QStringLiteral("WebView")))) << "no help page";
    ASSERT_TRUE(s_server->waitForRequest(QStringLiteral("GET /help/"), app.progressWait())) << "the help page was not asked for";
    ProgressWait wait = app.progressWait();
    WindowLook look;
    while (!look.showsPageText && wait.goesOn()) {
        QThread::msleep(200);
        const auto now = app.windowPlace();
        ASSERT_TRUE(now);
        // Read at the phone's size, where the look's measures are.
        look = lookOf(s_display->grab(*now).scaled(375, 667, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    const QImage page = lookAtTheWholeWindow(app, QStringLiteral("resized-540x960-help-page"));
    EXPECT_TRUE(look.showsPageText) << "the help page's text does not show: " << wait.why().toStdString();
    EXPECT_LT(blackShare(page, QRect(375, 0, 165, 960)), 0.02) << "the page leaves the right of the window black";
}

} // namespace roads
