// The command line as a shell user meets it: exit statuses, failed writes,
// standard input, option spellings, aliases, help and quoted control bytes,
// across every command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/CliRunner.h"
#include "tests/core/RoutineTestSupport.h"

namespace {

using dcd::test::RunShell;
using dcd::test::ScratchDir;

// getline drops each '\n', so text that ends in one gives no extra empty entry, while a blank line
// in the middle counts and a CR stays on its line. Empty text gives no entries. The tests rely on
// this when they use size() as a line count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The command names the overview lists, aliases too.
std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    // True from a heading to the next blank line, so indented lines in other sections of the help
    // are not taken for commands.
    bool listing = false;
    for (const std::string& line : Lines(RunShell("$CLI --help").out)) {
        // The heading test comes before the indent test and only looks at the start of the line
        // for "aliases", so that heading may go on with further words.
        if (line == "commands:" || line.rfind("aliases", 0) == 0) {
            listing = true;
        } else if (line.empty()) {
            listing = false;
        } else if (listing && line.rfind("  ", 0) == 0) {
            // The name runs from column 2 to the next space: in "  check  ..." the space is found
            // at 7, and 7 - 2 gives the five letters. With no space, npos - 2 is still longer than
            // any line, so substr takes the rest.
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return names;
}

}  // namespace

// In this table 2 stands for a command line that is itself wrong, 1 for a well-formed command
// whose pattern or file cannot be used, and 0 for success. A search that finds no patterns still
// counts as success.
TEST(CommandLine, ExitStatusesAsDocumented) {
    ScratchDir dir;
    dcd::test::WriteBytes(dir.File("good.txt"), "531\r\n51\r\n");
    // In 543 every throw meets the others: thrown on beats 1, 2 and 3, they all land on beat 6
    // (1+5, 2+4, 3+3). The first entry is good, hence "1 of 2" in the message expected below.
    dcd::test::WriteBytes(dir.File("invalid.txt"), "531\r\n543\r\n");
    // A run of 3s is a valid siteswap at any length, so the refusal of these 256 throws can only
    // come from their number.
    dcd::test::WriteBytes(dir.File("long.txt"), std::string(256, '3') + "\r\n");
    // Every case that names this path expects a refusal, by status 1 or 2; none of them is meant
    // to leave a picture.
    const std::string gif = dir.File("x.gif");
    struct Case {
        // A whole shell line, so parentheses, stars and paths that the shell would interpret need
        // their own quotes inside it.
        std::string script;
        int exitCode;
        const char* says;  // in stdout or stderr
    };
    // Neighbouring cases often differ in one respect only, to fix where a status changes: --dwell
    // 0 is refused as an option value, whereas --dwell 3 is a proper number that pattern 3 rules
    // out. Where --frames is repeated, the later value is still checked although the first was
    // good.
    const Case cases[] = {
        {"$CLI", 2, "usage: denicomdelo-cli COMMAND"},
        {"$CLI frobnicate", 2, "unknown command 'frobnicate'; see 'denicomdelo-cli --help'"},
        {"$CLI --frobnicate", 2, "unknown option '--frobnicate'"},
        {"$CLI help frobnicate", 2, "unknown command 'frobnicate'"},
        {"$CLI help trace", 0, "usage: denicomdelo-cli trace"},
        {"$CLI help", 0, "commands:"},
        {"$CLI check 531 744", 0, "744 valid"},
        {"$CLI check 531 543", 1, "543 invalid"},
        {"$CLI check 5A1", 1, "'5A1': 'A' is not a valid integer value"},
        {"$CLI check '(4,4)'", 0, "(4,4) valid balls 4 highest 4 period 2"},
        {"$CLI check '(4,)'", 1, "'(4,)': position 4: the right hand's throw expected, ')' found"},
        {"$CLI check --frames 3 531", 2, "unknown option '--frames'"},
        {"$CLI transition 51 720", 0, "712"},
        {"$CLI transition 543 3", 1, "'543': not a valid siteswap"},
        {"$CLI transition 3", 2, "give two patterns"},
        {"$CLI trace 531 --frames", 2, "--frames needs a value"},
        {"$CLI trace 531 --frames 3 --frames=x", 2, "--frames takes a whole number from 0 to 100000000, not 'x'"},
        // --dwell: not a number above 0 is bad usage; a number the pattern does not allow fails.
        {"$CLI trace 3 --dwell 0", 2, "--dwell takes a number above 0, not '0'"},
        {"$CLI trace 3 --dwell 0.5x", 2, "'0.5x' is not a valid floating point value"},
        {"$CLI trace 3 --dwell 3", 1, "'3': The dwell ratio must be below"},
        {"$CLI trace 0", 1, "'0': You cannot start a siteswap with a '0'"},
        {"$CLI random 3 --seed=-1", 2, "--seed takes a whole number"},
        {"$CLI random 3 --count 4", 2, "unknown option '--count'"},
        {"$CLI generate 3 3 7 --count=1", 2, "--count takes no value"},
        {"$CLI generate 3 101 7", 2, "PERIOD takes a whole number from 1 to 100"},
        {"$CLI generate 5 7 5", 0, "no patterns (the numbers are PROPS PERIOD MAXTHROW; gen takes"},
        {"$CLI routine '" + dir.File("good.txt") + "'", 0, "2\t51\tvalid"},
        {"$CLI routine '" + dir.File("invalid.txt") + "'", 1, "1 of 2 entries cannot be juggled"},
        {"$CLI routine '" + dir.File("long.txt") + "'", 1, "too long to juggle"},
        {"$CLI routine '" + dir.File("missing.txt") + "'", 1, "Cannot open file"},
        {"$CLI routine a b", 2, "takes one routine file"},
        {"$CLI export 531 --scale=5 -o " + gif, 2, "--scale takes a whole number from 1 to 4, not '5'"},
        {"$CLI export 531 --dwell 0 -o " + gif, 2, "--dwell takes a number above 0"},
        {"$CLI export 531 --dwell 9 -o " + gif, 1, "dwell ratio must be below"},
        {"$CLI export 531 --hands=yes -o " + gif, 2, "--hands takes no value"},
        {"$CLI export 531 -o", 2, "-o needs a value"},
        {"$CLI ladder '(4,2x)*'", 0, "<svg"},
        {"$CLI ladder 543", 1, "'543': the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6"},
        {"$CLI ladder '(4,'", 1, "'(4,': position 4: the right hand's throw expected"},
        {"$CLI ladder 531 --from 543", 1, "'543': not a valid siteswap"},
        {"$CLI ladder 44 --from 3", 1, "'3' and '44' have different numbers of balls (3 and 4)"},
        {"$CLI ladder 531 -o " + gif, 2, "A ladder diagram is written as .svg or .png, not '"},
        {"$CLI ladder 531 -o " + dir.File("no/x.svg"), 1, "No such file or directory"},
        {"$CLI ladder 531 3", 2, "give one pattern"},
        {"$CLI ladder --from 3", 2, "give one pattern"},
        {"$CLI ladder 531 --from", 2, "--from needs a value"},
    };
    for (const Case& c : cases) {
        // Empty standard input lets a command that falls back to reading it, as check without
        // patterns does, end at once instead of waiting on whatever the test run has attached.
        const auto r = RunShell(c.script + " </dev/null");
        // EXPECT rather than ASSERT lets the remaining cases run after a failure. The script is
        // printed because nothing else identifies the case.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script << "\n" << r.out;
        EXPECT_TRUE(Contains(r.out, c.says)) << c.script << "\n" << r.out;
    }
    // Unknown commands take one line.
    EXPECT_EQ(Lines(RunShell("$CLI frobnicate").out).size(), 1u);
}

// /dev/full can be opened, but every write to it fails with "No space left on device". Short
// output may sit in a buffer until the program ends, so a command has to notice a failure at the
// final flush as well as during its work.
TEST(CommandLine, AFailedWriteFailsTheCommand) {
    ScratchDir dir;
    // A routine that can be juggled, so the routine command has no reason to fail other than its
    // output.
    dcd::test::WriteBytes(dir.File("r.txt"), "531\r\n");
    // Nearly all of these would exit with 0 if their output could be written. "check 543" would
    // exit with 1 anyway, so there the message and the line count carry the test.
    const std::vector<std::string> commands = {"--version",
                                               "--help",
                                               "help check",
                                               "check 531",
                                               "check 543",
                                               "transition 51 720",
                                               "trace 531 --frames 5",
                                               "random 3",
                                               "generate 3 3 7",
                                               "gen 3 7 3",
                                               "routine '" + dir.File("r.txt") + "'",
                                               "export 531 -o '" + dir.File("x.gif") + "'",
                                               "ladder 531",
                                               "ladder 531 -o '" + dir.File("x.png") + "'"};
    for (const std::string& command : commands) {
        // Only stdout goes to /dev/full. RunShell's outer redirection still brings stderr back, so
        // r.out holds the error message alone.
        const auto r = RunShell("$CLI " + command + " >/dev/full");
        EXPECT_EQ(r.exitCode, 1) << command << "\n" << r.out;
        // One line, with the cause.
        EXPECT_EQ(Lines(r.out).size(), 1u) << command << "\n" << r.out;
        EXPECT_TRUE(Contains(r.out, "cannot write the output: No space left on device")) << command << "\n" << r.out;
    }
    // The picture was written: the message says so, not that nothing was.
    std::remove(dir.File("x.gif").c_str());
    // The loop above left an x.gif behind. It is removed before this run, so the file found
    // afterwards must have been written by this very command, although its stdout failed.
    const auto r = RunShell("$CLI export 531 -o '" + dir.File("x.gif") + "' >/dev/full");
    // The text up to the opening parenthesis is matched, which leaves out the details that follow
    // the file name.
    EXPECT_TRUE(Contains(r.out, "denicomdelo-cli export: wrote " + dir.File("x.gif") + " (")) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("x.gif")));
}

