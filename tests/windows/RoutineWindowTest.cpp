/*
 * Drives the generator window's routine list from end to end: results are compiled, selected and
 * dropped into it, then performed, saved, reopened, edited or typed in by hand. The fixture stops
 * the animation timer, so a performance advances only through the frames a test ticks itself. File
 * and text dialogs take their replies from a queue that must be filled before the action is
 * triggered, and error boxes are collected for checking. The tests that perform a routine activate
 * the main window first with Start.
 */
#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "tests/windows/WindowFixture.h"

namespace {

// Reads the bytes as Latin-1 because the line being performed ends in the single byte AB, which is
// not valid UTF-8 on its own.
QStringList Lines(LineListView& list) {
    QStringList lines;
    for (const std::string& line : list.Model().Lines()) lines << QString::fromLatin1(line.c_str());
    return lines;
}

}  // namespace

// Adds the two steps that fill a routine, Compile and then DropResults. The rows passed to
// DropResults index the compiled list, so Compile has to come first.
class RoutineWindow : public WindowTest {
protected:
    // Compiles the defaults and drops the selected result lines into the routine.
    void DropResults(std::initializer_list<int> rows, QPoint at = QPoint(5, 5)) {
        // Selecting only marks rows, so the order of the arguments is lost: {4, 0} arrives in the
        // routine as 720, 531, the order of the result list.
        for (int row : rows) generatorUi().resultList->SetSelected(row, true);
        generatorWindow().resultListPressed();
        // A failed assertion here leaves only this helper, and the calling test carries on without
        // the drop.
        ASSERT_TRUE(generatorWindow().routineDragOver(generatorUi().resultList));
        generatorWindow().routineDragDrop(generatorUi().resultList, at);
    }
    // The search runs inside the click, so the results can be used as soon as this returns.
    void Compile() { generatorUi().compileButton->click(); }
};

TEST_F(RoutineWindow, CreateRoutineShowsTheGroupAndTheCrossHidesIt) {
    // isVisible is true only for a widget whose window is shown, so the window must be shown
    // before the group is checked.
    generatorWindow().show();
    const int shortHeight = generatorWindow().height();
    generatorUi().createRoutineAction->trigger();
    EXPECT_TRUE(generatorUi().routineGroup->isVisible());
    EXPECT_GT(generatorWindow().height(), shortHeight);
    generatorUi().closeRoutineButton->click();
    QCoreApplication::processEvents();  // the window system takes the new size
    EXPECT_FALSE(generatorUi().routineGroup->isVisible());
    EXPECT_EQ(generatorWindow().height(), shortHeight);
}

TEST_F(RoutineWindow, DroppedResultsBuildARoutineThatCanBePerformedAndHeld) {
    Start();
    Compile();  // 720 630 612 603 531 522 504 441
    EXPECT_FALSE(generatorUi().performButton->isEnabled());
    DropResults({4, 7});  // 531, 441 into the empty routine
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"531", "441"}));
    // The drop clears the selection. Otherwise the next drop, of row 6, would carry 531 and 441
    // along again.
    EXPECT_EQ(generatorUi().resultList->SelCount(), 0);
    EXPECT_TRUE(generatorUi().performButton->isEnabled());
    EXPECT_TRUE(generatorUi().saveRoutineAsAction->isEnabled());
    // Onto the lower part of the first line: after it.
    DropResults({6}, QPoint(5, 8));
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"531", "504", "441"}));

    generatorUi().cyclesSpin->SetValue(1);
    generatorUi().performButton->click();
    EXPECT_EQ(generatorUi().performButton->text(), "Hold");
    EXPECT_EQ(mainUi().patternEdit->text(), "531");
    EXPECT_EQ(animator().Playing().Siteswap, "531");
    // The mark belongs to the list line alone; the pattern box and the animator get the plain 531.
    EXPECT_EQ(Lines(*generatorUi().routineList)[0], QString::fromLatin1("531 \xAB"));

    // Frames play the entry and move on to the next one.
    for (int frame = 0; frame < 3000 && animator().Playing().Siteswap == "531"; ++frame) mainWindow().frameTick();
    EXPECT_EQ(animator().Playing().Siteswap, "504");
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"531", QString::fromLatin1("504 \xAB"), "441"}));

    // The same button now holds: it stops the routine from moving on, while 504 keeps playing
    // instead of giving way to 441.
    generatorUi().performButton->click();
    EXPECT_EQ(generatorUi().performButton->text(), "Perform");
    for (int frame = 0; frame < 1500; ++frame) mainWindow().frameTick();
    EXPECT_EQ(animator().Playing().Siteswap, "504");  // held
}

