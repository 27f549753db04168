// What the keys of the panels look like on screen: the direction pad's pictures, dimmed keys
// whose code the remote lacks, one title size per top row and the camera's minus and plus. Each panel is opened from the
// home by a tap on its remote, and what the window shows is read back.
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/devices/CameraDeviceViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/kit/RDTimerButton.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/panels/HomeFixture.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

using corvex::test::advance;

namespace {

// The five keys of the direction pad. The pad test adds them to every remote it stores, so each
// pad button has a code and is expected to be enabled.
const QStringList kPadKeys{"ok", "up", "down", "left", "right"};

bool isBright(QRgb pixel)
{
    // Each channel must be above 200, so only near-white pixels count. The disabled-key test
    // relies on faded pictures and titles staying below this threshold on every channel.
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

// The near-white pixels of the image inside its middle square (side = fraction of the smaller
// side), where a round key's ring does not reach.
QList<QPoint> brightPixels(const QImage& image, qreal fraction = 1.0)
{
    // Worked example: a 40 x 30 image with fraction 0.6 gives side int(30 * 0.6) = 18 and a square
    // starting at (11, 6). With fraction 1.0 the square is the smaller side, so on a non-square
    // image the ends of the longer side are never read.
    const int side = int(std::min(image.width(), image.height()) * fraction);
    // Integer division centres the square. When the difference is odd, the square sits one pixel
    // toward the top left.
    const QRect middle((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    QList<QPoint> found;
    // The loops include bottom() and right(), because a QRect's bottom() is top + height - 1 and
    // would otherwise be skipped.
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
    // The box starts as a null QRect, and united() with a null rect returns the other rect. So the
    // first point seeds the box, and an empty list gives an empty box, which callers reject with
    // isEmpty().
    QRect box;
    for (const QPoint& p : points)
        box = box.united(QRect(p, QSize(1, 1)));
    return box;
}

// How far the pixels spread across (or along, for a vertical band) within a band of the box.
int spreadInBand(const QList<QPoint>& points, const QRect& box, bool horizontalBand, bool nearStart)
{
    const int length = horizontalBand ? box.height() : box.width();
    // The band is the first or last quarter of the box's extent in the band's direction. It is at
    // least 1, so a box only 1 to 3 pixels deep still has a band.
    const int band = std::max(1, length / 4);
    // If no point falls in the band, high stays below low and the function returns 0.
    int low = INT_MAX;
    int high = INT_MIN;
    for (const QPoint& p : points) {
        const int along = horizontalBand ? p.y() - box.top() : p.x() - box.left();
        const bool inBand = nearStart ? along < band : along >= length - band;
        if (!inBand)
            continue;
        // An absolute coordinate is fine here because only the difference high - low is returned.
        // Example: points in the band with x from 10 to 19 give 10.
        const int across = horizontalBand ? p.x() : p.y();
        low = std::min(low, across);
        high = std::max(high, across);
    }
    return high >= low ? high - low + 1 : 0;
}

// The way an arrow picture points: its tip is the narrow end.
QString pointing(const QList<QPoint>& points)
{
    // Compares how wide the arrow is near each end of its own box. The tip's spread must be less
    // than half of the opposite end's spread.
    const QRect box = boxOf(points);
    const int top = spreadInBand(points, box, true, true);
    const int bottom = spreadInBand(points, box, true, false);
    const int left = spreadInBand(points, box, false, true);
    const int right = spreadInBand(points, box, false, false);
    // A box no taller than wide is read as up or down; anything taller is read as left or right.
    // Example: a top band 4 pixels wide and a bottom band 12 wide give 4 * 2 < 12, so "up". Ends
    // that are too alike return an empty string, which matches no direction.
    if (box.height() <= box.width())
        return top * 2 < bottom ? QStringLiteral("up") : bottom * 2 < top ? QStringLiteral("down") : QString();
    return left * 2 < right ? QStringLiteral("left") : right * 2 < left ? QStringLiteral("right") : QString();
}

class PanelKeyLooks : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        // The language is set before any panel is built. The camera test finds its mode by the
        // Chinese text it taps.
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    }

    // Stores a remote with the keys, shows the home and taps the remote open.
    BaseSubDeviceView* openByTap(int type, const QStringList& keys)
    {
        // The new remote is the home's first cell, so the tap goes to remoteCell(0).
        storeRemote(type, keys, QStringLiteral("华视"), QStringLiteral("X-1"), QStringLiteral("9401"));
        // Any missing step returns null, so the caller's ASSERT_TRUE stops the test instead of it
        // dereferencing a missing view.
        if (!showHome() || !remoteCell(0) || !driver().tap(remoteCell(0)->nameLabel()))
            return nullptr;
        // One second lets the push finish before the controller stack is read.
        advance(1);
        auto* tabs = qobject_cast<CustomTabBarController*>(navigation->topViewController());
        auto* stack = tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(0)) : nullptr;
        // The panel is the root of the first tab's navigation stack. Each qobject_cast yields null
        // on a mismatch, so any other layout returns null.
        panel = stack ? qobject_cast<BaseSubDeviceView*>(stack->viewControllers().value(0)) : nullptr;
        return panel;
    }

    // Only valid after openByTap has set panel. The path is a dotted view path, and the result is
    // null when the view there is not a Button.
    [[nodiscard]] Button* key(const QString& path) const { return qobject_cast<Button*>(panel->viewAtPath(path)); }

    // What the window shows of the view, scrolled into sight first.
    QImage shown(View* view)
    {
        ScrollView* scroll = panel->scrollView();
        // Scrolls only for views inside the scroll area's content. The view's origin is mapped
        // into content coordinates and its rect is scrolled into sight without animation.
        if (scroll && scroll->contentView()->isAncestorOf(view)) {
            const QPoint inContent = view->mapTo(scroll->contentView(), QPoint(0, 0));
            scroll->scrollRectToVisible(QRectF(inContent, view->size()), false);
        }
        // Half a second lets the scroll and the redraw settle before the pixels are read.
        advance(0.5);
        const QPoint inWindow = view->mapTo(window(), QPoint(0, 0));
        // The grab reads the window's pixels over the view's rect, so it captures what the user
        // sees there, including anything drawn on top of the key.
        return window()->grab(QRect(inWindow, view->size())).toImage();
    }

    // Null until openByTap succeeds.
    BaseSubDeviceView* panel = nullptr;
};

// ---- The direction pad

struct PadCase {
    const char* name;
    int type;
    QStringList keys; // besides the pad's
};

// Gives gtest the case's name to print instead of a dump of the struct's bytes.
void PrintTo(const PadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PadPictures : public PanelKeyLooks, public ::testing::WithParamInterface<PadCase> { };

TEST_P(PadPictures, ArrowsPointTheirWayAndTheCentreShowsItsPictureAtTheSizeOfTheOtherKeys)
{
    const PadCase& c = GetParam();
    // The stored keys are the case's own, the pad's and "pause".
    ASSERT_TRUE(openByTap(c.type, c.keys + kPadKeys + QStringList{QStringLiteral("pause")}));
    const QString pad = QStringLiteral("cursorGroupView.cursorView.");
    // The corner key every panel shows beside its pad.
    Button* corner = key(QStringLiteral("cursorGroupView.leftTopButton"));
    ASSERT_TRUE(corner);
    // The corner key's picture, read inside the middle 60% so the key's ring is left out, gives
    // the size every pad picture is measured against.
    const QRect cornerPicture = boxOf(brightPixels(shown(corner), 0.6));
    ASSERT_FALSE(cornerPicture.isEmpty());
    // The reference is the larger side of the corner picture's box.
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
        // Example: a reference of 20 accepts pad pictures whose larger side is between 12 and 32
        // pixels.
        EXPECT_GE(size, reference * 0.6) << direction;
        EXPECT_LE(size, reference * 1.6) << direction;
        // The ok key's picture has no direction, so only the four arrows are checked with
        // pointing().
        if (name != QLatin1String("ok")) {
            EXPECT_EQ(pointing(picture).toStdString(), name.toStdString());
        }
        // Pressed, the key keeps its picture.
        EXPECT_FALSE(button->imageForState(unsigned(ControlState::Highlighted)).isNull()) << direction;
    }
}

// Each integer is the remote type handed to storeRemote for that panel.
INSTANTIATE_TEST_SUITE_P(
    Panels, PadPictures,
    ::testing::Values(PadCase{"Tv", 2, {"menu", "back"}}, PadCase{"SetTopBox", 1, {"menu", "back", "exit"}},
                      PadCase{"InternetBox", 10, {"boot", "menu", "mute", "back"}}, PadCase{"Dvd", 3, {"menu", "back", "boot"}},
                      PadCase{"Audio", 13, {"menu", "back"}}, PadCase{"Projector", 5, {"menu", "back"}},
                      PadCase{"Sweeper", 12, {"charge"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Keys without a code

const QStringList kTvKeys{"power", "signal", "boot", "mute", "exit", "menu", "back", "ok", "up", "down", "left", "right",
                          "vol+", "vol-", "ch+", "ch-", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-/--", "info"};
// Besides the shared keys, the box list holds transport keys and "*" and "#". The LongDigit case
// leaves out "*".
const QStringList kBoxKeys{"power", "boot", "mute", "exit", "menu", "back", "ok", "up", "down", "left", "right",
                           "vol+", "vol-", "ch+", "ch-", "play", "pause", "previous", "next", "1", "2", "3", "4",
                           "5", "6", "7", "8", "9", "0", "*", "#"};

struct DimCase {
    const char* name;
    int type;
    QStringList keys;
    const char* missing;   // left out of the stored keys
    const char* dimmed;    // the key that has no code
    const char* reference; // a key of the same kind with a code
    qreal measured = 1.0;  // the middle share of the key that is read (a rocker's rim belongs to both halves)
};

void PrintTo(const DimCase& c, std::ostream* os)
{
    *os << c.name;
}

class DisabledLook : public PanelKeyLooks, public ::testing::WithParamInterface<DimCase> { };

TEST_P(DisabledLook, ShowsTitleAndPictureFadedWhileAnEnabledKeyOfItsKindShowsThemFully)
{
    const DimCase& c = GetParam();
    QStringList keys = c.keys;
    // removeAll drops every copy of the missing key, so the remote stores no code for it.
    keys.removeAll(QString::fromLatin1(c.missing));
    ASSERT_TRUE(openByTap(c.type, keys));
    Button* dimmed = key(QString::fromLatin1(c.dimmed));
    Button* reference = key(QString::fromLatin1(c.reference));
    ASSERT_TRUE(dimmed);
    ASSERT_TRUE(reference);
    // These guards make sure the chosen keys really are disabled and enabled before their looks
    // are compared.
    ASSERT_FALSE(dimmed->isEnabled());
    ASSERT_TRUE(reference->isEnabled());

    // The reference key must show more than 20 near-white pixels, while the dimmed key must show
    // none at all.
    EXPECT_GT(brightPixels(shown(reference), c.measured).size(), 20) << "the enabled key shows in full";
    EXPECT_EQ(brightPixels(shown(dimmed), c.measured).size(), 0) << "nothing of the disabled key shows in full";
    // Only keys with a title are checked. The title must be white at 0.3 alpha, within 0.01.
    if (!dimmed->currentTitle().isEmpty()) {
        const QColor title = dimmed->currentTitleColor();
        EXPECT_EQ(title.rgb(), QColor(Qt::white).rgb());
        EXPECT_NEAR(title.alphaF(), 0.3, 0.01);
    }
}

// In PlayPauseWithNeitherCode, replaceInStrings turns "pause" into a second "play". removeAll then
// drops both copies, so the play/pause key has neither code.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DisabledLook,
    ::testing::Values(
        DimCase{"TopRowKey", 2, kTvKeys, "signal", "topButtonGroupView.middleButton", "topButtonGroupView.leftButton"},
        DimCase{"RoundKeyWithPicture", 2, kTvKeys, "mute", "addSubGroupView.middleTopButton", "cursorGroupView.leftTopButton"},
        DimCase{"RoundKeyWithTitle", 2, kTvKeys, "exit", "addSubGroupView.middleBottomButton", "addSubGroupView.middleTopButton"},
        DimCase{"RockerHalf", 2, kTvKeys, "ch+", "addSubGroupView.leftAddSubButton.addButton",
                "addSubGroupView.rightAddSubButton.addButton", 0.6},
        DimCase{"PadArrow", 2, kTvKeys, "up", "cursorGroupView.cursorView.upButton", "cursorGroupView.cursorView.downButton"},
        DimCase{"RoundDigit", 2, kTvKeys, "1", "deviceNumberView.padKey0", "deviceNumberView.padKey1"},
        DimCase{"LongDigit", 1, kBoxKeys, "*", "deviceNumbersView.padKey9", "deviceNumbersView.padKey10"},
        DimCase{"PlayPauseWithNeitherCode", 1, QStringList(kBoxKeys).replaceInStrings(QStringLiteral("pause"), QStringLiteral("play")),
                "play", "playControlBasicView.playPauseButton", "playControlBasicView.previousButton"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- One title size per top row

struct RowCase {
    const char* name;
    int type;
    qreal width;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

class TopRowTitles : public PanelKeyLooks, public ::testing::WithParamInterface<RowCase> { };

TEST_P(TopRowTitles, ShareTheLargestSizeThatFitsEveryKey)
{
    const RowCase& c = GetParam();
    // The screen width is set before the panel is opened, so the top row is laid out for that
    // width.
    AppInfo::instance().setScreenSize(QSizeF(c.width, 667));
    ASSERT_TRUE(openByTap(c.type, {QStringLiteral("power"), QStringLiteral("signal"), QStringLiteral("boot"),
                                   QStringLiteral("avinput"), QStringLiteral("stop")}));
    QList<Button*> row;
    for (const char* side : {"leftButton", "middleButton", "rightButton"})
        row << key(QStringLiteral("topButtonGroupView.") + QString::fromLatin1(side));
    // Set to -1 until the first button gives the row's size, which every other button must match.
    int size = -1;
    bool largerFitsAll = true;
    for (Button* button : row) {
        ASSERT_TRUE(button);
        const QString title = button->currentTitle();
        ASSERT_FALSE(title.isEmpty());
        // fittedFont() is the font the label draws with after fitting the title to the button.
        const QFont shown = button->titleLabel()->fittedFont();
        if (size < 0)
            size = shown.pixelSize();
        EXPECT_EQ(shown.pixelSize(), size) << title.toStdString() << ": one size for the row";
        // The title must stay on one line, whole, and its width must fit the button's bounds
        // within a 0.01 tolerance.
        EXPECT_EQ(button->titleLabel()->displayedLines(), QStringList{title}) << title.toStdString();
        EXPECT_LE(QFontMetricsF(shown).horizontalAdvance(title), button->bounds().width() + 0.01) << title.toStdString();
        QFont larger = shown;
        larger.setPixelSize(size + 1);
        // If the title would be wider than its button at one pixel larger, the row could not grow,
        // so largerFitsAll becomes false.
        if (QFontMetricsF(larger).horizontalAdvance(title) > button->bounds().width())
            largerFitsAll = false;
    }
    // Either the titles keep the buttons' own size, or one size more would not fit.
    const int ownSize = Button().titleLabel()->font().pixelSize();
    // Example: with an own size of 15 and a row drawn at 13, size 14 must overflow at least one of
    // the three titles.
    EXPECT_TRUE(size == ownSize || !largerFitsAll) << size;
    EXPECT_LE(size, ownSize);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TopRowTitles,
    ::testing::Values(RowCase{"TvAt320", 2, 320}, RowCase{"TvAt375", 2, 375}, RowCase{"SetTopBoxAt320", 1, 320},
                      RowCase{"SetTopBoxAt375", 1, 375}, RowCase{"SetTopBoxAt414", 1, 414},
                      RowCase{"InternetBoxAt375", 10, 375}, RowCase{"DvdAt375", 3, 375}, RowCase{"DvdAt414", 3, 414},
                      RowCase{"AudioAt320", 13, 320}, RowCase{"ProjectorAt320", 5, 320}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The camera's timer selector

TEST_F(PanelKeyLooks, TheTimerSelectorsMinusAndPlusAreLargeEnoughToReadInTheirKeys)
{
    // Type 14 opens the camera panel; the cast fails, and the test stops, if another panel opens.
    auto* camera = qobject_cast<CameraDeviceViewController*>(openByTap(14, {QStringLiteral("power")}));
    ASSERT_TRUE(camera);
    // The timer selector is only checked after this mode has been tapped and shown.
    ASSERT_TRUE(driver().tapText(QStringLiteral("延时拍")));
    advance(0.5);
    RDTimerButton* selector = camera->timerButton();
    ASSERT_TRUE(selector);
    ASSERT_FALSE(selector->isHidden());

    const qreal side = selector->leftButton()->bounds().width();
    const QRect minus = boxOf(brightPixels(shown(selector->leftButton()), 0.6));
    const QRect plus = boxOf(brightPixels(shown(selector->rightButton()), 0.6));
    ASSERT_FALSE(minus.isEmpty());
    ASSERT_FALSE(plus.isEmpty());
    // Example: with a 40-pixel key, the minus must be at least 12 wide and 3 to 6 tall. The plus
    // must be at least 12 each way, and the two widths must agree within 2 pixels.
    EXPECT_GE(minus.width(), side * 0.3);
    EXPECT_GE(minus.height(), 3) << "a minus of one thin line is barely seen";
    EXPECT_LE(minus.height(), side * 0.15) << "and it stays a minus";
    EXPECT_GE(plus.width(), side * 0.3);
    EXPECT_GE(plus.height(), side * 0.3);
    EXPECT_NEAR(minus.width(), plus.width(), 2);
}

} // namespace
