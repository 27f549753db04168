/*
 * Shows only its message. After the base's viewDidLoad it reuses the plain placeholder's white
 * view and centred label.
 */
#include "engine/screens/CXModPlaceholderViewController.h"

#include "engine/screens/CXPlaceholderViewController.h"

CXModPlaceholderViewController::CXModPlaceholderViewController(QString message, QObject* parent)
    : CXModViewController(parent)
    , m_message(std::move(message))
{
}

void CXModPlaceholderViewController::viewDidLoad()
{
    CXModViewController::viewDidLoad();
    CXPlaceholderViewController::addMessage(view(), m_message);
}
