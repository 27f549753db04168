#pragma once

#include "data/records/ChannelModel.h"
#include "platform/ui/View.h"

class Label;
class ProgramView;
class TapGestureRecognizer;

// One item of a hot sections row: the section's title with its programme card (the guide's
// ProgramView), framed by a one-pixel grey border. The card takes the item's picture kind: a
// text card without a picture, a poster card, or the poster beside the texts. Until filled the
// card reads "暂无数据".
class HotsSectionItemView final : public View {
    Q_OBJECT

public:
    static constexpr auto kEmptyText = "暂无数据";
    static constexpr auto kPlaceholder = "bg_pgm_default";

    explicit HotsSectionItemView(const QRectF& frame = QRectF());

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] ProgramView* pgmView() const { return m_pgmView; }
    [[nodiscard]] TapGestureRecognizer* tapGesture() const { return m_tapGesture; }

    // Section title, programme name (the section name when it has none), start time as "HH:mm"
    // ("00:00" when it cannot be read), poster, and the card's layout from the picture kind.
    void configure(const ChannelModel& item);
    [[nodiscard]] static QString shortTime(const QString& serverTime);

    void layoutSubviews() override;

private:
    void placeTitle();

    Label* m_titleLabel = nullptr;
    ProgramView* m_pgmView = nullptr;
    TapGestureRecognizer* m_tapGesture = nullptr;
};
