#include "platform/net/SharedNetwork.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

SharedNetwork::SharedNetwork()
    : m_manager(new QNetworkAccessManager(QCoreApplication::instance())) // lives at most as long as the application
{
}

SharedNetwork::~SharedNetwork()
{
    QNetworkAccessManager* network = m_manager;
    if (!network)
        return;
    network->disconnect();
    for (QNetworkReply* reply : network->findChildren<QNetworkReply*>())
        reply->disconnect();
    network->clearAccessCache(); // closes the idle connections now, not when the manager goes
    network->deleteLater();
}

corvex::Seam<SharedNetwork>& SharedNetwork::seam()
{
    static corvex::Seam<SharedNetwork> seam([] { return std::make_shared<SharedNetwork>(); });
    return seam;
}

QNetworkAccessManager* SharedNetwork::current()
{
    return seam().get()->manager();
}

QNetworkAccessManager* SharedNetwork::manager() const
{
    return m_manager;
}
