#include "files/WriteInPlace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "files/FileReplace.h"
#include "files/SaveSupport.h"
#include "files/SystemCalls.h"

namespace dcd {

std::string RecoveryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace dcd

namespace dcd::save {

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

namespace {

constexpr const char* CopyOfOldBytes = "the copy of its old bytes";

// Opens a new file for the old bytes in `folder` (empty or ending in '/'),
// under a name no other file has; `made` receives its path.
int CreateCopyIn(const std::string& folder, std::string& made) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = folder + ".~dcd" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".old";
        const int fd = sys::OpenAt(AT_FDCWD, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the old bytes to a file of their own beside the target (in
// RecoveryFolder when its folder refuses new files), synced to the disk, and
// returns its path. Nothing is written in place without it: should putting
// the old bytes back fail, they are still there.
std::string KeepOldBytes(const std::string& target, const std::string& path, std::string_view old) {
    std::string copy;
    int fd = CreateCopyIn(FolderOf(target), copy);
    if (fd < 0 && IsRefusal(errno)) fd = CreateCopyIn(RecoveryFolder() + "/", copy);
    if (fd < 0) throw CannotSave(path, errno, OldUnchanged);
    int error = 0;
    {
        FileDescriptor file(fd);
        if (!WriteAllAt(fd, old) || sys::Fsync(fd) != 0 || !file.Close()) error = errno;
    }
    // An unfinished copy is no copy: it is named as the temporary file it is.
    if (error != 0) throw CannotSave(path, error, OldUnchanged + Remove(AT_FDCWD, copy, "the temporary file", copy));
    return copy;
}

// Puts the old bytes back after a failed write in place (the room reserved
// before the write covers them); false when that fails too.
bool Restore(int fd, std::string_view old) {
    return WriteAllAt(fd, old) && sys::Ftruncate(fd, static_cast<off_t>(old.size())) == 0 && sys::Fsync(fd) == 0;
}

// The message of a write in place that failed with `error`: the old file is
// unchanged when the old bytes were put back; otherwise it is damaged, and
// the copy of the old bytes stays where the message says.
Error Failed(const std::string& path, int error, bool restored, const std::string& copy) {
    if (restored) return CannotSave(path, error, OldUnchanged + Remove(AT_FDCWD, copy, CopyOfOldBytes, copy));
    return CannotSave(path, error,
                      "putting the old bytes back failed too, so the file is damaged; its old bytes are kept in '" +
                          Printable(copy) + "'");
}

}  // namespace

void WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes) {
    FileDescriptor file(sys::Open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (file.get() < 0) {
        if (IsRefusal(errno) || errno == ETXTBSY) throw CannotCreate(path, errno);
        throw CannotSave(path, errno, OldUnchanged);
    }
    std::string old;
    if (!ReadAll(file.get(), old)) throw CannotSave(path, errno, OldUnchanged);
    if (sys::Fallocate(file.get(), static_cast<off_t>(std::max(old.size(), bytes.size()))) != 0)
        throw CannotSave(path, errno, OldUnchanged);
    const std::string copy = KeepOldBytes(target, path, old);
    if (!WriteAllAt(file.get(), bytes) || sys::Ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
        sys::Fsync(file.get()) != 0) {
        const int error = errno;
        throw Failed(path, error, Restore(file.get(), old), copy);
    }
    if (!file.Close()) {
        // A delayed write error: the bytes may not all be there.
        const int error = errno;
        const FileDescriptor again(sys::Open(target.c_str(), O_WRONLY | O_CLOEXEC));
        throw Failed(path, error, again.get() >= 0 && Restore(again.get(), old), copy);
    }
    const std::string left = Remove(AT_FDCWD, copy, CopyOfOldBytes, copy);
    if (!left.empty()) throw Error("Saved '" + Printable(NameOf(path)) + "', but" + left.substr(1));
}

}  // namespace dcd::save
