#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QString>

#include <functional>

class ImageView;
class Label;

// One row of a table: a content view with an optional picture, a text and a detail text, an
// accessory on the right, and a selected look.
class TableViewCell : public View {
    Q_OBJECT

public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class Accessory { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = QString());

    [[nodiscard]] QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    [[nodiscard]] View* contentView() const { return m_contentView; }
    [[nodiscard]] Label* textLabel();
    [[nodiscard]] Label* detailTextLabel();
    [[nodiscard]] ImageView* imageView();
    void setAccessoryType(Accessory accessory);
    [[nodiscard]] View* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(View* view);
    [[nodiscard]] SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Called before a cell is handed out again.
    virtual void prepareForReuse() {}
    // A cell its data source prepared and keeps for its row: leaving the view only hides it,
    // the table neither hands it out again nor deletes it.
    [[nodiscard]] bool isKeptByDataSource() const { return m_keptByDataSource; }
    void setKeptByDataSource(bool kept) { m_keptByDataSource = kept; }

    // Editing look, set by the table: the move handle at the right edge ("reorderControl") and
    // the indentation of the content.
    void setShowsReorderControl(bool shows);
    [[nodiscard]] View* reorderControl() const { return m_reorderControl; }
    void setEditingIndent(qreal indent);
    // The table hears a drag of the handle: each move, and the drop, with the vertical distance
    // from where the drag began.
    void setOnReorderDrag(std::function<void(qreal dy, bool dropped)> onDrag) { m_onReorderDrag = std::move(onDrag); }
    // A row held by its handle is drawn lifted off the list: opaque (its own background, or the
    // first opaque one behind the list, a shade lighter) with a shadow at its edges, so the rows
    // it passes over never show through it.
    void setLifted(bool lifted);
    [[nodiscard]] bool isLifted() const { return m_lifted; }
    [[nodiscard]] QColor liftedFill() const;

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    QString m_reuseIdentifier;
    bool m_keptByDataSource = false;
    View* m_contentView = nullptr;
    Label* m_textLabel = nullptr;
    Label* m_detailLabel = nullptr;
    ImageView* m_imageView = nullptr;
    View* m_accessoryView = nullptr;
    Accessory m_accessory = Accessory::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    View* m_reorderControl = nullptr;
    qreal m_editingIndent = 0;
    std::function<void(qreal, bool)> m_onReorderDrag;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_lifted = false;
};
