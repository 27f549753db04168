#pragma once

#include "engine/screens/CorvexSDK.h"
#include "platform/core/Seam.h"

// The add-remote flow's one piece of shared state: the completion of the flow now running. Every
// start of the flow replaces it; nothing clears it, so after a match or after the user left,
// it keeps the last one until the next start. Only the test-and-match screen calls it.
class RDCreateManager final {
public:
    using Completion = CorvexSDK::CreateCompletion;

    // The shared instance, made on first use.
    [[nodiscard]] static RDCreateManager& sharedManager();
    [[nodiscard]] static corvex::Seam<RDCreateManager>& seam();

    [[nodiscard]] const Completion& completion() const { return m_completion; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

private:
    Completion m_completion;
};
