#include "app/Program.h"

#include <QTimer>

#include "animator/juggleUnit.h"
#include "generator/GeneratorUnit.h"
#include "options/AboutUnit.h"
#include "options/OptionsUnit.h"

namespace dcd {

Program::Program() {
    form1_ = std::make_unique<TForm1>(*this);
    Form1 = form1_.get();
    aboutBox_ = std::make_unique<TAboutBox>(*this);
    AboutBox = aboutBox_.get();
    form3_ = std::make_unique<TForm3>(*this);
    Form3 = form3_.get();
    form4_ = std::make_unique<TForm4>(*this);
    Form4 = form4_.get();
}

Program::~Program() {
    // The main window's timer must not fire into half-destroyed windows.
    form1_->StopTimer();
    form4_.reset();
    form3_.reset();
    aboutBox_.reset();
    form1_.reset();
}

void Program::Show() {
    Form1->showMaximized();
    // The first activation plays the pattern box's "5"; a desktop that does
    // not activate the window still gets it.
    QTimer::singleShot(0, Form1, [this] { Form1->FormActivate(); });
}

}  // namespace dcd
