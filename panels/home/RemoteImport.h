#pragma once

#include <QJsonValue>
#include <QStringList>

#include <memory>

class CXRequestHelper;

// Stores the remotes an import link names: asks the IR code library for their code sets on a
// client of its own (not the shared one) with the loading overlay up, stores the answer under the
// link's names and says whether that worked; a refusal says the library's own words.
class RemoteImport final {
public:
    static constexpr auto kCreatedMessage = "遥控器创建成功！";

    RemoteImport();
    ~RemoteImport();
    RemoteImport(const RemoteImport&) = delete;
    RemoteImport& operator=(const RemoteImport&) = delete;

    void request(const QStringList& codesets, const QStringList& names);
    // The client of the import, made on first use.
    [[nodiscard]] CXRequestHelper& requestHelper();

private:
    static void handleAnswer(const QJsonValue& answer, const QStringList& names);

    std::unique_ptr<CXRequestHelper> m_requestHelper;
};
