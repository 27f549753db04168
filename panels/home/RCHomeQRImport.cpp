// The home's QR import: the scanner's text read as an import link, the remotes asked of the code
// library, stored and shown.
#include "panels/home/RCHomeViewController.h"

#include "engine/CXRequestHelper.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "panels/home/QRImportLink.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

constexpr auto kInvalidCode = "此二维码无效！";
constexpr auto kCreating = "正在创建遥控器";
constexpr auto kCreateFailed = "遥控创建失败！";
constexpr auto kImported = "已导入：%1";

} // namespace

void RCHomeViewController::scanDidSuccess(const QString& text)
{
    // Called on the scanner's queue: screens and the store are touched on the main thread only.
    QPointer<RCHomeViewController> self(this);
    Scheduler::instance().runOnMain([self, text] {
        if (!self)
            return;
        if (NavigationController* navigation = self->navigationController())
            navigation->popViewController(true);
        self->parseScanResult(text);
    });
}

void RCHomeViewController::parseScanResult(const QString& text)
{
    const std::optional<QRImportLink> link = QRImportLink::parse(text);
    if (!link) {
        CXHudView::showErrorMessage(localizedString(kInvalidCode));
        return;
    }
    requestDevicesWithCodesets(link->codesets(), link->names());
}

CXRequestHelper& RCHomeViewController::requestHelper()
{
    if (!m_requestHelper)
        m_requestHelper = std::make_unique<CXRequestHelper>();
    return *m_requestHelper;
}

void RCHomeViewController::requestDevicesWithCodesets(const QStringList& codesets, const QStringList& names)
{
    CXHudView::sharedHud().showLoadingView(localizedString(kCreating), nullptr);
    QPointer<RCHomeViewController> self(this);
    requestHelper().requestDeviceWithCodesets(codesets.join(QLatin1Char(',')),
                                              [self, names](const QJsonValue& answer, const std::optional<HTTPError>&) {
                                                  const QList<DevicePtr> imported = handleImportAnswer(answer, names);
                                                  if (self && !imported.isEmpty())
                                                      self->showImported(imported);
                                              });
}

QList<RCHomeViewController::DevicePtr> RCHomeViewController::handleImportAnswer(const QJsonValue& answer, const QStringList& names)
{
    if (answer.isObject()) {
        const QJsonObject refusal = answer.toObject();
        const QString error = refusal.value(QLatin1String("error")).toString();
        // A dictionary without "code" is no list of remotes either: it must not leave the
        // loading overlay up.
        if (refusal.contains(QLatin1String("code")) && !error.isEmpty())
            CXHudView::showErrorMessage(error);
        else
            CXHudView::showErrorMessage(localizedString(kCreateFailed));
        return {};
    }
    // An empty list adds nothing, which is no success to report.
    QList<DevicePtr> imported;
    const bool stored =
        answer.isArray() && !answer.toArray().isEmpty() && RemoteDevice::saveRemoteDeviceWithArray(answer, names, &imported);
    if (!stored) {
        CXHudView::showErrorMessage(localizedString(kCreateFailed));
        return {};
    }
    // The user is told which remotes the code made, by the names the home shows them under.
    QStringList shown;
    for (const DevicePtr& device : imported)
        shown << device->displayName();
    CXHudView::showSuccessMessage(localizedString(kCreatedText), localizedString(kImported).arg(shown.join(QStringLiteral("、"))));
    return imported;
}

void RCHomeViewController::showImported(const QList<DevicePtr>& imported)
{
    const QString first = imported.first()->localDevice_id();
    // After the grid's own reload, which the store's change queued first.
    QPointer<RCHomeViewController> self(this);
    Scheduler::instance().runOnMain([self, first] {
        if (!self || !self->m_collectionView)
            return;
        for (int item = 0; item < self->m_rcArray.size(); ++item) {
            if (self->m_rcArray.at(item)->localDevice_id() == first) {
                self->m_collectionView->layoutIfNeeded();
                self->m_collectionView->scrollToItem(IndexPath::forItem(item, 0), true);
                return;
            }
        }
    });
}
