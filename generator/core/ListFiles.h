// The list file and the routine file: plain 8-bit text, one line a pattern,
// every line ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace dcd {

// The save dialogs' name rule: a name whose fourth character from the end is
// not "." gets ".txt" appended.
std::string ApplySaveNameRule(const std::string& name);

// Writes the lines, each followed by CR LF. The file is written beside the
// target under a temporary name and replaces the target only when all of it
// was written, so a failed write leaves an existing file as it was. Throws
// Error "Cannot create file %s" or "Stream write error".
void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines);

// Splits text into lines: CR LF, CR or LF end a line; a last line without an
// end counts; a NUL ends the text; nothing is trimmed.
std::vector<std::string> SplitLines(const std::string& bytes);
// Reads a file with SplitLines. Throws Error "Cannot open file %s".
std::vector<std::string> ReadLinesFile(const std::string& path);

}  // namespace dcd
