#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Holds the connections of the stand-in server until their request head has arrived whole, on
// one thread for all of them, so that a client that sends its head slowly, or not at all, holds
// no worker: only a connection with its head complete is handed on (with the bytes read so
// far). A head not complete within the time limit from its first byte is answered 408 and its
// connection closed; so is a connection beyond the pending limit. A connection that sends nothing
// at all is kept, idle, for the idle limit and then closed without an answer, as servers drop
// idle connections: clients open connections ahead of their requests and use them later. Sockets are plain descriptors; the gate owns a
// socket from adopt() until it hands it on or closes it.
class RequestHeadGate final {
public:
    // Called on the gate's thread with a socket whose head is complete, and what was read of it.
    using Ready = std::function<void(int socket, std::string received)>;

    // A head larger than this is handed on as it is, for the server to refuse.
    static constexpr std::size_t kHeadLimitBytes = 64 * 1024;
    static constexpr std::size_t kPendingLimit = 4096;

    RequestHeadGate(std::chrono::milliseconds timeLimit, std::chrono::milliseconds idleLimit, Ready ready);
    ~RequestHeadGate();

    RequestHeadGate(const RequestHeadGate&) = delete;
    RequestHeadGate& operator=(const RequestHeadGate&) = delete;

    // Safe from any thread.
    void adopt(int socket);
    // Closes every connection still waiting for its head and ends the gate's thread.
    void stop();

private:
    struct Pending {
        int socket = -1;
        std::string received;
        std::chrono::steady_clock::time_point deadline;
    };
    void run();
    void wake();
    // True when the head ended or the connection is gone (then it was closed).
    enum class Progress { Waiting, Complete, Closed };
    static Progress readMore(Pending& pending);
    static void refuse(int socket);

    const std::chrono::milliseconds m_timeLimit;
    const std::chrono::milliseconds m_idleLimit;
    const Ready m_ready;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::mutex m_mutex;
    std::vector<int> m_adopted;
    bool m_stopping = false;
    std::thread m_thread;
};
