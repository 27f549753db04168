/*
 * Builds infrared codes as comma-separated text: a leading 1, the carrier in hertz, then
 * alternating mark and space durations counted in carrier cycles. NEC, RC5 and SIRC each turn an
 * address and command into microsecond timings, which cycles converts at that protocol's carrier.
 */
#include "server/IrCodeGenerator.h"

#include <QStringList>

#include <cmath>

namespace {

constexpr double kNecLeaderMark = 9000.0;
constexpr double kNecLeaderSpace = 4500.0;
constexpr double kNecUnit = 562.5;
constexpr double kNecOneSpace = 1687.5;

constexpr double kRc5Half = 889.0;

constexpr double kSircLeader = 2400.0;
constexpr double kSircUnit = 600.0;
constexpr double kSircOne = 1200.0;
constexpr double kSircPeriod = 45000.0;

} // namespace

// Rounds to the nearest cycle: 562.5 µs at 40000 Hz is 22.5, which rounds to 23.
int IrCodeGenerator::cycles(double microseconds, int carrierHz)
{
    return int(std::lround(microseconds * carrierHz / 1e6));
}

QString IrCodeGenerator::format(int carrierHz, const QList<int>& durations)
{
    QStringList fields{QStringLiteral("1"), QString::number(carrierHz)};
    for (int d : durations)
        fields << QString::number(d);
    return fields.join(QLatin1Char(','));
}

QString IrCodeGenerator::nec(quint8 address, quint8 command)
{
    const int c = kNecCarrier;
    QList<int> d{cycles(kNecLeaderMark, c), cycles(kNecLeaderSpace, c)};
    // Each byte is sent least significant bit first, as a unit mark followed by a unit space for 0
    // or a long space for 1.
    const quint8 bytes[] = {address, quint8(~address), command, quint8(~command)};
    for (quint8 byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            d << cycles(kNecUnit, c) << cycles((byte >> bit) & 1 ? kNecOneSpace : kNecUnit, c);
        }
    }
    d << cycles(kNecUnit, c);
    return format(c, d);
}

QString IrCodeGenerator::rc5(quint8 address, quint8 command, bool toggle)
{
    // Bits, most significant first: start 1, field (the inverted 7th command bit), toggle,
    // address (5), command (6).
    QList<bool> bits{true, (command & 0x40) == 0, toggle};
    for (int i = 4; i >= 0; --i)
        bits << bool((address >> i) & 1);
    for (int i = 5; i >= 0; --i)
        bits << bool((command >> i) & 1);

    // Half-bit levels (true = carrier on), then runs of equal levels.
    QList<bool> halves;
    // Each bit is its inverse half and then itself, so bits 1,0 give off,on,on,off; the two middle
    // halves merge into one 1778 µs mark.
    for (bool b : bits)
        halves << !b << b;
    QList<int> d;
    int i = 0;
    while (i < halves.size() && !halves[i])
        ++i; // the frame starts with its first mark
    while (i < halves.size()) {
        int j = i;
        while (j < halves.size() && halves[j] == halves[i])
            ++j;
        if (j < halves.size() || halves[i]) // no trailing space
            d << cycles(kRc5Half * (j - i), kRc5Carrier);
        i = j;
    }
    return format(kRc5Carrier, d);
}

QString IrCodeGenerator::sirc(quint8 address, quint8 command, int frames)
{
    const int c = kSircCarrier;
    QList<double> frame{kSircLeader};
    // Command bits, then address bits, least significant first: each is a unit space followed by a
    // 600 µs or 1200 µs mark.
    for (int i = 0; i < 7; ++i)
        frame << kSircUnit << (((command >> i) & 1) ? kSircOne : kSircUnit);
    for (int i = 0; i < 5; ++i)
        frame << kSircUnit << (((address >> i) & 1) ? kSircOne : kSircUnit);
    double frameLength = 0.0;
    for (double us : frame)
        frameLength += us;

    QList<int> d;
    for (int f = 0; f < frames; ++f) {
        // The gap makes each frame start 45000 µs after the one before. The last frame has no gap
        // after it, and zero frames give no durations.
        if (f > 0)
            d << cycles(kSircPeriod - frameLength, c);
        for (double us : frame)
            d << cycles(us, c);
    }
    return format(c, d);
}
