#include "system/SafeMapping.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A live mapping, as the handler reads it: Begin is 0 while the slot is not
// live, and is set last, once the rest is.
struct TWatch {
    std::atomic<bool> Taken = false;
    std::atomic<uintptr_t> Begin = 0;
    std::atomic<size_t> Size = 0;
    std::atomic<char> Fill = 0;
    std::atomic<bool> Failed = false;
};

// More than the program ever maps at once (one topic per reader).
std::array<TWatch, 16> Watches;
struct sigaction Previous {};
size_t PageSize = 4096;

// Only calls that are safe in a signal handler: memset, sigaction and raise,
// and mmap, which on Linux is the bare system call.
void OnBusError(int Signal, siginfo_t* Info, void*)
{
    const int SavedErrno = errno;
    const auto At = reinterpret_cast<uintptr_t>(Info->si_addr);
    for (TWatch& Watch : Watches) {
        const uintptr_t Begin = Watch.Begin.load(std::memory_order_acquire);
        if (Begin == 0 || At < Begin || At - Begin >= Watch.Size.load(std::memory_order_relaxed))
            continue;
        void* const Page = reinterpret_cast<void*>(At - At % PageSize);
        if (mmap(Page, PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            == MAP_FAILED)
            break;
        std::memset(Page, Watch.Fill.load(std::memory_order_relaxed), PageSize);
        Watch.Failed.store(true, std::memory_order_relaxed);
        errno = SavedErrno;
        return;
    }
    // Not ours: the faulting access runs again under the disposition there
    // was before, and a SIGBUS that was sent is sent again.
    sigaction(SIGBUS, &Previous, nullptr);
    if (Info->si_code <= 0)
        raise(Signal);
    errno = SavedErrno;
}

void WatchForBusErrors()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        PageSize = size_t(sysconf(_SC_PAGESIZE));
        struct sigaction Action {};
        Action.sa_sigaction = OnBusError;
        Action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&Action.sa_mask);
        sigaction(SIGBUS, &Action, &Previous);
    });
}

TWatch* WatchOf(const char* Map)
{
    for (TWatch& Watch : Watches)
        if (Watch.Begin.load(std::memory_order_relaxed) == reinterpret_cast<uintptr_t>(Map))
            return &Watch;
    return nullptr;
}

} // namespace

char* MapSafely(int Fd, size_t Size, char FailedPageFill)
{
    if (Size == 0)
        return nullptr;
    WatchForBusErrors();
    for (TWatch& Watch : Watches) {
        bool Free = false;
        if (!Watch.Taken.compare_exchange_strong(Free, true))
            continue;
        void* const Map = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
        if (Map == MAP_FAILED) {
            Watch.Taken = false;
            return nullptr;
        }
        Watch.Size.store(Size, std::memory_order_relaxed);
        Watch.Fill.store(FailedPageFill, std::memory_order_relaxed);
        Watch.Failed.store(false, std::memory_order_relaxed);
        Watch.Begin.store(reinterpret_cast<uintptr_t>(Map), std::memory_order_release);
        return static_cast<char*>(Map);
    }
    return nullptr;
}

bool MappingFailed(const char* Map)
{
    const TWatch* const Watch = WatchOf(Map);
    return Watch && Watch->Failed.load(std::memory_order_relaxed);
}

void UnmapSafely(const char* Map, size_t Size)
{
    TWatch* const Watch = WatchOf(Map);
    if (!Watch)
        return;
    Watch->Begin.store(0, std::memory_order_release);
    munmap(const_cast<char*>(Map), Size);
    Watch->Taken = false;
}
