/*
 * Shows a bottom panel of wheel-like columns over a dimmed, full-window overlay, with cancel and
 * done buttons and an optional title. Each column is a TableView whose tag is its index, with the
 * sheet as both data source and delegate. The chosen row of each column lives in m_selected and is
 * reported through the change callback. show() places the sheet on the key window. done() and
 * cancel() remove it, schedule its deletion and then run their callback.
 */
#include "platform/ui/PickerSheet.h"

#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kToolbarHeight = 44;
// A mouse's notch, in Qt's eighths of a degree.
constexpr qreal kNotchAngle = 120;

} // namespace

PickerSheet::PickerSheet(const QList<QStringList>& columns, const QString& title)
    : m_columns(columns)
{
    setName(QStringLiteral("pickerSheet"));
    setBackgroundColor(QColor(0, 0, 0, 102));
    m_panel = new View();
    m_panel->setBackgroundColor(Qt::white);
    addSubview(m_panel);
    m_cancelButton = new Button();
    m_cancelButton->setTitle(localizedString(QStringLiteral("取消")));
    m_cancelButton->setTitleColor(SystemColors::tint());
    m_doneButton = new Button();
    m_doneButton->setTitle(localizedString(QStringLiteral("确定")));
    m_doneButton->setTitleColor(SystemColors::tint());
    m_doneButton->titleLabel()->setFont(boldSystemFont(15));
    m_panel->addSubview(m_cancelButton);
    m_panel->addSubview(m_doneButton);
    if (!title.isEmpty()) {
        auto* label = new Label();
        label->setText(title);
        label->setTextAlignment(Qt::AlignHCenter);
        label->setName(QStringLiteral("pickerTitle"));
        label->setUserInteractionEnabled(false);
        m_panel->addSubview(label);
    }
    // The buttons and the back action reach the sheet through a QPointer, so a call that arrives
    // after the sheet is destroyed does nothing.
    QPointer<PickerSheet> self(this);
    m_cancelButton->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->cancel();
    });
    m_doneButton->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->done();
    });
    BackNavigation::setBackAction(this, [self] {
        if (self)
            self->cancel();
    });
    for (int c = 0; c < m_columns.size(); ++c) {
        auto* table = new TableView();
        table->setRowHeight(kRowHeight);
        // A column turns by whole rows under the wheel, as a picker's wheel does.
        table->setWheelStep(kRowHeight);
        // The tag lets the shared data source and delegate callbacks find the column a table
        // belongs to.
        table->setTag(c);
        table->setDataSource(this);
        table->setDelegate(this);
        // The wheel chooses here before the column would only scroll.
        table->installEventFilter(this);
        m_panel->addSubview(table);
        m_tables.append(table);
        // An empty column starts with no choice (-1) and other columns with the first row.
        // m_wheelPending holds each column's wheel turn not yet used.
        m_selected.append(m_columns.at(c).isEmpty() ? -1 : 0);
        m_wheelPending.append(0);
    }
}

void PickerSheet::selectRow(int row, int column)
{
    // Out-of-range requests are ignored. Unlike choose(), this does not call the change callback.
    if (column < 0 || column >= m_columns.size() || row < 0 || row >= m_columns.at(column).size())
        return;
    const int old = m_selected[column];
    m_selected[column] = row;
    m_tables[column]->selectRow({0, row}, false);
    // Only the delegate's row labels depend on the choice, so the two rows are redrawn only when a
    // delegate exists and the row changed.
    if (m_delegate && old != row)
        m_tables[column]->reloadRows({IndexPath{0, old}, IndexPath{0, row}}, TableViewRowAnimation::None);
}

int PickerSheet::numberOfRows(TableView* table, int)
{
    // value() gives an empty list for an unknown tag, so such a table has no rows.
    return int(m_columns.value(table->tag()).size());
}

TableViewCell* PickerSheet::cellForRow(TableView* table, const IndexPath& path)
{
    TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("pickerRow"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("pickerRow"));
    cell->textLabel()->setText(m_columns.value(table->tag()).value(path.row));
    cell->textLabel()->setTextAlignment(Qt::AlignHCenter);
    cell->textLabel()->setFont(systemFont(17));
    cell->setSelectionStyle(m_showsSelectionIndicator ? TableViewCell::SelectionStyle::Default
                                                      : TableViewCell::SelectionStyle::None);
    // The delegate styles each label and is told whether that row is the chosen one.
    if (m_delegate)
        m_delegate->configureRowLabel(this, cell->textLabel(), path.row, table->tag(), m_selected.value(table->tag()) == path.row);
    return cell;
}

void PickerSheet::didSelectRow(TableView* table, const IndexPath& path)
{
    choose(path.row, table->tag());
}

void PickerSheet::choose(int row, int column)
{
    TableView* table = m_tables.value(column);
    if (!table)
        return;
    const int old = m_selected[column];
    m_selected[column] = row;
    if (m_delegate && old != row)
        table->reloadRows({IndexPath{0, old}, IndexPath{0, row}}, TableViewRowAnimation::None);
    // The change callback runs on every choice, including a choice of the row already chosen.
    if (m_onChange)
        m_onChange(row, column);
}

