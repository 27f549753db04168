#pragma once

#include "platform/core/Registry.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QString>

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
    ~NavigationBar() override;

    // What the bar shows; `backTitle` is set when a back button should show.
    void showItem(NavigationItem* item, const std::optional<QString>& backTitle, std::function<void()> backAction);
    [[nodiscard]] NavigationItem* topItem() const { return m_item; }

    [[nodiscard]] QColor barTintColor() const { return m_barTint; }
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    [[nodiscard]] QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    [[nodiscard]] QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    [[nodiscard]] QPixmap backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QPixmap& image);
    // The thin line under the bar; hidden when an empty shadow image is set.
    void setShadowHidden(bool hidden);
    [[nodiscard]] bool isTranslucent() const { return m_translucent; }
    // A colour laid over the bar's background (set and reset by screens with a bar of their own look).
    [[nodiscard]] QColor overlayColor() const { return m_overlay; }
    void setOverlayColor(const QColor& color);
    void resetOverlay();

    // Height of the status bar area the bar reaches under.
    void setStatusAreaHeight(qreal height);

    // What the bar shows now; a hidden bar brings its views up to date first (see rebuild).
    [[nodiscard]] Label* titleLabel() const;
    [[nodiscard]] Button* backButton() const;
    [[nodiscard]] QList<Button*> itemButtons() const;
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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The view shown for one bar item: the button made for it here, with what it was made from,
    // or the item's own view.
    struct ItemView {
        QPointer<BarButtonItem> item;
        QPointer<View> view;
        bool made = false;
        QString title;
        qint64 imageKey = 0;
        bool enabled = true;
        QColor itemTint;
        // The colour the made button's title has.
        QColor tint;
    };
    enum class Side { Left, Right };

    void rebuild();
    void catchUp() const;
    void makeTitleLabel();
    void apply();
    [[nodiscard]] bool isExplicitlyHidden() const;
    void placeTitleView(View* wanted);
    void placeBackButton(bool wanted);
    QList<ItemView> placeItems(const QList<BarButtonItem*>& items, Side side, QList<ItemView>& old);
    [[nodiscard]] ItemView makeButton(BarButtonItem* item) const;
    void tintButton(Button* button, const QColor& color) const;
    static void retire(Button* button);
    void drop(ItemView& gone);
    void keepOrder();
    void takeOutStale();
    [[nodiscard]] QColor tintFor(const ItemView& shown) const;

    QPointer<NavigationItem> m_item;
    std::optional<QString> m_backTitle;
    std::function<void()> m_backAction;
    // Made when a title first shows without a title view, or when asked for (titleLabel()).
    Label* m_titleLabel = nullptr;
    Button* m_backButton = nullptr;
    // What the back button shows, to tell whether it still fits.
    QString m_backButtonTitle;
    QPointF m_backButtonOffset;
    QColor m_backButtonTint;
    QList<ItemView> m_left;
    QList<ItemView> m_right;
    QPointer<View> m_titleView;
    // The item the title view came from: a title view taken out after its item is gone has no
    // one else to delete it.
    QPointer<NavigationItem> m_titleViewOwner;
    // Changes made while the bar is hidden wait until it shows or is read.
    bool m_stale = false;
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
