/*
 * Moves pattern lines between memory and disk with POSIX calls. Saving checks the target, joins
 * the lines into one buffer, writes and flushes a temporary file in the same directory, and
 * renames it over the target last. Loading opens the path first, judges the open descriptor,
 * collects its bytes up to a size limit and passes them to the line splitter. Both report failure
 * by throwing Error.
 */
#include "generator/core/ListFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "notation/Notation.h"

namespace dcd {

namespace {

Error CannotCreate(const std::string& path) { return Error("Cannot create file " + Printable(path)); }
Error CannotOpen(const std::string& path, std::string_view why = {}) {
    return Error("Cannot open file " + Printable(path) + std::string(why));
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    // Takes ownership of fd. A failed open's negative value may be stored too; the destructor then
    // closes nothing.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

std::string MebibyteText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Opens a new file beside `path` under a name no other file has.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    // Process id and counter keep names apart across processes and threads. O_EXCL refuses an
    // existing file, and only that refusal leads to another attempt.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero bytes written is no progress, so it counts as failure instead of looping forever.
        if (n == 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// "a.txt" has its dot fourth from the end and stays; "list.c" has "s" there and becomes
// "list.c.txt". Names under four characters are always extended.
std::string ApplySaveNameRule(const std::string& name) {
    if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
    return name + ".txt";
}

void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines) {
    // A target that exists but may not be written (or is no file) is refused
    // as the toolkit refuses it, before anything is written.
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && (!S_ISREG(target.st_mode) || ::access(path.c_str(), W_OK) != 0))
        throw CannotCreate(path);

    std::string temp;
    const int fd = CreateTemporaryBeside(path, temp);
    if (fd < 0) throw CannotCreate(path);
    // The rename puts the new file's mode in place of the old one, so the target's permission bits
    // are copied first. A failure here does not stop the save.
    if (exists) (void)::fchmod(fd, target.st_mode & 07777);

    std::string text;
    size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }

    // Flushing before the rename keeps a crash from leaving the target's name on half-written
    // data. The close below runs even after a failed write.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        throw Error("Stream write error");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw CannotCreate(path);
    }
}

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string current;
    // Tells an unfinished last line from none: "a\r\nb" gives two lines, "a\r\n" gives one, and
    // "\n\n" gives two empty ones.
    bool open = false;  // characters since the last line end
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\0') break;
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open) lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> ReadLinesFile(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) throw CannotOpen(path);
    struct stat st {};
    // Asking the descriptor, not the path, ties the checks to the file actually opened, even if
    // the path is replaced meanwhile.
    if (::fstat(file.get(), &st) != 0) throw CannotOpen(path);
    if (!S_ISREG(st.st_mode)) throw CannotOpen(path, ": it is not a regular file");
    const std::string tooLarge = ": it is larger than " + MebibyteText(MaxLinesFileBytes);
    if (static_cast<uint64_t>(st.st_size) > MaxLinesFileBytes) throw CannotOpen(path, tooLarge);

    // The file may grow while it is read: never more than the limit.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Error("Stream read error");
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        // Checked after each append, so the buffer exceeds the limit by at most one 65536-byte
        // read.
        if (bytes.size() > MaxLinesFileBytes) throw CannotOpen(path, tooLarge);
    }
    return SplitLines(bytes);
}

}  // namespace dcd
