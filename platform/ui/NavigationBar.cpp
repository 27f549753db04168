#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal kSideMargin = 8;
constexpr qreal kItemGap = 6;
constexpr qreal kTitleFontSize = 17;
constexpr qreal kItemFontSize = 16;
constexpr qreal kChevronWidth = 13;

NavigationBar::SizeRule& sizeRule()
{
    return NavigationBar::SizeRuleRegistry::current();
}

QPixmap chevron(const QColor& color)
{
    QPixmap pixmap(QSize(kChevronWidth, 22) * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    QPen pen(color, 3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(10, 2);
    path.lineTo(2, 11);
    path.lineTo(10, 20);
    painter.drawPath(path);
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

} // namespace

NavigationBar::NavigationBar(const QRectF& frame)
    : View(frame)
    , m_titleFont(boldSystemFont(kTitleFontSize))
{
}

NavigationBar::~NavigationBar()
{
    // A bar that went down while hidden may still hold views of an item it no longer shows:
    // they go back to that item, as they would have had the bar caught up.
    if (m_stale)
        takeOutStale();
}

void NavigationBar::showItem(NavigationItem* item, const std::optional<QString>& backTitle, std::function<void()> backAction)
{
    if (m_item != item) {
        if (m_item)
            disconnect(m_item, nullptr, this, nullptr);
        if (item)
            connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    m_item = item;
    m_backTitle = backTitle;
    // The back button reads the action when tapped: a new action needs no new button.
    m_backAction = std::move(backAction);
    rebuild();
}

Label* NavigationBar::titleLabel() const
{
    catchUp();
    if (!m_titleLabel)
        const_cast<NavigationBar*>(this)->makeTitleLabel();
    return m_titleLabel;
}

void NavigationBar::makeTitleLabel()
{
    auto* label = new Label();
    label->setTextAlignment(Qt::AlignHCenter);
    label->setFont(m_titleFont);
    label->setTextColor(m_titleColor);
    label->setUserInteractionEnabled(false);
    label->setText(m_item ? m_item->title() : QString());
    // Hidden before it joins the bar, so that a label behind a title view is never shown (and
    // never shown before: a view without a superview would become a window of its own).
    if (m_titleView)
        label->setHidden(true);
    m_titleLabel = label;
    // At the bottom of the bar, as if made with it.
    insertSubview(label, 0);
    layoutSubviews();
}

Button* NavigationBar::backButton() const
{
    catchUp();
    return m_backButton;
}

QList<Button*> NavigationBar::itemButtons() const
{
    catchUp();
    QList<Button*> buttons;
    for (const QList<ItemView>* side : {&m_left, &m_right}) {
        for (const ItemView& shown : *side) {
            if (shown.made && shown.view)
                buttons.append(static_cast<Button*>(shown.view.data()));
        }
    }
    return buttons;
}

View* NavigationBar::viewForBarButtonItem(const BarButtonItem* item) const
{
    catchUp();
    // The views follow the item's lists in order: every change of the lists updates them.
    if (!m_item || !item)
        return nullptr;
    if (const qsizetype at = m_item->leftBarButtonItems().indexOf(item); at >= 0)
        return at < m_left.size() ? m_left.at(at).view.data() : nullptr;
    if (const qsizetype at = m_item->rightBarButtonItems().indexOf(item); at >= 0)
        return at < m_right.size() ? m_right.at(at).view.data() : nullptr;
    return nullptr;
}

bool NavigationBar::isExplicitlyHidden() const
{
    return QWidget::isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void NavigationBar::rebuild()
{
    // A hidden bar (the holding stack's, while a tab page with a bar of its own shows) keeps
    // what it showed until it shows again: the items it is handed meanwhile may never be seen.
    if (isExplicitlyHidden()) {
        m_stale = true;
        return;
    }
    apply();
}

void NavigationBar::catchUp() const
{
    if (m_stale)
        const_cast<NavigationBar*>(this)->apply();
}

bool NavigationBar::event(QEvent* event)
{
    if (event->type() == QEvent::ShowToParent && m_stale)
        apply();
    return View::event(event);
}

void NavigationBar::apply()
{
    m_stale = false;
    NavigationItem* item = m_item;
    placeTitleView(item ? item->titleView() : nullptr);
    // The title's label is made once a title shows without a title view in its place (or when
    // it is asked for): a bar whose screens all bring a title view never needs it.
    if (!m_titleLabel && item && !m_titleView && !item->title().isEmpty())
        makeTitleLabel();
    if (m_titleLabel) {
        m_titleLabel->setText(item ? item->title() : QString());
        if (item) {
            if (m_titleLabel->textColor() != m_titleColor)
                m_titleLabel->setTextColor(m_titleColor);
            if (m_titleLabel->font() != m_titleFont)
                m_titleLabel->setFont(m_titleFont);
            if (m_titleLabel->isHidden() != bool(m_titleView))
                m_titleLabel->setHidden(bool(m_titleView));
        }
    }
    const QList<BarButtonItem*> left = item ? item->leftBarButtonItems() : QList<BarButtonItem*>{};
    placeBackButton(item && left.isEmpty() && m_backTitle && !item->hidesBackButton());

    // Views of items still shown stay; what is no longer shown goes.
    QList<ItemView> old = m_left + m_right;
    m_left = placeItems(left, Side::Left, old);
    m_right = placeItems(item ? item->rightBarButtonItems() : QList<BarButtonItem*>{}, Side::Right, old);
    for (ItemView& gone : old)
        drop(gone);
    keepOrder();
    layoutSubviews();
    if (item)
        update();
}

void NavigationBar::placeTitleView(View* wanted)
{
    if (m_titleView && m_titleView != wanted && m_titleView->superview() == this) {
        m_titleView->removeFromSuperview();
        if (!m_titleViewOwner)
            m_titleView->deleteLater();
    }
    m_titleView = wanted;
    m_titleViewOwner = wanted ? m_item : nullptr;
    if (wanted && wanted->superview() != this)
        addSubview(wanted);
}

void NavigationBar::placeBackButton(bool wanted)
{
    const QPointF offset = BarButtonItem::appearanceBackButtonTitleOffset();
    if (m_backButton && (!wanted || m_backButtonTitle != *m_backTitle || m_backButtonOffset != offset)) {
        retire(m_backButton);
        m_backButton = nullptr;
    }
    if (!wanted)
        return;
    if (m_backButton) {
        if (m_backButtonTint != m_tint) {
            m_backButton->setImage(chevron(m_tint));
            tintButton(m_backButton, m_tint);
            m_backButtonTint = m_tint;
        }
        return;
    }
    m_backButton = new Button();
    m_backButton->setName(QStringLiteral("back"));
    m_backButton->setImage(chevron(m_tint));
    m_backButton->setTitle(*m_backTitle);
    tintButton(m_backButton, m_tint);
    m_backButton->setTitleFont(systemFont(kItemFontSize));
    m_backButton->setTitleEdgeInsets(EdgeInsets{offset.y() * 2, 6 + offset.x() * 2, 0, 0});
    QPointer<NavigationBar> self(this);
    m_backButton->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        // A copy: the action may hand the bar a new one while it runs.
        const std::function<void()> action = self ? self->m_backAction : std::function<void()>();
        if (action)
            action();
    });
    m_backButton->sizeToFit();
    m_backButton->setSize(QSizeF(m_backButton->frame().width() + 6, kHeight));
    m_backButtonTitle = *m_backTitle;
    m_backButtonOffset = offset;
    m_backButtonTint = m_tint;
    addSubview(m_backButton);
}

QList<NavigationBar::ItemView> NavigationBar::placeItems(const QList<BarButtonItem*>& items, Side side, QList<ItemView>& old)
{
    // The buttons made for items are named by their side, so a reader of the screen (a picture
    // alone shows an icon) can tell them; a screen's own views keep their names.
    const QString name = side == Side::Left ? QStringLiteral("leftBarButton") : QStringLiteral("rightBarButton");
    QList<ItemView> shown;
    for (BarButtonItem* item : items) {
        if (View* custom = item->customView()) {
            const auto kept = std::find_if(old.begin(), old.end(), [&](const ItemView& o) { return o.item == item && o.view == custom; });
            if (kept != old.end())
                old.erase(kept);
            if (custom->superview() != this)
                addSubview(custom);
            shown.append(ItemView{item, custom, false, {}, 0, true, {}, {}});
            continue;
        }
        // A button still showing what the item holds is kept, in the bar's tint of now.
        const auto kept = std::find_if(old.begin(), old.end(), [&](const ItemView& o) {
            return o.made && o.view && o.item == item && o.title == item->title() && o.imageKey == item->image().cacheKey()
                && o.enabled == item->isEnabled() && o.itemTint == item->tintColor();
        });
        ItemView view;
        if (kept != old.end()) {
            view = *kept;
            old.erase(kept);
            const QColor tint = tintFor(view);
            if (view.tint != tint) {
                tintButton(static_cast<Button*>(view.view.data()), tint);
                view.tint = tint;
            }
        } else {
            view = makeButton(item);
            addSubview(view.view);
        }
        if (view.view->name() != name)
            view.view->setName(name);
        shown.append(view);
    }
    return shown;
}

NavigationBar::ItemView NavigationBar::makeButton(BarButtonItem* item) const
{
    ItemView view{item, nullptr, true, item->title(), item->image().cacheKey(), item->isEnabled(), item->tintColor(), {}};
    view.tint = tintFor(view);
    auto* button = new Button();
    button->setTitle(view.title);
    tintButton(button, view.tint);
    // An item with a picture alone then makes no title label.
    button->setTitleFont(systemFont(kItemFontSize));
    button->setImage(item->image());
    button->setEnabled(view.enabled);
    QPointer<BarButtonItem> weak(item);
    button->addTarget(ControlEvent::TouchUpInside, [weak](Control*) {
        if (weak)
            weak->trigger();
    });
    button->sizeToFit();
    button->setSize(QSizeF(std::max<qreal>(button->frame().width(), 30), kHeight));
    view.view = button;
    return view;
}

QColor NavigationBar::tintFor(const ItemView& shown) const
{
    return shown.itemTint.isValid() ? shown.itemTint : m_tint;
}

void NavigationBar::tintButton(Button* button, const QColor& color) const
{
    button->setTitleColor(color);
    QColor pressed = color;
    pressed.setAlphaF(0.3);
    button->setTitleColor(pressed, ControlState::Highlighted);
}

void NavigationBar::retire(Button* button)
{
    // The button may be in the middle of its own tap, so it is deleted later; it leaves the
    // screen now, also when the bar catches up inside an event, whose deletes wait for the
    // outermost event loop.
    button->setHidden(true);
    button->deleteLater();
}

void NavigationBar::drop(ItemView& gone)
{
    if (!gone.view)
        return;
    // A screen's own view goes back to its item, or goes with it when the item is gone.
    if (gone.made) {
        retire(static_cast<Button*>(gone.view.data()));
        return;
    }
    const bool stillShown = gone.view == m_titleView || std::any_of(m_left.cbegin(), m_left.cend(), [&](const ItemView& v) { return v.view == gone.view; })
        || std::any_of(m_right.cbegin(), m_right.cend(), [&](const ItemView& v) { return v.view == gone.view; });
    if (stillShown || gone.view->superview() != this)
        return;
    gone.view->removeFromSuperview();
    if (!gone.item)
        gone.view->deleteLater();
}

void NavigationBar::takeOutStale()
{
    NavigationItem* item = m_item;
    auto wanted = [item](const View* view) {
        if (!item)
            return false;
        if (item->titleView() == view)
            return true;
        for (const QList<BarButtonItem*>& side : {item->leftBarButtonItems(), item->rightBarButtonItems()}) {
            for (const BarButtonItem* barItem : side) {
                if (barItem->customView() == view)
                    return true;
            }
        }
        return false;
    };
    auto takeOut = [this, &wanted](View* view, bool ownerGone) {
        if (!view || view->superview() != this || wanted(view))
            return;
        view->removeFromSuperview();
        if (ownerGone)
            view->deleteLater();
    };
    takeOut(m_titleView, !m_titleViewOwner);
    for (const QList<ItemView>* side : {&m_left, &m_right}) {
        for (const ItemView& shown : *side) {
            if (!shown.made)
                takeOut(shown.view, !shown.item);
        }
    }
}

void NavigationBar::keepOrder()
{
    // Stacked as they are listed: the title, the title view, the back button, the left items
    // from the left, then the right items.
    QList<QWidget*> wanted;
    if (m_titleLabel)
        wanted.append(m_titleLabel);
    if (m_titleView)
        wanted.append(m_titleView);
    if (m_backButton)
        wanted.append(m_backButton);
    for (const QList<ItemView>* side : {&m_left, &m_right}) {
        for (const ItemView& shown : *side) {
            if (shown.view && shown.view->superview() == this)
                wanted.append(shown.view);
        }
    }
    const QObjectList& stack = children();
    qsizetype last = -1;
    for (QWidget* view : std::as_const(wanted)) {
        const qsizetype at = stack.indexOf(view);
        if (at <= last) {
            for (QWidget* each : std::as_const(wanted))
                each->raise();
            return;
        }
        last = at;
    }
}

void NavigationBar::layoutSubviews()
{
    const qreal width = bounds().width();
    const qreal top = m_statusArea;
    const qreal barHeight = std::max<qreal>(0, bounds().height() - top);
    auto centreY = [&](qreal h) { return top + (barHeight - h) / 2; };
    qreal leftEdge = kSideMargin;
    if (m_backButton) {
        m_backButton->setOrigin(QPointF(leftEdge, centreY(m_backButton->frame().height())));
        leftEdge += m_backButton->frame().width() + kItemGap;
    }
    for (const ItemView& shown : std::as_const(m_left)) {
        View* view = shown.view;
        if (!view)
            continue;
        view->setOrigin(QPointF(leftEdge, centreY(view->frame().height())));
        leftEdge += view->frame().width() + kItemGap;
    }
    qreal rightEdge = width - kSideMargin;
    for (const ItemView& shown : std::as_const(m_right)) {
        View* view = shown.view;
        if (!view)
            continue;
        rightEdge -= view->frame().width();
        view->setOrigin(QPointF(rightEdge, centreY(view->frame().height())));
        rightEdge -= kItemGap;
    }
    // The title stays centred on the bar, narrowed to keep clear of the items.
    const qreal halfRoom = std::max<qreal>(0, std::min(width / 2 - leftEdge, rightEdge - width / 2));
    if (m_titleView) {
        QSizeF size = m_titleView->frame().size();
        if (size.isEmpty())
            size = m_titleView->sizeThatFits(QSizeF(halfRoom * 2, barHeight));
        m_titleView->setFrame(QRectF(width / 2 - size.width() / 2, centreY(size.height()), size.width(), size.height()));
    }
    if (m_titleLabel)
        m_titleLabel->setFrame(QRectF(width / 2 - halfRoom, top, halfRoom * 2, barHeight));
}

void NavigationBar::setTintColor(const QColor& color)
{
    if (m_tint == color)
        return;
    m_tint = color;
    rebuild();
}

void NavigationBar::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    if (m_titleLabel)
        m_titleLabel->setTextColor(color);
}

void NavigationBar::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    if (m_titleLabel)
        m_titleLabel->setFont(font);
}

