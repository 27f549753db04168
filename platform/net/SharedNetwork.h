#pragma once

#include "platform/core/Seam.h"

#include <QPointer>

class QNetworkAccessManager;

// The access manager every HTTPSessionManager sends through, so that open connections and a
// credential the server accepted serve the next request too. It lives on the main thread, a child
// of the application. A test holds a fresh one with corvex::Scoped, so that no connection or
// accepted credential of an earlier test serves it.
//
// Letting one go closes its idle connections at once; requests still running on it end without
// calling their blocks (they would reach whoever started them long after), and the manager itself
// is deleted later, as one of its replies may still be on the stack.
class SharedNetwork final {
public:
    // Main thread only, with the application object made.
    SharedNetwork();
    ~SharedNetwork();
    SharedNetwork(const SharedNetwork&) = delete;
    SharedNetwork& operator=(const SharedNetwork&) = delete;

    // Where the one in use comes from; the app's own is made on first use.
    [[nodiscard]] static corvex::Seam<SharedNetwork>& seam();
    // The access manager of the one in use. Main thread only.
    [[nodiscard]] static QNetworkAccessManager* current();

    [[nodiscard]] QNetworkAccessManager* manager() const;

private:
    // Null once the application let its children go.
    QPointer<QNetworkAccessManager> m_manager;
};
