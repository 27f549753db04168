/*
 * A slider that shows a value popup above its thumb. The popup view is made in the constructor as
 * the slider's own subview and is moved to the slider's superview when there is one.
 * positionAndUpdatePopupView recomputes the popup's frame from the thumb in whichever view holds
 * it and passes the value on. The tracking methods fade the popup in and out unless
 * setPopoverVisible(true) keeps it shown.
 */
#include "kit/ANPopoverSlider.h"

#include <cmath>

namespace {

// The popup is the thumb's rectangle widened by 20 on each side and grown by 6 above and below.
constexpr qreal kPopupSideGrowth = 20;
constexpr qreal kPopupVerticalGrowth = 6;

} // namespace

ANPopoverSlider::ANPopoverSlider(const QRectF& frame)
    : Slider(frame)
{
    constructSlider();
}

ANPopoverSlider::~ANPopoverSlider()
{
    // The popup is deleted here only when hosted outside the slider; while it is the slider's
    // child, Qt's parent ownership deletes it.
    if (m_popupView && m_popupView->parentWidget() != this)
        delete m_popupView.data();
}

void ANPopoverSlider::constructSlider()
{
    m_popupView = new ANPopoverView(QRectF());
    m_popupView->setBackgroundColor(Qt::transparent);
    m_popupView->setAlpha(m_visible ? 1.0 : 0.0);
    m_popupView->setUserInteractionEnabled(false);
    addSubview(m_popupView);
}

QRectF ANPopoverSlider::thumbRect() const
{
    return thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value());
}

void ANPopoverSlider::positionAndUpdatePopupView()
{
    QRectF rect = thumbRect();
    // A thumb 30 high at y = 5 moves up to y = -25, then grows to y = -31 with height 42 and 40
    // more width.
    rect.translate(0, -std::floor(rect.height()));
    rect.adjust(-kPopupSideGrowth, -kPopupVerticalGrowth, kPopupSideGrowth, kPopupVerticalGrowth);
    m_popupFrame = rect;
    // In the superview's space the slider's frame origin is added; in the slider's own space the
    // rectangle is used as it is.
    if (View* host = m_popupView->superview(); host && host != this)
        m_popupView->setFrame(rect.translated(frame().topLeft()));
    else
        m_popupView->setFrame(rect);
    m_popupView->setValue(value());
}

void ANPopoverSlider::fadePopupViewInAndOut(bool fadeIn)
{
    // A popover kept visible through setPopoverVisible is never faded.
    if (m_visible)
        return;
    View::animate(kFadeDuration, [this, fadeIn] { m_popupView->setAlpha(fadeIn ? 1.0 : 0.0); });
}

void ANPopoverSlider::setPopoverVisible(bool visible)
{
    m_visible = visible;
    m_popupView->setAlpha(visible ? 1.0 : 0.0);
    positionAndUpdatePopupView();
}

void ANPopoverSlider::didMoveToSuperview()
{
    if (!m_popupView)
        return;
    if (View* host = superview()) {
        // Raising keeps the popup above sibling views that the host added earlier.
        host->addSubview(m_popupView);
        m_popupView->raise();
    } else {
        addSubview(m_popupView);
    }
    positionAndUpdatePopupView();
}

void ANPopoverSlider::moveEvent(QMoveEvent* event)
{
    Slider::moveEvent(event);
    if (m_popupView)
        positionAndUpdatePopupView();
}

void ANPopoverSlider::showEvent(QShowEvent* event)
{
    Slider::showEvent(event);
    if (m_popupView)
        m_popupView->setHidden(false);
}

void ANPopoverSlider::hideEvent(QHideEvent* event)
{
    Slider::hideEvent(event);
    // Only a popup hosted outside is hidden here; as a child it already hides with the slider.
    if (m_popupView && m_popupView->parentWidget() != this)
        m_popupView->setHidden(true);
}

void ANPopoverSlider::layoutSubviews()
{
    Slider::layoutSubviews();
    if (m_popupView)
        positionAndUpdatePopupView();
}

bool ANPopoverSlider::beginTracking(const QPointF& point)
{
    // The popup fades in only when the press lands within kThumbTouchMargin of the thumb; a press
    // elsewhere starts tracking without showing it.
    const QRectF reach = thumbRect().adjusted(-kThumbTouchMargin, -kThumbTouchMargin, kThumbTouchMargin, kThumbTouchMargin);
    if (reach.contains(point)) {
        positionAndUpdatePopupView();
        fadePopupViewInAndOut(true);
    }
    return Slider::beginTracking(point);
}

bool ANPopoverSlider::continueTracking(const QPointF& point)
{
    positionAndUpdatePopupView();
    return Slider::continueTracking(point);
}

void ANPopoverSlider::endTracking(const QPointF& point)
{
    // The fade-out starts before the base class finishes tracking.
    fadePopupViewInAndOut(false);
    Slider::endTracking(point);
}
