#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

class GestureRecognizer;
class LayoutConstraint;
class ViewLayout;
class Window;

// The base of every on-screen element: a rectangle in points inside its superview, with a
// background, corners, a border, an opacity and subviews. Geometry is the model value: an
// animation moves what is drawn towards it over time, while frame() already answers the end
// value. The window decides how many of its pixels a point is (pixelsPerPoint): the widgets'
// geometry, the painters and the touches all go through that one scale, so the phone's layout
// can be drawn at any window size and a touch lands where it is drawn.
class View : public QWidget {
    Q_OBJECT

public:
    explicit View(const QRectF& frame = QRectF());
    ~View() override;

    // Geometry, in the superview's coordinates.
    [[nodiscard]] QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    [[nodiscard]] QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }
    [[nodiscard]] QPointF center() const { return m_frame.center(); }
    void setCenter(const QPointF& center);
    void setSize(const QSizeF& size);
    void setOrigin(const QPointF& origin);

    // Hierarchy. A view has at most one superview; adding it elsewhere moves it.
    void addSubview(View* view);
    void insertSubview(View* view, int index);
    void insertSubviewBelow(View* view, View* sibling);
    void insertSubviewAbove(View* view, View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    [[nodiscard]] View* superview() const;
    [[nodiscard]] QList<View*> subviews() const;
    // The same subviews, bottom first, handed to `visit` one by one without building a list
    // (the layout reads them at every change of size of every view).
    template <typename Visit> void forEachSubview(Visit&& visit) const;
    [[nodiscard]] View* viewWithTag(int tag);
    [[nodiscard]] bool isDescendantOfView(const View* view) const;
    // The window the view is in, or null.
    [[nodiscard]] Window* hostWindow() const;
    [[nodiscard]] QPointF convertPointToView(const QPointF& point, const View* view) const;

    // Look.
    [[nodiscard]] QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    [[nodiscard]] qreal alpha() const { return m_alpha; }
    // The opacity on screen now (alpha() is where an animation ends).
    [[nodiscard]] qreal presentedAlpha() const;
    void setAlpha(qreal alpha);
    void setHidden(bool hidden);
    [[nodiscard]] bool isHidden() const { return QWidget::isHidden(); }
    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    [[nodiscard]] qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    [[nodiscard]] QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }
    // A name for tests and diagnostics (the widget's object name).
    void setName(const QString& name) { setObjectName(name); }
    [[nodiscard]] QString name() const { return objectName(); }

    // Touches: a view that takes no touches lets them through to what lies behind it.
    [[nodiscard]] bool isUserInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool enabled);
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouch = enabled; }
    // A view that moves with the finger itself (a row's move handle, a cell dragged about): no
    // gesture of a view around it (a list's or a pager's pan, a swipe, a tap) takes over a touch
    // that began on it or on one of its subviews, whichever way the finger first goes.
    [[nodiscard]] virtual bool followsTouchItself() const { return false; }
    // Content with a focus order of its own (a web page) was given the keys by Tab, or by
    // Shift+Tab when `last`: it puts its own focus on its first element (its last). Called by
    // the keyboard itself, so it does not wait for a window the system made active.
    virtual void keysEntered(bool /*last*/) {}
    // Whether a drag that began on this view and has gone `travel` (in points) when a gesture
    // around it would take it over stays this view's: text to read keeps a drag along its lines
    // (its selection) and leaves the other ways to the screen around it. By default a view
    // that follows the touch itself keeps every drag.
    [[nodiscard]] virtual bool keepsDrag(const QPointF& travel) const
    {
        static_cast<void>(travel);
        return followsTouchItself();
    }

    // Layout: layoutSubviews runs when the size changes and after setNeedsLayout.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    void setNeedsDisplay() { update(); }

    // Layout rules (platform/ui/Layout.h): the constraints that size and place this view, the
    // rows it spreads across itself and its autoresizing mask; made on first use.
    [[nodiscard]] ViewLayout& layoutData();
    [[nodiscard]] const ViewLayout* layoutDataIfAny() const { return m_layoutData.get(); }
    // One of this view's constraints by its identifier, or null.
    [[nodiscard]] LayoutConstraint* constraintNamed(const QString& identifier) const;
    // A view makes or updates its own constraints here; runs before the next layout after
    // setNeedsUpdateConstraints, or at once with updateConstraintsIfNeeded.
    virtual void updateConstraints() {}
    void setNeedsUpdateConstraints();
    void updateConstraintsIfNeeded();
    [[nodiscard]] virtual QSizeF sizeThatFits(const QSizeF& size) const;
    void sizeToFit();

    // Gesture recognisers see the touches of this view and of its subviews.
    void addGestureRecognizer(GestureRecognizer* recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    [[nodiscard]] QList<GestureRecognizer*> gestureRecognizers() const;

    // The whole pixels a view of this frame covers: its origin and size rounded, as views are placed.
    [[nodiscard]] static QRect pixelsOf(const QRectF& frame);

    // How many pixels of the window one point is: 1 in a window of the phone's own size, set by
    // the window when it is resized. Every view's widget geometry, painter and touches follow it.
    [[nodiscard]] static qreal pixelsPerPoint() { return s_pixelsPerPoint; }
    // A point of this view in its widget's pixels, and back.
    [[nodiscard]] QPointF pixelsFromPoint(const QPointF& point) const { return pixelOriginOfPoints() + point * s_pixelsPerPoint; }
    [[nodiscard]] QPointF pointFromPixels(const QPointF& pixels) const { return (pixels - pixelOriginOfPoints()) / s_pixelsPerPoint; }
    // The view's whole pixels, in points: what its painting covers (the bounds, rounded).
    [[nodiscard]] QRectF paintedBounds() const;
    // A font of points as a plain widget inside a view (an editor) must be given it.
    [[nodiscard]] static QFont fontInPixels(const QFont& font);
    // Draws with `draw` as a subview of this frame would be drawn: from its whole-pixel origin,
    // clipped to its whole pixels (within whatever the painter clips to already). For a view that
    // draws what used to be subviews of its own.
    static void drawAsSubview(QPainter& painter, const QRectF& frame, const std::function<void(QPainter&)>& draw);

    // Animations: changes of frame and alpha made inside `animations` are drawn over
    // `duration` seconds on the scheduler's clock; completion gets true when they ran to the end.
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});
    // A change of look (for example a button's state) shown as a cross-fade of the view.
    static void transition(View* view, double duration, const std::function<void()>& changes,
                           std::function<void(bool)> completion = {});
    static void setAnimationsEnabled(bool enabled);
    // True while an animation or a transition of this view is running.
    [[nodiscard]] bool isAnimating() const;
    // True while an animation moves this view's frame (it is not yet where it comes to rest).
    [[nodiscard]] bool isMoving() const;

