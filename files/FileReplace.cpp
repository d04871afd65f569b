#include "files/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "files/SaveSupport.h"
#include "files/SystemCalls.h"
#include "files/WriteInPlace.h"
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

using save::CannotCreate;
using save::CannotSave;
using save::FolderOf;
using save::NameOf;
using save::NothingChanged;
using save::OldUnchanged;

constexpr const char* TemporaryFile = "the temporary file";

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
        if (n < 0) throw CannotCreate(path, errno);
        if (n == 0 || static_cast<size_t>(n) >= target.size())
            throw CannotCreate(path, "the link changed while it was read");
        const std::string to(target.data(), static_cast<size_t>(n));
        current = to[0] == '/' ? to : FolderOf(current) + to;
    }
    throw CannotCreate(path, ELOOP);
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

// Gives the new file the old one's owner, group and permission bits (the
// owner first: a change of owner clears set-user-ID bits). Only a refusal to
// set the owner leaves it, trying the group alone; the error of any other
// failure, or 0.
int TakeOver(int fd, const struct stat& old) {
    if (sys::Fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) return errno;
        if (sys::Fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) return errno;
    }
    return sys::Fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Fills the temporary file `fd` (and closes it); the error of a failure, or 0.
int FillTemporary(int fd, const struct stat* old, std::string_view bytes) {
    FileDescriptor file(fd);
    if (old != nullptr) {
        if (const int error = TakeOver(fd, *old); error != 0) return error;
    }
    if (!(save::WriteAllAt(fd, bytes) && sys::Fsync(fd) == 0 && file.Close())) return errno;
    return 0;
}

// Looks at the file to save: false when there is none. A file that exists
// but may not be written (or is no file) is refused before anything is
// written; a failure to look is no "absent".
bool LookAt(const std::string& target, const std::string& path, struct stat& old) {
    if (sys::Stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) throw CannotSave(path, errno, NothingChanged);
        return false;
    }
    if (S_ISDIR(old.st_mode)) throw CannotCreate(path, EISDIR);
    if (!S_ISREG(old.st_mode)) throw CannotCreate(path, "it is not a regular file");
    if (sys::Access(target.c_str(), W_OK) != 0) throw CannotCreate(path, errno);
    return true;
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);
    struct stat old {};
    const bool exists = LookAt(target, path, old);
    if (exists && HasExtendedAttributes(target)) return save::WriteInPlace(target, path, bytes);

    // The temporary file is made, renamed and removed through the folder's
    // descriptor: should the folder be moved meanwhile, nothing is left behind
    // in it.
    const std::string folder = FolderOf(target);
    const FileDescriptor dir(sys::Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) throw CannotCreate(path, errno);
    std::string temp;
    const int fd = CreateTemporaryIn(dir.get(), exists ? old.st_mode & 0777 : 0666, temp);
    if (fd < 0) {
        // Only a folder that refuses new files sends the bytes into the old
        // file itself.
        if (exists && save::IsRefusal(errno)) return save::WriteInPlace(target, path, bytes);
        if (errno == ENOSPC || errno == EDQUOT || errno == EIO)
            throw CannotSave(path, errno, exists ? OldUnchanged : NothingChanged);
        throw CannotCreate(path, errno);
    }
    const auto remove = [&] { return save::Remove(dir.get(), temp, TemporaryFile, folder + temp); };
    if (const int error = FillTemporary(fd, exists ? &old : nullptr, bytes); error != 0) {
        const std::string left = remove();
        throw CannotSave(path, error,
                         (exists         ? OldUnchanged
                          : left.empty() ? NothingChanged
                                         : "no file was made") +
                             left);
    }
    if (sys::RenameAt(dir.get(), temp.c_str(), dir.get(), NameOf(target).c_str()) != 0) {
        const int error = errno;
        const std::string left = remove();
        // A sticky folder refuses to replace another user's file, which may
        // still be written where it stands; not with a leftover beside it
        // that no message would name.
        if (exists && save::IsRefusal(error)) {
            if (left.empty()) return save::WriteInPlace(target, path, bytes);
            throw CannotSave(path, "its folder refused to replace it", OldUnchanged + left);
        }
        throw Error(CannotCreate(path, error).what() + left);
    }
}

}  // namespace dcd
