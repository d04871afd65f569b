#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "generator/core/SearchOutcome.h"
#include "tests/windows/WindowFixture.h"

namespace {

QStringList ResultLines(LineListView& list) {
    QStringList lines;
    for (const std::string& line : list.Model().Lines()) lines << QString::fromStdString(line);
    return lines;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

using TheGeneratorWindow = WindowTest;

TEST_F(TheGeneratorWindow, CompilesTheDefaults) {
    EXPECT_EQ(generatorWindow().windowTitle(), "Siteswap Generator");
    EXPECT_FALSE(generatorWindow().saveListAsAction->isEnabled());
    EXPECT_FALSE(generatorWindow().stopButton->isEnabled());
    generatorWindow().compileButton->click();
    EXPECT_EQ(ResultLines(*generatorWindow().resultList),
              QStringList({"720", "630", "612", "603", "531", "522", "504", "441"}));
    EXPECT_EQ(generatorWindow().resultList->toolTip(), "8 found");
    EXPECT_EQ(generatorWindow().progress().FoundCount, 8);
    EXPECT_TRUE(generatorWindow().saveListAsAction->isEnabled());
    EXPECT_TRUE(generatorWindow().compileButton->isEnabled());
    EXPECT_FALSE(generatorWindow().stopButton->isEnabled());
}

TEST_F(TheGeneratorWindow, AnEmptyResultLeavesSaveDisabled) {
    generatorWindow().periodSpin->SetValue(2);
    generatorWindow().maxThrowSpin->SetValue(3);
    generatorWindow().compileButton->click();
    EXPECT_EQ(generatorWindow().resultList->Count(), 0);
    EXPECT_EQ(generatorWindow().resultList->toolTip(), "0 found");
    EXPECT_FALSE(generatorWindow().saveListAsAction->isEnabled());
    // When the settings make the reason plain, it is said.
    generatorWindow().propsSpin->SetValue(5);
    generatorWindow().compileButton->click();
    EXPECT_EQ(generatorWindow().foundLabel->text(), "0 found: 5 props need a highest throw of at least 5, not 3");
    EXPECT_EQ(generatorWindow().resultList->toolTip(), generatorWindow().foundLabel->text());
    generatorWindow().propsSpin->SetValue(3);
    generatorWindow().maxThrowSpin->SetValue(5);
    generatorWindow().excludedEdit->setText("012345");
    generatorWindow().compileButton->click();
    EXPECT_EQ(generatorWindow().foundLabel->text(), "0 found: every throw from 0 to 5 is excluded");
}

TEST_F(TheGeneratorWindow, GivesTheRoomOfALargerWindowToTheResultList) {
    generatorWindow().show();
    QApplication::processEvents();
    const QSize smallest = generatorWindow().minimumSize();
    EXPECT_NE(smallest, generatorWindow().maximumSize());  // it can be resized
    EXPECT_EQ(generatorWindow().size(), smallest);         // and opens at its layout's size
    const QRect list = generatorWindow().resultList->geometry();
    const QRect count = generatorWindow().foundLabel->geometry();
    generatorWindow().resize(smallest + QSize(200, 300));
    QApplication::processEvents();
    EXPECT_EQ(generatorWindow().resultList->geometry(), list.adjusted(0, 0, 200, 300));
    EXPECT_EQ(generatorWindow().foundLabel->geometry(), count.adjusted(0, 300, 200, 300));
    EXPECT_EQ(generatorWindow().compileButton->geometry().topLeft(), QPoint(5, 224));
    // The routine group goes under the list, and the window grows by it.
    generatorWindow().createRoutineAction->trigger();
    QApplication::processEvents();
    EXPECT_GE(generatorWindow().routineGroup->geometry().top(), generatorWindow().foundLabel->geometry().bottom());
    EXPECT_LE(generatorWindow().routineGroup->geometry().bottom(), generatorWindow().centralWidget()->height());
    EXPECT_EQ(generatorWindow().resultList->height(), list.height() + 300);
    // Smaller than the layout it does not go.
    generatorWindow().resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(generatorWindow().width(), smallest.width());
    EXPECT_GE(generatorWindow().centralWidget()->height(), 473);
}

TEST_F(TheGeneratorWindow, ABadExcludedCharacterLeavesTheWindowIdle) {
    generatorWindow().compileButton->click();  // a previous list, to see it cleared
    mainWindow().frameTimer->SetEnabled(true);
    generatorWindow().stopAnimationAction->setChecked(true);
    generatorWindow().excludedEdit->setText("1 2");
    generatorWindow().compileButton->click();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|' ' is not a valid integer value.");
    EXPECT_TRUE(generatorWindow().compileButton->isEnabled());
    EXPECT_FALSE(generatorWindow().stopButton->isEnabled());
    EXPECT_EQ(generatorWindow().resultList->Count(), 0);
    EXPECT_TRUE(generatorWindow().resultList->toolTip().isEmpty());
    EXPECT_FALSE(generatorWindow().saveListAsAction->isEnabled());
    EXPECT_TRUE(mainWindow().frameTimer->Enabled());
}

TEST_F(TheGeneratorWindow, StopKeepsWhatWasFound) {
    generatorWindow().propsSpin->SetValue(5);
    generatorWindow().periodSpin->SetValue(14);
    generatorWindow().maxThrowSpin->SetValue(9);
    // Pressed while the search dispatches window messages.
    QTimer::singleShot(30, generatorWindow().stopButton, [this] {
        EXPECT_TRUE(generatorWindow().searching());
        EXPECT_FALSE(generatorWindow().compileButton->isEnabled());
        generatorWindow().stopButton->click();
    });
    generatorWindow().compileButton->click();
    EXPECT_FALSE(generatorWindow().searching());
    const int found = generatorWindow().progress().FoundCount;
    EXPECT_EQ(generatorWindow().resultList->Count(), found);
    // The count says the search was stopped, with thousands separators.
    EXPECT_EQ(generatorWindow().resultList->toolTip(),
              "stopped after " + QString::fromStdString(dcd::GroupedCount(found)));
    EXPECT_EQ(generatorWindow().foundLabel->text(), generatorWindow().resultList->toolTip());
    EXPECT_EQ(generatorWindow().saveListAsAction->isEnabled(), found >= 1);
    EXPECT_TRUE(generatorWindow().compileButton->isEnabled());
}

TEST_F(TheGeneratorWindow, CanStopTheAnimationWhileGenerating) {
    mainWindow().frameTimer->SetEnabled(true);
    generatorWindow().stopAnimationAction->trigger();
    EXPECT_TRUE(generatorWindow().stopAnimationAction->isChecked());
    generatorWindow().propsSpin->SetValue(5);
    generatorWindow().periodSpin->SetValue(8);
    generatorWindow().maxThrowSpin->SetValue(9);
    bool stoppedDuringSearch = false;
    QTimer::singleShot(0, generatorWindow().stopButton,
                       [&] { stoppedDuringSearch = !mainWindow().frameTimer->Enabled(); });
    generatorWindow().compileButton->click();
    EXPECT_TRUE(stoppedDuringSearch);
    EXPECT_TRUE(mainWindow().frameTimer->Enabled());

    generatorWindow().stopAnimationAction->trigger();
    bool runningDuringSearch = false;
    QTimer::singleShot(0, generatorWindow().stopButton,
                       [&] { runningDuringSearch = mainWindow().frameTimer->Enabled(); });
    generatorWindow().compileButton->click();
    EXPECT_TRUE(runningDuringSearch);
}

TEST_F(TheGeneratorWindow, SavesTheListWithTheNameRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform.Folder = dir.path() + "/";
    generatorWindow().compileButton->click();
    platform.Answers = {dir.filePath("patterns")};
    generatorWindow().saveListAsAction->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/");
    EXPECT_EQ(ReadFile(dir.filePath("patterns.txt")),
              QByteArray("720\r\n630\r\n612\r\n603\r\n531\r\n522\r\n504\r\n441\r\n"));

    // A folder that does not exist: the error box, nothing written.
    platform.Answers = {dir.filePath("missing/list.txt")};
    generatorWindow().saveListAsAction->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].startsWith("Denicomdelo|Cannot create file "));

