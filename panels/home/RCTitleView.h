#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QRectF>

class RCTitleViewDelegate {
public:
    virtual ~RCTitleViewDelegate() = default;
    // The title view's action button was pressed (the key panels rename their remote here).
    virtual void actionButtonClicked(Button* /*button*/) {}
};

// The remote screens' navigation title: a title label, a small round dot showing whether the
// IR accessory is connected, and an action button handed to an optional delegate. The dot's
// state is shown, not kept: statusOn() is always false. Made by the nib "RCTitleView". The dot
// takes no touch (the button over the whole title does), so the title view draws it itself
// rather than holding a view for it; a screen reader hears its state in the title view's
// accessible description.
class RCTitleView final : public View {
    Q_OBJECT

public:
    static constexpr auto kNibName = "RCTitleView";

    explicit RCTitleView(const QRectF& frame = QRectF());

    // The nib's layout: the label, a 10-point dot in its nib colour and the button, wired.
    [[nodiscard]] static RCTitleView* makeFromNib();

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    void setTitleLabel(Label* label) { m_titleLabel = label; }
    // The dot as drawn: its colour, its place in the title view and its corner radius (round
    // for the screen: its height x (W / 320) x 0.5).
    [[nodiscard]] QColor statusColor() const { return m_statusColor; }
    [[nodiscard]] QRectF statusDotFrame() const { return m_statusDotFrame; }
    [[nodiscard]] qreal statusDotRadius() const { return m_statusDotRadius; }
    [[nodiscard]] Button* actionButton() const { return m_actionButton; }
    void setActionButton(Button* button);
    [[nodiscard]] RCTitleViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(RCTitleViewDelegate* delegate) { m_delegate = delegate; }

    // Green when on, white at 50 % when off.
    void setStatusOn(bool on);
    [[nodiscard]] bool statusOn() const { return false; }

    void actionButtonPressed(Button* sender);

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QRect statusDotPixels() const;

    QPointer<Label> m_titleLabel;
    QColor m_statusColor;
    QRectF m_statusDotFrame;
    qreal m_statusDotRadius = 0;
    QPointer<Button> m_actionButton;
    RCTitleViewDelegate* m_delegate = nullptr;
};
