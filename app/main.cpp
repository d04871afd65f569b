#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "BuildInfo.h"
#include "app/Program.h"
#include "desktop/Platform.h"

namespace {

const char* const Usage =
    "usage: denicomdelo [--quit-after MS]\n"
    "       denicomdelo --help | --version | --folders\n"
    "\n"
    "A juggling simulator: type a siteswap such as 531 and press Juggle.\n"
    "\n"
    "  --quit-after MS  quit by itself MS milliseconds after starting\n"
    "  --folders        print the folders the picture, list and routine dialogs open in\n"
    "  --version        print the version\n"
    "  -h, --help       print this usage\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken too.\n";

// --help and --version are answered before Qt starts, so they work without a display.
bool AnswersAtOnce(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("denicomdelo %s\n", dcd::ProgramVersion);
            return true;
        }
    }
    return false;
}

int UsageError(const QString& message) {
    std::fprintf(stderr, "denicomdelo: %s\n%s", message.toLocal8Bit().constData(), Usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswersAtOnce(argc, argv)) return 0;
    QApplication application(argc, argv);  // takes Qt's own options out of the arguments
    QApplication::setApplicationName("Denicomdelo");
    QApplication::setApplicationVersion(dcd::ProgramVersion);
    QGuiApplication::setDesktopFileName(dcd::ApplicationId);
    QApplication::setWindowIcon(QIcon::fromTheme(dcd::ApplicationId));  // none until installed

    QCommandLineParser parser;
    const QCommandLineOption quitAfter("quit-after", QString(), "MS");
    const QCommandLineOption folders("folders");
    parser.addOptions({quitAfter, folders});
    if (!parser.parse(QApplication::arguments())) return UsageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return UsageError("unexpected argument '" + parser.positionalArguments().first() + "'");

    if (parser.isSet(folders)) {
        std::printf("backgrounds: %s\nballs: %s\nlists and routines: %s\n",
                    qPrintable(dcd::PictureFolder("backgrounds")), qPrintable(dcd::PictureFolder("balls")),
                    qPrintable(dcd::DocumentFolder()));
        return 0;
    }
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        const int ms = parser.value(quitAfter).toInt(&ok);
        if (!ok || ms < 0) return UsageError("--quit-after takes a number of milliseconds");
        QTimer::singleShot(ms, &application, &QCoreApplication::quit);
    }

    dcd::Program program;
    program.show();
    return QApplication::exec();
}
