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
// file's bytes, permissions, owner and links as they were, or says plainly
// that it could not and where the old bytes are.
// - A symbolic link is followed (links to links too) and the file it points
//   to is replaced; the link stays a link. Only "no such file" counts as
//   absent: any other failure to look at the path fails the save.
// - The bytes go to a temporary file beside the target, created with the
//   target's permission bits and given its owner and group, which then takes
//   the target's place. Only where the process is not permitted to set the
//   owner (or the group) is it left; any other failure to set it fails the
//   save. The temporary name is short, so any legal name can be saved; it is
//   made, renamed and removed through the folder's descriptor, so a folder
//   moved away meanwhile keeps no leftover. A temporary file that cannot be
//   removed (after a second try) is named in the message.
// - The file is written in place when its folder refuses new files or the
//   rename (a sticky folder, another user's file) but the file may be
//   written, and when it carries an access control list or user attributes
//   (which stay with it). The old bytes are read first, the room for the
//   larger of old and new is reserved, and a copy of the old bytes is written
//   and synced to a file of its own (".~dcd<pid>-<n>.old" beside the target,
//   or in RecoveryFolder when the folder refuses new files) before anything
//   is overwritten. After a failure the old bytes are put back and the copy
//   removed; when putting them back fails as well, the copy stays and the
//   message names it. A file system that cannot reserve room refuses this
//   way.
// Throws Error:
// - "Cannot create file %s: <reason>" (the path as given, shown with
//   Printable; the system's reason, "No such file or directory") when the
//   file may not be made or replaced; nothing was changed.
// - "Cannot save '%s': <cause>; the old file is unchanged" (the file's name;
//   "nothing was changed" when there was no old file) when the system fails;
//   a leftover file that could not be removed adds "; the temporary file
//   '<path>' could not be removed: <cause>".
// - "Cannot save '%s': <cause>; putting the old bytes back failed too, so the
//   file is damaged; its old bytes are kept in '<path>'".
// - "Saved '%s', but the copy of its old bytes '<path>' could not be
//   removed: <cause>" when the new bytes are in but the copy stays.
void ReplaceFile(const std::string& path, std::string_view bytes);

// The folder for the copy of a file's old bytes while it is written in
// place, when the file's own folder refuses new files: $TMPDIR when it is an
// absolute path, else /tmp.
std::string RecoveryFolder();

}  // namespace dcd
