#include "data/DataInstall.h"

#include "app/AppServices.h"
#include "data/RequestHelper.h"

void installData()
{
    AppServices::setInitRequest([](AppServices::InitCompletion complete) {
        RequestHelper::shareRequestHelper().requestSystemInit(
            [complete = std::move(complete)](bool ok, const RequestAnswer& answer) {
                if (complete)
                    complete(ok, ok ? answer.value() : QJsonValue());
            });
    });
}
