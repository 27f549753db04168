/*
 * Runs the two-column area chooser. Provinces load first; the first one is selected and its cities
 * requested, and cities are kept per province in m_cityDictionary. A city's radio button asks the
 * server for that city's operators and offers them in a sheet. The picked operator is stored,
 * reported through the selection block and marked on the city row whose area id matches. A failed
 * area request shows a retry notice, over the whole view for the provinces or over the city column
 * for a province's cities.
 */
#include "setup/operator/LocationSelectViewController.h"

#include "kit/HudView.h"
#include "kit/PageNoticeView.h"
#include "data/RequestHelper.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/View.h"
#include "setup/operator/CityProviderSelectCell.h"
#include "setup/operator/ProviderManager.h"
#include "setup/operator/ProvinceCell.h"

#include <cmath>

namespace {

const QColor kSeparatorColor(255, 255, 255, 38); // white at 15 %
// The failure notice's top in the area it stands for.
constexpr qreal kNoticeTop = 40;

} // namespace

LocationSelectViewController::LocationSelectViewController(QObject* parent)
    : ViewController(parent)
{
}

LocationSelectViewController::~LocationSelectViewController() = default;

void LocationSelectViewController::loadView()
{
    ViewController::loadView(); // a root view that reports its layouts
    View* root = view();
    root->setName(QString::fromLatin1(kNibName));
    root->setBackgroundColor(Qt::transparent);

    m_provinceTableView = new TableView();
    m_provinceTableView->setName(QStringLiteral("provinceTableView"));
    m_provinceTableView->setBackgroundColor(Qt::transparent);
    m_provinceTableView->setSeparatorColor(kSeparatorColor);
    m_provinceTableView->registerCell(QString::fromLatin1(ProvinceCell::kIdentifier), [] { return new ProvinceCell(); });

    m_subTableView = new TableView();
    m_subTableView->setName(QStringLiteral("subTableView"));
    m_subTableView->setBackgroundColor(Qt::transparent);
    m_subTableView->setSeparatorColor(kSeparatorColor);
    // City cells come from the registered nib when it yields the right class; otherwise they are
    // built in code, and a nib view of another class is deleted.
    m_subTableView->registerCell(QString::fromLatin1(CityProviderSelectCell::kIdentifier), [] {
        View* made = SceneRegistry::instance().viewFromNib(QString::fromLatin1(CityProviderSelectCell::kNibName));
        if (auto* cell = qobject_cast<CityProviderSelectCell*>(made))
            return static_cast<TableViewCell*>(cell);
        delete made;
        return static_cast<TableViewCell*>(new CityProviderSelectCell());
    });

    // Both tables share this controller as data source and delegate, so each callback tells them
    // apart by comparing the table pointer.
    for (TableView* table : {m_provinceTableView.data(), m_subTableView.data()}) {
        table->setRowHeight(kRowHeight);
        table->setDataSource(this);
        table->setDelegate(this);
        table->setTableFooterView(new View()); // no lines under the last row
        root->addSubview(table);
    }
}

void LocationSelectViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    layoutTables();
    // Parent 0 asks for the provinces; areasAnswered then chains the request for the first
    // province's cities.
    requestAreaList(0);
}

void LocationSelectViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    layoutTables();
}

void LocationSelectViewController::layoutTables()
{
    if (!isViewLoaded() || !m_provinceTableView || !m_subTableView)
        return;
    const QRectF all = view()->bounds();
    // Rounded so the two frames meet on a whole point; the city column takes exactly the rest of
    // the width.
    const qreal provinceWidth = std::round(all.width() * kProvinceShare);
    m_provinceTableView->setFrame(QRectF(0, 0, provinceWidth, all.height()));
    m_subTableView->setFrame(QRectF(provinceWidth, 0, all.width() - provinceWidth, all.height()));
    if (m_failureNotice) {
        // A failed area of 0 (the provinces) covers the whole view; any province id covers only
        // the city column.
        const QRectF area = m_failedArea == 0 ? all : m_subTableView->frame();
        m_failureNotice->setFrame(QRectF(area.left(), kNoticeTop, area.width(), PageNoticeView::kHeight));
    }
}

