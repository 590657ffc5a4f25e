// SPDX-License-Identifier: MIT
#pragma once

#include "htmlgen/run_context.h"
#include "imageinfo/file_facts.h"
#include "startup/settings.h"
#include "thumbs/thumbnail_pool.h"

#include <QThreadPool>

#include <future>
#include <map>
#include <memory>
#include <optional>

namespace veldrin {

// What a worker made ahead for one entry of a thumbnail list: the file's facts, and either the
// thumbnail it already has (made earlier from this very picture with these settings) or the pixels
// of a new one, for the size the facts give.
struct Prepared {
    FileFacts facts;
    int width = 0;
    int height = 0;
    QString currentThumbnail; // the path of a thumbnail found current; no pixels were made
    ThumbnailPixels pixels;
    bool pixelsMade = false;
};

// Thumbnail lists: the workers read the next pictures, check their thumbnails and decode what must be
// made anew, while the run writes the entries before them. Nothing here asks, tells or writes: the
// entries still ask their questions, show their errors and name their files in list order, and check
// again what they take from here. It never reads past a TGA entry that may still be converted, since
// the conversion writes a file that a later entry may show.
class EntryPrefetch {
public:
    EntryPrefetch(RunContext& run);
    ~EntryPrefetch();
    EntryPrefetch(const EntryPrefetch&) = delete;
    EntryPrefetch& operator=(const EntryPrefetch&) = delete;

    // Whether this is a list whose thumbnails are made ahead.
    bool active() const { return m_active; }
    // Prepares the entries from index on, a few dozen ahead.
    void advance(int index);
    // What was prepared for entry index, taken out; nothing when it was not prepared, or failed.
    std::optional<Prepared> take(int index);

private:
    bool isTga(int index) const;
    bool mayConvert(int index) const;
    void prepare(int index);

    RunContext& m_run;
    bool m_active = false;
    int m_lookahead = 0;
    int m_next = 0;
    std::shared_ptr<const Settings> m_settings; // read by the workers: the window's controls are not
    std::map<int, std::future<Prepared>> m_ahead;
    QThreadPool m_pool; // last: destroyed first, so no worker outlives the entries
};

} // namespace veldrin
