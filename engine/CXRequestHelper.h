#pragma once

#include "engine/CXRequestHead.h"
#include "engine/CXRequestURL.h"
#include "platform/net/HTTPError.h"

#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class HTTPDataTask;

// The engine's client of the IR code library: one request per question, each on a fresh
// session manager of CXRequestHead with a new CXJSONResponseSerializer. It parses and stores
// nothing; the completion receives the serializer's answer and no error, or no answer
// (undefined) and the error, always on the main thread. A missing completion is never called.
//
// The shared client serves the add-remote screens; the QR import makes a client of its own.
// Every request hands back its handle: a screen that keeps it cancels its own request alone,
// whoever started one after it; cancelRequest() reaches only the most recently started one.
class CXRequestHelper final {
public:
    using Completion = CXRequestHead::Completion;
    // One request as its starter holds it; it does not keep the request alive.
    using Handle = std::weak_ptr<HTTPDataTask>;

    [[nodiscard]] static CXRequestHelper& requestHelper();

    CXRequestHelper();
    ~CXRequestHelper();
    CXRequestHelper(const CXRequestHelper&) = delete;
    CXRequestHelper& operator=(const CXRequestHelper&) = delete;

    // "be_rc_type": {"result": [{"tid", "name"}]}.
    Handle requestDeviceType(Completion complete);
    // "fname_list": {"result": [{"bid", "name", "common"}]}.
    Handle requestDeviceTypeWithRcType(int rcType, Completion complete);
    // "area_fname": {"result": [remote records with "rc_command"]}.
    Handle requestDeviceModelWithBrandID(int brandId, int rcType, Completion complete);
    // "remote_details": one remote record.
    Handle requestDeviceModelWithRemoteID(const QString& remoteId, Completion complete);
    // "app_page_mod": {enterId: [module elements]}.
    Handle requestDeviceModWithAppId(const QString& appId, const QString& enterId, Completion complete);
    // "list_connects": {"result", "shop_url", "version"}.
    Handle requestRemoteControlSystemList(const QString& appId, Completion complete);
    // "code_details" (POST with an empty body): an array of remote records, or {"code", "error"}.
    // The ids must be digits joined by ","; anything else is refused without a request.
    Handle requestDeviceWithCodesets(const QString& codesets, Completion complete);

    // Cancels the most recently started request; its completion receives a Cancelled error.
    void cancelRequest();
    // Cancels that one request (its completion receives a Cancelled error); nothing when it ended
    // or the handle is empty.
    static void cancelRequest(const Handle& handle);

    // The most recently started request.
    [[nodiscard]] std::shared_ptr<HTTPDataTask> task() const { return m_task; }

private:
    enum class Method { Get, Post };
    Handle send(Method method, const QString& operation, const CXRequestURL::Parameters& parameters, Completion complete);

    std::shared_ptr<HTTPDataTask> m_task;
};
