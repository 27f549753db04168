#pragma once

#include "server/RequestHeadGate.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

// The HTTP server of the stand-in: cpp-httplib's, with every connection held at a
// RequestHeadGate until its request is complete, head and body, so that slow or idle clients
// cannot take the workers from the others: a worker answers from what the gate read and never
// waits for its client. One request per connection.
class HeadGatedServer final : public httplib::Server {
public:
    // Descriptors kept for what the process does besides holding connections at the gate (its
    // files, the requests being answered, the app around an in-process server).
    static constexpr std::size_t kReservedDescriptors = 256;

    // Raises the process's limit on open descriptors, up to its hard limit, so that the gate's
    // places fit under it with kReservedDescriptors to spare; where it cannot, the gate has
    // fewer places.
    HeadGatedServer(const RequestHeadGate::Limits& limits, std::size_t workers);
    ~HeadGatedServer() override;

    // How many connections the gate holds at most.
    [[nodiscard]] std::size_t places() const { return m_gate->limits().places; }
    // How many it holds now.
    [[nodiscard]] std::size_t held() const { return m_gate->held(); }
    [[nodiscard]] std::size_t underWay() const { return m_gate->underWay(); }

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
