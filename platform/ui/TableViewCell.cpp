/*
 * Builds and draws one table row. The labels and the image view are created on first request
 * inside the content view. Creating one, changing the accessory, toggling the move handle or
 * changing the indent each re-run layoutSubviews, which takes width from the right edge and gives
 * the rest to the content. Painting draws the lifted fill and shadows, then the grey selected
 * look, then the drawn accessory glyph. The move handle reaches the table through the cell's own
 * drag callback.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr qreal kInset = 15;
constexpr qreal kAccessoryWidth = 20;
constexpr qreal kReorderWidth = 40;
// A lifted row: its fill a shade lighter than what lies behind the list, and a shadow this deep
// inside its top and bottom edges.
constexpr int kLiftedLighter = 118;
constexpr qreal kLiftedShadow = 4;
const QColor kLiftedShadowColor(0, 0, 0, 90);

// Three grey bars; a drag on them moves the row.
class ReorderControl final : public View {
public:
    // The handle keeps a pointer to the cell's callback rather than a copy, and reads it at each
    // touch. A callback set or replaced after the handle exists is therefore used, and an empty
    // one is skipped.
    explicit ReorderControl(std::function<void(qreal, bool)>* onDrag)
        : m_onDrag(onDrag)
    {
        setName(QStringLiteral("reorderControl"));
    }

    // The row moves at the first move of the finger, whichever way it goes: neither the list's
    // pan nor a pager around the list takes the touch from the handle.
    [[nodiscard]] bool followsTouchItself() const override { return true; }

protected:
    // Distances are taken on the screen: the handle moves along with the row it drags.
    void touchesBegan(const QPointF& point) override
    {
        // The first report, distance 0 and not dropped, tells the table the row is held before the
        // finger moves at all.
        m_start = screenY(point);
        if (*m_onDrag)
            (*m_onDrag)(0, false);
    }
    void touchesMoved(const QPointF& point) override
    {
        if (*m_onDrag)
            (*m_onDrag)(screenY(point) - m_start, false);
    }
    void touchesEnded(const QPointF& point) override
    {
        if (*m_onDrag)
            (*m_onDrag)(screenY(point) - m_start, true);
    }
    // A cancelled touch is reported as a drop with no distance.
    void touchesCancelled() override
    {
        if (*m_onDrag)
            (*m_onDrag)(0, true);
    }
    void paintEvent(QPaintEvent* event) override
    {
        View::paintEvent(event);
        QPainter painter(this);
        // Three 18 by 2 bars, 5 apart, centred in the handle. For a bounds centre cy, their tops
        // are at cy-6, cy-1 and cy+4.
        const qreal cx = paintedBounds().width() / 2.0;
        const qreal cy = paintedBounds().height() / 2.0;
        for (int i = -1; i <= 1; ++i)
            painter.fillRect(QRectF(cx - 9, cy + i * 5 - 1, 18, 2), QColor(170, 170, 175));
    }

private:
    // The point is converted to the top-level coordinates. Because the handle moves with the row,
    // local coordinates would shrink the measured drag while the row follows the finger.
    [[nodiscard]] qreal screenY(const QPointF& point) const { return convertPointToView(point, nullptr).y(); }

    std::function<void(qreal, bool)>* m_onDrag;
    qreal m_start = 0;
};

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
    // Layout runs at once so the new label has a frame before it is first painted.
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
    // The Default style has no detail label, so callers must handle null. Subtitle puts a 12-point
    // detail under the text; Value1 right-aligns it on the text's line.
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
    // The old view is deleted later unless the same view is set again. Passing null just removes
    // it.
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

void TableViewCell::setShowsReorderControl(bool shows)
{
    // Nothing happens when the handle is already in the asked state, so repeated calls do not
    // rebuild it.
    if (shows == (m_reorderControl != nullptr))
        return;
    if (shows) {
        m_reorderControl = new ReorderControl(&m_onReorderDrag);
        addSubview(m_reorderControl);
        m_reorderControl->show();
    } else {
        m_reorderControl->deleteLater();
        m_reorderControl = nullptr;
    }
    layoutSubviews();
}

void TableViewCell::setLifted(bool lifted)
{
    if (m_lifted == lifted)
        return;
    m_lifted = lifted;
    update();
}

QColor TableViewCell::liftedFill() const
{
    // An opaque own background is used as it is. Otherwise the first fully opaque ancestor's
    // colour, made lighter by factor 118, is used, or white if there is none.
    if (backgroundColor().alpha() == 255)
        return backgroundColor();
    for (const View* behind = superview(); behind; behind = behind->superview()) {
        if (behind->backgroundColor().alpha() == 255)
            return behind->backgroundColor().lighter(kLiftedLighter);
    }
    return Qt::white;
}

void TableViewCell::setEditingIndent(qreal indent)
{
    // Adding 1 to both sides keeps the comparison meaningful near zero, where qFuzzyCompare alone
    // fails.
    if (qFuzzyCompare(indent + 1, m_editingIndent + 1))
        return;
    m_editingIndent = indent;
    layoutSubviews();
}

void TableViewCell::layoutSubviews()
{
    const QRectF all = bounds();
    // The content's right edge is worked out from the right: the handle first, then the accessory
    // view or the drawn accessory. For example, a 320-wide cell with a disclosure indicator and no
    // handle gets right = 320 - 15 - 20 = 285.
    qreal right = all.width();
    if (m_reorderControl) {
        m_reorderControl->setFrame(QRectF(all.width() - kReorderWidth, 0, kReorderWidth, all.height()));
        m_reorderControl->raise();
        right -= kReorderWidth;
    }
    // While the handle shows, the accessory view is hidden and its room goes to the handle.
    if (m_accessoryView)
        m_accessoryView->setHidden(m_reorderControl != nullptr);
    if (m_accessoryView && !m_reorderControl) {
        const QSizeF size = m_accessoryView->frame().size();
        m_accessoryView->setFrame(QRectF(all.width() - kInset - size.width(), (all.height() - size.height()) / 2,
                                         size.width(), size.height()));
        right = m_accessoryView->frame().left() - 5;
    } else if (m_accessory != Accessory::None && !m_reorderControl) {
        right = all.width() - kInset - kAccessoryWidth;
    }
    // The content view starts at the editing indent, and its width never goes below 0.
    m_contentView->setFrame(QRectF(m_editingIndent, 0, std::max<qreal>(0, right - m_editingIndent), all.height()));
    qreal x = kInset;
    if (m_imageView && !m_imageView->image().isNull()) {
        // The image is bounded to the row height minus 8, leaving a 4-point margin above and
        // below. In a 44-tall row with a 30-wide image, x becomes 15 + 30 + 15 = 60.
        const QSizeF size = ImageView::pointSize(m_imageView->image()).boundedTo(QSizeF(all.height() - 8, all.height() - 8));
        m_imageView->setFrame(QRectF(x, (all.height() - size.height()) / 2, size.width(), size.height()));
        x += size.width() + kInset;
    }
    // Label width is measured in content-view coordinates. Continuing the example with indent 0:
    // 285 - 0 - 60 - 7.5 = 217.5.
    const qreal width = std::max<qreal>(0, right - m_editingIndent - x - kInset / 2);
    // Subtitle stacks the text just above the middle and the detail just below. In a 44-tall row
    // the text spans 1 to 22 and the detail 23 to 39. Other styles give both labels the full
    // height.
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
    // The lifted fill is drawn first, so the selection grey and the accessory glyph paint over it.
    // Each shadow fades from the shadow colour to transparent, 4 points inward from the top and
    // bottom edges.
    if (m_lifted) {
        painter.fillRect(all, liftedFill());
        QLinearGradient top(all.topLeft(), all.topLeft() + QPointF(0, kLiftedShadow));
        top.setColorAt(0, kLiftedShadowColor);
        top.setColorAt(1, Qt::transparent);
        painter.fillRect(QRectF(all.topLeft(), QSizeF(all.width(), kLiftedShadow)), top);
        QLinearGradient bottom(all.bottomLeft(), all.bottomLeft() - QPointF(0, kLiftedShadow));
        bottom.setColorAt(0, kLiftedShadowColor);
        bottom.setColorAt(1, Qt::transparent);
        painter.fillRect(QRectF(all.left(), all.bottom() - kLiftedShadow, all.width(), kLiftedShadow), bottom);
    }
    // A highlight shows the same grey as a selection. A SelectionStyle of None shows neither.
    if ((m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None)
        painter.fillRect(all, QColor(217, 217, 217));
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal cx = all.width() - kInset - 6;
    const qreal cy = all.height() / 2;
    if (m_accessory == Accessory::DisclosureIndicator) {
        painter.setPen(QPen(QColor(199, 199, 204), 2));
        painter.drawPolyline(QPolygonF({QPointF(cx - 3, cy - 6), QPointF(cx + 3, cy), QPointF(cx - 3, cy + 6)}));
    } else if (m_accessory == Accessory::Checkmark) {
        painter.setPen(QPen(SystemColors::tint(), 2));
        painter.drawPolyline(QPolygonF({QPointF(cx - 7, cy), QPointF(cx - 2, cy + 5), QPointF(cx + 6, cy - 6)}));
    }
}
