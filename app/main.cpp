#include <QApplication>

#include "app/Program.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Denicomdelo");
    dcd::Program program;
    program.show();
    return QApplication::exec();
}
