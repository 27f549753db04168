#pragma once

#include "engine/screens/CorvexSDK.h"
#include "platform/core/Seam.h"

#include <QHash>
#include <QString>

#include <memory>

// What the later parts of the app registered with the facade, and the facade's instance once
// the app registered. Tests install a fresh one, so nothing one test registered reaches the
// next.
class CorvexSDKRegistry final {
public:
    CorvexSDKRegistry();
    ~CorvexSDKRegistry();

    [[nodiscard]] static CorvexSDKRegistry& current();
    [[nodiscard]] static corvex::Seam<CorvexSDKRegistry>& seam();

    std::unique_ptr<CorvexSDK> shared;
    QHash<QString, CorvexSDK::PageMaker> panels;
    QHash<QString, CorvexSDK::PageMaker> modules;
    CorvexSDK::PageMaker settings;
    CorvexSDK::StackMaker panStack;
    CorvexSDK::TabContainerMaker tabContainer;
    CorvexSDK::CreateCompletionSink createSink;
    CorvexSDK::CreateCompletion pendingCreate;
};