void LocationSelectViewController::showFailureNotice(std::optional<qint64> failedArea)
{
    m_failedArea = failedArea;
    // When nothing has failed, the notice is hidden but kept for reuse.
    if (!failedArea) {
        if (m_failureNotice)
            m_failureNotice->setHidden(true);
        return;
    }
    if (!m_failureNotice) {
        QPointer<LocationSelectViewController> self(this);
        m_failureNotice = new PageNoticeView(QRectF(), localizedString(kLoadFailed), localizedString(kRetry), [self] {
            // Retries the area that failed last, read when the button is tapped rather than
            // captured.
            if (self && self->m_failedArea)
                self->requestAreaList(*self->m_failedArea);
        });
        m_failureNotice->setName(QStringLiteral("areasFailure"));
        // Read on the chooser's dark ground.
        m_failureNotice->messageLabel()->setTextColor(Qt::white);
        view()->addSubview(m_failureNotice);
    }
    m_failureNotice->setHidden(false);
    // Raised so it stays above the tables added earlier.
    m_failureNotice->raise();
    layoutTables();
}

// ---------------------------------------------------------------------------------------------
// Areas

void LocationSelectViewController::requestAreaList(qint64 parentId)
{
    // Each new request clears the old failure notice; the answer shows it again if needed.
    showFailureNotice(std::nullopt);
    HudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    QPointer<LocationSelectViewController> self(this);
    RequestHelper::shareRequestHelper().requestAreaListWithParentId(parentId, [self, parentId](const RequestAnswer& answer) {
        if (self)
            self->areasAnswered(parentId, answer);
    });
}

void LocationSelectViewController::areasAnswered(qint64 parentId, const RequestAnswer& answer)
{
    HudView::sharedHud().hideLoadingViewInView(view());
    if (!answer.isArray()) {
        // Only the failure of what is still wanted: the provinces, or the selected province's cities.
        if (parentId == 0 || parentId == m_selectedProvinceId)
            showFailureNotice(parentId);
        return;
    }
    if (parentId != 0) {
        // Stored under the province asked for, whichever is selected by now.
        m_cityDictionary.insert(parentId, AreaRecord::listFrom(answer.array()));
        m_subTableView->reloadData();
        return;
    }
    m_provinceArray = AreaRecord::listFrom(answer.array());
    // An empty province list leaves no selection and requests no cities.
    if (m_provinceArray.isEmpty()) {
        m_provinceTableView->reloadData();
        return;
    }
    m_selectedProvinceId = m_provinceArray.first().id;
    m_provinceTableView->reloadData();
    const IndexPath first = IndexPath::forRow(0, 0);
    // The first row is marked and scrolled to; its cities are requested directly below.
    m_provinceTableView->selectRow(first, false);
    m_provinceTableView->scrollToRow(first, false);
    requestAreaList(*m_selectedProvinceId);
}

QList<AreaRecord> LocationSelectViewController::shownCities() const
{
    // With no province selected yet, there are no city rows.
    return m_selectedProvinceId ? m_cityDictionary.value(*m_selectedProvinceId) : QList<AreaRecord>();
}

// ---------------------------------------------------------------------------------------------
// Operators

void LocationSelectViewController::requestProviders(const QString& cityName)
{
    HudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    QPointer<LocationSelectViewController> self(this);
    RequestHelper::shareRequestHelper().requestProviderList(cityName, [self](const RequestAnswer& answer) {
        if (self)
            self->providersAnswered(answer);
    });
}

