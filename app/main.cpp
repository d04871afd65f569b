/*
 * Reads the command line, answers what needs no window, and otherwise builds the application and
 * its windows and runs the event loop. ReadOptions only fills an Options; main then acts on it in
 * a fixed order: a bad command line, help or version, the folders, the display check, and last the
 * window. An error therefore wins over a --help given before it. The arguments are left untouched,
 * because QApplication reads its own options from them afterwards.
 */
#include <malloc.h>

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

#include "BuildInfo.h"
#include "app/Program.h"
#include "desktop/Platform.h"
#include "notation/Notation.h"

namespace {

const char* const Usage =
    "usage: denicomdelo [--quit-after MS]\n"
    "       denicomdelo --help | --version | --folders\n"
    "\n"
    "A juggling simulator: type a siteswap such as 531 and press Juggle.\n"
    "It needs a display; denicomdelo-cli checks, traces, generates and exports\n"
    "patterns without one.\n"
    "\n"
    "  --quit-after MS  quit by itself MS milliseconds after starting\n"
    "  --folders        print the folders the picture, list, routine and\n"
    "                   animation dialogs open in\n"
    "  --version        print the version\n"
    "  -h, --help       print this usage\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken too.\n";

// Qt's own options, with one dash or two; those in the first list take a value.
const char* const QtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qmljsdebugger",
                                          "style",
                                          "stylesheet",
                                          "session",
                                          "display",
                                          "geometry",
                                          "title",
                                          "name",
                                          "qwindowgeometry",
                                          "qwindowicon",
                                          "qwindowtitle",
                                          "font",
                                          "fn",
                                          "background",
                                          "bg",
                                          "foreground",
                                          "fg",
                                          "button",
                                          "btn",
                                          "visual",
                                          "ncols",
                                          "cmap",
                                          "im",
                                          "inputstyle"};
// These take no value. Listed among the options above, one of them would swallow the argument
// after it.
const char* const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// What the command line asks for, read before Qt starts so that every answer
// but the window itself works without a display.
struct Options {
    bool platformGiven = false;  // -platform NAME
    bool help = false;
    bool version = false;
    bool folders = false;
    // -1 means not asked for; 0 is a valid request and quits as soon as the event loop runs.
    int quitAfterMs = -1;
    std::string error;  // a bad command line: the message
};

// Matches the whole name only: "-style" and "--style" match "style", while "---style" and
// "-styles" do not.
bool Named(const std::string& option, const char* name) {
    return option == std::string("-") + name || option == std::string("--") + name;
}

Options ReadOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        std::string a = argv[i];
        std::string value;
        bool hasValue = false;
        // Only a two-dash option is split, at its first '='. "--quit-after=500" becomes the name
        // and "500", and "--title=a=b" keeps "a=b" as its value. "-style=x" stays whole and is
        // reported as unknown.
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasValue = true;
        }
        // Uses the value after '=' if there was one, or else the next argument, stepping i past it
        // so that the loop does not read it as an option. The next argument is taken even if it
        // starts with a dash.
        const auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                o.error = dcd::Printable(a) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--folders") {
            o.folders = true;
        } else if (a == "--quit-after") {
            if (!takeValue()) break;
            char* end = nullptr;
            const long ms = std::strtol(value.c_str(), &end, 10);
            // strtol reads an empty string as 0 with nothing left over, hence the separate test
            // for it. "5s" stops at the 's' and is refused, and the upper limit keeps the cast to
            // int from changing the number.
            if (value.empty() || *end != '\0' || ms < 0 || ms > std::numeric_limits<int>::max())
                o.error = "--quit-after takes a number of milliseconds, not '" + dcd::Printable(value) + "'";
            else
                o.quitAfterMs = static_cast<int>(ms);
        } else if (std::any_of(std::begin(QtOptionsWithValue), std::end(QtOptionsWithValue),
                               [&](const char* n) { return Named(a, n); })) {
            // The value is read only to step over it. If it is missing, takeValue has set the
            // error, which ends the loop.
            takeValue();
            o.platformGiven = o.platformGiven || Named(a, "platform");
        } else if (std::any_of(std::begin(QtFlags), std::end(QtFlags), [&](const char* n) { return Named(a, n); })) {
        } else if (a.size() > 1 && a[0] == '-') {
            o.error = "unknown option '" + dcd::Printable(a) + "'";
        } else {
            // A lone "-" lands here as well, together with words that have no dash.
            o.error = "unexpected argument '" + dcd::Printable(a) + "'";
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    // The pattern box reads a long pattern afresh on every edit, a few
    // megabytes at 10,000 pairs. Keep what one reading frees for the next
    // rather than handing it back to the system and taking page faults on the
    // window's thread to get it again.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Blocks below 32 MiB now come from the heap instead of a mapping of their own, and the free
    // top of the heap goes back to the system only beyond 64 MiB.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const Options options = ReadOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "denicomdelo: %s\n%s", options.error.c_str(), Usage);
        // 2 is kept for a bad command line; 1 stands for output that could not be written or a
        // missing display.
        return 2;
    }
    if (options.help || options.version) {
        if (options.help)
            std::fputs(Usage, stdout);
        else
            std::printf("denicomdelo %s\n", dcd::ProgramVersion);
        // Output is buffered, so a full disk may show up only at the flush; ferror catches a write
        // that failed earlier.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (options.folders) {
        // The folders need the program's own folder and the user's, not a display.
        QCoreApplication core(argc, argv);
        // Each qPrintable points into a temporary that lives until the end of this statement, so
        // the calls must stay inside the argument list.
        std::printf("backgrounds: %s\nballs: %s\nlists and routines: %s\nanimations: %s\n",
                    qPrintable(dcd::PictureFolder("backgrounds")), qPrintable(dcd::PictureFolder("balls")),
                    qPrintable(dcd::DocumentFolder()), qPrintable(dcd::AnimationFolder()));
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }

    // Without a display Qt would abort; say what to do instead.
    const auto unset = [](const char* name) { return qEnvironmentVariableIsEmpty(name); };
    // Any one of the four is enough to go on: "-platform offscreen" or QT_QPA_PLATFORM=offscreen
    // needs no display at all. A variable that is set but empty counts as unset.
    if (!options.platformGiven && unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM")) {
        std::fputs(
            "denicomdelo: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are\n"
            "not set). Start it from a desktop session, or use the command line:\n"
            "denicomdelo-cli --help lists what it does without a window.\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Denicomdelo");
    QApplication::setApplicationVersion(dcd::ProgramVersion);
    QGuiApplication::setDesktopFileName(dcd::ApplicationId);
    QApplication::setWindowIcon(QIcon::fromTheme(dcd::ApplicationId));  // none until installed
    // The time runs from here, so building the windows counts towards it, but the quit can happen
    // only once the event loop is running.
    if (options.quitAfterMs >= 0) QTimer::singleShot(options.quitAfterMs, &application, &QCoreApplication::quit);

    // Declared after application so that it is destroyed first: Qt's widgets must be gone before
    // the QApplication is.
    dcd::Program program;
    program.show();
    return QApplication::exec();
}
