/*
 * Replaces a file in one step: the bytes go to a new file in the same directory, are flushed to
 * disk, and a rename puts them in the target's place. Once that file is open, the first error is
 * kept in one errno value, so a single exit removes the file and reports the cause.
 */
#include "animator/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "notation/Notation.h"

namespace dcd {

namespace {

Error CannotCreate(const std::string& path) { return Error("Cannot create file " + path); }

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    // A rename needs no write permission on the old file itself, so without this check a read-only
    // file would be replaced.
    if (exists && (!S_ISREG(target.st_mode) || ::access(path.c_str(), W_OK) != 0)) throw CannotCreate(path);

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw CannotCreate(path);
    if (exists) (void)::fchmod(fd, target.st_mode & 07777);

    int failure = 0;
    while (!bytes.empty() && failure == 0) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so EIO is used to end the loop.
        if (n <= 0) failure = n < 0 ? errno : EIO;
        else bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        throw Error("Cannot write file " + path + ": " + std::strerror(failure));
    }
}

}  // namespace dcd
