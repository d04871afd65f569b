// What every command of the command line reads: characters outside the throw
// alphabet, NUL bytes, one reason for one pattern, and the forms of togif.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/core/CliRunner.h"
#include "tests/core/RoutineTestSupport.h"

namespace {

using dcd::test::RunShell;
using dcd::test::ScratchDir;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A byte at or above 0x80 printed raw (not UTF-8 a terminal can show, or a
// control byte).
bool HasRawHighByte(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// Every command refuses a character outside 0-9 a-z { | } ~ (and the
// notation's own), naming it escaped, where the value rule alone once read the
// bytes above 96 as throws of 40 to 168.
TEST(CliInput, EveryCommandRefusesCharactersOutsideTheThrowAlphabet) {
    ScratchDir dir;
    struct Byte {
        std::string printf;  // as printf writes it
        std::string shown;
    };
    const Byte bytes[] = {{"\\177", "\\x7F"}, {"\\200", "\\x80"},      {"\\240", "\\xA0"},
                          {"\\377", "\\xFF"}, {"\\303\\251", "\\xC3"}, {"A", "A"}};
    for (const Byte& b : bytes) {
        const std::string pattern = "\"$(printf '5" + b.printf + "')\"";
        dcd::test::WriteBytes(dir.File("r.txt"), "3\r\n");
        const std::string routine = "printf '3\\r\\n5" + b.printf + "\\r\\n' > '" + dir.File("r.txt") + "'; ";
        const std::string commands[] = {
            "$CLI check " + pattern,
            "$CLI trace " + pattern,
            "$CLI transition 5 " + pattern,
            "$CLI transition " + pattern + " 5",
            "$CLI export " + pattern + " -o '" + dir.File("x.gif") + "'",
            routine + "$CLI export --routine '" + dir.File("r.txt") + "' -o '" + dir.File("x.gif") + "'",
            routine + "$CLI routine '" + dir.File("r.txt") + "'",
        };
        for (const std::string& command : commands) {
            const auto r = RunShell(command);
            EXPECT_EQ(r.exitCode, 1) << command << "\n" << r.out;
            EXPECT_FALSE(HasRawHighByte(r.out)) << command << "\n" << r.out;
            if (!Contains(command, "$CLI routine")) {
                EXPECT_TRUE(Contains(r.out, "'" + b.shown + "' is not a valid integer value")) << command << "\n"
                                                                                               << r.out;
            }
        }
        EXPECT_FALSE(std::filesystem::exists(dir.File("x.gif"))) << b.shown;
    }
    // The whole alphabet stays, | among it.
    const auto r = RunShell("$CLI check '~1' '|3' 'x' '(4,2x)*' '[43]23'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

// A NUL byte no longer ends the input without a word: its line is refused by
// name and the lines after it are read.
TEST(CliInput, ANulByteIsNamedAndTheRestIsRead) {
    const auto r = RunShell("printf '531\\n\\0\\n12\\n' | $CLI check -");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_TRUE(Contains(r.out, "531 valid")) << r.out;
    EXPECT_TRUE(Contains(r.out, "'\\x00' is not a valid integer value")) << r.out;
    EXPECT_TRUE(Contains(r.out, "12 invalid")) << r.out;
}

// A pattern gets one reason whichever command meets it, quoted once.
TEST(CliInput, OneReasonQuotedOnce) {
    ScratchDir dir;
    const std::string patterns[] = {"[123456789]", "(4,)", "'(4,\\033[2J)'", "5A1"};
    for (const std::string& p : patterns) {
        const std::string pattern = p[0] == '\'' ? "\"$(printf " + p + ")\"" : "'" + p + "'";
        const auto checked = RunShell("$CLI check " + pattern);
        const std::string reason = checked.out.substr(checked.out.find(": ") + 2);
        ASSERT_FALSE(reason.empty()) << checked.out;
        for (const std::string& command :
             {"trace " + pattern, "export " + pattern + " -o '" + dir.File("x.gif") + "'", "transition 3 " + pattern}) {
            const auto r = RunShell("$CLI " + command);
            EXPECT_EQ(r.exitCode, 1) << command;
            EXPECT_TRUE(Contains(r.out, reason)) << command << "\n" << r.out << "check said: " << reason;
        }
    }
    // The parser's message quotes the pattern; nothing quotes it again.
    const auto r = RunShell("$CLI trace \"$(printf '(4,\\033[2J)')\"");
    EXPECT_EQ(Count(r.out, "'(4,\\x1B[2J)'"), 1u) << r.out;
}

// togif as jugglers write it for another program: PATTERN -out FILE, and
// --routine ROUTINE FILE as its help says.
TEST(CliInput, TogifTakesOutAndARoutine) {
    ScratchDir dir;
    dcd::test::WriteBytes(dir.File("r.txt"), "3\r\n51\r\n");
    const std::string forms[] = {
        "togif 531 '" + dir.File("a.gif") + "'",
        "togif 531 -out '" + dir.File("b.gif") + "'",
        "togif -out '" + dir.File("c.gif") + "' 531",
        "togif --routine '" + dir.File("r.txt") + "' '" + dir.File("d.gif") + "'",
    };
    for (const std::string& form : forms) {
        const auto r = RunShell("$CLI " + form);
        EXPECT_EQ(r.exitCode, 0) << form << "\n" << r.out;
    }
    for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"})
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    // The usual export spells it -o; -out there stays -o with the value "ut".
    EXPECT_EQ(RunShell("$CLI export 531 -out '" + dir.File("e.gif") + "'").exitCode, 2);
}

// random writes as it draws: a long run never holds its whole line, so a
// closed pipe ends it at once. Under a memory limit far below the line's
// 100 MB it still ends by SIGPIPE (128 + 13), not by failing to allocate.
TEST(CliInput, RandomWritesAsItGoes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    ScratchDir dir;
    const std::string status = dir.File("status");
    const auto r = RunShell("(ulimit -v 60000; $CLI random 3 --throws 100000000; echo $? >'" + status +
                            "') | head -c 12 >/dev/null");
    EXPECT_EQ(dcd::test::ReadBytes(status), "141\n") << r.out;
#endif
}
