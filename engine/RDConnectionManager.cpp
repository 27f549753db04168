/*
 * Implements the connection manager. setup ties the shared audio route's change signal to a route
 * check, which shows or hides the accessory chooser and drops the audio connections.
 * addConnectionWithDriver chooses the current connection. Each send method goes through
 * acceptSend, which admits one send at a time with an atomic busy flag, and wraps the caller's
 * completion so that calling it clears the flag. Chooser work is posted to the main thread through
 * the scheduler and guarded by a QPointer, so it is skipped when the manager is already gone.
 */
#include "engine/RDConnectionManager.h"

#include "engine/AccessoryChooser.h"
#include "engine/EngineLog.h"
#include "engine/RDAudioConnection.h"
#include "engine/RDFSKAudioConnection.h"
#include "platform/audio/AudioRoute.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"

#include <QDebug>
#include <QPointer>

RDConnectionManager::RDConnectionManager() = default;

RDConnectionManager::~RDConnectionManager()
{
    // Sends still under way end now, so their callers hear of it.
    for (const auto& connection : m_connectionList) {
        if (auto driver = connection->driver())
            driver->cancelSend();
    }
}

corvex::Seam<RDConnectionManager>& RDConnectionManager::seam()
{
    static corvex::Seam<RDConnectionManager> seam([] { return std::make_shared<RDConnectionManager>(); });
    return seam;
}

RDConnectionManager& RDConnectionManager::sharedManager()
{
    return *seam().get();
}

void RDConnectionManager::setup()
{
    // Calling setup again first drops the earlier watch, so handleRouteChange is never connected
    // twice to the route's signal.
    if (m_routeWatch)
        disconnect(m_routeWatch);
    m_session = AudioRoute::shared();
    // Without a route, m_session stays null, so handleRouteChange does nothing for the rest of
    // this manager's life unless setup is called again.
    if (!m_session) {
        qCInfo(lcEngine) << "No audio route is installed; the headphone jack is not watched.";
        return;
    }
    m_routeWatch = QObject::connect(m_session.get(), &AudioRoute::routeChanged, this,
                                    &RDConnectionManager::handleRouteChange);
    checkDeviceOutputPort(*m_session);
}

void RDConnectionManager::handleRouteChange()
{
    if (m_session)
        checkDeviceOutputPort(*m_session);
}

void RDConnectionManager::checkDeviceOutputPort(const AudioRoute& route)
{
    // Each output is judged on its own: with several outputs the last one decides m_plugIn, and an
    // empty output list changes nothing at all.
    for (const AudioPort& port : route.currentOutputs()) {
        if (port.type == AudioPort::Type::Headphones) {
            m_plugIn = true;
            showDeviceSelector(ChooserMode::Pick);
        } else {
            m_plugIn = false;
            removeDeviceSelector();
            removeConnectionWithType(AccessoryKind::DirectDrive);
            removeConnectionWithType(AccessoryKind::Fsk);
            // The disconnect notification is posted to the main thread, so listeners hear of it
            // after both connections are already gone.
            Scheduler::instance().runOnMain([] {
                NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kDisconnectNotification));
            });
        }
    }
}

void RDConnectionManager::addConnectionWithDriver(AccessoryKind kind)
{
    // A fresh connection is built even when the kind already has one; in that case the fresh one
    // is simply discarded.
    std::shared_ptr<RDConnection> made;
    if (kind == AccessoryKind::DirectDrive)
        made = std::make_shared<RDAudioConnection>();
    else if (kind == AccessoryKind::Fsk)
        made = std::make_shared<RDFSKAudioConnection>();
    // A kind other than the two audio kinds builds nothing and leaves m_connection as it was, and
    // that connection is still connected again below.
    if (made) {
        made->setAccessoryKind(kind);
        std::shared_ptr<RDConnection> found;
        for (const auto& connection : m_connectionList) {
            if (connection->accessoryKind() == kind)
                found = connection; // the last one of the kind
        }
        if (found) {
            m_connection = found; // the kind keeps its driver, its gap and its wake-up timing
        } else {
            m_connectionList.push_back(made);
            m_connection = made;
        }
    }
    // connect is called on every call, even for an already current connection, and its outcome is
    // ignored.
    if (m_connection)
        m_connection->connect([](bool, const QVariant&) { });
}

std::shared_ptr<RDConnection> RDConnectionManager::connectionOfDriver(AccessoryKind kind) const
{
    // addConnectionWithDriver only adds a kind that is absent from the list, so this first match
    // is also the one it would pick as last.
    for (const auto& connection : m_connectionList) {
        if (connection->accessoryKind() == kind)
            return connection;
    }
    return nullptr;
}

