// The system calls that saving a file makes, each through one function, so
// that a test can make any one of them fail and check what the save leaves.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace dcd::sys {

enum class Call {
    Lstat,
    Stat,
    Fstat,
    Readlink,
    Open,
    OpenAt,
    Read,
    Pwrite,
    Fallocate,
    Ftruncate,
    Fsync,
    Close,
    Fchown,
    Fchmod,
    RenameAt,
    UnlinkAt,
    Listxattr,
    Access,
    Count
};

// The call's name as a test reports it ("fallocate").
std::string_view CallName(Call call);

// The `nth` call (from 1) of `call` after InjectFault fails with `error`,
// once. Faults add up until ClearFaults; each counts every call of its kind,
// and where two fall on one call the one injected last gives the error. For
// tests and fuzz targets, one thread at a time.
struct Fault {
    Call call;
    int nth;
    int error;
};
void InjectFault(const Fault& fault);
// Forgets the faults and stops the call log.
void ClearFaults();
// True when every fault injected since ClearFaults has been met.
bool FaultsMet();
// Starts a fresh log of the calls made (failed ones too), kept until
// ClearFaults: a test learns from it which calls a save makes, in order.
void StartCallLog();
std::vector<Call> CallLog();

int Lstat(const char* path, struct stat* st);
int Stat(const char* path, struct stat* st);
int Fstat(int fd, struct stat* st);
ssize_t Readlink(const char* path, char* buffer, std::size_t size);
int Open(const char* path, int flags, mode_t mode = 0);
int OpenAt(int dirFd, const char* name, int flags, mode_t mode = 0);
ssize_t Read(int fd, void* buffer, std::size_t size);
ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset);
// Reserves the room for `length` bytes from the start without changing the
// file's size or contents.
int Fallocate(int fd, off_t length);
int Ftruncate(int fd, off_t length);
int Fsync(int fd);
int Close(int fd);
int Fchown(int fd, uid_t owner, gid_t group);
int Fchmod(int fd, mode_t mode);
int RenameAt(int fromDirFd, const char* from, int toDirFd, const char* to);
int UnlinkAt(int dirFd, const char* name);
ssize_t Listxattr(const char* path, char* names, std::size_t size);
int Access(const char* path, int mode);

}  // namespace dcd::sys