TEST(CommandLine, TraceStopsWhenItsReaderHasGone) {
    // head leaves after one line and so closes the pipe. An ignored signal stays ignored in the
    // programs the shell starts, so the trace sees a write error. The hundred million frames make
    // sure it is still writing by then, and timeout ends it if it carries on regardless.
    ScratchDir dir;
    // SIGPIPE ignored: each write fails instead of ending the process. The
    // trace itself reports the failure (a finished trace would report it as
    // "denicomdelo-cli: cannot write", after running for minutes).
    const auto r = RunShell("trap '' PIPE; (timeout 60 $CLI trace 531 --frames 100000000 2>'" + dir.File("err") +
                            "'; echo $? >'" + dir.File("status") + "') | head -1");
    // The trace's stderr goes to a file, so this one line is what head passed on.
    EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
    // A pipeline reports the status of its last command, here head, so the trace's own status is
    // saved to a file inside the subshell. timeout would give 124 had it run out; 1 shows that the
    // trace stopped by itself.
    EXPECT_EQ(dcd::test::ReadBytes(dir.File("status")), "1\n");
    EXPECT_EQ(dcd::test::ReadBytes(dir.File("err")), "denicomdelo-cli trace: cannot write the output: Broken pipe\n");
}

// Unlike the table of exit statuses, this one compares the whole output, so the order of the lines
// and of error messages among them is checked too.
TEST(CommandLine, PatternsAndRoutinesFromStandardInput) {
    struct Case {
        std::string script;
        int exitCode;
        std::string out;
    };
    // A "-" is replaced where it stands: "3 - 51" describes 3, then the 531 read from the pipe,
    // then 51. A refused pattern does not stop the ones after it. In a routine, each transition
    // leads into its entry and the first comes from the last entry: 2 takes 51 to 3, and 52 takes
    // 3 to 51. If an entry is not valid, its neighbour has no transition either and both show "-".
    const Case cases[] = {
        // A list saved by the program: CR LF, a blank line passed over.
        {"printf '531\\r\\n744\\r\\n\\r\\n' | $CLI check", 0,
         "531 valid balls 3 highest 5 period 3\n744 valid balls 5 highest 7 period 3\n"},
        {"printf '531\\n' | $CLI check 3 - 51", 0,
         "3 valid balls 3 highest 3 period 1\n531 valid balls 3 highest 5 period 3\n"
         "51 valid balls 3 highest 5 period 2\n"},
        {"$CLI check </dev/null", 0, ""},
        // Words from a list file keep their CR; it is white space around the pattern.
        {"$CLI check \"$(printf '531\\r')\"", 0, "531 valid balls 3 highest 5 period 3\n"},
        // Every message names its pattern.
        {"printf '5A1\\r\\n531\\r\\n' | $CLI check -", 1,
         "denicomdelo-cli check: '5A1': 'A' is not a valid integer value. Throws are written 0 to 9, then a to "
         "z (small letters) for 10 to 35, then { | } ~ for 36 to 39\n531 valid balls 3 highest 5 period 3\n"},
        {"printf '3\\r\\n51\\r\\n' | $CLI routine -", 0,
         "1\t3\tvalid\tballs: 3\ttransition: 2\n2\t51\tvalid\tballs: 3\ttransition: 52\n"},
        {"printf '51\\r\\n543\\r\\n' | $CLI routine -", 1,
         "1\t51\tvalid\tballs: 3\ttransition: -\n2\t543\tnot valid\tballs: 4\ttransition: -\n"
         "denicomdelo-cli routine: 1 of 2 entries cannot be juggled\n"},
    };
    for (const Case& c : cases) {
        const auto r = RunShell(c.script);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script;
        EXPECT_EQ(r.out, c.out) << c.script;
    }
    ScratchDir dir;
    // The first "-" is the value of --routine and means standard input; the -o after it is a
    // separate option.
    const auto routine =
        RunShell("printf '531\\r\\n51\\r\\n' | $CLI export --routine - -o '" + dir.File("r.gif") + "'");
    EXPECT_EQ(routine.exitCode, 0) << routine.out;
    // The first six bytes of a GIF are its signature and version. This shows that a picture was
    // started, not what it contains.
    EXPECT_EQ(dcd::test::ReadBytes(dir.File("r.gif")).substr(0, 6), "GIF89a");
}

