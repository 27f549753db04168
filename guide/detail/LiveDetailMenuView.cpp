/*
 * Builds the live page's menu row. The constructor adds six image buttons in Item order, and each
 * button's tap hands its Item to the page's block. spreadShownButtons lays out only the visible
 * children, in their current subview order, and centres each one vertically in the row.
 */
#include "guide/detail/LiveDetailMenuView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"

namespace {

const QColor kMenuGround(247, 247, 247);

} // namespace

LiveDetailMenuView::LiveDetailMenuView(qreal width, TapBlock tapped)
    : View(QRectF(0, 0, width, kHeight))
    , m_tapped(std::move(tapped))
{
    setName(QStringLiteral("menuView"));
    setBackgroundColor(kMenuGround);
    // The buttons are added in Item order, so m_buttons can be indexed by int(item); reordering
    // these calls would make button() return the wrong button.
    addButton(Item::Order, QStringLiteral("btnOrder"), QStringLiteral("btnOrderOff"), QStringLiteral("btnOrderOn"));
    addButton(Item::Favorite, QStringLiteral("btnFavorite"), QStringLiteral("icon_favorite"), QStringLiteral("icon_favorite_hl"));
    addButton(Item::Remote, QStringLiteral("remoteButton"), QStringLiteral("btn_live_remote"), QString());
    addButton(Item::AddWeibo, QStringLiteral("btnAddWeibo"), QStringLiteral("btn_live_weibo"), QString());
    addButton(Item::Barrage, QStringLiteral("btnBarrage"), QStringLiteral("btn_live_barrage"), QStringLiteral("btn_live_barrage_sel"));
    addButton(Item::Share, QStringLiteral("btnShare"), QStringLiteral("btn_shared"), QString());
}

void LiveDetailMenuView::addButton(Item item, const QString& name, const QString& image, const QString& selectedImage)
{
    auto* button = new Button(QRectF(0, 0, kButtonSize, kButtonSize));
    button->setName(name);
    button->setImage(ImageView::imageNamed(image));
    // With an empty name, no image is set for the selected state.
    if (!selectedImage.isEmpty())
        button->setImage(ImageView::imageNamed(selectedImage), ControlState::Selected);
    // The button is the row's child: while it can be tapped the row is there.
    button->addTarget(ControlEvent::TouchUpInside, [this, item](Control*) {
        if (m_tapped)
            m_tapped(item);
    });
    addSubview(button);
    m_buttons << button;
}

Button* LiveDetailMenuView::button(Item item) const
{
    // QList::value gives a null QPointer for an index out of range.
    return m_buttons.value(int(item));
}

void LiveDetailMenuView::moveToEnd(Item item)
{
    if (Button* shown = button(item))
        bringSubviewToFront(shown);
}

void LiveDetailMenuView::spreadShownButtons()
{
    QList<View*> shown;
    // Every visible child takes part, in subview order, which is why moveToEnd changes the
    // position of a button in the row.
    for (View* child : subviews()) {
        if (!child->isHidden())
            shown << child;
    }
    Layout::spreadRow(this, shown, kInset, kInset);
    for (View* child : std::as_const(shown))
        child->setFrame(QRectF(child->frame().x(), (kHeight - kButtonSize) / 2, kButtonSize, kButtonSize));
}
