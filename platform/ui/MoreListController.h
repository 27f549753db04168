#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class TabBarController;

// The root of a tab container's "More" stack: one row per page the bar has no room for (its tab
// title and picture); a row shows its page. "编辑" opens the edit screen when some pages may be
// reordered.
class MoreListController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kEditTitle = "编辑";

    explicit MoreListController(TabBarController* tabs);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    // The pages changed (or their order): the rows follow.
    void reloadPages();

    // The pages the list shows, in order.
    [[nodiscard]] QList<ViewController*> listedPages() const;
    [[nodiscard]] TableView* tableView() const { return m_table; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    QPointer<TabBarController> m_tabs;
    QPointer<TableView> m_table;
};
