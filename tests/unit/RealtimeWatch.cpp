#include "RealtimeWatch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

constexpr auto watched = std::to_array<std::string_view>(
    {// heap
     "malloc", "calloc", "realloc", "aligned_alloc", "posix_memalign", "memalign",
     // locks and waits
     "pthread_mutex_lock", "pthread_mutex_trylock", "pthread_mutex_timedlock",
     "pthread_rwlock_rdlock", "pthread_rwlock_wrlock", "pthread_rwlock_tryrdlock",
     "pthread_rwlock_trywrlock", "pthread_spin_lock", "pthread_spin_trylock", "pthread_cond_wait",
     "pthread_cond_timedwait", "sem_wait", "sem_trywait", "sem_timedwait",
     // system calls
     "syscall", "read", "write", "open", "openat", "close", "ioctl", "poll", "nanosleep",
     "clock_nanosleep", "usleep", "sched_yield", "mmap", "munmap", "mprotect", "madvise", "sbrk",
     "syslog", "vsyslog", "fsync"});

constexpr std::size_t slot(std::string_view name) {
    return std::size_t(std::find(watched.begin(), watched.end(), name) - watched.begin());
}

std::array<std::atomic<long>, watched.size()> counts{};
std::array<std::atomic<void*>, watched.size()> originals{};
thread_local bool watching = false;

template <std::size_t k>
void note() {
    static_assert(k < watched.size());
    if (watching) {
        counts[k].fetch_add(1, std::memory_order_relaxed);
    }
}

// The C library's function of that name, looked up once. Every look-up happens before a
// watch starts (RealtimeWatch's constructor makes them), so none is counted.
template <std::size_t k, class F>
F* original() {
    void* f = originals[k].load(std::memory_order_relaxed);
    if (f == nullptr) {
        f = dlsym(RTLD_NEXT, watched[k].data());
        originals[k].store(f, std::memory_order_relaxed);
    }
    return reinterpret_cast<F*>(f);
}

} // namespace

// Counts a call of the named function and gives the original to hand it over to.
#define ORVANE_COUNT_AND_PASS(name) (note<slot(#name)>(), original<slot(#name), decltype(name)>())

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

// The allocation functions go straight to the C library's internal entry points: looking an
// original up may itself allocate.
void* malloc(std::size_t size) noexcept {
    note<slot("malloc")>();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    note<slot("calloc")>();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    note<slot("realloc")>();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    note<slot("aligned_alloc")>();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    note<slot("memalign")>();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    note<slot("posix_memalign")>();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : ENOMEM;
}

int pthread_mutex_lock(pthread_mutex_t* m) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_mutex_lock)(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_mutex_trylock)(m);
}
int pthread_mutex_timedlock(pthread_mutex_t* m, const timespec* t) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_mutex_timedlock)(m, t);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* l) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_rwlock_rdlock)(l);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* l) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_rwlock_wrlock)(l);
}
int pthread_rwlock_tryrdlock(pthread_rwlock_t* l) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_rwlock_tryrdlock)(l);
}
int pthread_rwlock_trywrlock(pthread_rwlock_t* l) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_rwlock_trywrlock)(l);
}
int pthread_spin_lock(pthread_spinlock_t* l) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_spin_lock)(l);
}
int pthread_spin_trylock(pthread_spinlock_t* l) noexcept {
    return ORVANE_COUNT_AND_PASS(pthread_spin_trylock)(l);
}
int pthread_cond_wait(pthread_cond_t* c, pthread_mutex_t* m) {
    return ORVANE_COUNT_AND_PASS(pthread_cond_wait)(c, m);
}
int pthread_cond_timedwait(pthread_cond_t* c, pthread_mutex_t* m, const timespec* t) {
    return ORVANE_COUNT_AND_PASS(pthread_cond_timedwait)(c, m, t);
}
int sem_wait(sem_t* s) {
    return ORVANE_COUNT_AND_PASS(sem_wait)(s);
}
int sem_trywait(sem_t* s) noexcept {
    return ORVANE_COUNT_AND_PASS(sem_trywait)(s);
}
int sem_timedwait(sem_t* s, const timespec* t) {
    return ORVANE_COUNT_AND_PASS(sem_timedwait)(s, t);
}

