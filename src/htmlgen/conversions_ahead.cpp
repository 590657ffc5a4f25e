// SPDX-License-Identifier: MIT
#include "conversions_ahead.h"

#include "startup/atomic_write.h"
#include "startup/native_name.h"
#include "startup/settings_access.h"
#include "thumbs/thumbnail_pool.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace veldrin {

ConversionsAhead::ConversionsAhead(RunContext& run) : m_run(run) {
    m_workers = thumbnailWorkerCount(run.env.values.thumbnailWorkers);
}

ConversionsAhead::~ConversionsAhead() {
    // What a stopped run made ahead goes: each thread finishes its one picture first.
    for (auto& [index, ahead] : m_ahead) {
        ahead.thread.join();
        QFile::remove(ahead.temporary);
    }
}

bool ConversionsAhead::writesPending(int index, const QString& jpegName) const {
    const FoundFile& source = m_run.FoundFiles[static_cast<size_t>(index)];
    for (int k = index - 1; k >= 0 && k + 2 * m_workers >= index; --k) {
        const FoundFile& f = m_run.FoundFiles[static_cast<size_t>(k)];
        if (f.FileName == jpegName && f.SubFolder == source.SubFolder)
            return true;
    }
    return false;
}

void ConversionsAhead::advance(int index) {
    // One worker keeps a run to one core.
    const RunValues& values = m_run.env.values;
    if (m_workers < 2 || !values.jpegLibrary)
        return;
    const int count = static_cast<int>(m_run.FoundFiles.size());
    m_next = std::max(m_next, index);
    while (m_next < count && m_next <= index + 2 * m_workers &&
           static_cast<int>(m_ahead.size()) < m_workers) {
        const FoundFile& found = m_run.FoundFiles[static_cast<size_t>(m_next)];
        const Conversion conversion = conversionOf(found.FileName);
        if (conversion != Conversion::None) {
            const int answer =
                conversion == Conversion::Tga ? values.TgaConversionAnswer : values.HeicConversionAnswer;
            if (answer == 0)
                return; // asked at its entry; nothing past it until then
            // Its JPEG may be an entry between here and there, read before the run reaches it: the
            // entry converts itself.
            if (writesPending(m_next, conversionName(found.FileName)))
                return;
            if (answer == 1 && m_run.mayWriteIn(found.SubFolder)) {
                Ahead ahead;
                ahead.folder = m_run.TargetFolder + found.SubFolder;
                // Named as this process's temporary files are, so that a kill leaves nothing a later
                // run would not clear away.
                ahead.temporary = ahead.folder + QString::fromStdString(temporaryNameFor(::getpid()));
                auto promise = std::make_shared<std::promise<ConversionOutcome>>();
                ahead.outcome = promise->get_future();
                try {
                    ahead.thread = std::thread([promise, folder = ahead.folder, temporary = ahead.temporary,
                                                name = found.FileName, library = &*values.jpegLibrary,
                                                quality = jpegQuality(m_run.env.settings),
                                                progressive = isOn(m_run.env.settings, u"JPEGPRGRS")] {
                        // Whatever the work raises reaches the entry, whose error handler deals with it.
                        try {
                            promise->set_value(
                                makeConversion(folder, name, *library, quality, progressive, temporary));
                        } catch (...) {
                            promise->set_exception(std::current_exception());
                        }
                    });
                } catch (const std::system_error&) {
                    return; // no thread to be had (memory is short): the entries convert themselves
                }
                m_ahead.emplace(m_next, std::move(ahead));
            }
        }
        ++m_next;
    }
}

std::optional<ConversionOutcome> ConversionsAhead::take(int index) {
    const auto it = m_ahead.find(index);
    if (it == m_ahead.end())
        return std::nullopt;
    Ahead ahead = std::move(it->second);
    m_ahead.erase(it);
    ahead.thread.join();
    ConversionOutcome outcome;
    try {
        outcome = ahead.outcome.get();
    } catch (...) {
        QFile::remove(ahead.temporary);
        throw;
    }
    if (outcome.written) {
        // Put in place as the entry would have written it: through a link, keeping the old file's
        // mode, and never over a file its user may not write.
        QFile made(ahead.temporary);
        const QByteArray bytes = made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
        int error = bytes.isEmpty() ? EIO : 0; // a JPEG is never empty: it could not be read back
        if (error == 0)
            error =
                atomicWriteFile(toNativeName(ahead.folder + outcome.jpegName).constData(), bytes.constData(),
                                static_cast<std::size_t>(bytes.size()), Durability::Renamed);
        made.close();
        made.remove();
        if (error != 0) {
            outcome.failure = QString::fromLocal8Bit(std::strerror(error));
            outcome.jpegName.clear();
            outcome.written = false;
        }
    }
    return outcome;
}

} // namespace veldrin