TEST(CommandLine, OptionSpellingsAndAliasesGiveTheSameOutput) {
    ScratchDir dir;
    struct Case {
        std::string a, b;
    };
    // generate takes PROPS PERIOD MAXTHROW and gen takes PROPS MAXTHROW PERIOD, so "5 5 7" for one
    // is "5 7 5" for the other, and "3 4 6" is "3 6 4". After "--" the remaining words are
    // patterns or numbers, not options.
    const Case cases[] = {
        {"trace 531 --frames 3 --dwell 0.3", "trace --frames=3 --dwell=0.3 531"},
        {"random 4 --seed 9 --throws 30", "random --throws=30 --seed=9 -- 4"},
        {"generate 4 5 7 --exclude 0", "generate --exclude=0 4 5 7"},
        {"generate 5 5 7", "gen 5 7 5"},
        {"generate 3 4 6 --non-primes --count", "gen --count 3 6 4 --non-primes"},
        {"transition 51 720", "trans 51 720"},
        {"transition 3 531", "transition -- 3 531"},
    };
    for (const Case& c : cases) {
        const auto a = RunShell("$CLI " + c.a);
        // The first spelling must succeed and print something; otherwise two spellings failing
        // with the same message would count as equal.
        EXPECT_EQ(a.exitCode, 0) << c.a << "\n" << a.out;
        EXPECT_FALSE(a.out.empty()) << c.a;
        EXPECT_EQ(RunShell("$CLI " + c.b).out, a.out) << c.b;
    }
    // The last of a repeated option counts.
    EXPECT_EQ(Lines(RunShell("$CLI trace 3 --frames 9 --frames 2").out).size(), 2u);

    // Every spelling of the output option, and togif's PATTERN FILE, write the same picture.
    const std::string spellings[] = {
        "export 531 -o '" + dir.File("a.gif") + "'", "export 531 --output='" + dir.File("b.gif") + "'",
        "export -o'" + dir.File("c.gif") + "' 531", "togif 531 '" + dir.File("d.gif") + "'"};
    for (const std::string& s : spellings) EXPECT_EQ(RunShell("$CLI " + s).exitCode, 0) << s;
    const std::string first = dcd::test::ReadBytes(dir.File("a.gif"));
    // Checked before the comparison, so four files that are equally empty or equally broken do not
    // pass.
    EXPECT_EQ(first.substr(0, 6), "GIF89a");
    for (const char* name : {"b.gif", "c.gif", "d.gif"}) EXPECT_EQ(dcd::test::ReadBytes(dir.File(name)), first) << name;
}

