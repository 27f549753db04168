#pragma once

#include "guide/live/OperatorChannelsViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/EdgeInsets.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class Button;
class CollectionView;
class LiveProgressView;
class PGMCollectionViewCell;
class RemoteDevice;

// The module page "pg_ctrl" of a set-top-box remote ("节目遥控"): what runs now on the channels
// of the remote's TV operator as programme cards, three to a row, one paged grid per category:
// "喜欢" (liked), "本地" (the operator's local channels), then the content server's programme
// categories ("lanmu_cats"; a failed answer says "加载失败" and leaves a "重新加载" button at the
// bar's end, and the page asks again whenever it is shown). A card opens the programme detail or
// switches the TV to the channel. Channels hidden or removed in the channel editor are left out,
// as in the live list. Reads the channel rows of the app database; refreshes ended
// programmes every 60 s while on screen ("channel_info"); stores the chosen category per remote
// under "CXPGM_<device_id>". Without an operator it asks for one and downloads its channel table;
// every grid but the first offers feedback on wrong channels (the help screen, which can
// download the table again).
class PGMViewController final : public OperatorChannelsViewController, public CollectionViewDataSource, public CollectionViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kModuleName = "pg_ctrl";
    static constexpr auto kCategoryKeyFormat = "CXPGM_%1";
    static constexpr auto kShakeNib = "ShakeViewController";
    static constexpr auto kFeedbackTitle = "如果节目遥控后，频道不对，请点击反馈";
    static constexpr auto kNoProgramme = "暂无节目";
    static constexpr qint64 kFavoriteCategory = 99999;
    static constexpr qint64 kLocalCategory = 88888;
    static constexpr int kPageTagBase = 20000;
    static constexpr int kFeedbackTag = 404;
    static constexpr qreal kFooterHeight = 100;
    static constexpr auto kLoadFailed = "加载失败";
    static constexpr auto kRetry = "重新加载";

    // The cards of a grid page P wide on a screen S wide: three columns of S/320 × 99 points,
    // 52/33 as high, with equal gaps.
    struct GridMetrics {
        QSizeF itemSize;
        qreal gap = 0;
        EdgeInsets insets;
    };
    [[nodiscard]] static GridMetrics gridMetrics(qreal screenWidth, qreal pageWidth);
    // What a card's bar shows for a rate; `refresh` is set when the programme should be asked
    // for again (it ended, or nothing follows it).
    [[nodiscard]] static qreal cardProgress(qreal rate, bool hasNext, bool* refresh = nullptr);
    [[nodiscard]] static QString categoryKey(const QString& deviceId);

    explicit PGMViewController(DevicePtr device, QObject* parent = nullptr);
    ~PGMViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions.
    void selectCagegory(Button* sender) override;
    void showDetail(Button* sender);
    void showTipsView(PGMCollectionViewCell* cell);
    void back();
    void showShake();
    void gotoHelpViewController();

    // Steps.
    void reloadData();
    void requestSectionCats();
    void reloadCategoryView();
    void reloadMainScrollView();
    void loadChannelList() override;
    void reloadCurrentCategoryContentDatas();
    void updateScrollView(ScrollView* scrollView);

    // CollectionViewDataSource / CollectionViewDelegate
    int numberOfItems(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    View* viewForFooter(CollectionView* collectionView, int section) override;
    std::optional<QSizeF> referenceSizeForFooter(CollectionView* collectionView, int section) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;

    // What tests read.
    [[nodiscard]] QList<CategoryModel> categories() const { return m_categories; }
    [[nodiscard]] ScrollView* pgmContentView() const { return m_pgmContentView; }
    [[nodiscard]] CollectionView* collectionViewAtPage(int page);
    [[nodiscard]] CollectionView* existingPage(int page) const;
    [[nodiscard]] int indexOfCurCategory() const;
    // The bar's button that asks for the server's categories again; null while they are loaded.
    [[nodiscard]] Button* retryButton() const;

protected:
    void channelsInfoDidArrive() override;

private:
    void addLocalCategoryType();
    void configuraPGMCell(PGMCollectionViewCell* cell, const IndexPath& indexPath);
    void updateProgressView(LiveProgressView* progress, const Channel& channel);
    void displayFavoriteIntroduceView();
    void removeFavoriteIntroduceView();
    [[nodiscard]] CollectionView* currentTable();
    void reloadCurTable();

    bool m_categoriesRequesting = false;
    bool m_serverCategoriesLoaded = false;
    QPointer<ScrollView> m_pgmContentView;
};
