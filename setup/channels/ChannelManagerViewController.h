#pragma once

#include "helpers/ProviderModel.h"
#include "kit/BaseViewController.h"
#include "data/db/Channel.h"
#include "data/records/CategoryModel.h"
#include "data/records/ChannelModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QHash>
#include <QList>

#include <optional>

class Button;
class ChannelAllView;
class ChannelEditorTopBar;
class ChannelSearchView;
class MyChannelsList;
class PickerSheet;
class RequestAnswer;
class ScrollView;
class SegmentedControl;

// The channel table editor: "my channels" of one TV operator (the operator's Channel rows
// with status below 4, listed by control number) on page 0, the server's channels by category
// on page 1 and by keyword on page 2, in a paging scroll view chosen by a three-segment title.
// It marks channels liked or hidden, reorders them, gives them control numbers, and adds or
// removes channels; every edit is saved at once as one commit (one the store refuses is told and
// undone on the screen) and posts nothing (the guide reads the rows when it next needs them).
// Without an operator it works on operator id 0. When the operator has no stored table it
// downloads it first, behind a loading overlay; its outcome message lets touches pass, so the
// rows can be edited at once. The bar is a ChannelEditorTopBar, page 0 a MyChannelsList, and the
// store side of the edits a MyChannelsStore; the editor serves pages 1 and 2 itself.
class ChannelManagerViewController final : public BaseViewController,
                                     private TableViewDataSource,
                                     private TableViewDelegate,
                                     private TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "ChannelManagerViewController";
    static constexpr auto kAnalyticsEvent = "Setup_channel";
    // Row buttons of pages 1 and 2 carry the row plus these offsets as their tags.
    static constexpr int kAllRowTagBase = 10000;
    static constexpr int kSearchRowTagBase = 50000;
    enum class Page { MyChannels = 0, AllChannels = 1, Search = 2 };

    explicit ChannelManagerViewController(QObject* parent = nullptr);
    ~ChannelManagerViewController() override;

    // Set by the opener before the view loads; none stands for operator id 0.
    void setProvider(const std::optional<ProviderModel>& provider) { m_provider = provider; }
    [[nodiscard]] const std::optional<ProviderModel>& provider() const { return m_provider; }
    [[nodiscard]] qint64 providerId() const { return m_provider ? m_provider->prov_id : 0; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    // Page 0: my channels (queried again only after an add, a removal or a number change).
    void loadChannel();
    // Downloads the operator's default table: "加载中", then "更新完成" and page 0, or "更新失败".
    void updateAreaChannelList();
    // Adds the listed channel to my channels, or takes it out (a removal keeps liked and hidden).
    void updateChannelWithChannelModel(const ChannelModel& model);

    // Actions.
    void editAction();
    // Back on the stack that pushed the screen; the drawer's left side when it is the drawer's centre.
    void back();
    // Pushed over another screen (rather than the root of the drawer's centre).
    [[nodiscard]] bool isPushed() const;
    void segmentValueDidChange();
    void addChannelToLocal(Button* sender);
    void addSearchChannelToLocal(Button* sender);
    void search();
    // The page switch of a drag of the paging view that came to rest.
    void pagingDidEndDecelerating();

    // Pages 1 and 2.
    void loadAllChannel();
    [[nodiscard]] std::optional<qint64> currentAllCategoryId() const;
    void requestSectionCats();
    void requestChannelsByCat(qint64 categoryId);
    void requestChannelsByKeywords(const QString& keyword);

    // State, for the owner's checks.
    [[nodiscard]] const QList<ChannelPtr>& fetchResults() const;
    [[nodiscard]] bool isUpdate() const;
    [[nodiscard]] const QList<ChannelModel>& localChannels() const { return m_localChannels; }
    [[nodiscard]] const QList<CategoryModel>& allCategoryArr() const { return m_allCategoryArr; }
    [[nodiscard]] const QHash<qint64, QList<ChannelModel>>& allChannelDict() const { return m_allChannelDict; }
    [[nodiscard]] const QList<ChannelModel>& searchChannels() const { return m_searchChannels; }
    [[nodiscard]] bool isMarked(const ChannelModel& model) const;

    // Views.
    [[nodiscard]] TableView* channelTableView() const { return m_channelTableView; }
    [[nodiscard]] ScrollView* scrollView() const { return m_scrollView; }
    [[nodiscard]] SegmentedControl* segmentControl() const;
    [[nodiscard]] Button* editItem() const;
    [[nodiscard]] Button* doneItem() const;
    [[nodiscard]] ChannelAllView* allChannelView() const { return m_allChannelView; }
    [[nodiscard]] ChannelSearchView* searchView() const { return m_searchView; }
    [[nodiscard]] PickerSheet* numberPicker() const;

private:
    // TableViewDataSource and TableViewDelegate of the three tables of pages 1 and 2, and the
    // paging view's delegate.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    bool textFieldShouldReturn(TextField* field) override;

    void buildPages();
    void layoutParts();
    void placePages();
    [[nodiscard]] ChannelAllView* ensureAllChannelView();
    [[nodiscard]] ChannelSearchView* ensureSearchView();
    [[nodiscard]] QList<ChannelModel> mineAmong(const QList<ChannelModel>& list) const;
    void markedChanged(const ChannelModel& model, bool marked);

    std::optional<ProviderModel> m_provider;
    QList<ChannelModel> m_localChannels;
    QList<CategoryModel> m_allCategoryArr;
    QHash<qint64, QList<ChannelModel>> m_allChannelDict;
    QList<ChannelModel> m_searchChannels;
    bool m_restoreNavigationBar = false;

    ChannelEditorTopBar* m_topBar = nullptr;
    MyChannelsList* m_myChannels = nullptr;
    View* m_contentView = nullptr;
    ScrollView* m_scrollView = nullptr;
    TableView* m_channelTableView = nullptr;
    ChannelAllView* m_allChannelView = nullptr;
    ChannelSearchView* m_searchView = nullptr;
};
