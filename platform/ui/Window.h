#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <functional>

// The app's one window: it shows the root screen, the screens presented over it, and above them
// the overlays (alerts, sheets, the progress overlay) and the status bar. Its content is laid out
// in the phone's points (AppInfo::screenSize()); the window can take any size, and draws that
// content as large as fits with its proportions kept, centred, the margin in the colour of the
// screen on view.
class Window : public View {
    Q_OBJECT

public:
    static constexpr double kCrossFadeDuration = 0.3;
    static constexpr double kPresentDuration = 0.35;

    // A window of the phone screen's size in points (AppInfo::screenSize()), opened at one
    // pixel a point, or smaller where the desktop's screen has not that much room with a window
    // manager's frame around it. Where it opens is the window manager's choice.
    Window();
    ~Window() override;

    void makeKeyAndVisible();

    [[nodiscard]] ViewController* rootViewController() const { return m_root; }
    // Replaces the root; animated, a picture of the old look fades out over the new one.
    void setRootViewController(ViewController* controller, bool animated = false);

    // The screens presented over the root, bottom first.
    [[nodiscard]] QList<ViewController*> presentedViewControllers() const;
    // The screen the user sees: the top presented one or the root.
    [[nodiscard]] ViewController* topViewController() const;

    // Overlays stay above every screen, newest on top.
    void addOverlay(View* overlay);
    void removeOverlay(View* overlay);
    [[nodiscard]] QList<View*> overlays() const;

    // Applies the status bar answers of the visible screen.
    void updateStatusBarAppearance();

    // What the window shows may look different at the content's edges now (a view added,
    // removed, shown or hidden anywhere in it, a new screen, a new size): the margins beside the
    // content are read again at the next turn and once a screen's slide or fade has ended.
    void marginsMayHaveChanged();

    void layoutSubviews() override;

    // The size a window opens at on a desktop screen with `available` room: one pixel a point,
    // shrunk with its proportions kept where that does not fit.
    [[nodiscard]] static QSize openingSize(const QSizeF& points, const QSize& available);
    // Where the content sits in the window's pixels.
    [[nodiscard]] QRect contentPixels() const { return pixelsOfSubview(bounds()); }

    // Used by ViewController.
    void present(ViewController* presenting, ViewController* presented, bool animated, std::function<void()> completion);
    void dismiss(ViewController* presenting, bool animated, std::function<void()> completion);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    [[nodiscard]] QPointF pixelOriginOfPoints() const override { return m_contentOrigin; }

private:
    void raiseOverlays();
    // Fits the content to the window's size now: the scale and the margin.
    void fitContent();
    void readContentEdges();
    // Once a window manager has framed the shown window: a frame that does not fit on the
    // screen's room shrinks the window and is moved onto the screen (once, at the opening).
    void keepFrameOnScreen();

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
    QList<QPointer<View>> m_overlays;
    View* m_statusBar = nullptr;
    QPointF m_contentOrigin;
    // A line of pixels along each edge of the content (left and right columns, top and bottom
    // rows), stretched across the margin beside it so the screen seems to go on: the colours
    // its edge has where they hold steady a few points in, never the stripes text or a picture
    // would make (MarginLine).
    struct Edges {
        QImage left, right, top, bottom;
    };
    Edges m_edges;
    bool m_awaitingFrame = false;
    bool m_closing = false;
    bool m_edgesQueued = false;
    quint64 m_edgesTask = 0;
};
