#pragma once

#include "platform/core/Seam.h"

#include <QJsonValue>
#include <QString>

#include <functional>

// Asks for a remote's module pages by another road than the code library client (tests):
// (app id, enterId, completion with the answer, or with failed set). Without one installed,
// the shared CXRequestHelper asks the code library.
class ModulePageRequest final {
public:
    using Completion = std::function<void(const QJsonValue& answer, bool failed)>;
    using Send = std::function<void(const QString& appId, const QString& enterId, Completion completion)>;

    explicit ModulePageRequest(Send send);

    void send(const QString& appId, const QString& enterId, Completion completion) const;

    [[nodiscard]] static corvex::Seam<ModulePageRequest>& seam();

private:
    Send m_send;
};
