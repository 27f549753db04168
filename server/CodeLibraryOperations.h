#pragma once

#include <memory>

#include <QString>

class CodeLibraryCatalog;
class StandInServer;

// The IR code library operations of the stand-in server: "be_rc_type", "fname_list",
// "area_fname", "remote_details", "app_page_mod", "list_connects" and "code_details", all
// answered from one CodeLibraryCatalog. The server program and the tests register them through
// install(), so both see the same library. Like the real library, they answer only a client
// that sends the credential and a valid check value (ClientChecks).
class CodeLibraryOperations final {
public:
    // Registers the operations and their client checks on the server and returns the catalog
    // they answer from.
    static std::shared_ptr<const CodeLibraryCatalog> install(StandInServer& server);
    [[nodiscard]] static bool isOperation(const QString& c);
};
