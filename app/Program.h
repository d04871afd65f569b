// The running program: the state shared by its windows and the four windows,
// created in the order Form1, AboutBox, Form3, Form4. A window reaches another
// through this object, as through a single instance.
#pragma once

#include <memory>

#include "generator/core/GeneratorUnit.h"
#include "notation/CommonUnit.h"

class TForm1;
class TAboutBox;
class TForm3;
class TForm4;

namespace dcd {

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    CommonUnit Common;
    GeneratorUnit Generator;

    TForm1* Form1 = nullptr;
    TAboutBox* AboutBox = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;

    // Shows the main window maximised; its first activation starts juggling.
    void Show();

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
};

}  // namespace dcd
