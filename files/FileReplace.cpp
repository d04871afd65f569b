#include "files/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "files/SystemCalls.h"
#include "notation/Notation.h"

namespace dcd {

FileDescriptor::~FileDescriptor() { Close(); }

bool FileDescriptor::Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return sys::Close(fd) == 0;
}

namespace {

Error CannotCreate(const std::string& path) { return Error("Cannot create file " + Printable(path)); }

// The last part of a path: what a juggler calls the file.
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A failure of the system, named with its cause:
//   "Cannot save 'old.gif': no space left on the device; the old file is unchanged"
Error CannotSave(const std::string& path, int error, const char* outcome) {
    std::string cause;
    switch (error) {
        case ENOSPC:
            cause = "no space left on the device";
            break;
        case EDQUOT:
            cause = "the disk quota is used up";
            break;
        case EFBIG:
            cause = "the file would be larger than allowed";
            break;
        case EIO:
            cause = "an input/output error";
            break;
        case EOPNOTSUPP:
            cause = "the file system cannot reserve room for writing the file in place";
            break;
        default:
            cause = std::strerror(error);
            if (!cause.empty()) cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    }
    return Error("Cannot save '" + Printable(NameOf(path)) + "': " + cause + "; " + outcome);
}

constexpr const char* OldUnchanged = "the old file is unchanged";
constexpr const char* NothingChanged = "nothing was changed";

// The folder part of a path, with its final '/'; empty for a bare name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with every symbolic link at its end followed; the file the last
// link names need not exist. Only "no such file" ends the walk as absent:
// any other failure to look throws, so that a link is never taken for a file.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (sys::Lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current;
            throw CannotSave(path, errno, NothingChanged);
        }
        if (!S_ISLNK(st.st_mode)) return current;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = sys::Readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) throw CannotCreate(path);
        const std::string to(target.data(), static_cast<size_t>(n));
        current = to[0] == '/' ? to : FolderOf(current) + to;
    }
    throw CannotCreate(path);
}

// Writes the bytes from the file's start.
bool WriteAllAt(int fd, std::string_view data) {
    off_t offset = 0;
    while (!data.empty()) {
        const ssize_t n = sys::Pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

// The whole file from its start; false when reading fails.
bool ReadAll(int fd, std::string& bytes) {
    struct stat st {};
    if (sys::Fstat(fd, &st) != 0) return false;
    bytes.assign(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = sys::Read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return true;
}

// True when the file carries an access control list or user attributes,
// which a new file put in its place would not have.
bool HasExtendedAttributes(const std::string& target) {
    std::vector<char> names(4096);
    ssize_t n = sys::Listxattr(target.c_str(), names.data(), names.size());
    if (n < 0 && errno == ERANGE) {
        n = sys::Listxattr(target.c_str(), nullptr, 0);
        if (n > 0) {
            names.resize(static_cast<size_t>(n));
            n = sys::Listxattr(target.c_str(), names.data(), names.size());
        }
    }
    // A file system without attributes has none to lose; another failure
    // keeps to the path that changes least.
    if (n < 0) return errno != ENOTSUP;
    for (const char* name = names.data(); name < names.data() + n; name += std::strlen(name) + 1) {
        const std::string_view s(name);
        if (s.starts_with("user.") || s.starts_with("system.posix_acl_")) return true;
    }
    return false;
}

// Puts the old bytes back after a failed write in place. The room reserved
// before the write covers them.
void Restore(int fd, std::string_view old) {
    (void)(WriteAllAt(fd, old) && sys::Ftruncate(fd, static_cast<off_t>(old.size())) == 0 && sys::Fsync(fd) == 0);
}

// Overwrites the file where it stands: the way taken when its folder may not
// be written, or when the file carries attributes a new file would lose. The
// old bytes are read first and the room for the larger of old and new is
// reserved, so that any failure can put the old bytes back.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes) {
    FileDescriptor file(sys::Open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY) throw CannotCreate(path);
        throw CannotSave(path, errno, OldUnchanged);
    }
    std::string old;
    if (!ReadAll(file.get(), old)) throw CannotSave(path, errno, OldUnchanged);
    if (sys::Fallocate(file.get(), static_cast<off_t>(std::max(old.size(), bytes.size()))) != 0)
        throw CannotSave(path, errno, OldUnchanged);
    if (!WriteAllAt(file.get(), bytes) || sys::Ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
        sys::Fsync(file.get()) != 0) {
        const int error = errno;
        Restore(file.get(), old);
        throw CannotSave(path, error, OldUnchanged);
    }
    if (!file.Close()) {
        // A delayed write error: the bytes may not all be there.
        const int error = errno;
        FileDescriptor again(sys::Open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (again.get() >= 0) Restore(again.get(), old);
        throw CannotSave(path, error, OldUnchanged);
    }
}

// Opens a new file in the folder `dirFd` under a short name no other file
// has, with at most the permission bits `mode`.
int CreateTemporaryIn(int dirFd, mode_t mode, std::string& tempName) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = ".~dcd" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = sys::OpenAt(dirFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);
    // A target that exists but may not be written (or is no file) is refused
    // before anything is written; a failure to look is no "absent".
    struct stat old {};
    bool exists = true;
    if (sys::Stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) throw CannotSave(path, errno, NothingChanged);
        exists = false;
    }
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) throw CannotCreate(path);
    if (exists && HasExtendedAttributes(target)) return WriteInPlace(target, path, bytes);
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;

    // The temporary file is made, renamed and removed through the folder's
    // descriptor: should the folder be moved meanwhile, nothing is left behind
    // in it.
    const std::string folder = FolderOf(target);
    FileDescriptor dir(sys::Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) throw CannotCreate(path);
    std::string temp;
    const int fd = CreateTemporaryIn(dir.get(), mode & 0777, temp);
    if (fd < 0) {
        // Only a folder that refuses new files sends the bytes into the old
        // file itself.
        if (exists && IsRefusal(errno)) return WriteInPlace(target, path, bytes);
        if (errno == ENOSPC || errno == EDQUOT || errno == EIO)
            throw CannotSave(path, errno, exists ? OldUnchanged : NothingChanged);
        throw CannotCreate(path);
    }
    int error = 0;
    {
        FileDescriptor file(fd);
        if (exists) {
            // The owner where the process may set it (the group alone where
            // it may only set that), then the exact bits: a change of owner
            // clears set-user-ID bits.
            if (sys::Fchown(fd, old.st_uid, old.st_gid) != 0)
                (void)!sys::Fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            if (sys::Fchmod(fd, mode) != 0) error = errno;
        }
        if (error == 0 && !(WriteAllAt(fd, bytes) && sys::Fsync(fd) == 0 && file.Close())) error = errno;
    }
    if (error != 0) {
        sys::UnlinkAt(dir.get(), temp.c_str());
        throw CannotSave(path, error, exists ? OldUnchanged : NothingChanged);
    }
    if (sys::RenameAt(dir.get(), temp.c_str(), dir.get(), NameOf(target).c_str()) != 0) {
        error = errno;
        sys::UnlinkAt(dir.get(), temp.c_str());
        // A sticky folder refuses to replace another user's file that may
        // still be written where it stands.
        if (exists && IsRefusal(error)) return WriteInPlace(target, path, bytes);
        throw CannotCreate(path);
    }
}

}  // namespace dcd
