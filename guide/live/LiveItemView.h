#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

// The two programme lines of a channel row, now and next, and the play mark of a channel with
// a live stream. Its fonts grow with the screen: the layout's sizes are for 320 points.
class LiveItemView final : public View {
    Q_OBJECT

public:
    static constexpr auto kNibName = "LiveItemView";
    // Label properties: the size the layout gave, and that size scaled for the screen.
    static constexpr auto kLayoutSizeProperty = "layoutPointSize";
    static constexpr auto kScaledSizeProperty = "scaledPointSize";

    explicit LiveItemView(const QRectF& frame = QRectF());
    [[nodiscard]] static LiveItemView* makeFromNib();

    [[nodiscard]] Label* curTimeLabel() const { return m_curTimeLabel; }
    [[nodiscard]] Label* nextTimeLabel() const { return m_nextTimeLabel; }
    [[nodiscard]] Label* curPGMNameLabel() const { return m_curPGMNameLabel; }
    [[nodiscard]] Label* nextPGMNameLabel() const { return m_nextPGMNameLabel; }
    [[nodiscard]] ImageView* playIconView() const { return m_playIconView; }

    // Colours and screen-scaled fonts, as after loading.
    void awakeFromNib();
    // Keeps the label's family; its size becomes the layout's size x (screen width / 320).
    void updateFontSizeForLabel(Label* label);

    void layoutSubviews() override;

    [[nodiscard]] static qreal scaledFontSize(qreal size, qreal screenWidth);

private:
    QPointer<Label> m_curTimeLabel;
    QPointer<Label> m_nextTimeLabel;
    QPointer<Label> m_curPGMNameLabel;
    QPointer<Label> m_nextPGMNameLabel;
    QPointer<ImageView> m_playIconView;
};
