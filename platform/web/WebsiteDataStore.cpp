/*
 * Hands the removal of all stored site data to the web engine.
 */
#include "platform/web/WebsiteDataStore.h"

#include "platform/web/WebEngine.h"

void WebsiteDataStore::removeAllData()
{
    WebEngine::removeAllData();
}
