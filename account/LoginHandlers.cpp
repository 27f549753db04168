/*
 * Forwards each login answer to its stored handler. An empty handler makes that answer do nothing.
 */
#include "account/LoginHandlers.h"

LoginHandlers::LoginHandlers(std::function<void()> onSuccess, std::function<void()> onCancel, QObject* parent)
    : QObject(parent)
    , m_onSuccess(std::move(onSuccess))
    , m_onCancel(std::move(onCancel))
{
}

void LoginHandlers::loginSuccess()
{
    if (m_onSuccess)
        m_onSuccess();
}

void LoginHandlers::loginDidCancel()
{
    if (m_onCancel)
        m_onCancel();
}
