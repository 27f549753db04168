#pragma once

#include "guide/reservations/ShareSheet.h"

// The guide's share sheet on the app's sharing helper: the helper shows the sheet and tells the
// user how the share went, so the guide itself hears "cancelled" and adds no message of its own.
class HelperShareSheet final : public ShareSheet {
public:
    void showShareSheet(const SheetShareContent& content, Completion done) override;
};
