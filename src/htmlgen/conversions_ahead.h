// SPDX-License-Identifier: MIT
#pragma once

#include "htmlgen/run_context.h"
#include "thumbs/thumbnail.h"

#include <future>
#include <map>
#include <optional>
#include <thread>

namespace veldrin {

// Once a run's question was answered yes, the next pictures of that kind are converted to JPEG on
// threads of their own while the run writes the entries before them: a photograph's decode takes a
// second, and a run of many would otherwise keep to one core. Each entry still takes its outcome in
// list order, so notes and errors come where they did, and a copy made ahead is written under a
// temporary name that its entry puts in place: a run stopped half-way leaves what it left before.
// It never starts a conversion whose JPEG is an entry not yet written, nor goes past a picture whose
// question is still to be asked.
class ConversionsAhead {
public:
    explicit ConversionsAhead(RunContext& run);
    ~ConversionsAhead();
    ConversionsAhead(const ConversionsAhead&) = delete;
    ConversionsAhead& operator=(const ConversionsAhead&) = delete;

    // Starts the conversions of the entries from index on, a few ahead.
    void advance(int index);
    // The outcome of the conversion started for entry index, its JPEG in place; nothing when none
    // was started, and the entry converts its picture itself.
    std::optional<ConversionOutcome> take(int index);

private:
    struct Ahead {
        std::thread thread;
        std::future<ConversionOutcome> outcome;
        QString folder;
        QString temporary;
    };
    bool writesPending(int index, const QString& jpegName) const;

    RunContext& m_run;
    int m_workers = 1;
    int m_next = 0;
    std::map<int, Ahead> m_ahead;
};

} // namespace veldrin
