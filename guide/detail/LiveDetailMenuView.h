#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class Button;

// The live page's menu row under the player or the poster, 44 points high on a light grey
// ground: reserve, favourite channel, switch the TV to the channel, write a review, bullet
// comments and share, each 40 points square. The shown ones spread over the row with 6-point
// insets, in the order they lie (a button brought to the front goes last). A tap hands the item
// to the tap block; the page decides which items show and what a tap does.
class LiveDetailMenuView final : public View {
    Q_OBJECT

public:
    enum class Item { Order, Favorite, Remote, AddWeibo, Barrage, Share };
    using TapBlock = std::function<void(Item item)>;

    static constexpr qreal kHeight = 44;
    static constexpr qreal kButtonSize = 40;
    static constexpr qreal kInset = 6;

    LiveDetailMenuView(qreal width, TapBlock tapped);

    [[nodiscard]] Button* button(Item item) const;
    // Puts the item's button last in the row.
    void moveToEnd(Item item);
    // Spreads the shown buttons over the row: after one is shown or hidden, or the row resized.
    void spreadShownButtons();

private:
    void addButton(Item item, const QString& name, const QString& image, const QString& selectedImage);

    QList<QPointer<Button>> m_buttons; // in the order of Item
    TapBlock m_tapped;
};