long syscall(long number, ...) noexcept {
    std::va_list list;
    va_start(list, number);
    std::array<long, 6> a{};
    for (long& v : a) {
        v = va_arg(list, long);
    }
    va_end(list);
    return ORVANE_COUNT_AND_PASS(syscall)(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
ssize_t read(int fd, void* buffer, std::size_t size) {
    return ORVANE_COUNT_AND_PASS(read)(fd, buffer, size);
}
ssize_t write(int fd, const void* buffer, std::size_t size) {
    return ORVANE_COUNT_AND_PASS(write)(fd, buffer, size);
}
int open(const char* path, int flags, ...) {
    std::va_list list;
    va_start(list, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(list, mode_t) : 0;
    va_end(list);
    return ORVANE_COUNT_AND_PASS(open)(path, flags, mode);
}
int openat(int directory, const char* path, int flags, ...) {
    std::va_list list;
    va_start(list, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(list, mode_t) : 0;
    va_end(list);
    return ORVANE_COUNT_AND_PASS(openat)(directory, path, flags, mode);
}
int close(int fd) {
    return ORVANE_COUNT_AND_PASS(close)(fd);
}
int ioctl(int fd, unsigned long request, ...) noexcept {
    std::va_list list;
    va_start(list, request);
    void* argument = va_arg(list, void*);
    va_end(list);
    return ORVANE_COUNT_AND_PASS(ioctl)(fd, request, argument);
}
int poll(pollfd* fds, nfds_t count, int timeout) {
    return ORVANE_COUNT_AND_PASS(poll)(fds, count, timeout);
}
int nanosleep(const timespec* requested, timespec* remaining) {
    return ORVANE_COUNT_AND_PASS(nanosleep)(requested, remaining);
}
int clock_nanosleep(clockid_t clock, int flags, const timespec* requested, timespec* remaining) {
    return ORVANE_COUNT_AND_PASS(clock_nanosleep)(clock, flags, requested, remaining);
}
int usleep(useconds_t microseconds) {
    return ORVANE_COUNT_AND_PASS(usleep)(microseconds);
}
int sched_yield() noexcept {
    return ORVANE_COUNT_AND_PASS(sched_yield)();
}
void* mmap(void* at, std::size_t size, int protection, int flags, int fd, off_t offset) noexcept {
    return ORVANE_COUNT_AND_PASS(mmap)(at, size, protection, flags, fd, offset);
}
int munmap(void* at, std::size_t size) noexcept {
    return ORVANE_COUNT_AND_PASS(munmap)(at, size);
}
int mprotect(void* at, std::size_t size, int protection) noexcept {
    return ORVANE_COUNT_AND_PASS(mprotect)(at, size, protection);
}
int madvise(void* at, std::size_t size, int advice) noexcept {
    return ORVANE_COUNT_AND_PASS(madvise)(at, size, advice);
}
void* sbrk(intptr_t delta) noexcept {
    return ORVANE_COUNT_AND_PASS(sbrk)(delta);
}
int fsync(int fd) {
    return ORVANE_COUNT_AND_PASS(fsync)(fd);
}
void vsyslog(int priority, const char* format, va_list arguments) {
    ORVANE_COUNT_AND_PASS(vsyslog)(priority, format, arguments);
}
void syslog(int priority, const char* format, ...) {
    note<slot("syslog")>();
    std::va_list list;
    va_start(list, format);
    original<slot("vsyslog"), decltype(vsyslog)>()(priority, format, list);
    va_end(list);
}
}

namespace orvane::test {

RealtimeWatch::RealtimeWatch() {
    // Look every original up now, outside the watch.
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        (originals[k].store(dlsym(RTLD_NEXT, watched[k].data()), std::memory_order_relaxed), ...);
    }
    (std::make_index_sequence<watched.size()>());
    for (auto& c : counts) {
        c.store(0, std::memory_order_relaxed);
    }
    watching = true;
}

RealtimeWatch::~RealtimeWatch() {
    watching = false;
}

std::vector<std::string> RealtimeWatch::calls() const {
    const bool was = watching;
    watching = false; // the list itself allocates
    std::vector<std::string> made;
    for (std::size_t k = 0; k < watched.size(); ++k) {
        if (const long n = counts[k].load(std::memory_order_relaxed); n > 0) {
            made.push_back(std::string(watched[k]) + " x " + std::to_string(n));
        }
    }
    watching = was;
    return made;
}

} // namespace orvane::test