void RDConnectionManager::removeConnectionWithType(AccessoryKind kind)
{
    const auto it = std::find_if(m_connectionList.begin(), m_connectionList.end(),
                                 [kind](const auto& connection) { return connection->accessoryKind() == kind; });
    if (it == m_connectionList.end())
        return;
    const std::shared_ptr<RDConnection> removed = *it;
    m_connectionList.erase(it);
    // The first remaining connection becomes current, whichever one was current before; an empty
    // list leaves none, so isConnected turns false.
    m_connection = m_connectionList.empty() ? nullptr : m_connectionList.front();
    // The accessory went away mid-send: end the send now instead of leaving it open for ever.
    if (auto driver = removed->driver(); driver && driver->isSending())
        driver->cancelSend();
}

bool RDConnectionManager::isConnected() const
{
    return m_connection && m_connection->isConnected();
}

bool RDConnectionManager::acceptSend(const RDSendCompletion& completion)
{
    // Without an accessory, a caller with a completion gets a localized failure message, while a
    // caller without one gets the chooser in help mode.
    if (!isConnected()) {
        if (completion)
            completion(false, localizedString(QStringLiteral("请插入岚拓控键")));
        else
            showDeviceSelector(ChooserMode::Help);
        return false;
    }
    bool idle = false;
    // The flag is set only if it was false. For example, with two taps before the first send ends,
    // the second tap finds true and its command is dropped.
    if (!m_busy.compare_exchange_strong(idle, true))
        return false; // a send is under way: this command is dropped, unanswered
    return true;
}

RDSendCompletion RDConnectionManager::releasingCompletion(RDSendCompletion completion)
{
    // Each admitted send takes the next token: the first send gets 1, the second gets 2, and so
    // on.
    const quint64 token = ++m_sendToken;
    QPointer<RDConnectionManager> self(this);
    return [self, token, completion = std::move(completion)](bool success, const QString& message) {
        if (completion)
            completion(success, message);
        // The QPointer lets a completion that arrives after the manager is destroyed skip release.
        if (self)
            self->release(token);
    };
}

void RDConnectionManager::release(quint64 token)
{
    // Only the completion holding the latest token clears busy; a completion holding an older
    // token leaves the flag as it is.
    if (m_sendToken.load() == token)
        m_busy.store(false);
}

void RDConnectionManager::sendCMD(const QString& cmd, RDSendCompletion completion)
{
    // The accessory check comes before the empty-code check, so without an accessory even an empty
    // code gets the connect message or the chooser.
    if (!isConnected()) {
        acceptSend(completion);
        return;
    }
    if (cmd.isEmpty()) {
        if (completion)
            completion(false, QStringLiteral("遥控失败，暂无遥控数据"));
        return;
    }
    if (!acceptSend(completion))
        return;
    auto done = releasingCompletion(std::move(completion));
    // A connection without a driver still answers through done, so the busy flag is released.
    if (auto driver = m_connection->driver())
        driver->sendCMD(cmd, std::move(done));
    else
        done(false, QStringLiteral("遥控失败"));
}

void RDConnectionManager::sendMultiCMD(const QStringList& cmds, RDSendCompletion completion)
{
    // Batches have no empty-list check, so an empty list is handed to the driver as it is.
    if (!acceptSend(completion))
        return;
    auto done = releasingCompletion(std::move(completion));
    if (auto driver = m_connection->driver())
        driver->sendMultiCMD(cmds, std::move(done));
    else
        done(false, QStringLiteral("遥控失败"));
}

void RDConnectionManager::sendMultiCMD(const QStringList& cmds, double specIntervel, RDSendCompletion completion)
{
    if (!acceptSend(completion))
        return;
    auto done = releasingCompletion(std::move(completion));
    if (auto driver = m_connection->driver())
        driver->sendMultiCMD(cmds, specIntervel, std::move(done));
    else
        done(false, QStringLiteral("遥控失败"));
}

bool RDConnectionManager::isChooserShown() const
{
    return m_soundDevices && m_soundDevices->isShown();
}

AccessoryChooser* RDConnectionManager::soundDevices()
{
    // When the factory makes no chooser, this stays null and the factory is asked again on the
    // next call.
    if (!m_soundDevices)
        m_soundDevices = AccessoryChooser::make();
    return m_soundDevices.get();
}

void RDConnectionManager::showDeviceSelector(ChooserMode mode)
{
    QPointer<RDConnectionManager> self(this);
    // m_plugIn is read when this runs on the main thread, not when it is asked for, so a headphone
    // output seen by then forces pick mode.
    Scheduler::instance().runOnMain([self, mode] {
        if (!self)
            return;
        AccessoryChooser* chooser = self->soundDevices();
        if (!chooser) {
            qCInfo(lcEngine) << "No accessory chooser is registered; the request to show it is ignored.";
            return;
        }
        chooser->setMode(self->m_plugIn ? ChooserMode::Pick : mode);
        if (!chooser->isShown())
            chooser->present();
    });
}

void RDConnectionManager::removeDeviceSelector()
{
    QPointer<RDConnectionManager> self(this);
    Scheduler::instance().runOnMain([self] {
        // This never makes a chooser just to hide it.
        if (!self || !self->m_soundDevices)
            return;
        if (self->m_soundDevices->isShown())
            self->m_soundDevices->removeView();
    });
}
