#ifndef RINGCONF_DRIVER_SIGNAL_WATCH_H
#define RINGCONF_DRIVER_SIGNAL_WATCH_H

#include <pthread.h>

#include <functional>
#include <mutex>

// SIGINT and SIGTERM during a run, without a signal handler: both are
// blocked in the calling thread, and so in every thread it starts later,
// and one thread of the watch waits for them (sigwait). On a signal it
// takes `output` (the lock under which the run hands every outcome to the
// report, so nothing is half written) and calls `last_words` with the
// signal, which writes what is finished (the rest of a JSON document, say)
// and ends the process. So no state is shared with a handler, and the
// reading threads, wherever they are (a read from a FIFO that never ends),
// need not notice anything. A signal the process was started with
// ignored stays ignored.
//
// Made before the run's threads start; on destruction the watch stops and
// the signals are unblocked again (one that came meanwhile then acts as
// it would have without the watch).
class Signal_watch {
public:
    Signal_watch(std::mutex& output, std::function<void(int)> last_words);
    ~Signal_watch();
    Signal_watch(const Signal_watch&) = delete;
    Signal_watch& operator=(const Signal_watch&) = delete;

private:
    void watch();

    std::mutex& output;
    std::function<void(int)> last_words;
    sigset_t watched;
    sigset_t previous;
    pthread_t thread;
    bool started = false;
};

#endif
