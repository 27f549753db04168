#pragma once

#include "platform/ui/CellRecycler.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class Button;
class TableView;
class TableViewCell;
class TapGestureRecognizer;
class SwipeGestureRecognizer;

enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

// What a table shows: sections, rows and their cells, and the editing it allows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView* /*tableView*/) { return 1; }
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    virtual TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeader(TableView* /*tableView*/, int /*section*/) { return {}; }
    // Swipe to delete is offered only for rows that answer true.
    virtual bool canEditRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/)
    {
        return false;
    }
    virtual void commitEditingStyle(TableView* /*tableView*/, TableViewCellEditingStyle /*style*/, const IndexPath& /*indexPath*/)
    {
    }
    // Rows that answer true show a move handle while the table is editing.
    virtual bool canMoveRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/)
    {
        return false;
    }
    // The user dropped row `from` at `to`: move the item; the table then shows the new order.
    virtual void moveRow(TableView* /*tableView*/, const IndexPath& /*from*/, const IndexPath& /*to*/)
    {
    }
    // The letters of the index strip on the right, if any.
    virtual QStringList sectionIndexTitles(TableView* /*tableView*/) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView* /*tableView*/, const QString& /*title*/, int index)
    {
        return index;
    }
};

// How a table lays out and what it does on selection. Unanswered sizes use the table's own.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<qreal> heightForRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/)
    {
        return std::nullopt;
    }
    virtual std::optional<qreal> heightForHeader(TableView* /*tableView*/, int /*section*/)
    {
        return std::nullopt;
    }
    // A header view the table takes over, or null for the plain title header.
    virtual View* viewForHeader(TableView* /*tableView*/, int /*section*/) { return nullptr; }
    virtual void didSelectRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual TableViewCellEditingStyle editingStyleForRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/)
    {
        return TableViewCellEditingStyle::Delete;
    }
    // While editing, a row is indented for its editing control unless this answers false; a row
    // of editing style None is never indented.
    virtual bool shouldIndentWhileEditingRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/)
    {
        return true;
    }
    virtual QString titleForDeleteConfirmationButton(TableView* /*tableView*/, const IndexPath& /*indexPath*/)
    {
        return {};
    }
};

// A vertical list of sections of rows. Only rows in view have cells; cells leaving the view
// wait under their reuse identifier to be handed out again. A swipe to the left on an editable
// row shows its delete button; an index strip on the right jumps to sections.
class TableView : public ScrollView {
    Q_OBJECT

public:
    enum class Style { Plain, Grouped };
    using CellMaker = std::function<TableViewCell*()>;

    explicit TableView(const QRectF& frame = QRectF(), Style style = Style::Plain);
    ~TableView() override;

    [[nodiscard]] Style style() const { return m_style; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    [[nodiscard]] TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate);

    [[nodiscard]] qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    void setSeparatorColor(const QColor& color) { m_separatorColor = color; update(); }
    void setSeparatorHidden(bool hidden) { m_separatorHidden = hidden; }
    void setTableHeaderView(View* view);
    [[nodiscard]] View* tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(View* view);

    void registerCell(const QString& identifier, CellMaker maker);
    // A waiting cell of that identifier, or a new one from its maker, or null.
    [[nodiscard]] TableViewCell* dequeueReusableCell(const QString& identifier);
    [[nodiscard]] TableViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);

    void reloadData();
    // Asks the data source again for the cells of these rows (those in view); the layout stays.
    void reloadRows(const QList<IndexPath>& indexPaths, TableViewRowAnimation animation);
    // Removes rows whose items the data source already dropped. When the counts do not agree,
    // the table logs it and reloads everything instead (false).
    bool deleteRows(const QList<IndexPath>& indexPaths, TableViewRowAnimation animation);

    [[nodiscard]] int numberOfSections() const { return int(m_rowCounts.size()); }
    [[nodiscard]] int numberOfRows(int section) const { return m_rowCounts.value(section); }
    [[nodiscard]] TableViewCell* cellForRow(const IndexPath& indexPath) const;
    [[nodiscard]] QList<TableViewCell*> visibleCells() const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& contentPoint) const;
    [[nodiscard]] QRectF rectForRow(const IndexPath& indexPath) const;
    [[nodiscard]] QRectF rectForHeader(int section) const;
    void scrollToRow(const IndexPath& indexPath, bool animated);

    [[nodiscard]] std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRow(const IndexPath& indexPath, bool animated);
    void deselectRow(const IndexPath& indexPath, bool animated);
    // What a tap on a row does: select it and tell the delegate.
    void tapRow(const IndexPath& indexPath);

    // Editing mode: rows the data source lets move show a move handle; a drag of the handle
    // onto another row moves the row there.
    [[nodiscard]] bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);
    // What dropping row `from` on row `to` with its handle does: the data source moves its item
    // and the table is reloaded. False (nothing happens) outside editing, for a row that cannot
    // move, for the same row or for a row that does not exist.
    bool moveRowByUser(const IndexPath& from, const IndexPath& to);

    // Swipe to delete: shows the delete button of a row (what a left swipe on it does).
    bool showDeleteConfirmation(const IndexPath& indexPath);
    // Whether the row would show a delete button; a left swipe over any other row is not the
    // list's, and a page around the list may take it.
    [[nodiscard]] bool canShowDeleteConfirmation(const IndexPath& indexPath);
    void hideDeleteConfirmation();
    [[nodiscard]] std::optional<IndexPath> rowShowingDelete() const { return m_swiped; }
    [[nodiscard]] View* sectionIndexView() const { return m_indexView; }
    // What a touch on the index strip's title does.
    void jumpToSectionIndex(int index);

    void layoutSubviews() override;
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

protected:
    void contentOffsetDidChange() override;
    [[nodiscard]] bool isUprightList() const override { return true; }
    // A notch of the wheel moves whole rows.
    [[nodiscard]] qreal wheelLineHeight() const override { return m_rowHeight; }

private:
    struct Section {
        qreal headerTop = 0;
        qreal headerHeight = 0;
        QList<qreal> rowTops;
        QList<qreal> rowHeights;
    };
    void computeLayout();
    void layoutVisible();
    void refreshIndex();
    void applyEditing(TableViewCell* cell, const IndexPath& indexPath);
    void reorderDrag(TableViewCell* cell, qreal dy, bool dropped);
    // The row of the section a row held by its handle and moved by dy would be dropped on.
    [[nodiscard]] int reorderTarget(const IndexPath& from, qreal dy) const;
    // How far a row stands from its place while a row is held: the held row by its drag, the rows
    // between its place and where it would land by its height, towards its place.
    [[nodiscard]] qreal reorderOffset(const IndexPath& path) const;
    void placeRowsAroundHeldRow();
    qreal headerHeightFor(int section);

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    CellRecycler<TableViewCell> m_cells;
    QMap<int, View*> m_headers;
    QList<int> m_rowCounts;
    QList<Section> m_sections;
    QPointer<View> m_tableHeader;
    QPointer<View> m_tableFooter;
    View* m_indexView = nullptr;
    Button* m_deleteButton = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
    SwipeGestureRecognizer* m_swipe = nullptr;
    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_swiped;
    // The row held by its handle, where it would land and how far it was dragged.
    struct Reorder {
        IndexPath from;
        int target = 0;
        qreal dy = 0;
    };
    std::optional<Reorder> m_reorder;
    QColor m_separatorColor = QColor(200, 199, 204);
    qreal m_rowHeight = 44;
    qreal m_headerHeight = -1;
    bool m_separatorHidden = false;
    bool m_editing = false;
    bool m_laidOut = false;
    bool m_inLayout = false;
};
