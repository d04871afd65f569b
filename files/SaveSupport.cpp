/*
 * Builds the messages of a failed save, cuts paths into folder and name, and moves whole buffers
 * through a descriptor. WriteAllAt and ReadAll return false and leave the cause in errno, so a
 * caller must take errno before making another call. Remove returns text instead, which callers
 * append to the outcome they give CannotSave.
 */
#include "files/SaveSupport.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "files/SystemCalls.h"

namespace dcd::save {

Error CannotCreate(const std::string& path, int error) { return CannotCreate(path, std::strerror(error)); }

Error CannotCreate(const std::string& path, std::string_view reason) {
    return Error("Cannot create file " + Printable(path) + ": " + std::string(reason));
}

std::string CauseOf(int error) {
    switch (error) {
        case ENOSPC:
            return "no space left on the device";
        case EDQUOT:
            return "the disk quota is used up";
        case EFBIG:
            return "the file would be larger than allowed";
        case EIO:
            return "an input/output error";
        case EOPNOTSUPP:
            return "the file system cannot reserve room for writing the file in place";
        default:
            break;
    }
    std::string cause = std::strerror(error);
    // The cause stands in mid-sentence, so "Permission denied" becomes "permission denied". The
    // cast is needed because tolower is undefined for negative char values.
    if (!cause.empty()) cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    return cause;
}

Error CannotSave(const std::string& path, std::string_view cause, std::string_view outcome) {
    return Error("Cannot save '" + Printable(NameOf(path)) + "': " + std::string(cause) + "; " + std::string(outcome));
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeping the slash means FolderOf + NameOf gives the path again: "lists/" and "a.txt" for
// "lists/a.txt".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A write may take only part of the data, so the loop goes on from where it stopped. The explicit
// offset makes the descriptor's position irrelevant, even after ReadAll has moved it. A longer
// file keeps its tail until the caller truncates it.
bool WriteAllAt(int fd, std::string_view data) {
    off_t offset = 0;
    while (!data.empty()) {
        const ssize_t n = sys::Pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

// Reads from the descriptor's current position, so it must still be at the start.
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
    // A file that shrank meanwhile gives only what was read: 60 of 100 expected bytes leave 60,
    // without zero padding.
    bytes.resize(done);
    return true;
}

std::string Remove(int dirFd, const std::string& name, std::string_view what, const std::string& shown) {
    int error = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A file that is already gone counts as removed.
        if (sys::UnlinkAt(dirFd, name.c_str()) == 0 || errno == ENOENT) return {};
        error = errno;
    }
    return "; " + std::string(what) + " '" + Printable(shown) + "' could not be removed: " + CauseOf(error);
}

}  // namespace dcd::save
