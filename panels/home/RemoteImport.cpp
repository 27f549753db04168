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
constexpr auto kImported = "已导入：%1";

} // namespace

RemoteImport::RemoteImport() = default;
RemoteImport::~RemoteImport() = default;

CXRequestHelper& RemoteImport::requestHelper()
{
    if (!m_requestHelper)
        m_requestHelper = std::make_unique<CXRequestHelper>();
    return *m_requestHelper;
}

void RemoteImport::request(const QStringList& codesets, const QStringList& names, Imported imported)
{
    CXHudView::sharedHud().showLoadingView(localizedString(kCreating), nullptr);
    requestHelper().requestDeviceWithCodesets(
        codesets.join(QLatin1Char(',')),
        [names, imported = std::move(imported)](const QJsonValue& answer, const std::optional<HTTPError>&) {
            const QList<std::shared_ptr<RemoteDevice>> stored = handleAnswer(answer, names);
            if (imported && !stored.isEmpty())
                imported(stored);
        });
}

QList<std::shared_ptr<RemoteDevice>> RemoteImport::handleAnswer(const QJsonValue& answer, const QStringList& names)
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
    QList<std::shared_ptr<RemoteDevice>> stored;
    if (!answer.isArray() || answer.toArray().isEmpty() || !RemoteDevice::saveRemoteDeviceWithArray(answer, names, &stored)) {
        CXHudView::showErrorMessage(localizedString(kCreateFailed));
        return {};
    }
    // The user is told which remotes the code made, by the names the home shows them under.
    QStringList shown;
    for (const auto& remote : stored)
        shown << remote->displayName();
    CXHudView::showSuccessMessage(localizedString(kCreatedMessage), localizedString(kImported).arg(shown.join(QStringLiteral("、"))));
    return stored;
}
