/*
 * Writes and reads the init request kept in the Slot's current value.
 */
#include "app/AppServices.h"

void AppServices::setInitRequest(InitRequest request)
{
    Slot::current() = std::move(request);
}

const AppServices::InitRequest& AppServices::initRequest()
{
    return Slot::current();
}
