#pragma once

#include "data/db/Channel.h"
#include "platform/ui/TableView.h"
#include "setup/channels/ChannelNumberPickerDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class Button;
class PickerSheet;

// Page 0 of the channel table editor: serves the table of my channels (one ChannelEditCell per
// row, in the user's order) and makes the edits its rows offer: the like and hide marks, a new
// control number from a three-wheel picker, and the order by a drag while the table is editing.
// Every edit is saved at once as one commit; a refused one is told and the rows show what the
// store holds. The rows are read again only when they are stale (a number changed, a channel
// added or taken out on another page) or none were read yet.
class MyChannelsList final : public QObject, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT

public:
    // A row's keys carry the row plus this offset as their tags.
    static constexpr int kRowTagBase = 100;

    // The operator's id is asked for at each read, as the editor's opener may set it late.
    MyChannelsList(TableView* table, std::function<qint64()> providerId, QObject* parent);
    ~MyChannelsList() override;

    // Shows my channels, reading them from the store first when stale or none were read.
    void reload();
    void markStale() { m_stale = true; }
    [[nodiscard]] bool isStale() const { return m_stale; }
    [[nodiscard]] const QList<ChannelPtr>& rows() const { return m_rows; }
    // The highest order value of the rows shown: an added channel comes after it.
    [[nodiscard]] qint64 lastOrder() const;
    [[nodiscard]] PickerSheet* numberPicker() const { return m_picker; }

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    bool canMoveRow(TableView* tableView, const IndexPath& indexPath) override;
    void moveRow(TableView* tableView, const IndexPath& from, const IndexPath& to) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    TableViewCellEditingStyle editingStyleForRow(TableView* tableView, const IndexPath& indexPath) override;
    bool shouldIndentWhileEditingRow(TableView* tableView, const IndexPath& indexPath) override;

    [[nodiscard]] ChannelPtr rowChannel(const Button* key) const;
    void setStatus(const Button* key, qint64 (*rule)(qint64));
    void chooseNumber(const Button* key);

    TableView* m_table = nullptr;
    std::function<qint64()> m_providerId;
    QList<ChannelPtr> m_rows;
    bool m_stale = false;
    ChannelNumberPickerDelegate m_pickerDelegate;
    QPointer<PickerSheet> m_picker;
};
