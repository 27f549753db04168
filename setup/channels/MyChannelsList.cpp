/*
 * Acts as data source and delegate of the my-channels table and keeps the shown Channel rows in
 * m_rows. Each cell's three buttons are wired once, when the cell is made, and find their row
 * through the tag that cellForRow sets. A reused cell therefore acts on the row it last showed.
 * Status taps and drags save through MyChannelsStore::saveEdit and redraw from m_rows. A new
 * control number goes through one PickerSheet at a time and marks the rows stale, so the next
 * reload reads them again in stored order.
 */
#include "setup/channels/MyChannelsList.h"

#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerSheet.h"
#include "setup/channels/ChannelEditCell.h"
#include "setup/channels/MyChannelsStore.h"

#include <algorithm>

namespace {

constexpr auto kNumberPickerTitle = "请选择一个号码";

// A row's status: 0 plain, 1 liked, 2 hidden, 3 liked and hidden.

// A like tap: liked toggles, hidden stays; a removed row becomes a liked one.
qint64 afterLike(qint64 status)
{
    switch (status) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return 1;
    }
}

// A hide tap: hidden toggles, liked stays; a removed row becomes a hidden one.
qint64 afterHide(qint64 status)
{
    switch (status) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    default: return 2;
    }
}

bool isLikedMark(qint64 status)
{
    // A taken-out row (status 4 and above) counts as neither liked nor hidden here, so its cell
    // shows no marks.
    return status == 1 || status == 3;
}

bool isHiddenMark(qint64 status)
{
    return status == 2 || status == 3;
}

} // namespace

