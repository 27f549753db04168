#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class CodeLibraryCatalog;
class StandInServer;

// The IR code library operations of the stand-in server: "be_rc_type", "fname_list",
// "area_fname", "remote_details", "app_page_mod", "list_connects" and "code_details", all
// answered from one CodeLibraryCatalog. The server program and the tests register them through
// install(), so both see the same library. Like the real library, they answer only a client
// that sends the credential and a valid check value (ClientChecks).
class CodeLibraryOperations final {
public:
    // "code_details" ids with a fixed answer, for the QR import: a code set the library has
    // withdrawn ({"code", "error": "二维码已失效"}) and one answered with a dictionary that
    // holds no "code" and no remotes.
    static constexpr qint64 kExpiredCodeset = 9001;
    static constexpr qint64 kOddAnswerCodeset = 9002;
    static constexpr auto kExpiredError = "二维码已失效";

    // Registers the operations and their client checks on the server and returns the catalog
    // they answer from.
    static std::shared_ptr<const CodeLibraryCatalog> install(StandInServer& server);
    [[nodiscard]] static bool isOperation(const QString& c);
};
