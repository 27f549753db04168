#pragma once

#include "server/RequestHeadGate.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

// The HTTP server of the stand-in: cpp-httplib's, with every connection held at a
// RequestHeadGate until its request head is complete, so that slow or idle clients cannot take
// the workers from the others. A head must arrive whole within the head time limit of its first
// byte, a connection that sends nothing is dropped after the idle limit; the body
// then reads with the server's ordinary read timeout. One request per connection.
class HeadGatedServer final : public httplib::Server {
public:
    HeadGatedServer(std::chrono::milliseconds headTimeLimit, std::chrono::milliseconds idleTimeLimit, std::size_t workers);
    ~HeadGatedServer() override;

    // Call after binding: lets a burst of connections queue for accepting instead of having
    // their handshakes dropped and retried a second or more later (cpp-httplib listens with a
    // queue of 5).
    void widenAcceptQueue();
    // After stop() and the end of the listening thread: closes the connections still at the
    // gate and waits for the requests being answered.
    void finish();

private:
    bool process_and_close_socket(socket_t sock) override;
    void serve(socket_t sock, std::string received);

    std::unique_ptr<httplib::ThreadPool> m_workers;
    std::unique_ptr<RequestHeadGate> m_gate;
    bool m_finished = false;
};
