#pragma once

#include <csignal>
#include <sys/resource.h>

namespace corvex::test {

// No file of this process may grow while it lives: the system refuses each write past the limit
// (EFBIG) as it refuses one on a full disk, and the process goes on. For a test whose app needs
// its window in this process, where SmallDisk's child process cannot hold one.
class NoRoomForWrites {
public:
    NoRoomForWrites()
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit none = m_before;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForWrites()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    NoRoomForWrites(const NoRoomForWrites&) = delete;
    NoRoomForWrites& operator=(const NoRoomForWrites&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

} // namespace corvex::test
