#include "platform/core/LineRing.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// How many of the line's first UTF-16 units fit in `room` bytes of UTF-8, and their bytes: a
// surrogate pair (four bytes) is kept or cut whole; a lone surrogate becomes the replacement
// character (three bytes), as the encoder writes it.
std::pair<qsizetype, size_t> fittingPrefix(QStringView line, size_t room)
{
    size_t bytes = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        const char16_t unit = line[i].unicode();
        qsizetype units = 1;
        size_t size = 3;
        if (unit < 0x80)
            size = 1;
        else if (unit < 0x800)
            size = 2;
        else if (QChar::isHighSurrogate(unit) && i + 1 < line.size() && QChar::isLowSurrogate(line[i + 1].unicode())) {
            units = 2;
            size = 4;
        }
        if (bytes + size > room)
            break;
        bytes += size;
        i += units;
    }
    return {i, bytes};
}

} // namespace

LineRing::LineRing(int maxLines, int maxBytes)
    : m_bytes(size_t(std::max(maxBytes, 1)))
    , m_lengths(size_t(std::max(maxLines, 1)))
{
}

void LineRing::append(QStringView line)
{
    const auto [units, length] = fittingPrefix(line, m_bytes.size());
    while (m_count == int(m_lengths.size()) || (m_end - m_begin) + length > m_bytes.size())
        dropOldest();
    // The kept lines move to the front only when the new one does not fit behind them.
    if (m_end + length > m_bytes.size()) {
        std::memmove(m_bytes.data(), m_bytes.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // Stateless: a lone surrogate at the end is written as the replacement character now, not
    // held back for a next call that never comes.
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char* const out = toUtf8.appendToBuffer(m_bytes.data() + m_end, line.first(units));
    Q_ASSERT(size_t(out - (m_bytes.data() + m_end)) == length);
    m_end += length;
    m_lengths[size_t((m_first + m_count) % int(m_lengths.size()))] = int(length);
    ++m_count;
}

void LineRing::dropOldest()
{
    m_begin += size_t(m_lengths[size_t(m_first)]);
    m_first = (m_first + 1) % int(m_lengths.size());
    --m_count;
    if (m_count == 0)
        m_begin = m_end = 0;
}

QStringList LineRing::lines() const
{
    QStringList kept;
    kept.reserve(m_count);
    size_t at = m_begin;
    for (int i = 0; i < m_count; ++i) {
        const int length = m_lengths[size_t((m_first + i) % int(m_lengths.size()))];
        kept.append(QString::fromUtf8(m_bytes.data() + at, length));
        at += size_t(length);
    }
    return kept;
}
