// SPDX-License-Identifier: MIT

#include "thumbs/jpeg_library.h"

#include "savejpg.h"
#include "startup/errors.h"
#include "startup/shared_routines.h"
#include "startup/startup.h"
#include "thumbs/thumbnail.h"

#include "startup/native_name.h"
#include <QCoreApplication>
#include <QDir>

#include <QFile>

#include <algorithm>
#include <dlfcn.h>
#include <exception>
#include <type_traits>
#include <utility>

namespace veldrin {

// Both asserts tie the pointer types declared for the module's exports to the exact signatures
// looked up by name below, so a change to either declaration stops the build instead of calling
// through a mismatched pointer.
static_assert(
    std::is_same_v<DCSavetoJPEGFunction, int (*)(const void*, int, int, int, const char*, int, int)>,
    "the loader's view of DCSavetoJPEG must match the module's");
static_assert(
    std::is_same_v<SaveJPEGRowsFunction, int (*)(int, int, const char*, int, int, const unsigned char*, int,
                                                 int (*)(void*, unsigned char*), void*)>,
    "the loader's view of SaveJPEGRows must match the module's");

// Opens the module at path and looks up both exports. On any failure it returns nothing and, when
// error is given, the loader's reason, closing the module again if it had been opened. A result
// owns the handle and closes it when destroyed.
std::optional<JpegLibrary> JpegLibrary::load(const QString& path, QString* error) {
    auto fail = [error](const char* reason) -> std::optional<JpegLibrary> {
        if (error)
            *error = QString::fromLocal8Bit(reason ? reason : "");
        // Returning nullopt lets each failure path return fail's result directly.
        return std::nullopt;
    };
    const QByteArray native = toNativeName(path);
    // RTLD_LOCAL: the module's own copies of shared helpers must not replace the program's.
    void* handle = ::dlopen(native.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return fail(::dlerror());
    ::dlerror();
    // The dlerror call just before clears any earlier message, so the dlerror read after a failed
    // lookup reports that lookup's reason.
    void* save = ::dlsym(handle, "DCSavetoJPEG");
    // SaveJPEGRows is looked up only when DCSavetoJPEG was found; a module that lacks either one
    // is refused.
    void* saveRows = save ? ::dlsym(handle, "SaveJPEGRows") : nullptr;
    if (!save || !saveRows) {
        const char* reason = ::dlerror();
        // The reason is read before dlclose, so closing the module cannot replace the message.
        std::optional<JpegLibrary> none = fail(reason ? reason : "DCSavetoJPEG or SaveJPEGRows not found");
        ::dlclose(handle);
        return none;
    }
    return JpegLibrary(handle, reinterpret_cast<SaveFunction>(save),
                       reinterpret_cast<SaveRowsFunction>(saveRows));
}

// A moved-from library keeps a null handle and null functions, so its destructor closes nothing
// and its save calls return SAVEJPG_BAD_ARGUMENT.
JpegLibrary::JpegLibrary(JpegLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_save(std::exchange(other.m_save, nullptr)),
      m_saveRows(std::exchange(other.m_saveRows, nullptr)) {}

JpegLibrary& JpegLibrary::operator=(JpegLibrary&& other) noexcept {
    if (this != &other) {
        // The handle held before is closed first; the self-check above keeps a self-move from
        // closing the handle it would keep.
        if (m_handle)
            ::dlclose(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_save = std::exchange(other.m_save, nullptr);
        m_saveRows = std::exchange(other.m_saveRows, nullptr);
    }
    return *this;
}

JpegLibrary::~JpegLibrary() {
    if (m_handle)
        ::dlclose(m_handle);
}

// Without a comment, the whole bitmap goes to DCSavetoJPEG in one call with its stride; with one,
// rows are fed through saveRows, the only entry that takes a comment. For example, a 100 x 50
// bitmap needs at least 5000 pixels, or SAVEJPG_BAD_ARGUMENT comes back.
int JpegLibrary::save(const Bitmap& picture, const QString& fileName, int quality, bool progressive,
                      const QByteArray& comment) const {
    // The module trusts the size it is given, so a bitmap whose pixels fall short never reaches it.
    const bool complete =
        !picture.isNull() && picture.pixels.size() >= static_cast<std::size_t>(picture.width) *
                                                          static_cast<std::size_t>(picture.height);
    if (!m_save || !complete)
        return SAVEJPG_BAD_ARGUMENT;
    if (comment.isEmpty()) {
        const QByteArray native = toNativeName(fileName);
        return m_save(picture.pixels.data(), picture.stride(), picture.width, picture.height,
                      native.constData(), quality, progressive ? 1 : 0);
    }
    // next counts the rows handed out: each pull copies row next, moves on, and returns true, so
    // pull reports 0 for every row.
    int next = 0;
    return saveRows(picture.width, picture.height, fileName, quality, progressive, comment,
                    [&](std::uint32_t* row) {
                        std::copy(picture.row(next), picture.row(next) + picture.width, row);
                        ++next;
                        return true;
                    });
}

// nextRow fills one row of width pixels per call, top first; when it returns false, pull gives the
// module 1.
int JpegLibrary::saveRows(int width, int height, const QString& fileName, int quality, bool progressive,
                          const QByteArray& comment, const RowSource& nextRow) const {
    if (!m_saveRows)
        return SAVEJPG_BAD_ARGUMENT;
    // The module is C: what the source raises is kept here and raised again once the module is done.
    struct Context {
        const RowSource& source;
        std::exception_ptr failure;
    } context{nextRow, nullptr};
    // A lambda without captures converts to the plain C function pointer the module takes; context
    // reaches it through the void pointer.
    const auto pull = [](void* c, unsigned char* row) -> int {
        auto* ctx = static_cast<Context*>(c);
        try {
            return ctx->source(reinterpret_cast<std::uint32_t*>(row)) ? 0 : 1;
        } catch (...) {
            // No exception may pass through the C module's frames, so it is stored and 1 is
            // returned; it is raised again after the module returns.
            ctx->failure = std::current_exception();
            return 1;
        }
    };
    const QByteArray native = toNativeName(fileName);
    const int result = m_saveRows(width, height, native.constData(), quality, progressive ? 1 : 0,
                                  reinterpret_cast<const unsigned char*>(comment.constData()),
                                  static_cast<int>(comment.size()), pull, &context);
    // A stored failure wins over whatever result the module gave.
    if (context.failure)
        std::rethrow_exception(context.failure);
    return result;
}

namespace {

const QString kLibraryName = QStringLiteral("SaveJPG.DLL");

// Existence as far as it can be told; a name that cannot be examined is treated as missing.
bool existsAnyway(const QString& path) {
    try {
        return AnyFileExists(path);
    } catch (const VeldrinError&) {
        return false;
    }
}

} // namespace

void CheckJpegLibrary(SettingsAccess& settings, RunHost& host, RunValues& values,
                      const QString& programFolder, const QString& systemFolder) {
    const QString program = withTrailingSlash(programFolder);
    const QString system = withTrailingSlash(systemFolder);
    // A module already held in values is kept, so repeated checks do not load it again.
    if (!values.jpegLibrary) {
        // The program folder is tried before the system folder; a file found there that fails to
        // load lets the search go on to the next folder.
        for (const QString& folder : {program, system}) {
            if (existsAnyway(folder + kLibraryName)) {
                values.jpegLibrary = JpegLibrary::load(folder + kLibraryName);
                if (values.jpegLibrary)
                    break;
            }
        }
    }
    if (values.jpegLibrary)
        return;

    // Without a module, CREATESPIC is set to "0" on every call, while the message appears only
    // while the window loads.
    settings.setValue(u"CREATESPIC", QStringLiteral("0"));
    if (values.WindowLoading) {
        host.beep();
        host.showMessage(
            {QCoreApplication::translate(
                 "thumbs",
                 "システムフォルダに「KestrumJPEG保存DLL」（ファイル名：'SaveJPG.DLL'）が存在しないので、\r\n"
                 "サムネイル用画像ファイル作成機能、TGA→JPEG変換機能は使用できません。\r\n"
                 "'SaveJPG.DLL'"
                 "は、当ソフトの配布ファイルに同梱されていますので、システムフォルダにコピーしてください。\r"
                 "\n"
                 "このコンピュータのシステムフォルダは '%1です。")
                 .arg(system),
             AppTitle() + QCoreApplication::translate("thumbs", "　DLLチェック"), MessageButtons::Ok,
             MessageIcon::Warning});
    }
}

QString systemLibraryFolder() {
    // cleanPath collapses the relative steps appended to the executable's folder, and
    // withTrailingSlash supplies the ending "/" that CheckJpegLibrary relies on when it appends
    // the file name.
    return withTrailingSlash(QDir::cleanPath(executableFolder() + QStringLiteral(VELDRIN_BIN_TO_MODULE_DIR)));
}

} // namespace veldrin
