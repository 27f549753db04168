#pragma once

#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class CXRequestHelper;
class RemoteDevice;

// Stores the remotes an import link names: asks the IR code library for their code sets on a
// client of its own (not the shared one) with the loading overlay up, stores the answer under the
// link's names and says whether that worked, naming the remotes made; a refusal says the
// library's own words.
class RemoteImport final {
public:
    static constexpr auto kCreatedMessage = "遥控器创建成功！";

    RemoteImport();
    ~RemoteImport();
    RemoteImport(const RemoteImport&) = delete;
    RemoteImport& operator=(const RemoteImport&) = delete;

    using Imported = std::function<void(const QList<std::shared_ptr<RemoteDevice>>& remotes)>;

    // `imported` hears of the remotes stored, in order (not of a failed import).
    void request(const QStringList& codesets, const QStringList& names, Imported imported = {});
    // The client of the import, made on first use.
    [[nodiscard]] CXRequestHelper& requestHelper();

private:
    static QList<std::shared_ptr<RemoteDevice>> handleAnswer(const QJsonValue& answer, const QStringList& names);

    std::unique_ptr<CXRequestHelper> m_requestHelper;
};
