/*
 * Turns lines into CR LF text on disk and back again. Writing builds the whole text in memory and
 * passes it to ReplaceFile in one call, so the care for the old file lies there. Reading opens the
 * path, judges the opened descriptor, gathers bytes up to a limit and then splits them. A line
 * comes back from ReadLinesFile as it was written only when it holds no CR, LF or NUL.
 */
#include "files/ListFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/FileReplace.h"
#include "files/SystemCalls.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

Error CannotOpen(const std::string& path, std::string_view why = {}) {
    return Error("Cannot open file " + Printable(path) + std::string(why));
}

// The system's reason for the last failure, as a message ends with it.
std::string Reason(int error) { return ": " + std::string(std::strerror(error)); }

std::string MebibyteText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

// Only the position of the dot counts: "list.abc" stays, while "a.b" becomes "a.b.txt" and
// "x.html" becomes "x.html.txt".
std::string ApplySaveNameRule(const std::string& name) {
    if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
    return name + ".txt";
}

void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    size_t size = 0;
    // The 2 is for CR LF, so the reserve is exact: "3" and "441" need 3 + 5 = 8 bytes.
    for (const auto& line : lines) size += line.size() + 2;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    ReplaceFile(path, text);
}

std::vector<std::string> SplitLines(const std::string& bytes, NulByte nul) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;  // characters since the last line end
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\0' && nul == NulByte::EndsText) break;
        if (c == '\r' || c == '\n') {
            // A moved-from string has no promised value, so it is cleared before the next line is
            // gathered.
            lines.push_back(std::move(current));
            current.clear();
            open = false;
            // Skipping the LF makes CR LF one line end; otherwise each such pair would add an
            // empty line.
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open) lines.push_back(std::move(current));
    return lines;
}

std::string ReadLinesFileBytes(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const FileDescriptor file(sys::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) throw CannotOpen(path, Reason(errno));
    struct stat st {};
    if (sys::Fstat(file.get(), &st) != 0) throw CannotOpen(path, Reason(errno));
    // The non-blocking open lets a FIFO get this far, and it is refused here before any read.
    if (!S_ISREG(st.st_mode)) throw CannotOpen(path, ": it is not a regular file");
    const std::string tooLarge = ": it is larger than " + MebibyteText(MaxLinesFileBytes);
    if (static_cast<uint64_t>(st.st_size) > MaxLinesFileBytes) throw CannotOpen(path, tooLarge);

    // The file may grow while it is read: never more than the limit.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = sys::Read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Error("Cannot read file " + Printable(path) + ": " + std::strerror(errno));
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        // Checked after each append, so at most one buffer beyond the limit is held; exactly 16
        // MiB still passes.
        if (bytes.size() > MaxLinesFileBytes) throw CannotOpen(path, tooLarge);
    }
    return bytes;
}

std::vector<std::string> ReadLinesFile(const std::string& path) { return SplitLines(ReadLinesFileBytes(path)); }

}  // namespace dcd
