#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Where a request that arrives a piece at a time ends: its head runs to the first empty line,
// and its body is what the head announces (a Content-Length, or chunks up to the last one and
// its trailer); a request announcing neither has no body. Finds too, as early as it can, a head
// or a body beyond its limit and framing that cannot be trusted (a length that is not a number,
// two lengths that differ, a length beside chunks), which are refused rather than guessed at.
class RequestFraming final {
public:
    enum class State { Incomplete, Complete, HeadTooLarge, BodyTooLarge, Malformed };

    RequestFraming(std::size_t headLimitBytes, std::size_t bodyLimitBytes);

    // Looks at what has arrived so far: every byte from the first, the same bytes as at the
    // previous call and maybe more. Once it is not Incomplete, it stays what it is.
    State advance(const std::string& received);

    [[nodiscard]] bool headComplete() const { return m_headEnd > 0; }
    // The head asks to be told to go on before it sends its body ("Expect: 100-continue").
    [[nodiscard]] bool expectsContinue() const { return m_expectsContinue; }
    // The body's length as the head announces it; nothing for chunks (or before the head ends).
    [[nodiscard]] std::optional<std::size_t> announcedLength() const;
    // How far the head reaches (0 before it ends).
    [[nodiscard]] std::size_t headEnd() const { return m_headEnd; }
    // How far the whole request reaches once Complete: anything after it is not part of it.
    [[nodiscard]] std::size_t end() const { return m_end; }

private:
    State readHead(const std::string& received);
    State readChunks(const std::string& received);

    std::size_t m_headLimit;
    std::size_t m_bodyLimit;
    State m_state = State::Incomplete;
    std::size_t m_scanned = 0;
    std::size_t m_headEnd = 0;
    std::size_t m_end = 0;
    bool m_chunked = false;
    bool m_expectsContinue = false;
    std::optional<std::size_t> m_length;
    // Chunks: where the next size line starts, and the body's bytes up to there.
    std::size_t m_chunkAt = 0;
    std::size_t m_chunkedBytes = 0;
};