TEST_F(RoutineWindow, SavesAndOpensRoutineFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform.Folder = dir.path() + "/";
    Start();
    Compile();
    DropResults({4, 0});                   // 720, 531
    generatorUi().performButton->click();  // performs 720, marked
    // The name is given without an extension, and the file is then found as routine.txt.
    platform.Answers = {dir.filePath("routine")};
    generatorUi().saveRoutineAsAction->trigger();
    QFile saved(dir.filePath("routine.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The mark on 720 stays out of the file, and the last line ends in CR LF too.
    EXPECT_EQ(saved.readAll(), QByteArray("720\r\n531\r\n"));
    EXPECT_EQ(Lines(*generatorUi().routineList)[0], QString::fromLatin1("720 \xAB"));

    generatorUi().closeRoutineButton->click();
    platform.Answers = {dir.filePath("routine.txt")};
    generatorUi().openRoutineAction->trigger();
    EXPECT_TRUE(generatorUi().routineGroup->isVisibleTo(&generatorWindow()));
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"720", "531"}));
    EXPECT_EQ(generatorUi().performButton->text(), "Perform");
    EXPECT_FALSE(program->shared.RoutineActive);
    // Opening a file ends the performance that was running, and -1 stands for no current entry.
    EXPECT_EQ(program->shared.RoutineIndex, -1);

    // A file that is not there, or a FIFO that would never end: the error
    // box, and the routine being edited stays.
    const QString fifo = dir.filePath("fifo");
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so the test
    // would hang if the program simply opened it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    int errors = 0;
    for (const QString& path : {dir.filePath("gone.txt"), fifo}) {
        platform.Answers = {path};
        generatorUi().openRoutineAction->trigger();
        // Exactly one box per path: the count is 1 after the missing file and 2 after the FIFO.
        ASSERT_EQ(platform.Errors.size(), ++errors);
        EXPECT_TRUE(platform.Errors.back().startsWith("Denicomdelo|Cannot open file "))
            << platform.Errors.back().toStdString();
        EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"720", "531"}));
        EXPECT_TRUE(generatorUi().performButton->isEnabled());
        EXPECT_TRUE(generatorUi().saveRoutineAsAction->isEnabled());
    }
}

TEST_F(RoutineWindow, PopupCommandsWorkOnTheSelection) {
    Compile();
    DropResults({0, 4, 7});  // 720 531 441
    generatorUi().routineList->SetSelected(1, true);
    generatorWindow().rotateSelected();
    // Rotating moves the last throw to the front, 531 to 153. The line stays selected, which the
    // copy and the deletion below rely on.
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"720", "153", "441"}));
    EXPECT_TRUE(generatorUi().routineList->Selected(1));
    generatorWindow().copyRoutine();
    EXPECT_EQ(platform.Clipboard, "153\r\n");
    generatorWindow().deleteSelected();
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"720", "441"}));
    generatorWindow().selectAllRoutine();
    generatorWindow().deleteSelected();
    EXPECT_EQ(generatorUi().routineList->Count(), 0);
    EXPECT_FALSE(generatorUi().performButton->isEnabled());
}

TEST_F(RoutineWindow, EntriesThatAreNotSiteswapsAreMarkedAndHoldThePerformance) {
    Start();
    QTemporaryDir dir;
    // Opening a file keeps an invalid entry such as 543 in the list, whereas Add refuses it.
    OpenRoutineFile(dir, "531\r\n543\r\n441\r\n");
    const LinesModel& model = generatorUi().routineList->Model();
    // Throws count from beat 1: 1 + 5, 2 + 4 and 3 + 3 all give 6.
    const QString why =
        "Not a valid siteswap: the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6";
    EXPECT_FALSE(model.data(model.index(0), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(model.data(model.index(1), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(model.index(1), Qt::ToolTipRole).toString(), why);
    EXPECT_FALSE(model.data(model.index(2), Qt::ToolTipRole).isValid());

    // Performed, the routine holds on it with one box naming it, and 531 goes on.
    generatorUi().cyclesSpin->SetValue(1);
    generatorUi().performButton->click();
    EXPECT_EQ(animator().Playing().Siteswap, "531");
    // A failure in a frame is reported once the frame is over.
    for (int i = 0; i < 3000 && platform.Errors.isEmpty(); ++i) {
        mainWindow().frameTick();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(platform.Errors.size(), 1);
    // The box counts entries from 1, so row 1 of the model is entry 2.
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|Routine entry 2, \"543\": " + why + ".");
    EXPECT_EQ(animator().Playing().Siteswap, "531");
    EXPECT_FALSE(program->shared.RoutineActive);
    EXPECT_EQ(generatorUi().performButton->text(), "Perform");
    // Further frames must not raise the box again, since the routine is no longer active.
    for (int i = 0; i < 1000; ++i) {
        mainWindow().frameTick();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(animator().Playing().Siteswap, "531");
}

TEST_F(RoutineWindow, AddTypesAnEntryCheckedAsThePatternBoxChecksIt) {
    QAction* add = generatorUi().routineMenu->actions().front();
    EXPECT_EQ(add->text(), "Add...");
    // One answer for each trigger below; the spaces around 97531 are trimmed before it is listed.
    platform.Answers = {" 97531 ", "543", ""};
    add->trigger();
    // isVisibleTo ignores whether the window itself is on screen, which this test never arranges.
    EXPECT_TRUE(generatorUi().routineGroup->isVisibleTo(&generatorWindow()));
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"97531"}));
    EXPECT_TRUE(generatorUi().performButton->isEnabled());
    add->trigger();  // refused, with the reason
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].startsWith("Denicomdelo|543 is not a valid siteswap: the 5"))
        << platform.Errors[0].toStdString();
    add->trigger();  // cancelled
    EXPECT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(Lines(*generatorUi().routineList), QStringList({"97531"}));
}
