#pragma once

#include "shell/PushModel.h"

#include <QJsonObject>
#include <QString>

#include <functional>

// Clears the badge and what was delivered, and routes each push by its type to a push page its
// owner (the application delegate) hands it: interaction (3), programme (9: the detail of the
// programme it names) or a message page in the in-app browser (8). A push that reaches the running
// app first asks the user in an alert "最新消息"; a push the app was launched from is routed at
// once.
//
// Each alert keeps its own push: with two alerts open, each opens the page of the push it shows.
class PushHelper final {
public:
    static constexpr auto kAlertTitle = "最新消息";
    static constexpr auto kCancelTitle = "确定";
    static constexpr auto kGoTitle = "去看看";

    // The pages a push opens, and what follows a push that opens none.
    struct Pages {
        std::function<void(const QString& contentId)> interaction;
        std::function<void(qint64 programId)> programme;
        std::function<void(const QString& contentId)> message;
        std::function<void()> endedWithoutPage;
    };

    explicit PushHelper(Pages pages, const QJsonObject& launchPush = QJsonObject());

    // A push delivered while the app runs: asks the user first.
    void didReceiveRemoteNotification(const QJsonObject& payload);
    // The app was launched from this push: routes it at once.
    void didTouchRemoteNotification(const QJsonObject& payload);
    static void clearNotifications();
    // Reads the payload into the kept model (the push handled last) and hands back a copy.
    PushModel configurePushWithUserInfo(const QJsonObject& payload);
    [[nodiscard]] const PushModel& pushModel() const { return m_pushModel; }

private:
    // An alert answered after its helper went still routes its push: the pages are its own copy.
    static void route(const Pages& pages, const PushModel& model);
    static bool opensAPage(const PushModel& model);

    Pages m_pages;
    PushModel m_pushModel;
};
