#pragma once

#include "platform/ui/View.h"

class TableView;

// Page 1 of the channel table editor: the server's channel categories on the left, the
// channels of the selected category on the right, on a panel that casts a shadow to the left.
// The editor is the data source and delegate of both tables.
class ChannelAllView final : public View {
    Q_OBJECT

public:
    // The panel's shadow: offset (3, 0), black at 0.5 opacity, over a path 918 points high.
    static constexpr qreal kShadowOffsetX = 3;
    static constexpr qreal kShadowOpacity = 0.5;
    static constexpr qreal kShadowPathHeight = 918;

    explicit ChannelAllView(const QRectF& frame = QRectF());

    // The category list's width at a screen width.
    [[nodiscard]] static qreal categoryWidth(qreal screenWidth);

    [[nodiscard]] TableView* categoryTableView() const { return m_categoryTableView; }
    [[nodiscard]] TableView* channelTableView() const { return m_channelTableView; }
    [[nodiscard]] View* shadowView() const { return m_shadowView; }

    void layoutSubviews() override;

private:
    TableView* m_categoryTableView = nullptr;
    TableView* m_channelTableView = nullptr;
    View* m_shadowView = nullptr;
    View* m_shadowStrip = nullptr;
};
