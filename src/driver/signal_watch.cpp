#include "driver/signal_watch.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Stops the watching thread: sent to it alone, and blocked in it alone, so
// that the process's own SIGUSR2 behaves as ever.
constexpr int stop_signal = SIGUSR2;

sigset_t signals_of(std::initializer_list<int> signals) {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : signals) sigaddset(&set, s);
    return set;
}

// SIGINT and SIGTERM, less those the process was started with ignored (a
// background job of a shell script, `nohup`-like wrappers): those stay
// ignored, as they would without the watch.
sigset_t watched_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        if (sigaction(s, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        sigaddset(&set, s);
    }
    return set;
}

}  // namespace

Signal_watch::Signal_watch(std::mutex& output_, std::function<void(int)> last_words_)
    : output(output_), last_words(std::move(last_words_)) {
    watched = watched_signals();
    pthread_sigmask(SIG_BLOCK, &watched, &previous);
    // The thread starts with the stop signal blocked too.
    const sigset_t stop = signals_of({stop_signal});
    sigset_t before_stop;
    pthread_sigmask(SIG_BLOCK, &stop, &before_stop);
    started = pthread_create(
                  &thread, nullptr,
                  [](void* self) -> void* {
                      static_cast<Signal_watch*>(self)->watch();
                      return nullptr;
                  },
                  this) == 0;
    pthread_sigmask(SIG_SETMASK, &before_stop, nullptr);
}

Signal_watch::~Signal_watch() {
    if (started) {
        pthread_kill(thread, stop_signal);
        pthread_join(thread, nullptr);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void Signal_watch::watch() {
    sigset_t awaited = watched;
    sigaddset(&awaited, stop_signal);
    int signal = 0;
    while (sigwait(&awaited, &signal) != 0 || (signal != SIGINT && signal != SIGTERM)) {
        if (signal == stop_signal) return;
    }
    // Whoever hands an outcome over finishes first; then no one else does.
    // A write that cannot go on (a reader that stopped reading) is not
    // waited for long: the signal then acts at once, as without the watch.
    bool locked = output.try_lock();
    for (int wait = 0; !locked && wait < 200; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        locked = output.try_lock();
    }
    if (locked) last_words(signal);
    // last_words ends the process; should it return, the signal does.
    std::signal(signal, SIG_DFL);
    const sigset_t own = signals_of({signal});
    pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    raise(signal);
}
