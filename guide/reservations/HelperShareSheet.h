#pragma once

#include "guide/reservations/ShareSheet.h"

// The guide's share sheet on the app's sharing helper: the helper shows the sheet and tells the
// user how the share went, so the guide itself hears "cancelled" and adds no message of its own.
// The record's texts are handed over as they are, each target's own (the default's combined
// text, the moments' and QQ's plain text and title, the mail's HTML body, the SMS text): they
// were composed once already.
class HelperShareSheet final : public ShareSheet {
public:
    void showShareSheet(const SheetShareContent& content, Completion done) override;
};
