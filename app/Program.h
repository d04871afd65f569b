// The running program: the state its windows share and the four windows,
// created in the order main, About, Options, generator. Start-up hands each
// window what it needs of the others.
#pragma once

#include <memory>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/SharedState.h"

namespace dcd {

class MainWindow;
class AboutWindow;
class OptionsWindow;
class GeneratorWindow;

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    SharedState shared;
    GeneratorSettings search;

    MainWindow& mainWindow() { return *main_; }
    AboutWindow& aboutWindow() { return *about_; }
    OptionsWindow& optionsWindow() { return *options_; }
    GeneratorWindow& generatorWindow() { return *generator_; }

    // Shows the main window maximised; its first activation starts juggling.
    void show();

private:
    // Connects the main window's requests to the other windows and hands it
    // what it asks of them.
    void connectMainWindow();

    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<OptionsWindow> options_;
    std::unique_ptr<GeneratorWindow> generator_;
};

}  // namespace dcd
