/*
 * Declares a collection cell that holds a reuse identifier, a content view added as its subview,
 * and selected and highlighted flags whose setters repaint the cell.
 */
#pragma once

#include "platform/ui/View.h"

#include <QString>

// One item of a collection: a content view, selected and highlighted states.
class CollectionViewCell : public View {
    Q_OBJECT

public:
    explicit CollectionViewCell(const QRectF& frame = QRectF());

    [[nodiscard]] QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    [[nodiscard]] View* contentView() const { return m_contentView; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // Repaints on every call, even when the value is unchanged.
    virtual void setSelected(bool selected) { m_selected = selected; update(); }
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; update(); }
    // Does nothing here; a subclass may override it to clear its state before the cell shows
    // another item.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

private:
    QString m_reuseIdentifier;
    View* m_contentView = nullptr;
    bool m_selected = false;
    bool m_highlighted = false;
};
