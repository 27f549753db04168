#pragma once

#include "data/records/NewsModel.h"
#include "platform/ui/View.h"

class ImageView;
class Label;
class TapGestureRecognizer;

// One half of a news-video grid row: the item's picture, its title and its date under it. The
// view's tag holds the news id of the item it shows; its tap gesture is what the page listens
// to, reading that tag.
class LivePlayItemView final : public View {
    Q_OBJECT

public:
    static constexpr auto kPlaceholder = "default_header";
    // The half's own height; its width comes from the row.
    static constexpr qreal kHeight = 140;

    explicit LivePlayItemView(const QRectF& frame = QRectF());

    [[nodiscard]] ImageView* imageView() const { return m_imageView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* subTitleLabel() const { return m_subTitleLabel; }
    [[nodiscard]] TapGestureRecognizer* tapGesture() const { return m_tapGesture; }

    // Picture (`thumb`, placeholder until it loads), title, date, and the news id as tag.
    void configure(const NewsModel& news);

    void layoutSubviews() override;

private:
    ImageView* m_imageView = nullptr;
    Label* m_titleLabel = nullptr;
    Label* m_subTitleLabel = nullptr;
    TapGestureRecognizer* m_tapGesture = nullptr;
};
