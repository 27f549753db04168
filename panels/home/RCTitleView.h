#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

class RCTitleViewDelegate {
public:
    virtual ~RCTitleViewDelegate() = default;
    // The title view's action button was pressed (the key panels rename their remote here).
    virtual void actionButtonClicked(Button* /*button*/) {}
};

// The remote screens' navigation title: a title label, a small round dot showing whether the
// IR accessory is connected, and an action button handed to an optional delegate. The dot's
// state is shown, not kept: statusOn() is always false. Made by the nib "RCTitleView".
class RCTitleView final : public View {
    Q_OBJECT

public:
    static constexpr auto kNibName = "RCTitleView";

    explicit RCTitleView(const QRectF& frame = QRectF());

    // The nib's layout: the label, a 10-point dot in its nib colour and the button, wired.
    [[nodiscard]] static RCTitleView* makeFromNib();

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    void setTitleLabel(Label* label) { m_titleLabel = label; }
    [[nodiscard]] View* statusIconView() const { return m_statusIconView; }
    // Keeps the dot and makes it round for the screen: radius h x (W / 320) x 0.5.
    void setStatusIconView(View* view);
    [[nodiscard]] Button* actionButton() const { return m_actionButton; }
    void setActionButton(Button* button);
    [[nodiscard]] RCTitleViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(RCTitleViewDelegate* delegate) { m_delegate = delegate; }

    // Green when on, white at 50 % when off.
    void setStatusOn(bool on);
    [[nodiscard]] bool statusOn() const { return false; }

    void actionButtonPressed(Button* sender);

    void layoutSubviews() override;

private:
    QPointer<Label> m_titleLabel;
    QPointer<View> m_statusIconView;
    QPointer<Button> m_actionButton;
    RCTitleViewDelegate* m_delegate = nullptr;
};
