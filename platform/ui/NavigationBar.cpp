#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <QPainter>
#include <QPainterPath>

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
    , m_titleLabel(new Label())
    , m_titleFont(boldSystemFont(kTitleFontSize))
{
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);
    m_titleLabel->setFont(m_titleFont);
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
}

void NavigationBar::showItem(NavigationItem* item, const std::optional<QString>& backTitle, std::function<void()> backAction)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_backTitle = backTitle;
    m_backAction = std::move(backAction);
    if (m_item)
        connect(m_item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

View* NavigationBar::viewForItem(BarButtonItem* item)
{
    if (View* custom = item->customView())
        return custom;
    auto* button = new Button();
    button->setTitle(item->title());
    button->setTitleColor(item->tintColor().isValid() ? item->tintColor() : m_tint);
    QColor pressed = button->titleColorForState(0);
    pressed.setAlphaF(0.3);
    button->setTitleColor(pressed, ControlState::Highlighted);
    button->titleLabel()->setFont(systemFont(kItemFontSize));
    button->setImage(item->image());
    button->setEnabled(item->isEnabled());
    QPointer<BarButtonItem> weak(item);
    button->addTarget(ControlEvent::TouchUpInside, [weak](Control*) {
        if (weak)
            weak->trigger();
    });
    button->sizeToFit();
    button->setSize(QSizeF(std::max<qreal>(button->frame().width(), 30), kHeight));
    m_itemButtons.append(button);
    return button;
}

View* NavigationBar::viewForBarButtonItem(const BarButtonItem* item) const
{
    // The views follow the item's lists in order: every change of the lists rebuilds them.
    if (!m_item || !item)
        return nullptr;
    if (const qsizetype at = m_item->leftBarButtonItems().indexOf(item); at >= 0)
        return m_leftViews.value(at);
    if (const qsizetype at = m_item->rightBarButtonItems().indexOf(item); at >= 0)
        return m_rightViews.value(at);
    return nullptr;
}

void NavigationBar::rebuild()
{
    // Views given by screens are only taken out; buttons made here are dropped.
    for (const auto& view : std::as_const(m_leftViews)) {
        if (view)
            view->removeFromSuperview();
    }
    for (const auto& view : std::as_const(m_rightViews)) {
        if (view)
            view->removeFromSuperview();
    }
    if (m_titleView && m_titleView->superview() == this)
        m_titleView->removeFromSuperview();
    for (Button* button : std::as_const(m_itemButtons))
        button->deleteLater();
    m_itemButtons.clear();
    m_leftViews.clear();
    m_rightViews.clear();
    if (m_backButton) {
        m_backButton->deleteLater();
        m_backButton = nullptr;
    }
    m_titleView = nullptr;
    m_titleLabel->setText(QString());
    if (!m_item) {
        layoutSubviews();
        return;
    }
    m_titleLabel->setText(m_item->title());
    m_titleLabel->setTextColor(m_titleColor);
    m_titleLabel->setFont(m_titleFont);
    if (View* titleView = m_item->titleView()) {
        m_titleView = titleView;
        addSubview(titleView);
        m_titleLabel->setHidden(true);
    } else {
        m_titleLabel->setHidden(false);
    }
    const QList<BarButtonItem*> left = m_item->leftBarButtonItems();
    if (left.isEmpty() && m_backTitle && !m_item->hidesBackButton()) {
        m_backButton = new Button();
        m_backButton->setName(QStringLiteral("back"));
        m_backButton->setImage(chevron(m_tint));
        m_backButton->setTitle(*m_backTitle);
        m_backButton->setTitleColor(m_tint);
        QColor pressed = m_tint;
        pressed.setAlphaF(0.3);
        m_backButton->setTitleColor(pressed, ControlState::Highlighted);
        m_backButton->titleLabel()->setFont(systemFont(kItemFontSize));
        const QPointF offset = BarButtonItem::appearanceBackButtonTitleOffset();
        m_backButton->setTitleEdgeInsets(EdgeInsets{offset.y() * 2, 6 + offset.x() * 2, 0, 0});
        auto action = m_backAction;
        m_backButton->addTarget(ControlEvent::TouchUpInside, [action](Control*) {
            if (action)
                action();
        });
        m_backButton->sizeToFit();
        m_backButton->setSize(QSizeF(m_backButton->frame().width() + 6, kHeight));
        addSubview(m_backButton);
    }
    // The buttons made for items are named by their side, so a reader of the screen (a picture
    // alone shows an icon) can tell them; a screen's own views keep their names.
    for (BarButtonItem* item : left) {
        View* view = viewForItem(item);
        if (!item->customView())
            view->setName(QStringLiteral("leftBarButton"));
        m_leftViews.append(view);
        addSubview(view);
    }
    for (BarButtonItem* item : m_item->rightBarButtonItems()) {
        View* view = viewForItem(item);
        if (!item->customView())
            view->setName(QStringLiteral("rightBarButton"));
        m_rightViews.append(view);
        addSubview(view);
    }
    layoutSubviews();
    update();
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
    for (const auto& view : std::as_const(m_leftViews)) {
        if (!view)
            continue;
        view->setOrigin(QPointF(leftEdge, centreY(view->frame().height())));
        leftEdge += view->frame().width() + kItemGap;
    }
    qreal rightEdge = width - kSideMargin;
    for (const auto& view : std::as_const(m_rightViews)) {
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
    m_titleLabel->setFrame(QRectF(width / 2 - halfRoom, top, halfRoom * 2, barHeight));
}

void NavigationBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    update();
}

void NavigationBar::setTintColor(const QColor& color)
{
    m_tint = color;
    rebuild();
}

void NavigationBar::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    m_titleLabel->setTextColor(color);
}

void NavigationBar::setTitleFont(const QFont& font)
{
    m_titleFont = font;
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

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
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
