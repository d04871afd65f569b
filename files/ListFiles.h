// The list file and the routine file: plain 8-bit text, one line a pattern,
// every line ended by CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dcd {

// The save dialogs' name rule: a name whose fourth character from the end is
// not "." gets ".txt" appended.
std::string ApplySaveNameRule(const std::string& name);

// Writes the lines, each followed by CR LF, with ReplaceFile: through a
// symbolic link, keeping the old file's permission bits, and never leaving a
// half-written file where a whole one stood while a temporary file beside it
// can be made. Throws the Errors of ReplaceFile ("Cannot create file %s: ..."
// or "Cannot save '%s': ...").
void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines);

// What a NUL byte does to the text: the window's lists have always ended
// there; the command line keeps it in its line, so that the line is refused
// by name rather than the rest of the input passed over.
enum class NulByte { EndsText, InLine };
// Splits text into lines: CR LF, CR or LF end a line; a last line without an
// end counts; a NUL ends the text (or stays in its line); nothing is trimmed.
std::vector<std::string> SplitLines(const std::string& bytes, NulByte nul = NulByte::EndsText);
// The largest list or routine file read: far more than any list the
// generator shows, and small enough to read at once.
inline constexpr size_t MaxLinesFileBytes = size_t{16} << 20;
// Reads a file's bytes. Throws Error "Cannot open file %s: CAUSE" (the
// system's words, "No such file or directory"), and refuses, naming the file,
// anything that is not a regular file (a FIFO or a device would never end or
// never start) and a file over MaxLinesFileBytes. The file name in a message
// is shown with Printable.
std::string ReadLinesFileBytes(const std::string& path);
// ReadLinesFileBytes split with SplitLines.
std::vector<std::string> ReadLinesFile(const std::string& path);

}  // namespace dcd
