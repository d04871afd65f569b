/*
 * Drives the generator window through its own controls and checks what the user would see: the
 * result list, the found label and tool tip, which buttons are enabled, the saved file and the
 * copied text. Compile runs its search inside the click and dispatches events meanwhile, so a test
 * that acts during a search sets a single-shot timer before clicking and reads the outcome after
 * the click returns. Dialog answers, error boxes and the clipboard go through the fixture's
 * recording platform, which the tests fill beforehand and inspect afterwards.
 */
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "generator/core/SearchOutcome.h"
#include "tests/windows/WindowFixture.h"

namespace {

// Turns the model's lines into a QStringList, so that they compare directly with literals.
QStringList ResultLines(LineListView& list) {
    QStringList lines;
    for (const std::string& line : list.Model().Lines()) lines << QString::fromStdString(line);
    return lines;
}

// A file that cannot be opened gives an empty array, which fails a comparison with expected
// contents. It is opened without text translation, so the line ends are compared as stored.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

using TheGeneratorWindow = WindowTest;

TEST_F(TheGeneratorWindow, CompilesTheDefaults) {
    EXPECT_EQ(generatorWindow().windowTitle(), "Siteswap Generator");
    EXPECT_FALSE(generatorUi().saveListAsAction->isEnabled());
    EXPECT_FALSE(generatorUi().stopButton->isEnabled());
    generatorUi().compileButton->click();
    // In each line the throws add up to props times period, 3 * 3 = 9: 7+2+0, 6+3+0 and so on.
    EXPECT_EQ(ResultLines(*generatorUi().resultList),
              QStringList({"720", "630", "612", "603", "531", "522", "504", "441"}));
    EXPECT_EQ(generatorUi().resultList->toolTip(), "8 found");
    EXPECT_EQ(generatorWindow().progress().FoundCount, 8);
    EXPECT_TRUE(generatorUi().saveListAsAction->isEnabled());
    EXPECT_TRUE(generatorUi().compileButton->isEnabled());
    EXPECT_FALSE(generatorUi().stopButton->isEnabled());
}

TEST_F(TheGeneratorWindow, AnEmptyResultLeavesSaveDisabled) {
    generatorUi().periodSpin->SetValue(2);
    generatorUi().maxThrowSpin->SetValue(3);
    generatorUi().compileButton->click();
    // With 3 props and period 2 the throws must add up to 6, and none may pass 3. That leaves only
    // 33, which is the one-throw pattern 3 repeated, so nothing is listed.
    EXPECT_EQ(generatorUi().resultList->Count(), 0);
    EXPECT_EQ(generatorUi().resultList->toolTip(), "0 found");
    EXPECT_FALSE(generatorUi().saveListAsAction->isEnabled());
    // When the settings make the reason plain, it is said.
    generatorUi().propsSpin->SetValue(5);
    generatorUi().compileButton->click();
    // The average throw equals the number of props, so 5 props cannot be kept up with throws of 3
    // at most.
    EXPECT_EQ(generatorUi().foundLabel->text(), "0 found: 5 props need a highest throw of at least 5, not 3");
    EXPECT_EQ(generatorUi().resultList->toolTip(), generatorUi().foundLabel->text());
    generatorUi().propsSpin->SetValue(3);
    generatorUi().maxThrowSpin->SetValue(5);
    // Each character excludes one throw. With 3 props and a highest throw of 5 the reason above no
    // longer applies, so the message must come from the exclusions.
    generatorUi().excludedEdit->setText("012345");
    generatorUi().compileButton->click();
    EXPECT_EQ(generatorUi().foundLabel->text(), "0 found: every throw from 0 to 5 is excluded");
}

TEST_F(TheGeneratorWindow, GivesTheRoomOfALargerWindowToTheResultList) {
    generatorWindow().show();
    // The layout is applied through events, so they are processed before any geometry is read,
    // here and after each change of size.
    QApplication::processEvents();
    const QSize smallest = generatorWindow().minimumSize();
    EXPECT_NE(smallest, generatorWindow().maximumSize());  // it can be resized
    EXPECT_EQ(generatorWindow().size(), smallest);         // and opens at its layout's size
    const QRect list = generatorUi().resultList->geometry();
    const QRect count = generatorUi().foundLabel->geometry();
    generatorWindow().resize(smallest + QSize(200, 300));
    QApplication::processEvents();
    // Only the right and bottom edges move: the list takes the whole 200 by 300 of extra room.
    EXPECT_EQ(generatorUi().resultList->geometry(), list.adjusted(0, 0, 200, 300));
    // The count keeps its height. It moves down by 300 with the list's bottom edge and widens by
    // 200.
    EXPECT_EQ(generatorUi().foundLabel->geometry(), count.adjusted(0, 300, 200, 300));
    EXPECT_EQ(generatorUi().compileButton->geometry().topLeft(), QPoint(5, 224));
    // The routine group goes under the list, and the window grows by it.
    generatorUi().createRoutineAction->trigger();
    QApplication::processEvents();
    EXPECT_GE(generatorUi().routineGroup->geometry().top(), generatorUi().foundLabel->geometry().bottom());
    EXPECT_LE(generatorUi().routineGroup->geometry().bottom(), generatorWindow().centralWidget()->height());
    // The routine group must not take its height from the list, which keeps the 300 gained above.
    EXPECT_EQ(generatorUi().resultList->height(), list.height() + 300);
    // Smaller than the layout it does not go.
    generatorWindow().resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(generatorWindow().width(), smallest.width());
    EXPECT_GE(generatorWindow().centralWidget()->height(), 473);
}

TEST_F(TheGeneratorWindow, ABadExcludedCharacterLeavesTheWindowIdle) {
    generatorUi().compileButton->click();  // a previous list, to see it cleared
    // With the animation running and the option to stop it switched on, a failed Compile must
    // still leave the timer enabled at the end.
    mainUi().frameTimer->SetEnabled(true);
    generatorUi().stopAnimationAction->setChecked(true);
    generatorUi().excludedEdit->setText("1 2");
    generatorUi().compileButton->click();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|' ' is not a valid integer value.");
    EXPECT_TRUE(generatorUi().compileButton->isEnabled());
    EXPECT_FALSE(generatorUi().stopButton->isEnabled());
    // The earlier eight lines are gone, and the tool tip is empty rather than "0 found", since no
    // search gave a count.
    EXPECT_EQ(generatorUi().resultList->Count(), 0);
    EXPECT_TRUE(generatorUi().resultList->toolTip().isEmpty());
    EXPECT_FALSE(generatorUi().saveListAsAction->isEnabled());
    EXPECT_TRUE(mainUi().frameTimer->Enabled());
}

// The settings must make a search that is still running after 30 ms, or the checks inside the
// timer's function fail.
TEST_F(TheGeneratorWindow, StopKeepsWhatWasFound) {
    generatorUi().propsSpin->SetValue(5);
    generatorUi().periodSpin->SetValue(14);
    generatorUi().maxThrowSpin->SetValue(9);
    // Pressed while the search dispatches window messages.
    QTimer::singleShot(30, generatorUi().stopButton, [this] {
        EXPECT_TRUE(generatorWindow().searching());
        EXPECT_FALSE(generatorUi().compileButton->isEnabled());
        generatorUi().stopButton->click();
    });
    generatorUi().compileButton->click();
    EXPECT_FALSE(generatorWindow().searching());
    // How many are found by then depends on the machine, so the list, tool tip and label are
    // compared with the search's own count and not with a fixed number.
    const int found = generatorWindow().progress().FoundCount;
    EXPECT_EQ(generatorUi().resultList->Count(), found);
    // The count says the search was stopped, with thousands separators.
    EXPECT_EQ(generatorUi().resultList->toolTip(), "stopped after " + QString::fromStdString(dcd::GroupedCount(found)));
    EXPECT_EQ(generatorUi().foundLabel->text(), generatorUi().resultList->toolTip());
    // A stop before the first pattern leaves an empty list, and then there is nothing to save.
    EXPECT_EQ(generatorUi().saveListAsAction->isEnabled(), found >= 1);
    EXPECT_TRUE(generatorUi().compileButton->isEnabled());
}

TEST_F(TheGeneratorWindow, CanStopTheAnimationWhileGenerating) {
    mainUi().frameTimer->SetEnabled(true);
    generatorUi().stopAnimationAction->trigger();
    EXPECT_TRUE(generatorUi().stopAnimationAction->isChecked());
    generatorUi().propsSpin->SetValue(5);
    generatorUi().periodSpin->SetValue(8);
    generatorUi().maxThrowSpin->SetValue(9);
    bool stoppedDuringSearch = false;
    // A wait of 0 fires the first time the search dispatches events. Should it never do so, the
    // flag stays false and the test fails.
    QTimer::singleShot(0, generatorUi().stopButton, [&] { stoppedDuringSearch = !mainUi().frameTimer->Enabled(); });
    generatorUi().compileButton->click();
    EXPECT_TRUE(stoppedDuringSearch);
    EXPECT_TRUE(mainUi().frameTimer->Enabled());

    // The second trigger unchecks the option, so this time the animation must keep running through
    // the search.
    generatorUi().stopAnimationAction->trigger();
    bool runningDuringSearch = false;
    QTimer::singleShot(0, generatorUi().stopButton, [&] { runningDuringSearch = mainUi().frameTimer->Enabled(); });
    generatorUi().compileButton->click();
    EXPECT_TRUE(runningDuringSearch);
}

// A name typed without an extension gets .txt, and each line ends in CR LF, the last one too.
TEST_F(TheGeneratorWindow, SavesTheListWithTheNameRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform.Folder = dir.path() + "/";
    generatorUi().compileButton->click();
    platform.Answers = {dir.filePath("patterns")};
    generatorUi().saveListAsAction->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/");
    EXPECT_EQ(ReadFile(dir.filePath("patterns.txt")),
              QByteArray("720\r\n630\r\n612\r\n603\r\n531\r\n522\r\n504\r\n441\r\n"));

    // A folder that does not exist: the error box, nothing written.
    platform.Answers = {dir.filePath("missing/list.txt")};
    generatorUi().saveListAsAction->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    // Only the start is compared, as the temporary folder's path differs from run to run.
    EXPECT_TRUE(platform.Errors[0].startsWith("Denicomdelo|Cannot create file "));

    // Cancelled: nothing saved.
    generatorUi().saveListAsAction->trigger();
    // Still one error: the missing path was used up by the dialog before, so this dialog has no
    // answer and counts as cancelled.
    EXPECT_EQ(platform.Errors.size(), 1);
}

TEST_F(TheGeneratorWindow, CopiesTheSelectedLinesInFull) {
    generatorWindow().copyResults();
    EXPECT_TRUE(platform.Clipboard.empty());  // nothing selected: nothing copied
    generatorUi().compileButton->click();
    // Rows 4 to 7 are the last four of the eight default lines.
    for (int i = 4; i < 8; ++i) generatorUi().resultList->SetSelected(i, true);
    generatorWindow().copyResults();
    EXPECT_EQ(platform.Clipboard, "531\r\n522\r\n504\r\n441\r\n");

    // 265 lines of 20 props all reach the clipboard.
    generatorUi().propsSpin->SetValue(20);
    generatorUi().maxThrowSpin->SetValue(39);
    generatorUi().compileButton->click();
    ASSERT_EQ(generatorUi().resultList->Count(), 265);
    generatorWindow().selectAllResults();
    generatorWindow().copyResults();
    // Each line is three characters, one for each throw even above 9, plus CR LF: 265 * 5 = 1325
    // in all.
    EXPECT_EQ(platform.Clipboard.size(), 265u * 5);
}

// The handlers are called directly. Each press must overwrite what the other list's press left, or
// a later drag would be taken to come from the wrong list.
TEST_F(TheGeneratorWindow, PressesTellWhichListADragComesFrom) {
    generatorWindow().routineListPressed();
    EXPECT_TRUE(generatorWindow().routine().DraggingFromRoutine);
    generatorWindow().resultListPressed();
    EXPECT_FALSE(generatorWindow().routine().DraggingFromRoutine);
}

TEST_F(TheGeneratorWindow, TheResultListCountsAndClearsItsSelection) {
    LineListView& list = *generatorUi().resultList;
    for (int i = 0; i < 10; ++i) list.Append(std::to_string(i));
    list.SelectAllLines();
    EXPECT_EQ(list.SelCount(), 10);
    list.SetSelected(4, false);
    // The selection count must follow real changes only: counting this repeat would give 8 instead
    // of 9, and the repeat below 11 instead of 10.
    list.SetSelected(4, false);  // already so: nothing changes
    EXPECT_EQ(list.SelCount(), 9);
    EXPECT_FALSE(list.Selected(4));
    list.SetSelected(4, true);
    list.SetSelected(4, true);
    EXPECT_EQ(list.SelCount(), 10);
    list.DeselectAll();
    EXPECT_EQ(list.SelCount(), 0);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(list.Selected(i));
}

TEST_F(TheGeneratorWindow, ComesBesideTheMainWindowWithoutCoveringItsMenus) {
    // Not above every window: the main window and its menus come to the front
    // when clicked.
    EXPECT_FALSE(generatorWindow().windowFlags() & Qt::WindowStaysOnTopHint);
    mainWindow().showNormal();
    const QRect room = mainWindow().screen()->availableGeometry();
    const QSize own(230, 300);
    // Worked out anew at each call in screen coordinates, because the main window moves between
    // the checks.
    const auto menus = [&] {
        const QWidget& bar = *mainWindow().menuBar();
        return QRect(bar.mapToGlobal(QPoint(0, 0)), bar.size());
    };
    // Room on the right: beside the main window, level with it.
    mainWindow().setGeometry(room.left() + 20, room.top() + 40, 420, 500);
    // The first position needs a screen with room for both windows side by side. On a narrower one
    // the test stops here instead of checking a wrong place.
    ASSERT_LT(mainWindow().frameGeometry().right() + own.width(), room.right());
    // QRect's right() is the last column inside the frame, so one more is the first free column
    // beside it.
    EXPECT_EQ(GeneratorWindow::placeBeside(mainWindow(), own),
              QPoint(mainWindow().frameGeometry().right() + 1, mainWindow().frameGeometry().top()));
    // No room beside it: under its menus.
    mainWindow().setGeometry(room);
    const QPoint under = GeneratorWindow::placeBeside(mainWindow(), own);
    EXPECT_FALSE(QRect(under, own).intersects(menus())) << under.x() << "," << under.y();
    // The Generator item shows the window there, in front.
    mainUi().generatorAction->trigger();
    ASSERT_TRUE(generatorWindow().isVisible());
    // This checks the window's real frame, where the checks above used an assumed size of 230 by
    // 300.
    EXPECT_FALSE(generatorWindow().frameGeometry().intersects(menus()));
}
