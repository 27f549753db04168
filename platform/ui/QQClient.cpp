/*
 * Answers the client calls from scripted state. authorize and getUserInfo fix their answer at call
 * time and hand it to the handler on the next event-loop turn through a queued call on the
 * application object. sendChat returns its code directly and records the account number.
 */
#include "platform/ui/QQClient.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

void later(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

corvex::Seam<QQClient>& QQClient::seam()
{
    static corvex::Seam<QQClient> seam([] { return std::make_shared<QQClient>(); });
    return seam;
}

QQClient& QQClient::instance()
{
    return *seam().get();
}

void QQClient::authorize(const QString&, const QStringList& permissions, const LoginHandler& handler)
{
    ++m_authorizeRequests;
    m_lastPermissions = permissions;
    // When not installed, the outcome is NotLoggedIn with cancelled false, whatever is scripted.
    // Because the outcome is fixed now, a later setScriptedLogin does not change this answer.
    const LoginOutcome outcome = m_installed ? m_scriptedLogin : LoginOutcome{LoginResult::NotLoggedIn, false, {}, {}, {}};
    const std::weak_ptr<QQClient> weak = weak_from_this();
    // Only a weak pointer is captured, so a client destroyed before the turn runs no handler. Only
    // a LoggedIn outcome replaces the stored login.
    later([weak, outcome, handler] {
        const auto self = weak.lock();
        if (!self)
            return;
        if (outcome.result == LoginResult::LoggedIn)
            self->m_login = outcome;
        if (handler)
            handler(outcome);
    });
}

void QQClient::getUserInfo(const UserInfoHandler& handler)
{
    const UserInfoResponse response = m_scriptedInfo;
    later([handler, response] {
        if (handler)
            handler(response);
    });
}

int QQClient::sendChat(const QString& uin)
{
    m_lastChatUin = uin;
    // The number is recorded before the installed check, so lastChatUin is set even when the code
    // is not-installed.
    if (!m_installed)
        return kSendQQNotInstalled;
    return m_sendCode;
}
