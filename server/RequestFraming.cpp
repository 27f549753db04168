/*
 * Decides, from a buffer that only grows between calls, where one HTTP request ends. advance()
 * runs readHead() until the head's blank line is found, recording the length, chunking and expect
 * fields. It then either compares the buffer against head end plus length or hands over to
 * readChunks(). readChunks() resumes at m_chunkAt with m_chunkedBytes counted so far. Scan
 * positions persist across calls, so earlier bytes are not read again, and a final state is
 * returned unchanged from then on.
 */
#include "server/RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// A size line of a chunk (its size and extensions) longer than this is not believed.
constexpr std::size_t kChunkLineLimit = 4096;

// Strips blanks at both ends and a CR only at the end, so a CRLF line loses its CR.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// Decimal digits only; nothing for anything else or a number too large to be a length.
std::optional<std::size_t> decimal(std::string_view text)
{
    // With at most 15 digits, the value cannot wrap on a 64-bit size_t.
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::size_t(c - '0');
    }
    return value;
}

std::optional<std::size_t> hexadecimal(std::string_view text)
{
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        // A sign, a "0x" prefix or any other character makes the whole size unreadable.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                   ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                   ? c - 'A' + 10
                                                                     : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::size_t(digit);
    }
    return value;
}

} // namespace

RequestFraming::RequestFraming(std::size_t headLimitBytes, std::size_t bodyLimitBytes)
    : m_headLimit(headLimitBytes)
    , m_bodyLimit(bodyLimitBytes)
{
}

std::optional<std::size_t> RequestFraming::announcedLength() const
{
    // A head with neither a length nor chunks announces a body of 0.
    if (!headComplete() || m_chunked)
        return std::nullopt;
    return m_length.value_or(0);
}

RequestFraming::State RequestFraming::advance(const std::string& received)
{
    if (m_state != State::Incomplete)
        return m_state;
    if (!headComplete()) {
        m_state = readHead(received);
        // Returns while the head is unfinished or refused; a head that has just ended goes
        // straight on to its body in this same call.
        if (m_state != State::Incomplete || !headComplete())
            return m_state;
    }
    if (m_chunked) {
        m_state = readChunks(received);
    } else if (received.size() >= m_headEnd + m_length.value_or(0)) {
        m_end = m_headEnd + m_length.value_or(0);
        m_state = State::Complete;
    }
    return m_state;
}

RequestFraming::State RequestFraming::readHead(const std::string& received)
{
    // The head ends with an empty line; some clients end their lines with a bare LF.
    const std::size_t from = m_scanned > 2 ? m_scanned - 2 : 0;
    const std::size_t crlf = received.find("\n\r\n", from);
    const std::size_t lf = received.find("\n\n", from);
    m_scanned = received.size();
    if (crlf == std::string::npos && lf == std::string::npos)
        return received.size() > m_headLimit ? State::HeadTooLarge : State::Incomplete;
    // The earlier terminator wins; "GET / HTTP/1.1\r\n\r\n" gives crlf 15 and end 18, just past
    // the blank line.
    const std::size_t end = std::min(crlf == std::string::npos ? std::string::npos : crlf + 3,
                                     lf == std::string::npos ? std::string::npos : lf + 2);
    if (end > m_headLimit)
        return State::HeadTooLarge;

    bool transferEncoding = false;
    std::string_view head(received.data(), end);
    // The request line first, then the fields.
    std::size_t at = head.find('\n') + 1;
    while (at < end) {
        std::size_t lineEnd = head.find('\n', at);
        const std::string_view line = trimmed(head.substr(at, lineEnd - at));
        at = lineEnd + 1;
        const std::size_t colon = line.find(':');
        // The blank line and any line without a colon are passed over.
        if (line.empty() || colon == std::string_view::npos)
            continue;
        const std::string name = lowered(trimmed(line.substr(0, colon)));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            const std::optional<std::size_t> length = decimal(value);
            // A repeated length is accepted only when it is the same number.
            if (!length || (m_length && *m_length != *length))
                return State::Malformed;
            m_length = length;
        } else if (name == "transfer-encoding") {
            // Only chunks as the last coding tell where the body ends.
            transferEncoding = true;
            const std::string codings = lowered(value);
            // Only the last coding counts: "gzip, chunked" is chunked, while "chunked, gzip" is
            // refused.
            const std::size_t comma = codings.rfind(',');
            m_chunked = trimmed(comma == std::string::npos ? std::string_view(codings) : std::string_view(codings).substr(comma + 1)) == "chunked";
            if (!m_chunked)
                return State::Malformed;
        } else if (name == "expect") {
            m_expectsContinue = lowered(value) == "100-continue";
        }
    }
    // Checked after all fields, so the order of the two fields does not matter.
    if (transferEncoding && m_length)
        return State::Malformed;
    if (m_length && *m_length > m_bodyLimit)
        return State::BodyTooLarge;
    // A nonzero m_headEnd marks the head as complete, and the first size line starts right after
    // it.
    m_headEnd = end;
    m_chunkAt = end;
    return State::Incomplete;
}

RequestFraming::State RequestFraming::readChunks(const std::string& received)
{
    for (;;) {
        const std::size_t lineEnd = received.find('\n', m_chunkAt);
        if (lineEnd == std::string::npos)
            return received.size() - m_chunkAt > kChunkLineLimit ? State::Malformed : State::Incomplete;
        if (lineEnd - m_chunkAt > kChunkLineLimit)
            return State::Malformed;
        std::string_view line(received.data() + m_chunkAt, lineEnd - m_chunkAt);
        // Chunk extensions after ';' are dropped before the size is read.
        line = trimmed(line.substr(0, line.find(';')));
        const std::optional<std::size_t> size = hexadecimal(line);
        if (!size)
            return State::Malformed;
        if (*size == 0) {
            // The last chunk: then trailer fields, up to an empty line.
            std::size_t at = lineEnd + 1;
            for (;;) {
                const std::size_t end = received.find('\n', at);
                if (end == std::string::npos)
                    return received.size() - lineEnd > m_headLimit ? State::HeadTooLarge : State::Incomplete;
                if (trimmed(std::string_view(received.data() + at, end - at)).empty()) {
                    m_end = end + 1;
                    return State::Complete;
                }
                at = end + 1;
            }
        }
        // Written as a subtraction so the sum cannot wrap; m_chunkedBytes never exceeds
        // m_bodyLimit. With a limit of 1000 and 900 bytes read, a chunk of 0x80 = 128 is too
        // large.
        if (*size > m_bodyLimit - m_chunkedBytes)
            return State::BodyTooLarge;
        // The chunk's data, then the end of its line.
        const std::size_t dataEnd = lineEnd + 1 + *size;
        // The byte after the data must be here too.
        if (received.size() <= dataEnd)
            return State::Incomplete;
        std::size_t next = 0;
        // The data must be followed by LF or CRLF; anything else means the size did not match the
        // data.
        if (received[dataEnd] == '\n') {
            next = dataEnd + 1;
        } else if (received[dataEnd] == '\r') {
            if (received.size() <= dataEnd + 1)
                return State::Incomplete;
            if (received[dataEnd + 1] != '\n')
                return State::Malformed;
            next = dataEnd + 2;
        } else {
            return State::Malformed;
        }
        // Only a whole chunk with its line end moves the resume point, so a partial chunk is read
        // again from its size line next time.
        m_chunkedBytes += *size;
        m_chunkAt = next;
    }
}
