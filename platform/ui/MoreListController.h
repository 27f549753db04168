#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPixmap>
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

    // A page's tab picture for its row, which lays its picture out at the picture's own size: a
    // module's picture comes from the server at whatever size it was drawn, and is made no larger
    // than the app's own (keeping its shape), as the bar fits it into its place.
    [[nodiscard]] static QPixmap rowIcon(const QPixmap& picture);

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
