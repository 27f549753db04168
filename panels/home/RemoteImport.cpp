#include "panels/home/RemoteImport.h"

#include "engine/CXRequestHelper.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "platform/core/StringTable.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr auto kCreating = "正在创建遥控器";
constexpr auto kCreateFailed = "遥控创建失败！";

} // namespace

RemoteImport::RemoteImport() = default;
RemoteImport::~RemoteImport() = default;

CXRequestHelper& RemoteImport::requestHelper()
{
    if (!m_requestHelper)
        m_requestHelper = std::make_unique<CXRequestHelper>();
    return *m_requestHelper;
}

void RemoteImport::request(const QStringList& codesets, const QStringList& names)
{
    CXHudView::sharedHud().showLoadingView(localizedString(kCreating), nullptr);
    requestHelper().requestDeviceWithCodesets(codesets.join(QLatin1Char(',')), [names](const QJsonValue& answer, const std::optional<HTTPError>&) {
        handleAnswer(answer, names);
    });
}

void RemoteImport::handleAnswer(const QJsonValue& answer, const QStringList& names)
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
        return;
    }
    // An empty list adds nothing, which is no success to report.
    const bool stored = answer.isArray() && !answer.toArray().isEmpty() && RemoteDevice::saveRemoteDeviceWithArray(answer, names);
    if (stored)
        CXHudView::showSuccessMessage(localizedString(kCreatedMessage));
    else
        CXHudView::showErrorMessage(localizedString(kCreateFailed));
}
