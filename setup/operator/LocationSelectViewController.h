#pragma once

#include "kit/PageNoticeView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "setup/models/AreaRecord.h"
#include "setup/models/OperatorRecord.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class RequestAnswer;

// The all-cities chooser: the provinces of the content server's area list beside the cities of
// the selected one ("area_list"); a tap on a city asks for its operators ("provider_list" with its
// name, "正在加载") and offers them in the sheet "所在地电视运营商选择". The picked operator,
// as received, goes to selecteProviderBlock and is marked in its city's row. A city without
// operators says "此地区暂无运营商！" and posts "kProviderSelectFaildNotifiKey". City lists are
// fetched once per province and kept, each under the province it was asked for. A list that
// could not be loaded says "加载失败" in its place with "重新加载", which asks for it again; operators
// that could not be loaded say "加载失败" and the city can be tapped again. Embedded by the
// operator chooser as its second segment.
class LocationSelectViewController final : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "LocationSelectViewController";
    static constexpr auto kLoading = "正在加载";
    static constexpr auto kLoadFailed = "加载失败";
    static constexpr auto kRetry = "重新加载";
    static constexpr qreal kProvinceShare = 0.32; // of the width
    static constexpr qreal kRowHeight = 48;

    using ProviderBlock = std::function<void(const OperatorRecord& provider)>;

    explicit LocationSelectViewController(QObject* parent = nullptr);
    ~LocationSelectViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setSelecteProviderBlock(ProviderBlock block) { m_selecteProviderBlock = std::move(block); }

    // Asks for the children of an area: 0 the provinces, a province's id its cities.
    void requestAreaList(qint64 parentId);
    // Asks for the operators of a city by its name and offers them.
    void requestProviders(const QString& cityName);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    [[nodiscard]] TableView* provinceTableView() const { return m_provinceTableView; }
    [[nodiscard]] TableView* subTableView() const { return m_subTableView; }
    [[nodiscard]] const QList<AreaRecord>& provinceArray() const { return m_provinceArray; }
    [[nodiscard]] const QHash<qint64, QList<AreaRecord>>& cityDictionary() const { return m_cityDictionary; }
    [[nodiscard]] std::optional<qint64> selectedProvinceId() const { return m_selectedProvinceId; }
    [[nodiscard]] const std::optional<OperatorRecord>& selectedProvider() const { return m_selectedProvider; }
    [[nodiscard]] const QList<OperatorRecord>& providerArray() const { return m_providerArray; }
    // Says the provinces or the selected province's cities could not be loaded, with a way to
    // ask again; null or hidden otherwise.
    [[nodiscard]] PageNoticeView* failureNotice() const { return m_failureNotice; }

private:
    void areasAnswered(qint64 parentId, const RequestAnswer& answer);
    void providersAnswered(const RequestAnswer& answer);
    void pick(const OperatorRecord& provider);
    [[nodiscard]] QList<AreaRecord> shownCities() const;
    void layoutTables();
    // Over the whole chooser when the provinces failed, over the city list when a province's
    // cities did; hidden without a failure.
    void showFailureNotice(std::optional<qint64> failedArea);

    QPointer<TableView> m_provinceTableView;
    QPointer<TableView> m_subTableView;
    QList<AreaRecord> m_provinceArray;
    QHash<qint64, QList<AreaRecord>> m_cityDictionary;
    std::optional<qint64> m_selectedProvinceId;
    QList<OperatorRecord> m_providerArray;
    std::optional<OperatorRecord> m_selectedProvider;
    ProviderBlock m_selecteProviderBlock;
    QPointer<PageNoticeView> m_failureNotice;
    std::optional<qint64> m_failedArea;
};
