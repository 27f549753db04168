#pragma once

#include "guide/live/LiveProgressView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

// One programme tile of the reserved programmes list: poster, programme name, broadcast time
// and channel logo, with a play mark and buttons that open the programme. Made from the nib
// "PGMItemView" at its nib size and scaled by the list; a thin white border frames it.
class PGMItemView final : public View {
    Q_OBJECT

public:
    static constexpr auto kNibName = "PGMItemView";
    // The tile's size in its nib, for a screen 320 points wide.
    static constexpr qreal kNibWidth = 99;
    static constexpr qreal kNibHeight = 140;

    explicit PGMItemView(const QRectF& frame = QRectF(0, 0, kNibWidth, kNibHeight));
    // loadFromNibNoOwner: a fresh tile from the nib.
    [[nodiscard]] static PGMItemView* loadFromNib();

    [[nodiscard]] ImageView* logoView() const { return m_logoView; }
    [[nodiscard]] Label* timeLabel() const { return m_timeLabel; }
    [[nodiscard]] LiveProgressView* progressView() const { return m_progressView; }
    [[nodiscard]] View* infoBgView() const { return m_infoBgView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] ImageView* imageView() const { return m_imageView; }
    [[nodiscard]] Label* hdLabel() const { return m_hdLabel; }
    [[nodiscard]] ImageView* playIcon() const { return m_playIcon; }
    [[nodiscard]] View* tipsView() const { return m_tipsView; }
    [[nodiscard]] Button* rcButton() const { return m_rcButton; }
    [[nodiscard]] Button* detailButton() const { return m_detailButton; }

    void layoutSubviews() override;

private:
    QPointer<ImageView> m_logoView;
    QPointer<Label> m_timeLabel;
    QPointer<LiveProgressView> m_progressView;
    QPointer<View> m_infoBgView;
    QPointer<Label> m_titleLabel;
    QPointer<ImageView> m_imageView;
    QPointer<Label> m_hdLabel;
    QPointer<ImageView> m_playIcon;
    QPointer<View> m_tipsView;
    QPointer<Button> m_rcButton;
    QPointer<Button> m_detailButton;
};