protected:
    // Where the view's point (0, 0) lies in its widget's pixels: the origin, except in a window
    // whose phone-shaped content sits inside a margin.
    [[nodiscard]] virtual QPointF pixelOriginOfPoints() const { return {}; }
    // The scale changed and the widget was given its new pixels; a view that holds widgets of its
    // own (not views: an editor, a web page) fits them to its new pixels here.
    virtual void pixelScaleChanged() {}
    // Sets the scale and gives every view its pixels at it (the window, when it is resized).
    static void setPixelsPerPoint(qreal scale);
    // The pixels of a subview's frame in this view (the subview's widget geometry).
    [[nodiscard]] QRect pixelsOfSubview(const QRectF& frame) const;
    // Painting and hit-testing in points: each painter of a view is scaled to the window's scale.
    void initPainter(QPainter* painter) const override;

    // The view that receives subviews (a scroll view puts them into its moving content).
    [[nodiscard]] virtual View* subviewHost() { return this; }
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}

    // Touches in the view's coordinates. The base passes them on to the superview.
    virtual void touchesBegan(const QPointF& point);
    virtual void touchesMoved(const QPointF& point);
    virtual void touchesEnded(const QPointF& point);

    // A gesture took over the touch this view was following.
    virtual void touchesCancelled();

public:
    // Ends the touch this view follows as cancelled (a gesture recogniser took it over).
    void cancelTouches();
    [[nodiscard]] bool isTrackingTouch() const { return m_touchTaken && !m_touchCancelled; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Paints the background, corners and border; subclasses paint their content after it.
    void paintBackground(QPainter& painter);
    // Whether the view's own painting covers every pixel of its rectangle with opaque colour.
    // Told so (updateOpaque), the window skips painting what lies under the view: its
    // superview's fill and the siblings below, such as a drawer's side under the centre, which
    // was most of the fill work of a screen's first paint. A subclass that paints in its own way
    // answers for itself; the base answers only for a plain view (some subclasses leave their
    // background to their superview). A fading view (an opacity effect) is never taken as
    // opaque by the window, whatever this says.
    [[nodiscard]] virtual bool paintsOpaque() const;
    // Tells the window what paintsOpaque says now; called by the view whenever something the
    // answer depends on changes (subclasses: their own look).
    void updateOpaque();
    // An opaque square background: it alone covers the whole rectangle.
    [[nodiscard]] bool backgroundCoversBounds() const { return m_backgroundColor.alpha() == 255 && m_cornerRadius <= 0; }

private:
    friend class ViewAnimator;
    void applyGeometry(const QRectF& frame);
    void applyOpacity(qreal alpha);
    void attach(View* view, int index);
    // Rules first (constraints and autoresizing of the subviews), then layoutSubviews.
    void runLayout(const QSizeF& oldSize);

    static inline qreal s_pixelsPerPoint = 1.0;

    QRectF m_frame;
    QRectF m_presented;
    QColor m_backgroundColor = Qt::transparent;
    QColor m_borderColor = Qt::black;
    qreal m_alpha = 1.0;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    int m_tag = 0;
    bool m_clipsToBounds = false;
    bool m_userInteraction = true;
    bool m_multipleTouch = false;
    bool m_layoutPosted = false;
    bool m_touchTaken = false;
    bool m_touchCancelled = false;
    QList<GestureRecognizer*> m_recognizers;
    std::unique_ptr<ViewLayout> m_layoutData;
    bool m_needsUpdateConstraints = false;
};

template <typename Visit> void View::forEachSubview(Visit&& visit) const
{
    const View* host = const_cast<View*>(this)->subviewHost();
    for (QObject* child : host->children()) {
        if (auto* view = qobject_cast<View*>(child))
            visit(view);
    }
}
