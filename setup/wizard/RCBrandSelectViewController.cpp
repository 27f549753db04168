/*
 * Lists the brands of one remote type, fetched from the server once the view loads, and pushes the
 * test screen for the brand the user picks. The answer splits into common brands, shown first in
 * section 0 between two heading rows, and the others, which the current collation sorts into its
 * alphabetical sections after it. The index strip gains a title for the common section when there
 * is one, and its taps are mapped onto these shifted section numbers. A failed or unusable answer
 * leaves both lists empty and offers a retry alert. Leaving the stack cancels the pending request,
 * and m_leftStack then turns a late answer or retry into a no-op.
 */
#include "setup/wizard/RCBrandSelectViewController.h"

#include "kit/ScreenMetrics.h"
#include "engine/RDConnectionManager.h"
#include "engine/screens/CXHudView.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/IndexedCollation.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "setup/wizard/AddRDevicesViewController.h"
#include "setup/wizard/RCBrandTableViewCell.h"

#include <QPointer>

#include <algorithm>

namespace {

const QColor kHeaderRowColor(0, 255, 254);
constexpr auto kLoading = "正在加载";
constexpr auto kCancel = "取消";
constexpr auto kRetry = "重试";
constexpr auto kNoUsableAnswer = "网络不给力，请稍后再试";

} // namespace

RCBrandSelectViewController::RCBrandSelectViewController(int type, QObject* parent)
    : WizardStep(QString::fromLatin1(kHelpPage), StepBar::FlowLook, parent)
    , m_type(type)
{
}

RCBrandSelectViewController::~RCBrandSelectViewController() = default;

void RCBrandSelectViewController::loadView()
{
    CXBaseViewController::loadView();
    setExtendsUnderTopBar(true);
    view()->setName(QString::fromLatin1(kNibName));
    ScreenMetrics::addBackdrop(view());

    m_tableView = new TableView();
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorColor(QColor(255, 255, 255, 38));
    // Registered under the identifier cellForRow dequeues with, so rows reuse cells of this class.
    m_tableView->registerCell(QString::fromLatin1(RCBrandTableViewCell::kIdentifier), [] { return new RCBrandTableViewCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // An empty footer: no separator lines under the last row.
    m_tableView->setTableFooterView(new View());
    view()->addSubview(m_tableView);
}

void RCBrandSelectViewController::viewDidLayoutSubviews()
{
    CXBaseViewController::viewDidLayoutSubviews();
    // Layout can run before the view exists; the table is then not yet there to place.
    if (isViewLoaded())
        layoutViews();
}

void RCBrandSelectViewController::layoutViews()
{
    const QRectF area = view()->bounds();
    NavigationController* navigation = navigationController();
    const qreal top = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0;
    if (m_tableView)
        m_tableView->setFrame(QRectF(0, top, area.width(), std::max<qreal>(0, area.height() - top)));
    // The index strip is recoloured after each layout as well as after each reload.
    whitenIndex();
}

// The index strip in white on a clear background.
void RCBrandSelectViewController::whitenIndex()
{
    View* index = m_tableView ? m_tableView->sectionIndexView() : nullptr;
    if (!index)
        return;
    index->setBackgroundColor(Qt::transparent);
    // Only the strip's Button children take the white title colour; other children are left as
    // they are.
    for (View* child : index->subviews()) {
        if (auto* button = qobject_cast<Button*>(child))
            button->setTitleColor(Qt::white);
    }
}

void RCBrandSelectViewController::viewDidLoad()
{
    CXBaseViewController::viewDidLoad();
    // requestBrandDeviceList does nothing until this is set, so no request goes out before the
    // view has loaded.
    m_requestAllowed = true; // the shared client, taken when the view loads
    conventions().install(localizedString(kTitle));
    updateConnectState(RDConnectionManager::sharedManager().isConnected());
    layoutViews();
    requestBrandDeviceList();
}

void RCBrandSelectViewController::viewWillAppear(bool animated)
{
    WizardStep::viewWillAppear(animated);
    layoutViews();
}

void RCBrandSelectViewController::viewDidAppear(bool animated)
{
    // Cleared on each appearance, so coming back from the test screen lets answers and retries
    // through again.
    m_leftStack = false;
    WizardStep::viewDidAppear(animated);
}

void RCBrandSelectViewController::viewDidDisappear(bool animated)
{
    WizardStep::viewDidDisappear(animated);
    // Popped, not covered by the test screen: only this screen's own request ends, and it ends
    // without a word (nobody is left to retry for).
    if (conventions().hasLeftStack()) {
        m_leftStack = true;
        // Only the handle this screen stored is cancelled; requests of other screens go on.
        CXRequestHelper::cancelRequest(m_request);
    }
}

// ---- The request

void RCBrandSelectViewController::requestBrandDeviceList()
{
    if (!m_requestAllowed)
        return;
    // The loading hud sits on this view and is hidden in handleBrandAnswer, on success and failure
    // alike.
    CXHudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    QPointer<RCBrandSelectViewController> self(this);
    // The handle is kept so viewDidDisappear can cancel it; the callback holds the screen weakly.
    m_request = CXRequestHelper::requestHelper().requestDeviceTypeWithRcType(
        m_type, [self](const QJsonValue& answer, const std::optional<HTTPError>& error) {
            if (self)
                self->handleBrandAnswer(answer, error);
        });
}

void RCBrandSelectViewController::handleBrandAnswer(const QJsonValue& answer, const std::optional<HTTPError>& error)
{
    // An answer arriving after the screen left is dropped without touching the hud or the lists.
    if (m_leftStack)
        return;
    CXHudView::sharedHud().hideLoadingViewInView(view());
    // Both lists are cleared first, so a failed answer leaves the table with no brands rather than
    // stale ones.
    m_commonDevices.clear();
    m_otherDevices.clear();
    // A usable answer is a dictionary with a list of brands (which may be empty).
    const std::optional<QList<DeviceBrandModel>> brands = error ? std::nullopt : DeviceBrandModel::listFrom(answer);
    if (brands) {
        for (const DeviceBrandModel& brand : *brands) {
            if (brand.isCommon())
                m_commonDevices.append(brand);
            else
                m_otherDevices.append(brand);
        }
        // Headings are added only around at least one common brand; two common brands give four
        // rows: heading, both brands, then the "more" heading.
        if (!m_commonDevices.isEmpty()) {
            m_commonDevices.prepend(DeviceBrandModel::headerRow(localizedString(kCommonHeader)));
            m_commonDevices.append(DeviceBrandModel::headerRow(localizedString(kMoreHeader)));
        }
    } else {
        // The request failed, or its answer is of no use (empty, garbage, another shape).
        showAlertViewWithTitle(QString(), error ? error->localizedDescription : localizedString(kNoUsableAnswer),
                               localizedString(kCancel), localizedString(kRetry));
    }
    configureSections();
}

void RCBrandSelectViewController::alertViewClickedButtonAtIndex(AlertView*, int index)
{
    // Index 0 is the cancel button; any other button retries, unless the screen has left the
    // stack.
    if (index != 0 && !m_leftStack)
        requestBrandDeviceList();
}

void RCBrandSelectViewController::configureSections()
{
    m_collation = IndexedCollation::currentCollation();
    const int count = int(m_collation->sectionTitles().size());
    // One bucket per collation title, so bucket i matches the collation's section i.
    QList<QList<DeviceBrandModel>> sections(count);
    for (const DeviceBrandModel& brand : std::as_const(m_otherDevices)) {
        const int section = m_collation->sectionForName(brand.indexName());
        // A brand mapped outside the collation's sections is left out.
        if (section >= 0 && section < count)
            sections[section].append(brand);
    }
    for (auto& section : sections) {
        // Stable, so brands whose names compare equal keep the server's order.
        std::stable_sort(section.begin(), section.end(), [this](const DeviceBrandModel& a, const DeviceBrandModel& b) {
            return m_collation->compare(a.indexName(), b.indexName()) < 0;
        });
    }
    // Section 0 is always there, even empty, so collation section i is always table section i + 1.
    m_sections = {m_commonDevices};
    m_sections.append(sections);
    if (m_tableView)
        m_tableView->reloadData();
    whitenIndex();
}

void RCBrandSelectViewController::showAddDeviceWithType(int type, const DeviceBrandModel& brand)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new AddRDevicesViewController(type, brand), true);
}

