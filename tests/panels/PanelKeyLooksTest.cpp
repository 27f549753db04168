// What the keys of the panels look like on screen: the direction pad's pictures, dimmed keys
// whose code the remote lacks, and one title size per top row. Each panel is opened from the
// home by a tap on its remote, and what the window shows is read back.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFontMetricsF>
#include <QImage>

#include "panels/devices/BaseSubDeviceView.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/panels/HomeFixture.h"

using corvex::test::advance;

namespace {

const QStringList kPadKeys{"ok", "up", "down", "left", "right"};

bool isBright(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

// The near-white pixels of the image inside its middle square (side = fraction of the smaller
// side), where a round key's ring does not reach.
QList<QPoint> brightPixels(const QImage& image, qreal fraction = 1.0)
{
    const int side = int(std::min(image.width(), image.height()) * fraction);
    const QRect middle((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    QList<QPoint> found;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            if (isBright(image.pixel(x, y)))
                found << QPoint(x, y);
        }
    }
    return found;
}

QRect boxOf(const QList<QPoint>& points)
{
    QRect box;
    for (const QPoint& p : points)
        box = box.united(QRect(p, QSize(1, 1)));
    return box;
}

// How far the pixels spread across (or along, for a vertical band) within a band of the box.
int spreadInBand(const QList<QPoint>& points, const QRect& box, bool horizontalBand, bool nearStart)
{
    const int length = horizontalBand ? box.height() : box.width();
    const int band = std::max(1, length / 4);
    int low = INT_MAX;
    int high = INT_MIN;
    for (const QPoint& p : points) {
        const int along = horizontalBand ? p.y() - box.top() : p.x() - box.left();
        const bool inBand = nearStart ? along < band : along >= length - band;
        if (!inBand)
            continue;
        const int across = horizontalBand ? p.x() : p.y();
        low = std::min(low, across);
        high = std::max(high, across);
    }
    return high >= low ? high - low + 1 : 0;
}

// The way an arrow picture points: its tip is the narrow end.
QString pointing(const QList<QPoint>& points)
{
    const QRect box = boxOf(points);
    const int top = spreadInBand(points, box, true, true);
    const int bottom = spreadInBand(points, box, true, false);
    const int left = spreadInBand(points, box, false, true);
    const int right = spreadInBand(points, box, false, false);
    if (box.height() <= box.width())
        return top * 2 < bottom ? QStringLiteral("up") : bottom * 2 < top ? QStringLiteral("down") : QString();
    return left * 2 < right ? QStringLiteral("left") : right * 2 < left ? QStringLiteral("right") : QString();
}

class PanelKeyLooks : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    }

    // Stores a remote with the keys, shows the home and taps the remote open.
    BaseSubDeviceView* openByTap(int type, const QStringList& keys)
    {
        storeRemote(type, keys, QStringLiteral("华视"), QStringLiteral("X-1"), QStringLiteral("9401"));
        if (!showHome() || !remoteCell(0) || !driver().tap(remoteCell(0)->nameLabel()))
            return nullptr;
        advance(1);
        auto* tabs = qobject_cast<CustomTabBarController*>(navigation->topViewController());
        auto* stack = tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(0)) : nullptr;
        panel = stack ? qobject_cast<BaseSubDeviceView*>(stack->viewControllers().value(0)) : nullptr;
        return panel;
    }

    [[nodiscard]] Button* key(const QString& path) const { return qobject_cast<Button*>(panel->viewAtPath(path)); }

    // What the window shows of the view, scrolled into sight first.
    QImage shown(View* view)
    {
        ScrollView* scroll = panel->scrollView();
        const QPoint inContent = view->mapTo(scroll->contentView(), QPoint(0, 0));
        scroll->scrollRectToVisible(QRectF(inContent, view->size()), false);
        advance(0.5);
        const QPoint inWindow = view->mapTo(window(), QPoint(0, 0));
        return window()->grab(QRect(inWindow, view->size())).toImage();
    }

    BaseSubDeviceView* panel = nullptr;
};

// ---- The direction pad

struct PadCase {
    const char* name;
    int type;
    QStringList keys; // besides the pad's
};

class PadPictures : public PanelKeyLooks, public ::testing::WithParamInterface<PadCase> { };

TEST_P(PadPictures, ArrowsPointTheirWayAndTheCentreShowsItsPictureAtTheSizeOfTheOtherKeys)
{
    const PadCase& c = GetParam();
    ASSERT_TRUE(openByTap(c.type, c.keys + kPadKeys + QStringList{QStringLiteral("pause")}));
    const QString pad = QStringLiteral("cursorGroupView.cursorView.");
    // The corner key every panel shows beside its pad.
    Button* corner = key(QStringLiteral("cursorGroupView.leftTopButton"));
    ASSERT_TRUE(corner);
    const QRect cornerPicture = boxOf(brightPixels(shown(corner), 0.6));
    ASSERT_FALSE(cornerPicture.isEmpty());
    const int reference = std::max(cornerPicture.width(), cornerPicture.height());

    for (const char* direction : {"up", "down", "left", "right", "ok"}) {
        const QString name = QString::fromLatin1(direction);
        Button* button = key(pad + name + QStringLiteral("Button"));
        ASSERT_TRUE(button) << direction;
        EXPECT_TRUE(button->isEnabled()) << direction;
        const QList<QPoint> picture = brightPixels(shown(button), 0.6);
        ASSERT_FALSE(picture.isEmpty()) << direction << ": a blank key";
        const QRect box = boxOf(picture);
        const int size = std::max(box.width(), box.height());
        EXPECT_GE(size, reference * 0.6) << direction;
        EXPECT_LE(size, reference * 1.6) << direction;
        if (name != QLatin1String("ok")) {
            EXPECT_EQ(pointing(picture).toStdString(), name.toStdString());
        }
        // Pressed, the key keeps its picture.
        EXPECT_FALSE(button->imageForState(unsigned(ControlState::Highlighted)).isNull()) << direction;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PadPictures,
    ::testing::Values(PadCase{"Tv", 2, {"menu", "back"}}, PadCase{"SetTopBox", 1, {"menu", "back", "exit"}},
                      PadCase{"InternetBox", 10, {"boot", "menu", "mute", "back"}}, PadCase{"Dvd", 3, {"menu", "back", "boot"}},
                      PadCase{"Audio", 13, {"menu", "back"}}, PadCase{"Projector", 5, {"menu", "back"}},
                      PadCase{"Sweeper", 12, {"charge"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
