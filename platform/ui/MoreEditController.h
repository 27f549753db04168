#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

class TabBarController;

// The edit screen of a tab container's "More" list: every page in its present order; a
// customizable page can be moved up past another customizable page (its row's "↑"); pictures are
// fitted as the list fits them. "完成", Escape and the mouse's back button hand the order to the
// container, which tells its delegate whether it changed.
class MoreEditController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kDoneTitle = "完成";
    static constexpr auto kTitle = "编辑";

    explicit MoreEditController(TabBarController* tabs);

    void loadView() override;

    [[nodiscard]] QList<ViewController*> order() const { return m_order; }
    // Moves the page at `from` to `to`; false (nothing moves) when either page may not be moved.
    bool movePage(int from, int to);
    // "完成".
    void done();
    [[nodiscard]] TableView* tableView() const { return m_table; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    [[nodiscard]] bool movable(int index) const;

    QPointer<TabBarController> m_tabs;
    QList<ViewController*> m_order;
    QPointer<TableView> m_table;
};
