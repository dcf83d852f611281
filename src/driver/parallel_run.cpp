#include "driver/parallel_run.h"

#include <sched.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Whether the path can be read beside other files: a regular file, or a
// path that cannot be opened at all (its analysis only says so).
bool readable_concurrently(const std::string& path) {
    struct stat info;
    if (path.find('\0') != std::string::npos) return true;
    if (::stat(path.c_str(), &info) != 0) return true;
    return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

// One input-list line in flight.
struct Job {
    std::string path;
    File_outcome outcome;
    bool done = false;
};

// The lines in flight, oldest first, shared by the calling thread (which
// adds jobs) and the workers. Whoever finishes a job hands every finished
// job at the front to the sink, under the output lock, so that an outcome
// goes out as soon as it can and a finished one never waits for the
// calling thread.
class Job_queue {
public:
    // `helper` is the calling thread's analyser: while it waits, it
    // analyses jobs no worker has taken yet, so that files too small to be
    // worth a hand-over cost no more than on one thread.
    Job_queue(std::size_t limit_, File_analyser& helper_, std::mutex& output_,
              const Outcome_sink& sink_)
        : limit(limit_), helper(helper_), output(output_), sink(sink_) {}

    // Adds a job; waits while `limit` jobs are in flight. Returns whether no
    // worker was free to take it (so that one more would help).
    bool add(std::string path) {
        std::unique_lock<std::mutex> lock(mutex);
        while (jobs.size() >= limit) {
            if (!help(lock)) wait_for_change(lock);
        }
        jobs.push_back(std::make_unique<Job>());
        jobs.back()->path = std::move(path);
        pending.push_back(jobs.back().get());
        const bool none_free = idle == 0;
        lock.unlock();
        work.notify_one();
        return none_free;
    }

    // Waits until every job is handed over.
    void drain() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!jobs.empty()) {
            if (!help(lock)) wait_for_change(lock);
        }
    }

    // Workers: the next job to analyse, or nullptr once the queue is closed
    // and empty.
    Job* take() {
        std::unique_lock<std::mutex> lock(mutex);
        ++idle;
        work.wait(lock, [this] { return !pending.empty() || closed; });
        --idle;
        if (pending.empty()) return nullptr;
        Job* job = pending.front();
        pending.pop_front();
        return job;
    }

    void finished(Job* job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            job->done = true;
        }
        deliver();
    }

    void close() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        work.notify_all();
    }

    // Whether the sink has ended the run.
    bool has_ended() const { return ended.load(); }

private:
    // Analyses the oldest job no worker has taken, on the calling thread
    // (without the lock); false when there is none.
    bool help(std::unique_lock<std::mutex>& lock) {
        if (pending.empty()) return false;
        Job* job = pending.front();
        pending.pop_front();
        lock.unlock();
        job->outcome = helper.analyse(job->path);
        finished(job);
        lock.lock();
        return true;
    }

    // Waits for a job to be handed over.
    void wait_for_change(std::unique_lock<std::mutex>& lock) {
        waiting = true;
        changed.wait(lock);
        waiting = false;
    }

    // Hands every finished job at the front to the sink. A job is marked
    // done before this runs, so the last of two that finish together sees
    // both.
    void deliver() {
        {
            // Most finished jobs wait for an earlier one: then there is
            // nothing to hand over, and the output lock is not taken.
            std::lock_guard<std::mutex> lock(mutex);
            if (jobs.empty() || !jobs.front()->done) return;
        }
        std::lock_guard<std::mutex> out(output);
        for (;;) {
            std::unique_ptr<Job> job;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (jobs.empty() || !jobs.front()->done) break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            if (!ended.load() && !sink(job->path, job->outcome)) ended.store(true);
            job.reset();
            bool wake;
            {
                std::lock_guard<std::mutex> lock(mutex);
                wake = waiting;
            }
            if (wake) changed.notify_one();
        }
    }

    std::size_t limit;
    File_analyser& helper;
    std::mutex& output;
    const Outcome_sink& sink;
    // The calling thread waits on `changed`.
    bool waiting = false;
    // Workers waiting for a job.
    std::size_t idle = 0;
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Job>> jobs;
    std::deque<Job*> pending;
    bool closed = false;
    std::atomic<bool> ended{false};
};

}  // namespace

unsigned available_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

void analyse_list(Input_paths& inputs, const std::string& list_path, unsigned jobs,
                  const Analysis_setup& setup, std::mutex& output, const Outcome_sink& sink) {
    // With one analysis thread, a gzip file is decoded on a second one
    // while it is parsed, when there is a second processor to run it.
    Analysis_setup own_setup = setup;
    own_setup.inflate_ahead = jobs <= 1 && available_processors() > 1;
    File_analyser here(own_setup);
    std::string path;
    const auto next_line = [&] { return inputs.next(path); };
    // An outcome of the calling thread's own, every earlier one handed over.
    const auto hand_over = [&](const File_outcome& outcome) {
        std::lock_guard<std::mutex> lock(output);
        return sink(path, outcome);
    };
    const auto outcome_of_line = [&] {
        return inputs.too_long() != 0 ? too_long_line_outcome(list_path, inputs.too_long())
                                      : here.analyse(path);
    };
    if (jobs <= 1) {
        while (next_line()) {
            if (!hand_over(outcome_of_line())) return;
        }
        return;
    }

    // Outcomes go out in list order, so the files after a slow one wait,
    // finished, until it is: room for four files a thread lets the others
    // go on for as long as a file of four times the usual work takes
    // (twice as many let 40 whole entries on 15 threads stall for a third
    // of the run). Memory holds at most that many finished outcomes.
    Job_queue queue(4 * static_cast<std::size_t>(jobs), here, output, sink);
    std::vector<std::thread> workers;
    workers.reserve(jobs);
    const auto worker = [&queue, &setup] {
        File_analyser analyser(setup);
        while (Job* job = queue.take()) {
            job->outcome = analyser.analyse(job->path);
            queue.finished(job);
        }
    };
    // A thread the system cannot start (no memory, a thread limit) is done
    // without: with none at all the calling thread analyses every file.
    const auto start_worker = [&] {
        try {
            workers.emplace_back(worker);
        } catch (const std::system_error&) {
        }
    };
    while (!queue.has_ended() && next_line()) {
        if (inputs.too_long() == 0 && readable_concurrently(path)) {
            // A worker more starts only when a file finds none free: short
            // lists and files too small to keep several busy start few.
            if (workers.empty()) start_worker();
            if (queue.add(std::move(path)) && workers.size() < jobs) start_worker();
        } else {
            queue.drain();
            if (queue.has_ended() || !hand_over(outcome_of_line())) break;
        }
    }
    queue.drain();
    queue.close();
    for (std::thread& worker : workers) worker.join();
}
