#pragma once

#include "guide/live/LiveProgressView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

#include <functional>

// One programme card of the programme grid: the current programme of a channel with its start,
// logo, picture, HD mark and progress, a button that opens the programme detail and one that
// switches the TV to the channel. A channel without a logo (or whose logo cannot be had) shows
// its name in the logo's place, so that such cards can be told apart. It holds no data: the grid fills its views, tags both buttons
// with the card's row and gives it three handlers, through which it reports taps. A hint can be
// laid over the card; it fades away a moment after a tap on it.
class PGMCollectionViewCell final : public CollectionViewCell {
    Q_OBJECT

public:
    using Handler = std::function<void(PGMCollectionViewCell* cell)>;

    static constexpr auto kNibName = "PGMCollectionViewCell";
    static constexpr double kTipsFadeDelay = 1.0;
    static constexpr double kTipsFadeDuration = 0.5;

    explicit PGMCollectionViewCell(const QRectF& frame = QRectF());

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* timeLabel() const { return m_timeLabel; }
    [[nodiscard]] ImageView* logoView() const { return m_logoView; }
    [[nodiscard]] Label* channelNameLabel() const { return m_channelNameLabel; }
    [[nodiscard]] ImageView* imageView() const { return m_imageView; }
    [[nodiscard]] LiveProgressView* progressView() const { return m_progressView; }
    [[nodiscard]] Button* HDView() const { return m_HDView; }
    [[nodiscard]] Label* hdLabel() const { return m_hdLabel; }
    [[nodiscard]] View* tipsView() const { return m_tipsView; }
    [[nodiscard]] Button* detailButton() const { return m_detailButton; }
    [[nodiscard]] Button* rcButton() const { return m_rcButton; }
    [[nodiscard]] Button* tipsButton() const { return m_tipsButton; }

    void setDetailButtonClickedHandler(Handler handler) { m_detailButtonClickedHandler = std::move(handler); }
    void setRemoteButtonClickedHandler(Handler handler) { m_remoteButtonClickedHandler = std::move(handler); }
    void setShowTipsHandler(Handler handler) { m_showTipsHandler = std::move(handler); }
    // Kept for the grid; the card does not read it.
    QString time;

    // The channel's logo, or its name while there is none to show.
    void setChannelLogo(const QString& logoUrl, const QString& channelName);

    void detailDidClick();
    void remoteDidClick();
    void showTips();
    void displayTipsView();
    // With no sender (the grid's call) the hint goes at once; with a control of the card it
    // fades out after a moment.
    void hideTipsView(QObject* sender);

    void layoutSubviews() override;

private:
    void awakeFromNib();

    QPointer<Label> m_titleLabel;
    QPointer<Label> m_timeLabel;
    QPointer<ImageView> m_logoView;
    QPointer<Label> m_channelNameLabel;
    QPointer<ImageView> m_imageView;
    QPointer<LiveProgressView> m_progressView;
    QPointer<Button> m_HDView;
    QPointer<Label> m_hdLabel;
    QPointer<View> m_tipsView;
    QPointer<Button> m_detailButton;
    QPointer<Button> m_rcButton;
    QPointer<Button> m_tipsButton;
    Handler m_detailButtonClickedHandler;
    Handler m_remoteButtonClickedHandler;
    Handler m_showTipsHandler;
    // Each show or hide of the hint ends any fade started before it.
    quint64 m_tipsGeneration = 0;
};
