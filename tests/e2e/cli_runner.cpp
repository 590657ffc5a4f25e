// SPDX-License-Identifier: MIT

#include "cli_runner.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace veldrin::e2e {

// Puts the exit code, a crash mark and the raw stdout and stderr into one block, for use in
// failure messages.
QByteArray CliResult::describe() const {
    return "exit " + QByteArray::number(exitCode) + (crashed ? " (crashed)" : "") + "\nstdout:\n" + out +
           "\nstderr:\n" + err;
}

// VELDRIN_CLI is a macro, so the path is fixed when the tests are compiled.
QString cliPath() { return QStringLiteral(VELDRIN_CLI); }

CliResult runCli(const CliCall& call) {
    QProcess p;
    p.setProgram(cliPath());
    p.setArguments(call.args);
    if (!call.workDir.isEmpty())
        p.setWorkingDirectory(call.workDir);
    // Standard input comes from the null device, so a program that reads input sees end of file at
    // once instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    // The modifier runs in the child process before the program starts.
    if (call.childSetup)
        p.setChildProcessModifier(call.childSetup);
    CliResult r;
    p.start();
    // A failure to start counts as a crash, with QProcess's error text in err and exitCode left at
    // its default.
    if (!p.waitForStarted()) {
        r.crashed = true;
        r.err = p.errorString().toUtf8();
        return r;
    }
    // On timeout the child is killed and waited for, and the output it wrote so far is still
    // returned.
    if (!p.waitForFinished(call.timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.crashed = true;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // A process ended by a signal also counts as crashed.
    r.crashed = r.crashed || p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    return r;
}

// Copies recursively and stops at the first failure, leaving a partial copy behind.
bool copyTree(const QString& from, const QString& to) {
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        const QString target = to + u'/' + e.fileName();
        // isDir follows links, so a link to a folder is copied as a full folder tree.
        if (e.isDir()) {
            if (!copyTree(e.absoluteFilePath(), target))
                return false;
        } else if (!QFile::copy(e.absoluteFilePath(), target)) {
            return false;
        } else {
            // Copies keep the source's times, so that date texts do not depend on the copy's moment.
            QFile copy(target);
            if (!copy.open(QIODevice::ReadWrite) ||
                !copy.setFileTime(e.lastModified(), QFileDevice::FileModificationTime))
                return false;
        }
    }
    return true;
}

// Returns the copy's path with a trailing slash, or an empty string if any step failed.
QString copySamples(const QString& root) {
    const QString target = root + QStringLiteral("/samples");
    if (!copyTree(QStringLiteral(VELDRIN_SAMPLES_DIR), target))
        return {};
    return target + u'/';
}

// Creates the parent folder first. Returns true only when every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A missing or unreadable file gives empty bytes, the same as an empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Writes a file holding only the section header, with a CRLF line end.
QString writeEmptyIni(const QString& folder) {
    const QString path = folder + QStringLiteral("/test.ini");
    writeFile(path, "[VELDRIN]\r\n");
    return path;
}

QString fromSjis(const QByteArray& bytes) {
    QStringDecoder decoder("Shift_JIS");
    return decoder.decode(bytes);
}

QByteArray toSjis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    return encoder.encode(text);
}

// Splits on CRLF and drops the empty piece after a final CRLF, so "a\r\nb\r\n" gives ["a", "b"].
QStringList sjisLines(const QString& path) {
    QStringList lines = fromSjis(readFile(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

// Red rises across the picture and green rises down it, with blue fixed. qMax keeps a width or
// height of 1 from dividing by zero.
QImage testPattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / qMax(1, width - 1), (y * 255) / qMax(1, height - 1), 128));
    return image;
}

// Encodes through Qt's image writer into an in-memory buffer.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes the low byte first, the order GIF uses for its numbers.
void put16(QByteArray& b, int v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

} // namespace

QByteArray tinyPng(int width, int height) { return encoded(testPattern(width, height), "PNG"); }
QByteArray tinyJpeg(int width, int height) { return encoded(testPattern(width, height), "JPG"); }
QByteArray tinyBmp(int width, int height) { return encoded(testPattern(width, height), "BMP"); }

// Qt writes no GIF: a one-colour picture with uncompressed LZW codes (a clear code before the
// code width would grow), which every decoder reads.
QByteArray tinyGif(int width, int height) {
    QByteArray b("GIF89a");
    put16(b, width);
    put16(b, height);
    b.append(char(0x80)); // global colour table of 2 entries
    b.append('\0');
    b.append('\0');
    b.append("\xff\x80\x00\x00\x40\xff", 6);
    b.append(',');
    put16(b, 0);
    put16(b, 0);
    put16(b, width);
    put16(b, height);
    b.append('\0');
    b.append(char(2)); // minimum code size
    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    // Packs 3-bit codes with the lowest bits first and keeps leftover bits for the next byte. For
    // example, codes 4, 0, 0 fill 9 bits: byte 0x04 is written and 1 bit carries over.
    auto putCode = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    putCode(4);
    // Counts the pixel codes since the last clear code. For a 3x1 picture, the codes are 4, 0, 0,
    // 4, 0, then the end code 5.
    int sinceClear = 0;
    for (long i = 0; i < long(width) * height; ++i) {
        if (sinceClear == 2) {
            putCode(4);
            sinceClear = 0;
        }
        putCode(0);
        ++sinceClear;
    }
    putCode(5);
    // Flushes the last partly filled byte.
    if (bitCount > 0)
        data.append(char(bits & 0xff));
    // The data goes out in blocks of at most 255 bytes, each preceded by its length, then a
    // zero-length block and the trailer.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        b.append(char(block.size()));
        b.append(block);
    }
    b.append('\0');
    b.append(';');
    return b;
}

// Finds the first stderr line starting with "A/B files listed in " and returns A and B. Returns
// {-1, -1} when no line matches.
std::pair<int, int> listedCounts(const QString& stderrText) {
    // Static, so the pattern is compiled only once. MultilineOption lets ^ match at the start of
    // any line.
    static const QRegularExpression line(QStringLiteral("^(-?\\d+)/(-?\\d+) files listed in "),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(stderrText);
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

} // namespace veldrin::e2e
