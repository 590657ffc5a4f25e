// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace veldrin {

// The memory that decoding, scaling and encoding pictures may hold at once, shared by the run and its
// workers: each picture reserves what it will need before taking it, and waits while others hold too
// much. So a run's peak stays bounded whatever the pictures, and a picture that alone needs more than
// the whole budget is refused before anything is allocated. The one exception is a picture whose
// library can only decode it whole (libheif): up to aloneLimit() it waits until no other picture is
// held and then holds the memory beside other such pictures only, together at most aloneLimit(), so
// that a phone's photograph is never refused and two of them still decode at once.
class MemoryBudget {
public:
    explicit MemoryBudget(std::int64_t total) : m_total(total) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    std::int64_t total() const { return m_total; }

    // Bytes held until it is destroyed.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation();
        std::int64_t bytes() const { return m_bytes; }

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget* budget, std::int64_t bytes) : m_budget(budget), m_bytes(bytes) {}
        MemoryBudget* m_budget = nullptr;
        std::int64_t m_bytes = 0;
    };

    // Waits until bytes are free and holds them. Throws VeldrinError, naming path, when bytes exceed
    // the whole budget, or, for a picture decoded only whole (alone), aloneLimit().
    Reservation reserve(std::int64_t bytes, const QString& path, bool alone = false);

    static constexpr std::int64_t aloneLimit() { return std::int64_t(1) << 30; }

private:
    void release(std::int64_t bytes);

    const std::int64_t m_total;
    std::int64_t m_held = 0;
    std::int64_t m_wholeHeld = 0; // held by pictures larger than the budget
    int m_aloneWaiting = 0;       // while one of those waits, no other picture begins
    std::mutex m_mutex;
    std::condition_variable m_freed;
};

// The budget of this process: 32 MiB for each worker that makes thumbnails and 32 MiB for the run's
// own thread.
MemoryBudget& pictureMemory();

// The most pixels a picture that must be held whole (4 bytes each) may have under pictureMemory().
std::int64_t wholePictureLimit();

} // namespace veldrin
