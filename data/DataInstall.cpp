#include "data/DataInstall.h"

#include "app/SplashRequestSlot.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"

void installData()
{
    SplashRequestSlot::setRequest([](SplashRequestSlot::Answer answer) {
        RequestHelper::shareRequestHelper().requestSplashImages(
            [answer = std::move(answer)](bool ok, const RequestAnswer& answerOrError) {
                if (answer)
                    answer(ok, ok ? answerOrError.value() : QJsonValue());
            });
    });
}
