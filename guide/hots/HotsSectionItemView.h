#pragma once

#include "data/records/ChannelModel.h"
#include "platform/ui/View.h"

class ImageView;
class Label;
class TapGestureRecognizer;

// One item of a hot sections row: the section's title over its programme (poster, programme
// name and start time), framed by a one-pixel grey border. Until filled it reads "暂无数据".
// The programme part is drawn by the item itself here; the guide's shared programme view is
// not part of this tree yet.
class HotsSectionItemView : public View {
    Q_OBJECT

public:
    static constexpr auto kEmptyText = "暂无数据";
    static constexpr auto kPlaceholder = "bg_pgm_default";

    explicit HotsSectionItemView(const QRectF& frame = QRectF());

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] ImageView* posterView() const { return m_posterView; }
    [[nodiscard]] Label* programmeNameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* timeLabel() const { return m_timeLabel; }
    [[nodiscard]] TapGestureRecognizer* tapGesture() const { return m_tapGesture; }

    // Section title, poster, programme name (the section name when it has none) and start
    // time as "HH:mm" ("00:00" when it cannot be read).
    void configure(const ChannelModel& item);
    [[nodiscard]] static QString shortTime(const QString& serverTime);

    void layoutSubviews() override;

private:
    Label* m_titleLabel = nullptr;
    ImageView* m_posterView = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_timeLabel = nullptr;
    TapGestureRecognizer* m_tapGesture = nullptr;
};
