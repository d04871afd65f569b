#include "files/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "notation/Notation.h"

namespace dcd {

FileDescriptor::~FileDescriptor() { Close(); }

bool FileDescriptor::Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

namespace {

Error CannotCreate(const std::string& path) { return Error("Cannot create file " + Printable(path)); }
Error WriteError() { return Error("Stream write error"); }

// The folder part of a path, with its final '/'; empty for a bare name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with every symbolic link at its end followed; the file the last
// link names need not exist. Throws for a loop of links.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) throw CannotCreate(path);
        const std::string to(target.data(), static_cast<size_t>(n));
        current = to[0] == '/' ? to : FolderOf(current) + to;
    }
    throw CannotCreate(path);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Opens a new file in `folder` under a short name no other file has, with at
// most the permission bits `mode`.
int CreateTemporaryIn(const std::string& folder, mode_t mode, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + ".~dcd" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Overwrites the file where it stands: the one way left when its folder may
// not be written.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.get() < 0) throw CannotCreate(path);
    if (!WriteAll(file.get(), bytes) || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(file.get()) != 0 || !file.Close())
        throw WriteError();
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);
    // A target that exists but may not be written (or is no file) is refused
    // before anything is written.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) throw CannotCreate(path);
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;

    std::string temp;
    const int fd = CreateTemporaryIn(FolderOf(target), mode & 0777, temp);
    if (fd < 0) {
        // Only a folder that refuses new files sends the bytes into the old
        // file itself; a full disk or a missing folder is an error.
        if (exists && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, path, bytes);
        throw CannotCreate(path);
    }
    bool written;
    {
        FileDescriptor file(fd);
        if (exists) {
            // The owner where the process may set it (the group alone where
            // it may only set that), then the exact bits: a change of owner
            // clears set-user-ID bits.
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            (void)::fchmod(fd, mode);
        }
        written = WriteAll(fd, bytes) && ::fsync(fd) == 0 && file.Close();
    }
    if (!written) {
        ::unlink(temp.c_str());
        throw WriteError();
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw CannotCreate(path);
    }
}

}  // namespace dcd
