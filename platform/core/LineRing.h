#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <vector>

// The latest lines of an endless stream, in memory taken once when the ring is made: at most
// `maxLines` lines and `maxBytes` bytes of their UTF-8 in all. Appending past either bound drops
// the oldest lines; a line longer than the whole buffer keeps its first `maxBytes` bytes. Nothing
// is allocated after the start, so a client that lives as long as the app holds the same memory
// after its first line as after its millionth.
class LineRing final {
public:
    LineRing(int maxLines, int maxBytes);

    void append(QStringView line);
    // The lines kept, oldest first.
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] int size() const { return m_count; }

private:
    void dropOldest();

    std::vector<char> m_bytes;     // the kept lines back to back, from m_begin to m_end
    std::vector<int> m_lengths;    // each kept line's byte length, a ring from m_first
    size_t m_begin = 0;
    size_t m_end = 0;
    int m_first = 0;
    int m_count = 0;
};
