#pragma once

#include <QList>
#include <QString>

// Makes IR code strings ("1,<carrier Hz>,<mark>,<space>,...", durations in carrier cycles) from
// the published frame timings of three common consumer protocols, each at its own carrier:
// NEC (38 kHz), RC-5 (36 kHz) and Sony SIRC 12-bit (40 kHz). The sample code library is built
// from these, so the codes look like what a real library holds.
class IrCodeGenerator final {
public:
    static constexpr int kNecCarrier = 38000;
    static constexpr int kRc5Carrier = 36000;
    static constexpr int kSircCarrier = 40000;

    // NEC: 9 ms / 4.5 ms leader, address, inverted address, command, inverted command (each
    // 8 bits, least significant first), closing 562.5 us mark.
    [[nodiscard]] static QString nec(quint8 address, quint8 command);
    // RC-5: 14 bi-phase bits of 1.778 ms (start, field, toggle, 5 address bits, 6 command bits,
    // most significant first); a bit 1 is a space then a mark.
    [[nodiscard]] static QString rc5(quint8 address, quint8 command, bool toggle);
    // SIRC: 2.4 ms leader, 7 command bits then 5 address bits (least significant first), the
    // frame sent `frames` times, one every 45 ms.
    [[nodiscard]] static QString sirc(quint8 address, quint8 command, int frames = 3);

    // Microseconds to whole carrier cycles, rounded to the nearest.
    [[nodiscard]] static int cycles(double microseconds, int carrierHz);
    [[nodiscard]] static QString format(int carrierHz, const QList<int>& durations);
};
