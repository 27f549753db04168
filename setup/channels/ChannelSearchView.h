#pragma once

#include "platform/ui/View.h"

class Button;
class ImageView;
class TableView;
class TextField;

// Page 2 of the channel table editor: a search field on its background picture with a round
// search button beside it, and the found channels below. The editor is the field's delegate,
// the button's target and the table's data source.
class ChannelSearchView final : public View {
    Q_OBJECT

public:
    explicit ChannelSearchView(const QRectF& frame = QRectF());

    // The empty left inset of the field at a screen width: 38 from 414 points on, 32 above 320,
    // else 28.
    [[nodiscard]] static qreal leftInset(qreal screenWidth);

    [[nodiscard]] TextField* searchField() const { return m_searchField; }
    [[nodiscard]] ImageView* searchFieldBackground() const { return m_fieldBackground; }
    [[nodiscard]] TableView* searchTableView() const { return m_searchTableView; }
    [[nodiscard]] Button* searchButton() const { return m_searchButton; }

    void layoutSubviews() override;

private:
    ImageView* m_fieldBackground = nullptr;
    TextField* m_searchField = nullptr;
    Button* m_searchButton = nullptr;
    TableView* m_searchTableView = nullptr;
};
