// SPDX-License-Identifier: MIT

#include "thumbs/thumbnail_pool.h"

#include "startup/errors.h"
#include "thumbs/picture_loader.h"

#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace veldrin {

// Scales the job's picture and reports the outcome in the returned value. A VeldrinError from
// loading or scaling is caught and stored as loadFailed with its description, so the caller gets
// an empty picture and a message instead of an exception. Exceptions of any other type still
// escape.
ThumbnailPixels makeThumbnailPixels(const ThumbnailJob& job) {
    ThumbnailPixels made;
    try {
        ScaledPicture scaled = scalePicture(job.path, job.width, job.height, job.stretchMode);
        made.picture = std::move(scaled.picture);
        made.damaged = scaled.damaged;
    } catch (const VeldrinError& e) {
        made.loadFailed = true;
        made.loadError = e.description();
    }
    return made;
}

// A positive request is used as given. Otherwise VELDRIN_WORKERS is used if it is a positive
// decimal number, capped at 64. Otherwise Qt's ideal thread count is used, and it is never below
// 1.
int thumbnailWorkerCount(int requested) {
    if (requested > 0)
        return requested;
    if (const char* text = std::getenv("VELDRIN_WORKERS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // end != text rejects empty or non-numeric text, and *end == '\0' rejects trailing
        // characters. So "12" gives 12, "200" gives 64, and "12x" or "0" fall through to the
        // thread count.
        if (end != text && *end == '\0' && n > 0)
            return static_cast<int>(std::min(n, 64L));
    }
    return std::max(1, QThread::idealThreadCount());
}

ThumbnailPool::ThumbnailPool(int workers) {
    // A zero or negative count still leaves one thread, so started jobs always run.
    m_pool.setMaxThreadCount(std::max(1, workers));
}

ThumbnailPool::~ThumbnailPool() {
    // clear() drops the queued jobs that have not started. Destroying those tasks releases their
    // promises unset, so their futures report a broken promise. waitForDone() then blocks until
    // the running jobs end, so no task outlives the pool.
    m_pool.clear();
    m_pool.waitForDone();
}

std::future<ThumbnailPixels> ThumbnailPool::start(ThumbnailJob job) {
    // The promise is shared so the task, which holds its own copy, can still fulfil it after this
    // call returns. The caller keeps only the future.
    auto promise = std::make_shared<std::promise<ThumbnailPixels>>();
    std::future<ThumbnailPixels> result = promise->get_future();
    m_pool.start([promise, job = std::move(job)] {
        // Whatever the work raises reaches the run where it takes the result, as if it had done the
        // work itself.
        try {
            // The value is set on a pool thread. A get() on the future blocks until this line or
            // set_exception has run.
            promise->set_value(makeThumbnailPixels(job));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return result;
}

} // namespace veldrin