bool PickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Only wheel events over one of the columns are taken here; everything else is handled as
    // usual.
    if (event->type() != QEvent::Wheel)
        return View::eventFilter(watched, event);
    const int column = int(m_tables.indexOf(qobject_cast<TableView*>(watched)));
    if (column < 0)
        return View::eventFilter(watched, event);
    return turnColumn(column, *static_cast<QWheelEvent*>(event));
}

bool PickerSheet::turnColumn(int column, const QWheelEvent& wheel)
{
    TableView* table = m_tables.at(column);
    const int count = int(m_columns.at(column).size());
    // Trackpads report pixels, which are counted against the row height. Mouse wheels report
    // angles, which are counted in notches of 120.
    const bool pixels = !wheel.pixelDelta().isNull();
    const qreal delta = pixels ? wheel.pixelDelta().y() : wheel.angleDelta().y();
    // A sideways wheel is not the column's: it goes on to what is around it.
    if (delta == 0 || count == 0)
        return false;
    const qreal perRow = pixels ? table->rowHeight() : kNotchAngle;
    // Returning true swallows the wheel event, so the column does not scroll by itself.
    if (perRow <= 0)
        return true;
    qreal& pending = m_wheelPending[column];
    pending += delta;
    // Turns accumulate until they reach a whole row, and trunc keeps the remainder's sign. A delta
    // of -240 with nothing pending gives rows = -2 and moves the choice from row 0 to row 2. A
    // pixel delta of 20 with 44-point rows moves nothing and stays pending.
    const int rows = int(std::trunc(pending / perRow));
    if (rows == 0)
        return true;
    pending -= rows * perRow;
    // A turn down (a negative delta) brings the rows below up: the choice moves down.
    const int from = std::max(0, m_selected.at(column));
    const int row = std::clamp(from - rows, 0, count - 1);
    // At either end the pending turn is dropped, so turning back moves at once instead of first
    // using up the excess.
    if (row == from) {
        pending = 0;
        return true;
    }
    table->selectRow({0, row}, false);
    choose(row, column);
    // The chosen row in the middle of the column, as far as the column's ends allow.
    const QRectF chosen = table->rectForRow({0, row});
    const qreal middle = chosen.center().y() - table->bounds().height() / 2;
    const qreal y = std::clamp(middle, table->minimumOffset().y(), table->maximumOffset().y());
    table->setContentOffset(QPointF(table->contentOffset().x(), y), true);
    return true;
}

void PickerSheet::show()
{
    Window* window = Application::shared().keyWindow();
    // Without a key window the sheet is not shown, and m_showing makes a second call do nothing.
    if (!window || m_showing)
        return;
    m_showing = true;
    setFrame(window->bounds());
    for (int c = 0; c < m_tables.size(); ++c) {
        // Row heights from the delegate are set before the data loads. The wheel step follows
        // them, so one turn still moves one row.
        const auto height = m_delegate ? m_delegate->rowHeightForColumn(this, c) : std::nullopt;
        m_tables[c]->setRowHeight(height.value_or(kRowHeight));
        m_tables[c]->setWheelStep(height.value_or(kRowHeight));
    }
    window->addOverlay(this);
    // Layout happens after the sheet joins the window, so the columns already have their frames
    // when they load and select rows.
    layoutSubviews();
    for (int c = 0; c < m_tables.size(); ++c) {
        m_tables[c]->reloadData();
        if (m_selected[c] >= 0)
            m_tables[c]->selectRow({0, m_selected[c]}, false);
    }
}

void PickerSheet::close()
{
    m_showing = false;
    if (Window* window = hostWindow())
        window->removeOverlay(this);
    // The sheet deletes itself once control returns to the event loop, so each sheet is shown only
    // once.
    deleteLater();
}

void PickerSheet::done()
{
    if (!m_showing)
        return;
    // The selection and the callback are copied before close(). Because close() clears m_showing,
    // further taps do nothing.
    const QList<int> rows = m_selected;
    auto onDone = m_onDone;
    close();
    if (onDone)
        onDone(rows);
}

void PickerSheet::cancel()
{
    if (!m_showing)
        return;
    auto onCancel = m_onCancel;
    close();
    if (onCancel)
        onCancel();
}

void PickerSheet::layoutSubviews()
{
    const QRectF all = bounds();
    // The panel has a fixed height at the bottom. The 70-point buttons sit in its corners, and the
    // title fills the space between them.
    m_panel->setFrame(QRectF(0, all.height() - kPanelHeight, all.width(), kPanelHeight));
    m_cancelButton->setFrame(QRectF(0, 0, 70, kToolbarHeight));
    m_doneButton->setFrame(QRectF(all.width() - 70, 0, 70, kToolbarHeight));
    for (View* part : m_panel->subviews()) {
        if (part->name() == QLatin1String("pickerTitle"))
            part->setFrame(QRectF(70, 0, all.width() - 140, kToolbarHeight));
    }
    const int count = int(m_tables.size());
    for (int c = 0; c < count; ++c) {
        // Columns share the width equally, so two columns in 375 points are 187.5 each. The
        // division runs only when there is at least one column.
        const qreal width = all.width() / count;
        m_tables[c]->setFrame(QRectF(width * c, kToolbarHeight, width, kPanelHeight - kToolbarHeight));
    }
}
