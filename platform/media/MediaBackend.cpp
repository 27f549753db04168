/*
 * Sets QT_MEDIA_BACKEND to "ffmpeg" only when it is unset or empty, so a value already given wins.
 */
#include "platform/media/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

constexpr auto kBackendVariable = "QT_MEDIA_BACKEND";
constexpr auto kFfmpeg = "ffmpeg";

} // namespace

void MediaBackend::chooseBeforeApplication()
{
    if (qEnvironmentVariableIsEmpty(kBackendVariable))
        qputenv(kBackendVariable, QByteArray(kFfmpeg));
}
