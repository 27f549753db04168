#pragma once

#include "server/RequestFraming.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// Holds the connections of the stand-in server until their request has arrived whole, head and
// body, on one thread for all of them, so that a client that sends slowly, or not at all, holds
// no worker: only a complete request is handed on (with the bytes read), and the worker never
// reads from its client. A head must be complete within the head time limit of its first byte
// and a body within the body time limit of the head's end, else the request is answered 408; a
// head over kHeadLimitBytes is answered 431, a body over the body limit 413, framing that cannot
// be trusted 400, all at the gate. A connection that sends nothing at all is kept, idle, for the
// idle limit and then closed without an answer, as servers drop idle connections: clients open
// connections ahead of their requests and use them later. The connections of one client address
// are bounded, whatever they are doing: beyond its share its oldest idle one gives way, and when
// it has none its new connection is refused, so that one client holding half-sent requests
// cannot take the places of others. When every place is taken a new connection makes room by
// closing the oldest idle one. Sockets are plain descriptors; the
// gate owns a socket from adopt() until it hands it on or closes it.
class RequestHeadGate final {
public:
    // Called on the gate's thread with a socket whose request is complete, and the request.
    using Ready = std::function<void(int socket, std::string received)>;

    static constexpr std::size_t kHeadLimitBytes = 64 * 1024;
    // The bodies held at once, all connections together, are kept within this; a body that does
    // not fit is answered 503 at once.
    static constexpr std::size_t kBufferBudgetBytes = 64 * 1024 * 1024;

    struct Limits {
        std::chrono::milliseconds headTime{4000};
        std::chrono::milliseconds idleTime{180000};
        std::chrono::milliseconds bodyTime{10000};
        std::size_t bodyBytes = 16 * 1024 * 1024;
        // Connections held at once, and of those the ones from one client address (idle or with a
        // request under way).
        std::size_t places = 4096;
        std::size_t perAddress = 256;
    };

    RequestHeadGate(const Limits& limits, Ready ready);
    ~RequestHeadGate();

    RequestHeadGate(const RequestHeadGate&) = delete;
    RequestHeadGate& operator=(const RequestHeadGate&) = delete;

    [[nodiscard]] const Limits& limits() const { return m_limits; }
    // How many connections the gate holds now (as of its last look at them).
    [[nodiscard]] std::size_t held() const { return m_held; }
    // Of those, the ones whose request has begun to arrive.
    [[nodiscard]] std::size_t underWay() const { return m_underWay; }
    // Safe from any thread.
    void adopt(int socket);
    // Closes every connection still held and ends the gate's thread.
    void stop();

private:
    enum class Phase { Idle, Head, Body, Closing };
    struct Connection {
        int socket = -1;
        std::string address;
        Phase phase = Phase::Idle;
        std::string received;
        RequestFraming framing;
        std::chrono::steady_clock::time_point deadline;
        std::size_t claimed = 0; // of the buffer budget
        bool inShare = false;    // counts in its address's share
    };
    using Clock = std::chrono::steady_clock;

    void run();
    void wake();
    // Drops the closed and handed-on connections and updates the counts read from other threads.
    void forgetClosed();
    void take(int socket, Clock::time_point now);
    // Reads what arrived and moves the connection on; it is done once its socket is -1.
    void readFrom(Connection& connection, Clock::time_point now);
    void moveOn(Connection& connection, RequestFraming::State state, Clock::time_point now);
    void expire(Connection& connection, Clock::time_point now);
    // Answers with an error and lets the connection linger a moment, reading and dropping what
    // the client still sends, so that the answer is not lost to a reset.
    void answer(Connection& connection, const char* status, Clock::time_point now);
    bool claim(Connection& connection, std::size_t bytes);
    void close(Connection& connection);
    void leaveIdle(Connection& connection);
    // The connection no longer counts in its address's share (closed or handed on).
    void release(Connection& connection);
    // Makes room in the address's share for a new connection by closing one of its own that can
    // give way; false when the share holds only requests under way.
    bool roomInShare(const std::string& address);
    // Closes the oldest connection matching, if any; true when one was closed.
    bool closeOldest(Phase phase, const std::string* address);

    const Limits m_limits;
    const Ready m_ready;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::mutex m_mutex;
    std::vector<int> m_adopted;
    bool m_stopping = false;
    // The gate thread's own, oldest first.
    std::vector<Connection> m_connections;
    std::unordered_map<std::string, std::size_t> m_idleByAddress;
    std::unordered_map<std::string, std::size_t> m_heldByAddress;
    std::size_t m_buffered = 0;
    std::atomic<std::size_t> m_held = 0;
    std::atomic<std::size_t> m_underWay = 0;
    std::thread m_thread;
};
