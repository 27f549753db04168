/*
 * Reads the engine's app key and secret from the configuration and registers the facade with them;
 * later calls change nothing.
 */
#include "engine/screens/EngineScreensInstall.h"

#include "engine/screens/CorvexSDK.h"
#include "platform/core/Configuration.h"

void installEngineScreens()
{
    const Configuration& config = Configuration::instance();
    CorvexSDK::registerApp(config.string(QString::fromLatin1(Configuration::kEngineAppKey)),
                           config.string(QString::fromLatin1(Configuration::kEngineAppSecret)));
}
