/*
 * Runs one operator search at a time: it locates the city under a loading overlay, asks the
 * content server for that city's operators, offers the complete ones in a sheet, and hands the
 * pick to the stored completion and to a notification. Each search takes a new number in m_fetch.
 * Every callback carries the number it started with and returns early once a newer search or a
 * pick has moved the counter on. Callbacks hold a QPointer, so an answer that comes after the
 * manager is gone does nothing. When location fails, an alert leads to the server's default
 * operators.
 */
#include "setup/operator/ProviderManager.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "data/RequestHelper.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "setup/operator/CoreLocationManager.h"

#include <QJsonArray>
#include <QVariant>

ProviderManager::ProviderManager(QObject* parent)
    : QObject(parent)
{
}

ProviderManager::~ProviderManager() = default;

CoreLocationManager* ProviderManager::coreLocationManager()
{
    // Parented to the manager, so it is destroyed with the manager.
    if (!m_coreLocationManager)
        m_coreLocationManager = new CoreLocationManager(this);
    return m_coreLocationManager;
}

void ProviderManager::fetchProviderWithCompletion(Completion completion)
{
    m_completion = std::move(completion);
    // The new number voids any earlier search still in flight. Example: if search 3's location
    // answers after this call has made the counter 4, locationAnswered drops it.
    const quint64 fetch = ++m_fetch;
    // No view: the overlay shows while the user can still leave the screen.
    HudView::sharedHud().showLoadingView(localizedString(kLocating), nullptr);
    QPointer<ProviderManager> self(this);
    coreLocationManager()->updatingLocation([self, fetch](const QString& city, const std::optional<QString>&) {
        if (self)
            self->locationAnswered(fetch, city);
    });
}

void ProviderManager::locationAnswered(quint64 fetch, const QString& city)
{
    if (fetch != m_fetch)
        return;
    if (!city.isEmpty()) {
        requestProviders(fetch, city); // the overlay stays until the operators come
        return;
    }
    // Location failed. The overlay is hidden, and the alert's callback ignores which button was
    // pressed: it always asks for the default operators under the same search number.
    HudView::sharedHud().hideLoadingViewInView(nullptr);
    QPointer<ProviderManager> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        nullptr, localizedString(kLocateFailedTitle), localizedString(kLocateFailedMessage), localizedString(kUseDefault), QString(),
        [self, fetch](AlertView*, QObject*, int) {
            // The server answers an empty city name with its default operators (a null text
            // would travel as "(null)").
            if (self)
                self->requestProviders(fetch, QStringLiteral(""));
        });
}

void ProviderManager::requestProviders(quint64 fetch, const QString& city)
{
    QPointer<ProviderManager> self(this);
    RequestHelper::shareRequestHelper().requestProviderList(city, [self, fetch](const RequestAnswer& answer) {
        if (self)
            self->providersAnswered(fetch, answer);
    });
}

void ProviderManager::providersAnswered(quint64 fetch, const RequestAnswer& answer)
{
    if (fetch != m_fetch)
        return; // a newer search runs; its own answer decides
    HudView::sharedHud().hideLoadingViewInView(nullptr);
    // An answer that is not a JSON array ends the search: the overlay is gone and the completion
    // is never called.
    if (!answer.isArray())
        return;
    // An empty array and a list with no complete record both count as a city without operators.
    if (answer.array().isEmpty()) {
        reportNoOperators();
        return;
    }
    // Incomplete records cannot be stored in a remote; the sheet offers the complete ones.
    m_dataArr = ProviderModel::listFromJson(answer.array());
    if (m_dataArr.isEmpty()) {
        reportNoOperators();
        return;
    }
    QStringList names;
    for (const ProviderModel& provider : std::as_const(m_dataArr))
        names << provider.provider;
    // The sheet's callback keeps this copy, so a tap indexes the operators that were shown even if
    // m_dataArr has changed since.
    const QList<ProviderModel> offered = m_dataArr;
    QPointer<ProviderManager> self(this);
    showProviderSheet(names, [self, fetch, offered](int index) {
        if (self)
            self->pick(fetch, offered.at(index));
    });
}

void ProviderManager::pick(quint64 fetch, const ProviderModel& provider)
{
    if (fetch != m_fetch)
        return;
    ++m_fetch; // a search answers once; the completion itself stays held
    if (m_completion) {
        // The completion is copied before the call. A completion that starts a new search,
        // replacing m_completion, then does not destroy the function that is running.
        const Completion completion = m_completion;
        completion(provider, std::nullopt);
    }
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kDidSelectNotification),
                                                             QVariant::fromValue(provider));
}

void ProviderManager::showProviderSheet(const QStringList& names, std::function<void(int index)> picked)
{
    auto* sheet = new ActionSheet(localizedString(kSheetTitle), nullptr, localizedString(kCancel), QString(), names);
    sheet->setName(QStringLiteral("providerSheet"));
    // The sheet's index reaches `picked` only when it is not the cancel button and lies within the
    // names. Example: with three names, only 0 to 2 can pass.
    const int count = int(names.size());
    sheet->setOnClick([picked = std::move(picked), count](ActionSheet* shown, int index) {
        if (index != shown->cancelButtonIndex() && index >= 0 && index < count && picked)
            picked(index);
    });
    sheet->showInView(nullptr);
    // A sheet that did not show can never be clicked, so it is deleted later instead of being left
    // alive.
    if (!sheet->isShowing())
        sheet->deleteLater();
}

void ProviderManager::reportNoOperators()
{
    HudView::showWaring(localizedString(kNoOperators));
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kSelectFailedNotification));
}
