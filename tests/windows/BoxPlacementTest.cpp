// Boxes and dialogs on the real desktop layer: each floats above the
// program's floating windows and opens centred on the window that opened it.
// The fixed-size windows ask for no maximise button, and the generator
// window is wide enough for its title.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QTimer>

#include "desktop/ErrorBox.h"
#include "desktop/WindowFlags.h"
#include "tests/windows/WindowFixture.h"

namespace {

// What a modal box looked like while it showed.
struct Shown {
    bool found = false;
    Qt::WindowFlags flags;
    QRect frame;
    QWidget* parent = nullptr;
};

// Runs `open`, which shows a modal box or dialog; records the box once it
// shows and closes it.
template <class F>
Shown WhileShowing(F open) {
    Shown shown;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        shown = {true, box->windowFlags(), box->frameGeometry(), box->parentWidget()};
        watch.stop();
        box->reject();
    });
    watch.start();
    open();
    return shown;
}

void ExpectCentredOn(const Shown& box, const QWidget& opener) {
    const QPoint offset = box.frame.center() - opener.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << "box at " << box.frame.x() << "," << box.frame.y();
}

}  // namespace

class Boxes : public WindowTest {
protected:
    // The real desktop's boxes, not the recorder.
    void SetUp() override {
        WindowTest::SetUp();
        dcd::SetPlatform(nullptr);
    }
    void TearDown() override {
        dcd::SetPlatform(&platform);
        WindowTest::TearDown();
    }
    void ShowAt(QWidget& window, QPoint at) {
        window.move(at);
        window.show();
        QApplication::processEvents();
    }
};

TEST_F(Boxes, AnErrorBoxFloatsAboveTheOptionsWindowCentredOnIt) {
    ShowAt(optionsWindow(), QPoint(300, 150));
    const Shown box = WhileShowing([&] { dcd::Guarded(&optionsWindow(), [] { throw dcd::Error("refused"); }); });
    ASSERT_TRUE(box.found);
    EXPECT_TRUE(box.flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.parent, &optionsWindow());
    ExpectCentredOn(box, optionsWindow());
}

TEST_F(Boxes, MessagesAndFileDialogsFloatAboveTheirWindow) {
    ShowAt(mainWindow(), QPoint(0, 0));
    ShowAt(generatorWindow(), QPoint(250, 120));
    const Shown message = WhileShowing([&] { dcd::ThePlatform().ShowMessage(mainUi().juggleButton, "note"); });
    ASSERT_TRUE(message.found);
    EXPECT_TRUE(message.flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(message.parent, &mainWindow());
    ExpectCentredOn(message, mainWindow());

    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        const Shown dialog = WhileShowing([&] {
            save ? dcd::ThePlatform().SaveFile(&generatorWindow(), QDir::tempPath())
                 : dcd::ThePlatform().OpenFile(&generatorWindow(), QDir::tempPath());
        });
        ASSERT_TRUE(dialog.found);
        EXPECT_TRUE(dialog.flags & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(dialog.parent, &generatorWindow());
    }
}

TEST_F(Boxes, TheAboutBoxFloatsAboveCentredOnTheWindowItWasOpenedFrom) {
    ShowAt(generatorWindow(), QPoint(150, 100));
    generatorWindow().activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &generatorWindow());
    const Shown about = WhileShowing([&] { dcd::ThePlatform().ExecModal(&program->aboutWindow()); });
    ASSERT_TRUE(about.found);
    EXPECT_TRUE(about.flags & Qt::WindowStaysOnTopHint);
    ExpectCentredOn(about, generatorWindow());
}

TEST_F(Boxes, FixedSizeWindowsAskForNoMaximiseButton) {
    QWidget* windows[] = {&optionsWindow(), &program->aboutWindow()};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        QApplication::processEvents();
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        window->hide();
    }
}

TEST_F(Boxes, TheGeneratorWindowIsWideEnoughForItsTitle) {
    // A title bar draws the title in a bold face beside the window's icon and
    // up to three buttons (about 110 pixels under a common window manager).
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(generatorWindow().windowTitle());
    generatorWindow().show();
    EXPECT_GE(generatorWindow().width(), title + 110);
    generatorUi().createRoutineAction->trigger();
    EXPECT_GE(generatorWindow().width(), title + 110);
}

TEST_F(Boxes, TheAskingDialogIsWideEnoughForItsTitle) {
    ShowAt(generatorWindow(), QPoint(150, 100));
    const Shown ask =
        WhileShowing([&] { dcd::ThePlatform().AskText(&generatorWindow(), "Add to Routine", "Pattern:"); });
    ASSERT_TRUE(ask.found);
    EXPECT_GE(ask.frame.width(), dcd::TitleBarWidth("Add to Routine"));
}
