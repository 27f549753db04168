#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

// A programme card of the guide: a poster, a text area with the channel logo, the channel's
// name, a start time and the programme's name, in three layouts (ShowType). The hot sections
// build and fill it; the channel rows' live layout does without it.
class ProgramView final : public View {
    Q_OBJECT

public:
    enum class ShowType { Text = 0, Poster = 1, PosterAndText = 2 };

    static constexpr qreal kPosterStrip = 28; // free strip under a poster card
    static constexpr qreal kLogoSide = 52;
    static constexpr qreal kProgrammeNameWidth = 380;

    explicit ProgramView(const QRectF& frame = QRectF());
    ~ProgramView() override;

    // Builds the card's views for its bounds of this moment, then applies the text layout.
    void initUI();
    // Types outside the three are only stored.
    void setShowType(int showType);
    [[nodiscard]] int showType() const { return m_showType; }

    [[nodiscard]] ImageView* bgImageView() const { return m_bgImageView; }
    [[nodiscard]] ImageView* showImageView() const { return m_showImageView; }
    [[nodiscard]] View* pgInfoView() const { return m_pgInfoView; }
    [[nodiscard]] ImageView* tvLogo() const { return m_tvLogo; }
    [[nodiscard]] Label* channelNameLabel() const { return m_channelNameLabel; }
    [[nodiscard]] Label* timeLabel() const { return m_timeLabel; }
    [[nodiscard]] Label* programNameLabel() const { return m_programNameLabel; }

private:
    void placeTexts(qreal hiddenLogoTopRatio);

    QPointer<ImageView> m_bgImageView;
    QPointer<ImageView> m_showImageView;
    QPointer<View> m_pgInfoView;
    QPointer<ImageView> m_tvLogo;
    QPointer<Label> m_channelNameLabel;
    QPointer<Label> m_timeLabel;
    QPointer<Label> m_programNameLabel;
    int m_showType = 0;
};
