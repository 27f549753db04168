#include "platform/ui/TableViewCell.h"

#include <QPainter>

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kInset = 15;
constexpr qreal kAccessoryWidth = 20;

} // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier)
    : m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(Qt::white);
    m_contentView = new View();
    addSubview(m_contentView);
}

Label* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new Label();
        m_textLabel->setFont(systemFont(17));
        m_contentView->addSubview(m_textLabel);
        layoutSubviews();
    }
    return m_textLabel;
}

Label* TableViewCell::detailTextLabel()
{
    if (m_style == Style::Default)
        return nullptr;
    if (!m_detailLabel) {
        m_detailLabel = new Label();
        m_detailLabel->setFont(systemFont(m_style == Style::Subtitle ? 12 : 17));
        m_detailLabel->setTextColor(QColor(142, 142, 147));
        if (m_style == Style::Value1)
            m_detailLabel->setTextAlignment(Qt::AlignRight);
        m_contentView->addSubview(m_detailLabel);
        layoutSubviews();
    }
    return m_detailLabel;
}

ImageView* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView();
        m_imageView->setContentMode(ContentMode::ScaleAspectFit);
        m_contentView->addSubview(m_imageView);
        layoutSubviews();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(Accessory accessory)
{
    m_accessory = accessory;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(View* view)
{
    if (m_accessoryView && m_accessoryView != view)
        m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view)
        addSubview(view);
    layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    update();
}

void TableViewCell::layoutSubviews()
{
    const QRectF all = bounds();
    qreal right = all.width();
    if (m_accessoryView) {
        const QSizeF size = m_accessoryView->frame().size();
        m_accessoryView->setFrame(QRectF(all.width() - kInset - size.width(), (all.height() - size.height()) / 2,
                                         size.width(), size.height()));
        right = m_accessoryView->frame().left() - 5;
    } else if (m_accessory != Accessory::None) {
        right = all.width() - kInset - kAccessoryWidth;
    }
    m_contentView->setFrame(QRectF(0, 0, right, all.height()));
    qreal x = kInset;
    if (m_imageView && !m_imageView->image().isNull()) {
        const QSizeF size = ImageView::pointSize(m_imageView->image()).boundedTo(QSizeF(all.height() - 8, all.height() - 8));
        m_imageView->setFrame(QRectF(x, (all.height() - size.height()) / 2, size.width(), size.height()));
        x += size.width() + kInset;
    }
    const qreal width = std::max<qreal>(0, right - x - kInset / 2);
    if (m_style == Style::Subtitle && m_detailLabel) {
        if (m_textLabel)
            m_textLabel->setFrame(QRectF(x, all.height() / 2 - 21, width, 21));
        m_detailLabel->setFrame(QRectF(x, all.height() / 2 + 1, width, 16));
    } else {
        if (m_textLabel)
            m_textLabel->setFrame(QRectF(x, 0, width, all.height()));
        if (m_detailLabel)
            m_detailLabel->setFrame(QRectF(x, 0, width, all.height()));
    }
}

void TableViewCell::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    const QRectF all(QPointF(0, 0), frame().size());
    if ((m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None)
        painter.fillRect(all, QColor(217, 217, 217));
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal cx = all.width() - kInset - 6;
    const qreal cy = all.height() / 2;
    if (m_accessory == Accessory::DisclosureIndicator) {
        painter.setPen(QPen(QColor(199, 199, 204), 2));
        painter.drawPolyline(QPolygonF({QPointF(cx - 3, cy - 6), QPointF(cx + 3, cy), QPointF(cx - 3, cy + 6)}));
    } else if (m_accessory == Accessory::Checkmark) {
        painter.setPen(QPen(QColor(0, 122, 255), 2));
        painter.drawPolyline(QPolygonF({QPointF(cx - 7, cy), QPointF(cx - 2, cy + 5), QPointF(cx + 6, cy - 6)}));
    }
}
