#include "engine/DataConvert.h"
#include "engine/WaveFileAdditional.h"
#include "engine/Zappomaticus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// A full NEC frame at 38 kHz (about 108 ms): 9 ms lead mark, 4.5 ms space, 32 bits of 560 us
// marks followed by 560 us (0) or 1690 us (1) spaces, the stop mark and the gap to 108 ms.
QString necFrame(quint8 address, quint8 command)
{
    QStringList fields = {"1", "38000", "342", "171"};
    const quint32 bits = quint32(address) | quint32(quint8(~address)) << 8 | quint32(command) << 16
        | quint32(quint8(~command)) << 24;
    for (int i = 0; i < 32; ++i) {
        fields << "21" << ((bits >> i) & 1 ? "64" : "21");
    }
    fields << "21" << "1520";
    return fields.join(',');
}

const QString kNecFrame = necFrame(0x00, 0x45);

void directDrive(benchmark::State& state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray image = DataConvert::dataConversion(kNecFrame);
        bytes = image.size();
        benchmark::DoNotOptimize(image.constData());
    }
    state.counters["image_bytes"] = double(bytes);
}
BENCHMARK(directDrive)->Unit(benchmark::kMicrosecond);

void fskWithHeader(benchmark::State& state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray image = addWavHeader(dataWithFSK(kNecFrame));
        bytes = image.size();
        benchmark::DoNotOptimize(image.constData());
    }
    state.counters["image_bytes"] = double(bytes);
}
BENCHMARK(fskWithHeader)->Unit(benchmark::kMicrosecond);

} // namespace
