// List file bytes -> read -> write -> read. Oracles: reading gives the
// lines the reading rules give, no line holds a line end or a NUL, the file
// written is each line followed by CR LF, and reading it back gives the same
// lines.
#include <string>
#include <vector>

#include "files/ListFiles.h"
#include "fuzz/FuzzSupport.h"
#include "notation/Notation.h"

using namespace dcd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(fuzz::Bytes(data, size));
    const auto& folder = fuzz::ScratchFolder::Get();
    const std::string read = folder.File("read.txt");
    const std::string written = folder.File("written.txt");

    fuzz::WriteFile(read, bytes);
    const std::vector<std::string> lines = ReadLinesFile(read);
    fuzz::Check(lines == SplitLines(bytes), "reading the file and splitting its bytes differ");
    std::string expected;
    for (const auto& line : lines) {
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            fuzz::Broken("a line holds a line end or a NUL: " + Printable(line));
        expected += line;
        expected += "\r\n";
    }

    WriteLinesFile(written, lines);
    fuzz::Check(fuzz::ReadFile(written) == expected, "the file written is not the lines with CR LF");
    fuzz::Check(ReadLinesFile(written) == lines, "the lines read back differ");
    return 0;
}