    // Cancelled: nothing saved.
    generatorWindow().saveListAsAction->trigger();
    EXPECT_EQ(platform.Errors.size(), 1);
}

TEST_F(TheGeneratorWindow, CopiesTheSelectedLinesInFull) {
    generatorWindow().copyResults();
    EXPECT_TRUE(platform.Clipboard.empty());  // nothing selected: nothing copied
    generatorWindow().compileButton->click();
    for (int i = 4; i < 8; ++i) generatorWindow().resultList->SetSelected(i, true);
    generatorWindow().copyResults();
    EXPECT_EQ(platform.Clipboard, "531\r\n522\r\n504\r\n441\r\n");

    // 265 lines of 20 props all reach the clipboard.
    generatorWindow().propsSpin->SetValue(20);
    generatorWindow().maxThrowSpin->SetValue(39);
    generatorWindow().compileButton->click();
    ASSERT_EQ(generatorWindow().resultList->Count(), 265);
    generatorWindow().selectAllResults();
    generatorWindow().copyResults();
    EXPECT_EQ(platform.Clipboard.size(), 265u * 5);
}

TEST_F(TheGeneratorWindow, PressesTellWhichListADragComesFrom) {
    generatorWindow().routineListPressed();
    EXPECT_TRUE(generatorWindow().routine().DraggingFromRoutine);
    generatorWindow().resultListPressed();
    EXPECT_FALSE(generatorWindow().routine().DraggingFromRoutine);
}

TEST_F(TheGeneratorWindow, TheResultListCountsAndClearsItsSelection) {
    LineListView& list = *generatorWindow().resultList;
    for (int i = 0; i < 10; ++i) list.Append(std::to_string(i));
    list.SelectAllLines();
    EXPECT_EQ(list.SelCount(), 10);
    list.SetSelected(4, false);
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
