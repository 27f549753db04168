#include "shell/PushHelper.h"

#include "shell/AppDelegate.h"
#include "kit/AlertViewCompatibility.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/PushClient.h"
#include "platform/ui/AlertView.h"

PushHelper::PushHelper(const QJsonObject&)
{
    clearNotifications();
}

void PushHelper::clearNotifications()
{
    // The programme reminders still to come stay scheduled: only the badge and what was already
    // delivered go.
    LocalNotificationCenter::instance().setBadgeNumber(0);
    LocalNotificationCenter::instance().clearDelivered();
}

PushModel PushHelper::configurePushWithUserInfo(const QJsonObject& payload)
{
    m_pushModel.setupWithRemoteDict(payload);
    return m_pushModel;
}

bool PushHelper::opensAPage(const PushModel& model)
{
    if (!model.hasNotificationPart())
        return false;
    switch (model.type()) {
    case PushModel::Interaction:
    case PushModel::Program:
        return true;
    case PushModel::Message:
        return !model.content_id().isEmpty();
    default:
        return false;
    }
}

void PushHelper::route(const PushModel& model)
{
    AppDelegate* app = AppDelegate::application();
    if (!app)
        return;
    if (!opensAPage(model)) {
        app->pushEndedWithoutPage();
        return;
    }
    switch (model.type()) {
    case PushModel::Interaction:
        app->showRemoteNotificationInteractions(model.content_id());
        return;
    case PushModel::Program:
        app->showRemoteNotificationProgram(model.programId());
        return;
    case PushModel::Message:
        if (!model.content_id().isEmpty()) {
            app->showRemoteMessageInWebview(model.content_id());
            return;
        }
        break;
    default:
        break;
    }
    app->pushEndedWithoutPage();
}

void PushHelper::didReceiveRemoteNotification(const QJsonObject& payload)
{
    PushClient::instance().handleRemoteNotification(payload);
    const PushModel model = configurePushWithUserInfo(payload);
    const bool page = opensAPage(model);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        nullptr, QString::fromUtf8(kAlertTitle), model.message(), QString::fromUtf8(kCancelTitle),
        page ? QString::fromUtf8(kGoTitle) : QString(), [model](AlertView* alert, QObject*, int index) {
            const bool cancelled = alert && index == alert->cancelButtonIndex();
            // A message opens only on "去看看"; interaction and programme pushes open on either.
            if (cancelled && model.type() == PushModel::Message) {
                if (AppDelegate* app = AppDelegate::application())
                    app->pushEndedWithoutPage();
                return;
            }
            route(model);
        });
}

void PushHelper::didTouchRemoteNotification(const QJsonObject& payload)
{
    clearNotifications();
    route(configurePushWithUserInfo(payload));
}