void NavigationBar::setBackgroundImage(const QPixmap& image)
{
    m_backgroundImage = image;
    update();
}

void NavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    update();
}

void NavigationBar::setOverlayColor(const QColor& color)
{
    m_overlay = color;
    update();
}

void NavigationBar::resetOverlay()
{
    m_overlay = QColor();
    update();
}

void NavigationBar::setStatusAreaHeight(qreal height)
{
    m_statusArea = height;
    layoutSubviews();
}

QSizeF NavigationBar::defaultSizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width() > 0 && size.width() < 1e5 ? size.width() : frame().width(), kHeight);
}

QSizeF NavigationBar::sizeThatFits(const QSizeF& size) const
{
    if (sizeRule()) {
        if (auto answer = sizeRule()(this, size))
            return *answer;
    }
    return defaultSizeThatFits(size);
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF all(QPointF(0, 0), frame().size());
    // An overlay colour takes the place of the bar's own background.
    if (m_overlay.isValid())
        painter.fillRect(all, m_overlay);
    else if (!m_backgroundImage.isNull())
        ImageView::drawImage(painter, all, m_backgroundImage, ContentMode::ScaleToFill);
    else
        painter.fillRect(all, m_barTint);
    if (!m_shadowHidden)
        painter.fillRect(QRectF(0, all.height() - 0.5, all.width(), 0.5), QColor(0, 0, 0, 77));
}
