/*
 * Resolves a key name to the current remote's stored code, through RemoteControlData, and hands it
 * to the shared connection manager. An odd-press flag alternates on every send, so that keys with
 * an "_r" alternate code send the alternate on every second press.
 */
#include "engine/RDeviceLocalControl.h"

#include "engine/RDConnectionManager.h"
#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "platform/core/UserDefaults.h"

namespace {

constexpr auto kOkKey = "ok";

} // namespace

RDeviceLocalControl::RDeviceLocalControl(std::shared_ptr<RemoteDevice> device)
    : m_device(std::move(device))
{
}

corvex::Seam<RDeviceLocalControl>& RDeviceLocalControl::seam()
{
    static corvex::Seam<RDeviceLocalControl> seam([] { return std::make_shared<RDeviceLocalControl>(); });
    return seam;
}

RDeviceLocalControl& RDeviceLocalControl::sharedManager()
{
    return *seam().get();
}

QString RDeviceLocalControl::localRDeviceId() const
{
    const QString own = m_device ? m_device->localDevice_id() : QString();
    if (!own.isEmpty())
        return own;
    // The fallback id is read from user defaults only when the remote is missing or has an empty
    // local id.
    return UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kAVDeviceKey));
}

QString RDeviceLocalControl::remoteDatasForkey(const QString& key) const
{
    const QString localId = localRDeviceId();
    // Without any id, no lookup is made and the result is null, which the manager answers as "no
    // remote data".
    if (localId.isEmpty())
        return {};
    return RemoteControlData::cx_remoteValueWithLocalRid(localId, key, isOddNumTap());
}

bool RDeviceLocalControl::validateRemoteDatasForkey(const QString& key) const
{
    return !remoteDatasForkey(key).isEmpty();
}

void RDeviceLocalControl::sendSingleCMDWithKey(const QString& key)
{
    const QString code = remoteDatasForkey(key);
    RDConnectionManager::sharedManager().sendCMD(code);
    // The flag flips after every send, even one the manager drops or refuses.
    m_isOddNumTap.store(!m_isOddNumTap.load());
}

QStringList RDeviceLocalControl::channelCodes(unsigned number) const
{
    QStringList codes;
    // Each decimal digit is looked up as its own key: for example, 125 looks up "1", "2" and "5",
    // followed by "ok".
    for (const QChar digit : QString::number(number)) {
        const QString code = remoteDatasForkey(QString(digit));
        if (!code.isEmpty())
            codes.append(code);
    }
    const QString ok = remoteDatasForkey(QString::fromLatin1(kOkKey));
    if (!ok.isEmpty())
        codes.append(ok);
    return codes;
}

void RDeviceLocalControl::changeChannel(unsigned number, const std::function<void()>&)
{
    RDConnectionManager::sharedManager().sendMultiCMD(channelCodes(number));
    m_isOddNumTap.store(!m_isOddNumTap.load());
}
