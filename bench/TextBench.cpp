// What a page of a megabyte costs before it is laid out: telling whether its
// bytes are UTF-8 or code page 1251 (the argument: ASCII, Russian in UTF-8,
// Russian in code page 1251), as the page label does once per caption.

#include "system/TextCodec.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string PageOf(const std::string& Line)
{
    std::string Page;
    while (Page.size() < (1 << 20))
        Page += Line;
    return Page;
}

void BM_TellUtf8(benchmark::State& State)
{
    static const std::string Pages[] = {
        PageOf("- A man walks into a library and asks for a book on paranoia.\r"),
        PageOf("- Штирлиц шёл по лесу и думал, что «ёлки» — это 2 ёлки!\r"),
        PageOf("- \xD8\xF2\xE8\xF0\xEB\xE8\xF6 \xF8\xB8\xEB \xEF\xEE \xEB\xE5\xF1\xF3 \xE8 \xE4\xF3\xEC\xE0\xEB.\r"),
    };
    const std::string& Page = Pages[State.range(0)];
    const bool Expected = State.range(0) == 1;
    for (auto _ : State)
        if (IsMultiByteUtf8(Page) != Expected) {
            State.SkipWithError("the page was told wrongly");
            return;
        }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Page.size()));
}

} // namespace

BENCHMARK(BM_TellUtf8)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
