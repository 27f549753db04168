#pragma once

#include "platform/core/Registry.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>

class BarButtonItem;
class Button;
class Label;

// The bar at the top of a navigation stack: the top screen's title (or title view) in the
// middle, its items on the left and right, or a back button. It reaches up under the status
// bar; its own content is 44 points high below that.
class NavigationBar : public View {
    Q_OBJECT

public:
    static constexpr qreal kHeight = 44;
    using SizeRule = std::function<std::optional<QSizeF>(const NavigationBar* bar, const QSizeF& proposed)>;

    explicit NavigationBar(const QRectF& frame = QRectF());

    // What the bar shows; `backTitle` is set when a back button should show.
    void showItem(NavigationItem* item, const std::optional<QString>& backTitle, std::function<void()> backAction);
    [[nodiscard]] NavigationItem* topItem() const { return m_item; }

    [[nodiscard]] QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    [[nodiscard]] QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    [[nodiscard]] QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    [[nodiscard]] QPixmap backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QPixmap& image);
    // The thin line under the bar; hidden when an empty shadow image is set.
    [[nodiscard]] bool isShadowHidden() const { return m_shadowHidden; }
    void setShadowHidden(bool hidden);
    [[nodiscard]] bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    // A colour laid over the bar's background (set and reset by screens with a bar of their own look).
    [[nodiscard]] QColor overlayColor() const { return m_overlay; }
    void setOverlayColor(const QColor& color);
    void resetOverlay();

    // Height of the status bar area the bar reaches under.
    [[nodiscard]] qreal statusAreaHeight() const { return m_statusArea; }
    void setStatusAreaHeight(qreal height);

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Button* backButton() const { return m_backButton; }
    [[nodiscard]] QList<Button*> itemButtons() const { return m_itemButtons; }
    // What the bar shows for one of its top item's bar items: the button made for it, or the
    // item's own view; null when the item is not one of them.
    [[nodiscard]] View* viewForBarButtonItem(const BarButtonItem* item) const;

    // The bar's own height (44) unless a rule installed for every bar answers otherwise.
    [[nodiscard]] QSizeF sizeThatFits(const QSizeF& size) const override;
    [[nodiscard]] QSizeF defaultSizeThatFits(const QSizeF& size) const;
    // The rule in use; a test scopes it with corvex::Scoped<NavigationBar::SizeRuleRegistry>.
    struct SizeRuleTag;
    using SizeRuleRegistry = corvex::Registry<SizeRuleTag, SizeRule>;
    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    View* viewForItem(BarButtonItem* item);

    QPointer<NavigationItem> m_item;
    std::optional<QString> m_backTitle;
    std::function<void()> m_backAction;
    Label* m_titleLabel = nullptr;
    Button* m_backButton = nullptr;
    QList<Button*> m_itemButtons;
    QList<QPointer<View>> m_leftViews;
    QList<QPointer<View>> m_rightViews;
    QPointer<View> m_titleView;
    QColor m_barTint = QColor(247, 247, 247);
    QColor m_tint = SystemColors::tint();
    QColor m_titleColor = Qt::black;
    QColor m_overlay;
    QFont m_titleFont;
    QPixmap m_backgroundImage;
    qreal m_statusArea = 20;
    bool m_shadowHidden = false;
    bool m_translucent = true;
};
