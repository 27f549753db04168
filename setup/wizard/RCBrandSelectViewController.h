#pragma once

#include "kit/CXBaseViewController.h"
#include "engine/CXRequestHelper.h"
#include "platform/ui/TableView.h"
#include "setup/models/DeviceBrandModel.h"
#include "setup/wizard/WizardStep.h"

#include <QList>
#include <QPointer>

#include <memory>

class Button;
class IndexedCollation;

// The step of adding a remote that chooses the brand ("选择品牌"): the code library's brands of
// the chosen device type in one table, the common brands first between the header rows
// "常用品牌" and "更多品牌", then every other brand in the alphabetical sections of the user's
// language with an index at the side ("∙" leads to the common brands). A tap on a brand pushes
// the test screen with the type and the brand. A failed request offers "取消"/"重试"; leaving
// the stack cancels this screen's own request silently.
class RCBrandSelectViewController final : public WizardStep<CXBaseViewController>,
                                          public TableViewDataSource,
                                          public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "RCBrandSelectViewController";
    static constexpr auto kTitle = "选择品牌";
    static constexpr auto kHelpPage = "10600";
    static constexpr auto kCommonHeader = "常用品牌";
    static constexpr auto kMoreHeader = "更多品牌";
    static constexpr auto kCommonIndexTitle = "∙";

    explicit RCBrandSelectViewController(int type, QObject* parent = nullptr);
    ~RCBrandSelectViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backAction();
    void requestBrandDeviceList();
    void handleBrandAnswer(const QJsonValue& answer, const std::optional<HTTPError>& error);
    void configureSections();
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override;
    void showAddDeviceWithType(int type, const DeviceBrandModel& brand);

    // Table.
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitles(TableView* tableView) override;
    int sectionForSectionIndexTitle(TableView* tableView, const QString& title, int index) override;
    std::optional<qreal> heightForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    [[nodiscard]] int type() const { return m_type; }
    [[nodiscard]] const QList<DeviceBrandModel>& commonDevices() const { return m_commonDevices; }
    [[nodiscard]] const QList<QList<DeviceBrandModel>>& sections() const { return m_sections; }
    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] const IndexedCollation* collation() const { return m_collation.get(); }

private:
    void layoutViews();
    void whitenIndex();

    int m_type = 0;
    QList<DeviceBrandModel> m_commonDevices;
    QList<DeviceBrandModel> m_otherDevices;
    QList<QList<DeviceBrandModel>> m_sections;
    std::unique_ptr<IndexedCollation> m_collation;
    CXRequestHelper::Handle m_request;
    bool m_requestAllowed = false;
    bool m_leftStack = false;
    QPointer<TableView> m_tableView;
};
