/*
 * Turns push payloads into page openings through the callbacks in Pages. Both entry points read
 * the payload into the kept PushModel through configurePushWithUserInfo. opensAPage then decides
 * from the type, the "aps" part and the content id whether any page fits. route calls one Pages
 * callback, and calls endedWithoutPage when no page fits. A push received while the app runs first
 * shows an alert. The alert's handler captures its own copies of the pages and the model, so it
 * routes its own push even after later pushes overwrite m_pushModel.
 */
#include "shell/PushHelper.h"

#include "kit/AlertViewCompatibility.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/PushClient.h"
#include "platform/ui/AlertView.h"

PushHelper::PushHelper(Pages pages, const QJsonObject&)
    : m_pages(std::move(pages))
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
        return true;
    case PushModel::Program:
        // The detail needs the programme the push names.
        return model.programId() > 0;
    case PushModel::Message:
        // A message push with an empty content id has no page to open.
        return !model.content_id().isEmpty();
    default:
        return false;
    }
}

void PushHelper::route(const Pages& pages, const PushModel& model)
{
    if (!opensAPage(model)) {
        pages.endedWithoutPage();
        return;
    }
    switch (model.type()) {
    case PushModel::Interaction:
        pages.interaction(model.content_id());
        return;
    case PushModel::Program:
        pages.programme(model.programId());
        return;
    case PushModel::Message:
        if (!model.content_id().isEmpty()) {
            pages.message(model.content_id());
            return;
        }
        break;
    default:
        break;
    }
    pages.endedWithoutPage();
}

void PushHelper::didReceiveRemoteNotification(const QJsonObject& payload)
{
    // The push client is handed the raw payload first, whatever its type.
    PushClient::instance().handleRemoteNotification(payload);
    const PushModel model = configurePushWithUserInfo(payload);
    const bool page = opensAPage(model);
    // The go button's title is a null string when no page fits. The handler still runs on any
    // answer, and route then ends in endedWithoutPage.
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        nullptr, QString::fromUtf8(kAlertTitle), model.message(), QString::fromUtf8(kCancelTitle),
        page ? QString::fromUtf8(kGoTitle) : QString(), [pages = m_pages, model](AlertView* alert, QObject*, int index) {
            // A null alert counts as not cancelled, so the push is routed.
            const bool cancelled = alert && index == alert->cancelButtonIndex();
            // A message opens only on "去看看"; interaction and programme pushes open on either.
            if (cancelled && model.type() == PushModel::Message) {
                pages.endedWithoutPage();
                return;
            }
            route(pages, model);
        });
}

void PushHelper::didTouchRemoteNotification(const QJsonObject& payload)
{
    // Cleared before routing, as the constructor does, so a launch from a push leaves no badge.
    clearNotifications();
    route(m_pages, configurePushWithUserInfo(payload));
}
