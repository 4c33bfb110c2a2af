// What a window's picture set costs: reading every picture of one set (the
// book, the seven buttons, the contents header) from the compiled-in
// resources, as a window at that scale does once, at its first paint.

#include "forms/internal/Pictures.h"
#include "tests/drivers/FormDriver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ReadPictureSet(benchmark::State& State)
{
    FormDriver::StartTestApplication(); // compiles in the resources
    const int Scale = static_cast<int>(State.range(0));
    const char* Names[] = {"book", "first", "last", "contents", "copy", "help", "home", "addtopics", "contents_header"};
    long Pixels = 0;
    for (auto _ : State) {
        Pixels = 0;
        for (const char* Name : Names) {
            const QImage Picture = Scale == 1
                                       ? ReadPicture(QString(":/pictures/%1.bmp").arg(Name), "bmp")
                                       : ReadPicture(QString(":/pictures/%1@%2x.png").arg(Name).arg(Scale), "png");
            Pixels += static_cast<long>(Picture.width()) * Picture.height();
        }
        benchmark::DoNotOptimize(Pixels);
    }
    State.counters["device_pixels"] = static_cast<double>(Pixels);
}

} // namespace

BENCHMARK(BM_ReadPictureSet)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
