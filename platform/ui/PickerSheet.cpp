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

#include <QPointer>

namespace {

constexpr qreal kToolbarHeight = 44;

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
        table->setTag(c);
        table->setDataSource(this);
        table->setDelegate(this);
        m_panel->addSubview(table);
        m_tables.append(table);
        m_selected.append(m_columns.at(c).isEmpty() ? -1 : 0);
    }
}

void PickerSheet::selectRow(int row, int column)
{
    if (column < 0 || column >= m_columns.size() || row < 0 || row >= m_columns.at(column).size())
        return;
    const int old = m_selected[column];
    m_selected[column] = row;
    m_tables[column]->selectRow({0, row}, false);
    if (m_delegate && old != row)
        m_tables[column]->reloadRows({IndexPath{0, old}, IndexPath{0, row}}, TableViewRowAnimation::None);
}

void PickerSheet::setColumn(int column, const QStringList& rows)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column] = rows;
    m_selected[column] = rows.isEmpty() ? -1 : 0;
    m_tables[column]->reloadData();
    if (!rows.isEmpty())
        m_tables[column]->selectRow({0, 0}, false);
}

int PickerSheet::numberOfRows(TableView* table, int)
{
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
    if (m_delegate)
        m_delegate->configureRowLabel(this, cell->textLabel(), path.row, table->tag(), m_selected.value(table->tag()) == path.row);
    return cell;
}

void PickerSheet::didSelectRow(TableView* table, const IndexPath& path)
{
    const int column = table->tag();
    const int old = m_selected[column];
    m_selected[column] = path.row;
    if (m_delegate && old != path.row)
        table->reloadRows({IndexPath{0, old}, IndexPath{0, path.row}}, TableViewRowAnimation::None);
    if (m_onChange)
        m_onChange(path.row, column);
}

void PickerSheet::show()
{
    Window* window = Application::shared().keyWindow();
    if (!window || m_showing)
        return;
    m_showing = true;
    setFrame(window->bounds());
    for (int c = 0; c < m_tables.size(); ++c) {
        const auto height = m_delegate ? m_delegate->rowHeightForColumn(this, c) : std::nullopt;
        m_tables[c]->setRowHeight(height.value_or(kRowHeight));
        m_tables[c]->setWheelStep(height.value_or(kRowHeight));
    }
    window->addOverlay(this);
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
    deleteLater();
}

void PickerSheet::done()
{
    if (!m_showing)
        return;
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
    m_panel->setFrame(QRectF(0, all.height() - kPanelHeight, all.width(), kPanelHeight));
    m_cancelButton->setFrame(QRectF(0, 0, 70, kToolbarHeight));
    m_doneButton->setFrame(QRectF(all.width() - 70, 0, 70, kToolbarHeight));
    for (View* part : m_panel->subviews()) {
        if (part->name() == QLatin1String("pickerTitle"))
            part->setFrame(QRectF(70, 0, all.width() - 140, kToolbarHeight));
    }
    const int count = int(m_tables.size());
    for (int c = 0; c < count; ++c) {
        const qreal width = all.width() / count;
        m_tables[c]->setFrame(QRectF(width * c, kToolbarHeight, width, kPanelHeight - kToolbarHeight));
    }
}
