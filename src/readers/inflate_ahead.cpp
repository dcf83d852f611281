/*
 * Passes decoded bytes from a worker thread to the reader through a ring of slots, or reads the
 * source directly when no thread is used. Starting a file first stops the previous one, resets the
 * ring and sets `busy`; the worker then fills slots while the reader copies them out and hands
 * them back. One mutex guards the ring's counters and flags, but decoding and copying run outside
 * it, since each slot has one owner at a time.
 */
#include "readers/inflate_ahead.h"

#include <algorithm>
#include <cstring>
#include <system_error>

// Both flags are needed: `stopping` gets the worker out of a wait for room inside a file, `ending`
// then makes its outer loop return so that the join completes.
Inflate_ahead::~Inflate_ahead() {
    if (!thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
        stopping = true;
    }
    work.notify_one();
    room.notify_one();
    thread.join();
}

bool Inflate_ahead::thread_running() {
    if (thread.joinable()) return true;
    // Sized before the thread exists, so no lock is needed.
    for (Slot& slot : slots) {
        if (slot.bytes.size() < slot_size) slot.bytes.resize(slot_size);
    }
    try {
        thread = std::thread(&Inflate_ahead::run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Inflate_ahead::start(int fd, const char* lead, std::size_t count, bool regular) {
    stop();
    // The thread is idle: the source is the reader's until it is handed over.
    source.start(fd, lead, count);
    ahead = thread_allowed && regular && thread_running();
    if (!ahead) return;
    holding = false;
    position = 0;
    ahead_damaged = finished_damaged;
    {
        std::lock_guard<std::mutex> lock(mutex);
        first = 0;
        filled = 0;
        finished = false;
        finished_damaged = false;
        stopping = false;
        busy = true;
    }
    work.notify_one();
}

std::size_t Inflate_ahead::read(char* out, std::size_t capacity) {
    if (!ahead) return source.read(out, capacity);
    if (capacity == 0) return 0;
    // A call never crosses slots: with 100 bytes left in one and a capacity of 32768, it returns
    // 100, which does not mean the end.
    if (!holding || position == slots[first].size) {
        if (!next_slot()) return 0;
    }
    const Slot& slot = slots[first];
    const std::size_t count = std::min(capacity, slot.size - position);
    std::memcpy(out, slot.bytes.data() + position, count);
    position += count;
    return count;
}

bool Inflate_ahead::next_slot() {
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (holding) {
            // The sum `first + filled` stays the same, so the slot being decoded into does not
            // change: 3 + 2 becomes 4 + 1, still slot 5.
            first = (first + 1) % slot_count;
            --filled;
            // Cleared so that another call after the end does not hand the same slot back twice.
            holding = false;
        }
        room.notify_one();
        decoded.wait(lock, [this] { return filled > 0 || finished; });
        // The end counts once the ring is empty, so bytes decoded before a fault are still
        // delivered.
        if (filled == 0) {
            ahead_damaged = finished_damaged;
            return false;
        }
    }
    holding = true;
    position = 0;
    return true;
}

void Inflate_ahead::stop() {
    if (!ahead) return;
    {
        std::unique_lock<std::mutex> lock(mutex);
        stopping = true;
        room.notify_one();
        // `stopping` is looked at between slots, so this may wait until the current slot is
        // decoded.
        idle.wait(lock, [this] { return !busy; });
        filled = 0;
    }
    holding = false;
    ahead = false;
}

void Inflate_ahead::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        work.wait(lock, [this] { return busy || ending; });
        if (ending) return;
        decode_file(lock);
        busy = false;
        idle.notify_one();
    }
}

void Inflate_ahead::decode_file(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        room.wait(lock, [this] { return filled < slot_count || stopping; });
        if (stopping) return;
        Slot& slot = slots[(first + filled) % slot_count];
        lock.unlock();
        // The slot is this thread's until it is counted as filled.
        std::size_t size = 0;
        bool over = false;
        // One read may give less than asked; only 0 means the end.
        while (size < slot_size) {
            const std::size_t got = source.read(slot.bytes.data() + size, slot_size - size);
            if (got == 0) {
                over = true;
                break;
            }
            size += got;
        }
        const bool damaged = source.damaged();
        lock.lock();
        slot.size = size;
        // An empty last slot is not counted, so the reader never gets one without bytes.
        if (size > 0) ++filled;
        if (over) {
            finished = true;
            finished_damaged = damaged;
        }
        decoded.notify_one();
        if (over) return;
    }
}
