#include "driver/parallel_run.h"

#include <sched.h>
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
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
// adds jobs and takes finished ones off the front) and the workers.
class Job_queue {
public:
    // `helper` is the calling thread's analyser: while it waits, it
    // analyses jobs no worker has taken yet, so that files too small to be
    // worth a hand-over cost no more than on one thread.
    Job_queue(std::size_t limit_, File_analyser& helper_) : limit(limit_), helper(helper_) {}

    // Adds a job; waits while `limit` jobs are in flight, handing finished
    // front jobs to the sink meanwhile. Returns whether no worker was free
    // to take it (so that one more would help).
    bool add(std::string path, const Outcome_sink& sink) {
        std::unique_lock<std::mutex> lock(mutex);
        while (jobs.size() >= limit) {
            if (!deliver_front(lock, sink) && !help(lock)) wait_for_change(lock);
        }
        jobs.push_back(std::make_unique<Job>());
        jobs.back()->path = std::move(path);
        pending.push_back(jobs.back().get());
        const bool none_free = idle == 0;
        lock.unlock();
        work.notify_one();
        return none_free;
    }

    // Hands every job to the sink, waiting for each in turn.
    void drain(const Outcome_sink& sink) {
        std::unique_lock<std::mutex> lock(mutex);
        while (!jobs.empty()) {
            if (!deliver_front(lock, sink) && !help(lock)) wait_for_change(lock);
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
        bool wake;
        {
            std::lock_guard<std::mutex> lock(mutex);
            job->done = true;
            wake = waiting;
        }
        if (wake) changed.notify_one();
    }

    void close() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        work.notify_all();
    }

private:
    // Analyses the oldest job no worker has taken, on the calling thread
    // (without the lock); false when there is none.
    bool help(std::unique_lock<std::mutex>& lock) {
        if (pending.empty()) return false;
        Job* job = pending.front();
        pending.pop_front();
        lock.unlock();
        job->outcome = helper.analyse(job->path);
        lock.lock();
        job->done = true;
        return true;
    }

    // Waits for a worker to finish a job.
    void wait_for_change(std::unique_lock<std::mutex>& lock) {
        waiting = true;
        changed.wait(lock);
        waiting = false;
    }

    // Hands the front job to the sink if it is done (without the lock, so
    // that workers go on meanwhile); false when it is not done yet.
    bool deliver_front(std::unique_lock<std::mutex>& lock, const Outcome_sink& sink) {
        if (jobs.empty() || !jobs.front()->done) return false;
        std::unique_ptr<Job> job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        sink(job->path, job->outcome);
        job.reset();
        lock.lock();
        return true;
    }

    std::size_t limit;
    File_analyser& helper;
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

void analyse_list(Input_paths& inputs, unsigned jobs, const Analysis_setup& setup,
                  const Outcome_sink& sink) {
    File_analyser here(setup);
    std::string path;
    if (jobs <= 1) {
        while (inputs.next(path)) sink(path, here.analyse(path));
        return;
    }

    Job_queue queue(2 * static_cast<std::size_t>(jobs), here);
    std::vector<std::thread> workers;
    workers.reserve(jobs);
    const auto worker = [&queue, &setup] {
        File_analyser analyser(setup);
        while (Job* job = queue.take()) {
            job->outcome = analyser.analyse(job->path);
            queue.finished(job);
        }
    };
    while (inputs.next(path)) {
        if (readable_concurrently(path)) {
            // A worker more starts only when a file finds none free: short
            // lists and files too small to keep several busy start few.
            if (workers.empty()) workers.emplace_back(worker);
            if (queue.add(std::move(path), sink) && workers.size() < jobs) {
                workers.emplace_back(worker);
            }
        } else {
            queue.drain(sink);
            sink(path, here.analyse(path));
        }
    }
    queue.drain(sink);
    queue.close();
    for (std::thread& worker : workers) worker.join();
}
