/*
 * Default send operations of the driver interface: each one answers at once with a failed
 * completion and a generic failure message, and it does nothing when the completion is empty.
 */
#include "engine/RDDriverProtocol.h"

namespace {

void refuse(const RDSendCompletion& completion)
{
    if (completion)
        completion(false, QStringLiteral("遥控失败"));
}

} // namespace

void RDDriverProtocol::sendCMD(const QString&, RDSendCompletion completion)
{
    refuse(completion);
}

void RDDriverProtocol::sendMultiCMD(const QStringList&, RDSendCompletion completion)
{
    refuse(completion);
}

void RDDriverProtocol::sendMultiCMD(const QStringList&, double, RDSendCompletion completion)
{
    refuse(completion);
}
