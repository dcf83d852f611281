#ifndef RINGCONF_READERS_INFLATE_AHEAD_H
#define RINGCONF_READERS_INFLATE_AHEAD_H

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "readers/gzip_source.h"

// A Gzip_source that may decode on a thread of its own, ahead of the
// reader, into a small ring of buffers of fixed size: memory stays bounded
// whatever the size of the file, and decoding overlaps the parsing of the
// bytes decoded before. The bytes handed out, where they stop and whether
// the data were damaged are those of the Gzip_source read directly.
//
// The thread is used only when asked for and only for regular files (a
// read from a pipe may never return, and the reader must be able to give
// up a file at any time); it starts with the first such file and is kept
// for every later one. When the system cannot start it, decoding is done
// directly. Every member but the constructor is called from one thread.
class Inflate_ahead {
public:
    Inflate_ahead() = default;
    ~Inflate_ahead();
    Inflate_ahead(const Inflate_ahead&) = delete;
    Inflate_ahead& operator=(const Inflate_ahead&) = delete;

    // Whether later files may be decoded on the thread.
    void allow_thread(bool allowed) { thread_allowed = allowed; }

    // As Gzip_source::start; `regular` tells whether `fd` is a regular
    // file. The descriptor must stay open until stop().
    void start(int fd, const char* lead, std::size_t count, bool regular);
    // As Gzip_source::read.
    std::size_t read(char* out, std::size_t capacity);
    // As Gzip_source::damaged, once read has returned 0.
    bool damaged() const { return ahead ? ahead_damaged : source.damaged(); }
    // Ends the decoding of the file, finished or not: once it returns, the
    // descriptor is no longer read.
    void stop();

private:
    // 512 KiB in all. Slots as large as the line reader's reads: the first
    // bytes of a file, which the reader waits for, come soon (128 KiB slots
    // measured slower).
    static constexpr std::size_t slot_count = 16;
    static constexpr std::size_t slot_size = 32 * 1024;

    struct Slot {
        std::vector<char> bytes;
        std::size_t size = 0;
    };

    // The decoding thread's loop.
    void run();
    // Decodes one file into the ring until its end, a stop or the end of
    // the reader; called with `lock` held.
    void decode_file(std::unique_lock<std::mutex>& lock);
    // Whether the thread runs, starting it if need be.
    bool thread_running();
    // Takes the next decoded slot, handing back the one read; false when
    // the decoding is over and every slot read.
    bool next_slot();

    Gzip_source source;
    bool thread_allowed = false;
    bool ahead = false;  // the file is decoded on the thread

    // The reader's side.
    bool holding = false;     // the ring's first slot is being read
    std::size_t position = 0; // in that slot
    bool ahead_damaged = false;

    // Shared, under `mutex`. Slots [first, first + filled) (mod slot_count)
    // belong to the reader, the others to the decoding thread.
    std::mutex mutex;
    std::condition_variable decoded;   // a slot filled, or the decoding over
    std::condition_variable room;      // a slot handed back, or a stop
    std::condition_variable idle;      // the thread is done with a file
    std::condition_variable work;      // a file to decode, or the end
    std::array<Slot, slot_count> slots;
    std::size_t first = 0;
    std::size_t filled = 0;
    bool busy = false;      // the thread decodes a file
    bool finished = false;  // the file's decoding is over
    bool finished_damaged = false;
    bool stopping = false;  // the reader gave the file up
    bool ending = false;    // the reader is destroyed
    std::thread thread;
};

#endif
