#pragma once

#include "shell/PushModel.h"

#include <QJsonObject>

// Starts the push client, clears the badge and what was delivered, and routes each push by its
// type to a push page of the application delegate: interaction (3), programme (9) or a message
// page in the in-app browser (8). A push that reaches the running app first asks the user in an
// alert "最新消息"; a push the app was launched from is routed at once.
//
// Each alert keeps its own push: with two alerts open, each opens the page of the push it shows.
class PushHelper final {
public:
    static constexpr auto kAlertTitle = "最新消息";
    static constexpr auto kCancelTitle = "确定";
    static constexpr auto kGoTitle = "去看看";

    explicit PushHelper(const QJsonObject& launchPush = QJsonObject());

    // A push delivered while the app runs: asks the user first.
    void didReceiveRemoteNotification(const QJsonObject& payload);
    // The app was launched from this push: routes it at once.
    void didTouchRemoteNotification(const QJsonObject& payload);
    static void clearNotifications();
    // Reads the payload into the kept model (the push handled last) and hands back a copy.
    PushModel configurePushWithUserInfo(const QJsonObject& payload);
    [[nodiscard]] const PushModel& pushModel() const { return m_pushModel; }

private:
    static void route(const PushModel& model);
    static bool opensAPage(const PushModel& model);

    PushModel m_pushModel;
};
