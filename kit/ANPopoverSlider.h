#pragma once

#include "kit/ANPopoverView.h"
#include "platform/ui/Slider.h"

#include <QPointer>

// A slider that shows its value in a bubble above the thumb while the thumb is dragged, or all
// the time when `visible` is set.
class ANPopoverSlider final : public Slider {
    Q_OBJECT

public:
    static constexpr qreal kThumbTouchMargin = 12;
    static constexpr double kFadeDuration = 0.5;

    explicit ANPopoverSlider(const QRectF& frame = QRectF());
    ~ANPopoverSlider() override;

    [[nodiscard]] ANPopoverView* popupView() const { return m_popupView; }
    // `visible`: the bubble shows all the time (named apart from the widget's own visibility).
    [[nodiscard]] bool isPopoverVisible() const { return m_visible; }
    void setPopoverVisible(bool visible);
    // The thumb's rectangle for the current bounds, track and value.
    [[nodiscard]] QRectF thumbRect() const;
    // Puts the bubble over the thumb and shows the current value.
    void positionAndUpdatePopupView();
    // The bubble's frame in the slider's coordinates. The bubble lies above the slider, outside
    // its bounds, so it is drawn by the slider's superview, moved along with the slider.
    [[nodiscard]] QRectF popupFrame() const { return m_popupFrame; }
    // Fades the bubble in or out over 0.5 s; nothing while `visible` is set.
    void fadePopupViewInAndOut(bool fadeIn);

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool beginTracking(const QPointF& point) override;
    bool continueTracking(const QPointF& point) override;
    void endTracking(const QPointF& point) override;

private:
    void constructSlider();

    QPointer<ANPopoverView> m_popupView;
    QRectF m_popupFrame;
    bool m_visible = false;
};
