/*
 * Passes file system calls to the system unless an injected fault is due. Each wrapper first asks
 * Fails, which logs the call if logging is on, counts it against the pending faults and sets errno
 * when one fires. The wrapper then returns -1 without making the system call, except that Close
 * still releases the descriptor. Faults and log are shared by the whole process without a lock.
 */
#include "files/SystemCalls.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace dcd::sys {

namespace {

// `seen` counts calls of the fault's kind since it was injected; once `met` is set, the fault
// neither counts nor fires again.
struct Injected {
    Fault fault;
    int seen = 0;
    bool met = false;
};

std::vector<Injected>& Faults() {
    static std::vector<Injected> faults;
    return faults;
}

struct Log {
    bool on = false;
    std::vector<Call> calls;
};
Log& CallsMade() {
    static Log log;
    return log;
}

// True (with errno set) when this call is one to fail.
bool Fails(Call call) {
    // Logged before the outcome is known, so calls made to fail appear too.
    if (CallsMade().on) CallsMade().calls.push_back(call);
    bool fails = false;
    for (Injected& f : Faults()) {
        // The order of the tests matters: `seen` grows only for a pending fault of this kind. With
        // nth 2, the first call makes it 1 and passes, the second makes it 2 and fails. The loop
        // does not stop at a match, so the other faults count this call as well.
        if (f.met || f.fault.call != call || ++f.seen != f.fault.nth) continue;
        f.met = true;
        fails = true;
        errno = f.fault.error;
    }
    return fails;
}

}  // namespace

std::string_view CallName(Call call) {
    // The names must stand in the order of the enum. The assertion below compares only the number
    // of entries, so two swapped names would still compile. Call::Count is no valid argument, as
    // it would index past the end.
    static constexpr std::string_view names[] = {"lstat",  "stat",   "fstat",     "readlink",  "open",      "openat",
                                                 "read",   "pwrite", "fallocate", "ftruncate", "fsync",     "close",
                                                 "fchown", "fchmod", "renameat",  "unlinkat",  "listxattr", "access"};
    static_assert(std::size(names) == static_cast<std::size_t>(Call::Count));
    return names[static_cast<std::size_t>(call)];
}

void InjectFault(const Fault& fault) { Faults().push_back({fault}); }
// Resets the log as well, so a test must take CallLog before calling this.
void ClearFaults() {
    Faults().clear();
    CallsMade() = {};
}
bool FaultsMet() {
    // With no faults injected this is true.
    return std::all_of(Faults().begin(), Faults().end(), [](const Injected& f) { return f.met; });
}
void StartCallLog() { CallsMade() = {true, {}}; }
std::vector<Call> CallLog() { return CallsMade().calls; }

int Lstat(const char* path, struct stat* st) { return Fails(Call::Lstat) ? -1 : ::lstat(path, st); }
int Stat(const char* path, struct stat* st) { return Fails(Call::Stat) ? -1 : ::stat(path, st); }
int Fstat(int fd, struct stat* st) { return Fails(Call::Fstat) ? -1 : ::fstat(fd, st); }
ssize_t Readlink(const char* path, char* buffer, std::size_t size) {
    return Fails(Call::Readlink) ? -1 : ::readlink(path, buffer, size);
}
int Open(const char* path, int flags, mode_t mode) { return Fails(Call::Open) ? -1 : ::open(path, flags, mode); }
int OpenAt(int dirFd, const char* name, int flags, mode_t mode) {
    return Fails(Call::OpenAt) ? -1 : ::openat(dirFd, name, flags, mode);
}
ssize_t Read(int fd, void* buffer, std::size_t size) { return Fails(Call::Read) ? -1 : ::read(fd, buffer, size); }
ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    return Fails(Call::Pwrite) ? -1 : ::pwrite(fd, data, size, offset);
}
int Fallocate(int fd, off_t length) {
    if (Fails(Call::Fallocate)) return -1;
    // The system refuses a length of 0 with EINVAL, yet saving empty text over an empty file asks
    // for just that. KEEP_SIZE leaves the old file's size alone when the new text is longer.
    return length == 0 ? 0 : ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
}
int Ftruncate(int fd, off_t length) { return Fails(Call::Ftruncate) ? -1 : ::ftruncate(fd, length); }
int Fsync(int fd) { return Fails(Call::Fsync) ? -1 : ::fsync(fd); }
int Close(int fd) {
    if (Fails(Call::Close)) {
        // A failing close still releases the descriptor.
        const int error = errno;
        ::close(fd);
        // The real close may change errno, so the injected error is set again after it.
        errno = error;
        return -1;
    }
    return ::close(fd);
}
int Fchown(int fd, uid_t owner, gid_t group) { return Fails(Call::Fchown) ? -1 : ::fchown(fd, owner, group); }
int Fchmod(int fd, mode_t mode) { return Fails(Call::Fchmod) ? -1 : ::fchmod(fd, mode); }
int RenameAt(int fromDirFd, const char* from, int toDirFd, const char* to) {
    return Fails(Call::RenameAt) ? -1 : ::renameat(fromDirFd, from, toDirFd, to);
}
// With flags 0 this removes files but not directories.
int UnlinkAt(int dirFd, const char* name) { return Fails(Call::UnlinkAt) ? -1 : ::unlinkat(dirFd, name, 0); }
ssize_t Listxattr(const char* path, char* names, std::size_t size) {
    return Fails(Call::Listxattr) ? -1 : ::listxattr(path, names, size);
}
int Access(const char* path, int mode) { return Fails(Call::Access) ? -1 : ::access(path, mode); }

}  // namespace dcd::sys