// ---- Actions

void RCBrandSelectViewController::backAction()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// ---- Table

int RCBrandSelectViewController::numberOfSections(TableView*)
{
    return int(m_sections.size());
}

int RCBrandSelectViewController::numberOfRows(TableView*, int section)
{
    // Out-of-range sections report no rows instead of failing.
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).size()) : 0;
}

TableViewCell* RCBrandSelectViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<RCBrandTableViewCell*>(tableView->dequeueReusableCell(QString::fromLatin1(RCBrandTableViewCell::kIdentifier)));
    if (!cell)
        cell = new RCBrandTableViewCell();
    const DeviceBrandModel& brand = m_sections.at(indexPath.section).at(indexPath.row);
    // A heading row is no choice: it takes no touches (a tap on it reaches the list, which passes
    // it over) and so no stop of the keyboard either.
    cell->setUserInteractionEnabled(!brand.isHeaderRow());
    // Heading rows are coloured apart and show no selection highlight.
    if (brand.isHeaderRow()) {
        cell->textLabel()->setTextColor(kHeaderRowColor);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    } else {
        cell->textLabel()->setTextColor(Qt::white);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Default);
    }
    cell->textLabel()->setText(brand.dis_name());
    return cell;
}

QStringList RCBrandSelectViewController::sectionIndexTitles(TableView*)
{
    if (!m_collation)
        return {};
    QStringList titles = m_collation->sectionIndexTitles();
    // The common title leads the strip only when section 0 holds brands.
    if (!m_commonDevices.isEmpty())
        titles.prepend(QString::fromUtf8(kCommonIndexTitle));
    return titles;
}

int RCBrandSelectViewController::sectionForSectionIndexTitle(TableView*, const QString&, int index)
{
    // Section 0 holds the common brands; the collation's sections follow it.
    if (!m_commonDevices.isEmpty())
        return index == 0 ? 0 : m_collation->sectionForSectionIndexTitleAtIndex(index - 1) + 1;
    // Without common brands the titles are the collation's own, but the empty section 0 still
    // shifts each one by 1.
    return m_collation ? m_collation->sectionForSectionIndexTitleAtIndex(index) + 1 : 0;
}

std::optional<qreal> RCBrandSelectViewController::heightForHeader(TableView*, int)
{
    return 0; // sections have no header titles
}

void RCBrandSelectViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return;
    const QList<DeviceBrandModel>& section = m_sections.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= section.size())
        return;
    const DeviceBrandModel& brand = section.at(indexPath.row);
    // A tap on a heading that got through is undone and opens nothing.
    if (brand.isHeaderRow()) {
        // A header row is not a choice: it neither opens anything nor stays selected.
        tableView->deselectRow(indexPath, false);
        return;
    }
    // The test screen gets this screen's type with the chosen brand.
    showAddDeviceWithType(m_type, brand);
}
