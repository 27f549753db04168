#pragma once

#include <QString>
#include <QtGlobal>

class LiveProgram;

// What the live page's poster area shows: the kind of poster, its address and the programme's
// name (shown when there is no poster, beside a portrait one, or when the picture fails).
class LivePosterData final {
public:
    // The tag of a record without a picture ("img_tag" -1 read as unsigned).
    static constexpr quint64 kNoPoster = ~quint64(0);
    static constexpr quint64 kLandscape = 0;
    static constexpr quint64 kPortrait = 1;

    [[nodiscard]] static LivePosterData fromProgram(const LiveProgram& program);

    quint64 tag = kNoPoster;
    QString url;      // the poster picture's address
    QString pgm_name;
    QString pgm_time; // short broadcast time; kept, not shown
};
