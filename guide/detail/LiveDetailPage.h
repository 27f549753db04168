#pragma once

#include "helpers/ProviderModel.h"
#include "guide/models/ChannelModel.h"
#include "guide/models/LiveProgram.h"

#include <memory>
#include <optional>

// What the programme detail's container hands its live detail page for every programme it
// loads, in this order: the cleared old record, the programme, whether it has a live stream,
// the container's channel and the operator. The live detail page implements it; everything
// else goes to the page by the container's "LDC*" notifications.
class LiveDetailPage {
public:
    virtual ~LiveDetailPage() = default;

    // Drops the record of the programme shown before (the page is reused for the next one).
    virtual void clearLivePgm() = 0;
    virtual void setLivePgm(std::shared_ptr<LiveProgram> program) = 0;
    virtual void setIsHaveLiveVideo(bool hasLiveVideo) = 0;
    virtual void setupChannelDatas(const ChannelModel& channel) = 0;
    virtual void setProvider(const std::optional<ProviderModel>& provider) = 0;
};
