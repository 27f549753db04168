#pragma once

#include "guide/live/LiveItemView.h"
#include "guide/live/LiveProgressView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

// One row of the live channel list: logo, number and name of a channel, what it shows now and
// next with the progress of the current programme, and three buttons: the schedule, the
// programme detail (the row's text area) and the switch of the TV to the channel.
class ChannelItemView final : public View {
    Q_OBJECT

public:
    static constexpr auto kNibName = "ChannelItemView";
    static constexpr int kLiveLayout = 0;

    explicit ChannelItemView(const QRectF& frame = QRectF());
    // The layout for a screen-wide row, styled as after loading.
    [[nodiscard]] static ChannelItemView* makeFromNib(qreal width);

    void awakeFromNib();
    // 0: the live layout (the programme lines replace the programme card).
    void setItemType(int itemType);
    [[nodiscard]] int itemType() const { return m_itemType; }

    [[nodiscard]] ImageView* iconView() const { return m_iconView; }
    [[nodiscard]] Label* channelNumLabel() const { return m_channelNumLabel; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* timeLabel() const { return m_timeLabel; }
    [[nodiscard]] LiveItemView* liveView() const { return m_liveView; }
    [[nodiscard]] View* tipsView() const { return m_tipsView; }
    [[nodiscard]] LiveProgressView* progressView() const { return m_progressView; }
    [[nodiscard]] Button* epgButton() const { return m_epgButton; }
    [[nodiscard]] Button* actionBtn() const { return m_actionBtn; }
    [[nodiscard]] Button* rcButton() const { return m_rcButton; }

    void layoutSubviews() override;

private:
    QPointer<ImageView> m_iconView;
    QPointer<Label> m_channelNumLabel;
    QPointer<Label> m_titleLabel;
    QPointer<Label> m_nameLabel;
    QPointer<Label> m_timeLabel;
    QPointer<LiveItemView> m_liveView;
    QPointer<View> m_tipsView;
    QPointer<LiveProgressView> m_progressView;
    QPointer<Button> m_epgButton;
    QPointer<Button> m_actionBtn;
    QPointer<Button> m_rcButton;
    int m_itemType = -1;
};
