// Replacing a file's contents so that a failed save keeps what the user had,
// and the pieces of file handling that the list files share.
#pragma once

#include <string>
#include <string_view>

namespace dcd {

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }
    // Closes now; false when closing reports an error (a delayed write
    // error on some file systems).
    bool Close();

private:
    int fd_;
};

// Makes the file at `path` hold exactly `bytes`; a failed save leaves the old
// file's bytes, permissions and links as they were.
// - A symbolic link is followed (links to links too) and the file it points
//   to is replaced; the link stays a link. Only "no such file" counts as
//   absent: any other failure to look at the path fails the save.
// - The bytes go to a temporary file beside the target, created with the
//   target's permission bits (and given its owner where the process may),
//   which then takes the target's place. The temporary name is short, so any
//   legal name can be saved; it is made, renamed and removed through the
//   folder's descriptor, so a folder moved away meanwhile keeps no leftover.
// - The file is written in place when its folder refuses new files or the
//   rename (a sticky folder, another user's file) but the file may be
//   written, and when it carries an access control list or user attributes
//   (which stay with it). The old bytes are read first and the room for the
//   larger of old and new is reserved; after any failure the old bytes are
//   put back. A file system that cannot reserve room refuses this way.
// Throws Error "Cannot create file %s" (the path as given, shown with
// Printable) when the file may not be made or replaced, or, when the system
// fails, "Cannot save '%s': <cause>; the old file is unchanged" (the file's
// name; "nothing was changed" when there was no old file).
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace dcd