TEST(CommandLine, EveryCommandsHelpFitsEightyColumns) {
    const std::vector<std::string> names = CommandNames();
    // Shows that CommandNames really found the commands. With an empty list the loops over names
    // below would run no check at all.
    for (const char* expected :
         {"check", "transition", "trace", "random", "generate", "routine", "export", "gen", "trans", "togif"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    std::vector<std::string> helps = {"--help"};
    for (const std::string& name : names) helps.push_back(name + " --help");
    for (const std::string& help : helps) {
        const auto r = RunShell("$CLI " + help);
        EXPECT_EQ(r.exitCode, 0) << help;
        // size() counts bytes, which equals columns as long as the help is plain ASCII; a longer
        // UTF-8 character would count more than once.
        for (const std::string& line : Lines(r.out)) EXPECT_LE(line.size(), 80u) << help << ": " << line;
    }
    // "help NAME" and "NAME --help" must print the same text, for aliases as well as full names.
    for (const std::string& name : names)
        EXPECT_EQ(RunShell("$CLI help " + name).out, RunShell("$CLI " + name + " --help").out) << name;
    // Ranges and defaults are given.
    const std::string exportHelp = RunShell("$CLI export --help").out;
    for (const char* part : {"GIF", "WebP", "1 to 4", "(default 1)", "1 to 99", "--output"})
        EXPECT_TRUE(Contains(exportHelp, part)) << part;
    const std::string generateHelp = RunShell("$CLI generate --help").out;
    for (const char* part : {"3 to 39", "1 to 100", "PROPS MAXTHROW PERIOD"})
        EXPECT_TRUE(Contains(generateHelp, part)) << part;
}

TEST(CommandLine, QuotedArgumentsShowTheirControlBytes) {
    // Some cases give relative output names, so each script first changes into this directory.
    ScratchDir dir;
    // ESC ] 0 ; title BEL sets a terminal's title; 0x9B is a one-byte control
    // sequence introducer and a throw character; DEL too.
    const std::string title = "\"$(printf '\\033]0;t\\007')\"";
    // The shell's printf reads at most three octal digits, so \233 is the byte 0x9B and the 51
    // after it stays as two ordinary throws.
    const std::string csi = "\"$(printf '\\23351')\"";  // not a valid siteswap
    const std::string del = "\"$(printf '5\\177')\"";
    struct Case {
        std::string script;
        const char* shown;
    };
    // Quoted pieces written next to each other form one shell word, so 744 followed by the title
    // is a single argument. The doubled backslash in the expected text stands for one: the output
    // must show the four characters \x1B, not the byte.
    const Case cases[] = {
        {"$CLI " + title, "\\x1B]0;t\\x07"},
        {"$CLI help " + title, "\\x1B]0;t\\x07"},
        {"$CLI trace 3 \"--$(printf '\\033]0;t\\007')=1\"", "'--\\x1B]0;t\\x07'"},
        {"$CLI random " + title, "\\x1B]0;t\\x07"},
        {"$CLI random 3 --seed " + title, "\\x1B]0;t\\x07"},
        {"$CLI trace 3 --frames " + title, "\\x1B]0;t\\x07"},
        {"$CLI generate " + title + " 3 5", "\\x1B]0;t\\x07"},
        {"$CLI generate 3 3 5 --exclude " + title, "\\x1B"},
        {"$CLI export 531 --scale " + title + " -o x.gif", "\\x1B]0;t\\x07"},
        {"$CLI export 531 744" + title + " -o x.gif", "744\\x1B]0;t\\x07"},
        {"$CLI export 531 -o " + title, "\\x1B]0;t\\x07"},
        {"$CLI check " + title, "\\x1B]0;t\\x07"},
        // Bytes outside the throw alphabet are refused, named escaped.
        {"$CLI check " + csi, "'\\x9B51': '\\x9B' is not a valid integer value"},
        {"$CLI check " + del, "'5\\x7F': '\\x7F' is not a valid integer value"},
        {"$CLI transition " + csi + " 5", "'\\x9B51'"},
        {"$CLI trace \"$(printf '0\\233')\"", "'0\\x9B': '\\x9B' is not a valid integer value"},
        {"$CLI routine " + title, "\\x1B]0;t\\x07"},
    };
    for (const Case& c : cases) {
        // && keeps the command from running, and writing its file, anywhere else if cd fails.
        const auto r = RunShell("cd '" + dir.Path().string() + "' && " + c.script);
        EXPECT_TRUE(Contains(r.out, c.shown)) << c.script << "\n" << r.out;
        // Finding the escaped form is not enough, since the raw byte could be printed elsewhere in
        // the same output. All four bytes are looked for in every case, whichever of them the
        // script used.
        for (const char raw : {'\x1B', '\x07', '\x7F', '\x9B'})
            EXPECT_FALSE(Contains(r.out, std::string(1, raw))) << c.script << "\n" << r.out;
    }
    // A picture written under such a name is named escaped in the success line.
    const auto written = RunShell("cd '" + dir.Path().string() + "' && $CLI export 531 -o x" + title + ".gif");
    EXPECT_EQ(written.exitCode, 0) << written.out;
    EXPECT_TRUE(Contains(written.out, "x\\x1B]0;t\\x07.gif: ")) << written.out;
    // The doubled backslash above expects the escape as visible text, while the single one here is
    // the ESC byte itself.
    EXPECT_FALSE(Contains(written.out, "\x1B"));
}
