#pragma once

#include <QColor>
#include <QtGlobal>

class ImageView;
class View;

// The measures every screen shares, kept in one place: the widths the screens were drawn at and
// scale from, the top bar (status bar over navigation bar), and the app's backdrop (the blue
// ground with its picture behind the remote, setup and account screens). Plain numbers and pure
// functions of the window width, so a test calls them at 320, 375 and 414 points.
class ScreenMetrics final {
public:
    ScreenMetrics() = delete;

    // The design widths: the narrow phone most screens were drawn for, the mid-size phone the key
    // panels were drawn for, and the wide phone a few margins and fonts were measured on.
    static constexpr qreal kNarrowDesignWidth = 320;
    static constexpr qreal kPanelDesignWidth = 375;
    static constexpr qreal kWideDesignWidth = 414;

    // The top bar: the status bar, the navigation bar under it, and both together (where a
    // screen's content starts below a bar of its own). The drawn top view of the base screens is
    // one point taller so its hairline sits under the bar.
    static constexpr qreal kStatusBarHeight = 20;
    static constexpr qreal kNavigationBarHeight = 44;
    static constexpr qreal kTopBarHeight = kStatusBarHeight + kNavigationBarHeight;
    static constexpr qreal kTopViewHeight = kTopBarHeight + 1;

    // The backdrop's picture (drawn over the ground colour, aspect-filled).
    static constexpr auto kBackdropImage = "rDBg@3x.png";
    [[nodiscard]] static QColor backdropColor();

    // How much larger a screen W wide draws than the design width it was drawn at.
    [[nodiscard]] static constexpr qreal scale(qreal screenWidth, qreal designWidth)
    {
        return designWidth > 0 ? screenWidth / designWidth : 1;
    }
    // A length drawn at the design width, on a screen W wide.
    [[nodiscard]] static constexpr qreal scaled(qreal designLength, qreal screenWidth, qreal designWidth)
    {
        return designWidth > 0 ? designLength * screenWidth / designWidth : designLength;
    }
    // The square button that fills the navigation bar's height beside a title.
    [[nodiscard]] static constexpr qreal barButtonSide() { return kTopBarHeight - kStatusBarHeight; }

    // The width of the app's window now (the phone's screen width).
    [[nodiscard]] static qreal screenWidth();

    // Paints the backdrop into a screen's view: the ground colour on the view and the picture as
    // its first subview, following the view's size. Returns the picture's view.
    static ImageView* addBackdrop(View* view);
};
