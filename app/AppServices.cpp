#include "app/AppServices.h"

AppServices::InitRequest& AppServices::initSlot()
{
    static InitRequest slot;
    return slot;
}

void AppServices::setInitRequest(InitRequest request)
{
    initSlot() = std::move(request);
}

const AppServices::InitRequest& AppServices::initRequest()
{
    return initSlot();
}
