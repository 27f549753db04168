#pragma once

#include "helpers/ProviderModel.h"
#include "data/records/ChannelModel.h"
#include "engine/screens/CXModViewController.h"
#include "guide/models/CategoryModel.h"
#include "platform/ui/TableView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>

class Button;
class HotsHeaderView;
class HotsSectionItemView;
class RemoteDevice;
class ScrollView;

// The "hot_lanmu" module page of a set-top-box remote: the server's hot-section categories as a
// bar of buttons over one table per category, side by side in a paged view. A category's first
// displayed item fills the picture header of its table, the others rows of two items. A
// category's items are asked for once ("rec_lanmu"; the category -1 as "local" with the city)
// while nothing is cached and no request for it runs; each answer is filed under the category
// it was asked for, merged into the stored sections, and only displayed sections are shown.
// Opening an item copies the control number and name of the channel stored for the remote's
// TV operator (read from the remote when the item opens, so a later choice counts) and hands
// the item with that operator to HotsDetailOpener.
class HotsViewController final : public CXModViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kBarHeight = 32;
    static constexpr qreal kBarButtonWidth = 66;
    static constexpr int kButtonTagBase = 100;
    static constexpr int kTableTagBase = 1000;
    static constexpr int kHeaderTagBase = 500;
    static constexpr int kHeaderCount = 1;
    static constexpr auto kCellIdentifier = "Identifier";
    static constexpr auto kLocalKey = "local";
    static constexpr qint64 kLocalCategory = -1;

    explicit HotsViewController(std::shared_ptr<RemoteDevice> device = nullptr, QObject* parent = nullptr);
    ~HotsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    void selectCagegory(int index);
    void showDetail(int itemIndex);
    void hotsHeaderDidClick();
    // Leaves the remote: pops the stack around the remote's tabs, else this page's own.
    void home();

    // The operator set here, else the remote's own.
    [[nodiscard]] std::optional<ProviderModel> provider() const;
    void setProvider(const ProviderModel& provider) { m_provider = provider; }
    [[nodiscard]] const QList<CategoryModel>& categories() const { return m_categoryArr; }
    [[nodiscard]] qint64 currentCategoryId() const { return m_currentCategoryId; }
    [[nodiscard]] QList<ChannelModel> itemsOf(qint64 category) const { return m_pgmDataDict.value(category); }
    [[nodiscard]] bool isCached(qint64 category) const { return m_pgmDataDict.contains(category); }
    [[nodiscard]] TableView* currentTable() const;
    [[nodiscard]] HotsHeaderView* currentHeader() const;
    [[nodiscard]] Button* buttonOf(int index) const;
    [[nodiscard]] ScrollView* mainContentView() const { return m_mainContentView; }
    // Row height for a table width.
    [[nodiscard]] static qreal rowHeight(qreal tableWidth);
    [[nodiscard]] static qreal itemWidth(qreal tableWidth);

private:
    void requestSectionCats();
    void reloadCategoryView();
    void reloadMainScrollView();
    [[nodiscard]] View* headerView(int index);
    void reloadTopView(HotsHeaderView* header);
    void loadChannelList(qint64 category);
    void reloadCurTable();
    [[nodiscard]] int indexOfCurCategory() const;
    void configChannelItemView(HotsSectionItemView* view, const ChannelModel& item, int itemIndex);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void updateScrollView(ScrollView* scrollView);

    std::shared_ptr<RemoteDevice> m_device;
    std::optional<ProviderModel> m_provider;
    QList<CategoryModel> m_categoryArr;
    qint64 m_currentCategoryId = 0;
    QHash<qint64, QList<ChannelModel>> m_pgmDataDict;
    QSet<qint64> m_requesting;
    ScrollView* m_categoryView = nullptr;
    ScrollView* m_mainContentView = nullptr;
    QList<QPointer<TableView>> m_tables;
    QList<QPointer<HotsHeaderView>> m_headers;
};