MyChannelsList::MyChannelsList(TableView* table, std::function<qint64()> providerId, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_providerId(std::move(providerId))
{
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // Targets are attached in the cell factory, so each made cell gets them once, whatever rows it
    // later shows.
    m_table->registerCell(QString::fromLatin1(ChannelEditCell::kIdentifier), [this] {
        auto* cell = new ChannelEditCell();
        cell->likeButton()->addTarget(ControlEvent::TouchUpInside, [this](Control* c) { setStatus(static_cast<Button*>(c), afterLike); });
        cell->hidenButton()->addTarget(ControlEvent::TouchUpInside, [this](Control* c) { setStatus(static_cast<Button*>(c), afterHide); });
        cell->numButton()->addTarget(ControlEvent::TouchUpInside, [this](Control* c) { chooseNumber(static_cast<Button*>(c)); });
        return cell;
    });
}

MyChannelsList::~MyChannelsList()
{
    // The sheet points at m_pickerDelegate, which is a member that goes away with this list.
    if (m_picker)
        m_picker->cancel();
}

void MyChannelsList::reload()
{
    // Rows already read and not stale are only redrawn. Otherwise the store is read; a failed read
    // (nullopt) leaves the old rows and the table as they were.
    if (!m_rows.isEmpty() && !m_stale) {
        m_table->reloadData();
        return;
    }
    if (const auto rows = MyChannelsStore(m_providerId()).myChannels()) {
        m_rows = *rows;
        m_table->reloadData();
    }
}

qint64 MyChannelsList::lastOrder() const
{
    // Starting at 0, an empty list gives 0, so a first added channel gets order 1.
    qint64 last = 0;
    for (const ChannelPtr& listed : m_rows)
        last = std::max(last, listed->orderId());
    return last;
}

ChannelPtr MyChannelsList::rowChannel(const Button* key) const
{
    // Tag 102 maps to row 2. A null key, a tag below 100 or a row past the end gives no channel.
    const int row = key ? key->tag() - kRowTagBase : -1;
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

void MyChannelsList::setStatus(const Button* key, qint64 (*rule)(qint64))
{
    ChannelPtr channel = rowChannel(key);
    if (!channel)
        return;
    // The status rule runs inside saveEdit, so its change falls into that commit. The table
    // redraws either way.
    MyChannelsStore::saveEdit([&] { channel->setStatus(rule(channel->status())); });
    m_table->reloadData();
}

void MyChannelsList::chooseNumber(const Button* key)
{
    const ChannelPtr channel = rowChannel(key);
    if (!channel)
        return;
    // Only one picker is kept: an open one is cancelled before the new sheet takes its place in
    // m_picker.
    if (m_picker)
        m_picker->cancel();
    auto* sheet = new PickerSheet(ChannelNumberPickerDelegate::wheels(), localizedString(kNumberPickerTitle));
    sheet->setDelegate(&m_pickerDelegate);
    sheet->setShowsSelectionIndicator(false);
    // The QPointer lets the done callback notice that the list was destroyed before the user
    // finished.
    QPointer<MyChannelsList> self(this);
    sheet->setOnDone([self, channel](const QList<int>& rows) {
        if (!self)
            return;
        const int number = ChannelNumberPickerDelegate::numberFromRows(rows);
        // Rows that make no number, or the number the row already has, save nothing. A saved
        // number marks the rows stale, because stored order sorts rows of one order value by their
        // numbers.
        if (number >= 0 && channel->controlId() != number) {
            if (MyChannelsStore::saveEdit([&] { channel->setControlId(number); }))
                self->m_stale = true;
            self->m_table->reloadData();
        }
    });
    m_picker = sheet;
    sheet->show();
}

int MyChannelsList::numberOfRows(TableView*, int)
{
    return int(m_rows.size());
}

TableViewCell* MyChannelsList::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    auto* cell = static_cast<ChannelEditCell*>(tableView->dequeueReusableCell(QString::fromLatin1(ChannelEditCell::kIdentifier), indexPath));
    const ChannelPtr& channel = m_rows.at(row);
    cell->nameLabel()->setText(channel->name());
    cell->numButton()->setTitle(QString::number(channel->controlId()));
    cell->likeButton()->setSelected(isLikedMark(channel->status()));
    cell->hidenButton()->setSelected(isHiddenMark(channel->status()));
    // All three keys of a row get the same tag: row 0 tags 100, row 5 tags 105.
    for (Button* button : {cell->numButton(), cell->likeButton(), cell->hidenButton()})
        button->setTag(row + kRowTagBase);
    return cell;
}

bool MyChannelsList::canMoveRow(TableView*, const IndexPath&)
{
    return true;
}

void MyChannelsList::moveRow(TableView*, const IndexPath& from, const IndexPath& to)
{
    if (from.row == to.row)
        return;
    const ChannelPtr moved = m_rows.at(from.row);
    // The target's order is read before the loops below change it.
    const qint64 targetOrder = m_rows.at(to.row)->orderId();
    const bool saved = MyChannelsStore::saveEdit([&] {
        // Moving up: with orders 1..5 in rows 0..4, moving row 4 to row 1 raises rows 1 to 3 to
        // orders 3, 4, 5, and the moved row takes 2. Moving down from row 1 to row 3 lowers rows 2
        // and 3 by one, and the moved row takes row 3's old order.
        if (from.row > to.row) {
            for (int r = to.row; r < from.row; ++r)
                m_rows.at(r)->setOrderId(m_rows.at(r)->orderId() + 1);
        } else {
            for (int r = from.row + 1; r <= to.row; ++r)
                m_rows.at(r)->setOrderId(m_rows.at(r)->orderId() - 1);
        }
        moved->setOrderId(targetOrder);
    });
    // Refused, the rows stay in the stored order: the table reloads them after the move.
    if (saved)
        m_rows.move(from.row, to.row);
}

std::optional<qreal> MyChannelsList::heightForRow(TableView*, const IndexPath&)
{
    return ChannelEditCell::kRowHeight;
}

TableViewCellEditingStyle MyChannelsList::editingStyleForRow(TableView*, const IndexPath&)
{
    // No delete or insert control and no indent while editing; the editing table offers only
    // dragging.
    return TableViewCellEditingStyle::None;
}

bool MyChannelsList::shouldIndentWhileEditingRow(TableView*, const IndexPath&)
{
    return false;
}