void LocationSelectViewController::providersAnswered(const RequestAnswer& answer)
{
    HudView::sharedHud().hideLoadingViewInView(view());
    if (!answer.isArray()) {
        // The city stays there to be tapped again.
        HudView::showErrorMessage(localizedString(kLoadFailed));
        return;
    }
    m_providerArray = OperatorRecord::listFrom(answer.array());
    if (m_providerArray.isEmpty()) {
        // With no operator for the city, this is reported to the user and any earlier pick stays.
        ProviderManager::reportNoOperators();
        return;
    }
    QStringList names;
    for (const OperatorRecord& provider : std::as_const(m_providerArray))
        names << provider.name();
    // A copy is captured so the sheet's index still matches the list it showed, even if another
    // answer replaces m_providerArray meanwhile.
    const QList<OperatorRecord> offered = m_providerArray;
    QPointer<LocationSelectViewController> self(this);
    ProviderManager::showProviderSheet(names, [self, offered](int index) {
        if (self)
            self->pick(offered.at(index));
    });
}

void LocationSelectViewController::pick(const OperatorRecord& provider)
{
    // Kept so that the city row with the matching area id shows the operator name; the reload
    // redraws every city row.
    m_selectedProvider = provider;
    if (m_selecteProviderBlock)
        m_selecteProviderBlock(provider);
    m_subTableView->reloadData();
}

// ---------------------------------------------------------------------------------------------
// Tables

int LocationSelectViewController::numberOfRows(TableView* tableView, int)
{
    if (tableView == m_provinceTableView)
        return int(m_provinceArray.size());
    return int(shownCities().size());
}

TableViewCell* LocationSelectViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (tableView == m_provinceTableView) {
        TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(ProvinceCell::kIdentifier), indexPath);
        const AreaRecord& province = m_provinceArray.at(indexPath.row);
        cell->textLabel()->setText(province.name);
        // Selection is redrawn from the stored id, so a reused cell never keeps another province's
        // highlight.
        cell->setSelected(m_selectedProvinceId && province.id == *m_selectedProvinceId);
        return cell;
    }
    auto* cell = qobject_cast<CityProviderSelectCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(CityProviderSelectCell::kIdentifier), indexPath));
    if (!cell)
        return nullptr;
    // Copied by value, because shownCities() returns a temporary list.
    const AreaRecord city = shownCities().at(indexPath.row);
    const QString cityName = city.name;
    cell->mainLabel()->setText(cityName);
    // Only the city whose area id equals the picked operator's area id is marked, whichever
    // province the pick came from.
    const bool picked = m_selectedProvider && m_selectedProvider->areaId() == city.id;
    cell->subLabel()->setText(picked ? m_selectedProvider->name() : QString());
    cell->setPicked(picked);
    QPointer<LocationSelectViewController> self(this);
    // The block captures the name and is set anew on every reuse, so a reused cell asks for the
    // city it now shows.
    cell->setSelectBlock([self, cityName] {
        if (self)
            self->requestProviders(cityName);
    });
    return cell;
}

std::optional<qreal> LocationSelectViewController::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void LocationSelectViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    if (tableView == m_provinceTableView) {
        if (indexPath.row < 0 || indexPath.row >= m_provinceArray.size())
            return;
        const qint64 province = m_provinceArray.at(indexPath.row).id;
        m_selectedProvinceId = province;
        if (m_failedArea && *m_failedArea != 0)
            showFailureNotice(std::nullopt); // another province's cities failed, not this one's
        m_subTableView->reloadData(); // the province's kept cities, or none until they come
        // Cities already fetched are not asked for again. A failed fetch stored nothing, so it is
        // retried here.
        if (!m_cityDictionary.contains(province))
            requestAreaList(province);
        return;
    }
    // A tap on the row is a tap on its radio button.
    if (auto* cell = qobject_cast<CityProviderSelectCell*>(tableView->cellForRow(indexPath)))
        cell->radioButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The row is deselected at once so it does not stay highlighted; the pick is shown by the
    // radio button instead.
    tableView->deselectRow(indexPath, false);
}
