// SPDX-License-Identifier: MIT
#include "entry_prefetch.h"

#include "imageinfo/display_size.h"
#include "startup/errors.h"
#include "thumbs/made_record.h"
#include "thumbs/thumbnail.h"

#include <algorithm>

namespace veldrin {
namespace {

// The name a thumbnail of a picture whose name without extension is base takes when nothing clashes.
QString firstThumbnailName(const SettingsAccess& settings, const QString& base) {
    const QString affix = settings.value(u"SPICNAME");
    return settings.value(u"SPICNAME_DIST") == u"1" ? base + affix + QStringLiteral(".jpg")
                                                    : affix + base + QStringLiteral(".jpg");
}

QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

Prepared prepareEntry(const QString& folder, const QString& name, bool thumbnail, const Settings& snapshot) {
    Settings copy = snapshot; // shares its texts; nothing is written to it
    RecordSettingsAccess settings(copy);
    Prepared p;
    p.facts = readFileFacts(-1, folder, name, true);
    if (!thumbnail)
        return p;
    const DisplaySize size = fitDisplaySize(measureFacts(p.facts, folder + name), settings, nullptr);
    if (!size.SizeKnown)
        return p;
    p.width = size.DisplayWidth;
    p.height = size.DisplayHeight;
    const QString candidate = folder + firstThumbnailName(settings, withoutExtension(name));
    if (p.facts.statusKnown) {
        const QByteArray record = thumbnailRecordFor(folder, name, p.width, p.height, settings, &p.facts);
        if (!record.isEmpty() && recordIn(candidate) == record) {
            p.currentThumbnail = candidate;
            return p;
        }
    }
    p.pixels = makeThumbnailPixels({folder + name, p.width, p.height, stretchMode(settings).value_or(0)});
    p.pixelsMade = true;
    return p;
}

} // namespace

EntryPrefetch::EntryPrefetch(RunContext& run) : m_run(run) {
    // Only thumbnails at the measured size have work to share; settings do not change during the
    // loop, since the window's controls are disabled, so the workers read a copy of them.
    m_active = run.outputType() == u"1" && run.on(u"TRUERATIO") && run.on(u"CREATESPIC") &&
               run.env.values.JpegLibraryAvailable() && stretchMode(run.env.settings).has_value();
    if (!m_active)
        return;
    auto snapshot = std::make_shared<Settings>();
    for (const SettingsKey& key : settingsKeys())
        (*snapshot).*key.field = run.env.settings.value(QStringView(key.name));
    m_settings = std::move(snapshot);
    const int workers = thumbnailWorkerCount(run.env.values.thumbnailWorkers);
    // Checking a current thumbnail takes microseconds, decoding a photograph many milliseconds: enough
    // entries ahead to keep the workers busy either way, few enough to hold little.
    m_lookahead = 16 * workers;
    m_pool.setMaxThreadCount(workers);
}

EntryPrefetch::~EntryPrefetch() {
    m_pool.clear();
    m_pool.waitForDone();
}

bool EntryPrefetch::isTga(int index) const {
    return conversionOf(m_run.FoundFiles[static_cast<size_t>(index)].FileName) == Conversion::Tga;
}

bool EntryPrefetch::mayConvert(int index) const {
    return veldrin::mayConvert(m_run.FoundFiles[static_cast<size_t>(index)].FileName, m_run.env.values);
}

void EntryPrefetch::advance(int index) {
    if (!m_active)
        return;
    const int count = static_cast<int>(m_run.FoundFiles.size());
    m_next = std::max(m_next, index);
    while (m_next < count && m_next <= index + m_lookahead) {
        // A conversion writes a file that a later entry may be.
        if (m_next > index && mayConvert(m_next - 1))
            break;
        prepare(m_next++);
    }
}

void EntryPrefetch::prepare(int index) {
    if (isTga(index))
        return; // measured and converted at its entry
    const FoundFile& found = m_run.FoundFiles[static_cast<size_t>(index)];
    // Outside the searched tree no thumbnail is made; the facts are read all the same.
    const bool thumbnail = m_run.mayWriteIn(found.SubFolder);
    auto promise = std::make_shared<std::promise<Prepared>>();
    m_ahead.emplace(index, promise->get_future());
    m_pool.start([promise, folder = m_run.TargetFolder + found.SubFolder, name = found.FileName, thumbnail,
                  settings = m_settings] {
        // Whatever the work raises reaches the entry, which then does its work itself.
        try {
            promise->set_value(prepareEntry(folder, name, thumbnail, *settings));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
}

std::optional<Prepared> EntryPrefetch::take(int index) {
    const auto it = m_ahead.find(index);
    if (it == m_ahead.end())
        return std::nullopt;
    std::future<Prepared> future = std::move(it->second);
    m_ahead.erase(it);
    try {
        return future.get();
    } catch (...) {
        return std::nullopt; // out of memory on the worker: the entry reads its file itself
    }
}

} // namespace veldrin
