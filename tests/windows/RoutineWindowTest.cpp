#include <QFile>
#include <QTemporaryDir>

#include "tests/windows/WindowFixture.h"

namespace {

QStringList Lines(TListBox& list) {
    QStringList lines;
    for (const std::string& line : list.Model().Lines()) lines << QString::fromLatin1(line.c_str());
    return lines;
}

}  // namespace

class RoutineWindow : public WindowTest {
protected:
    // Compiles the defaults and drops the selected result lines into the routine.
    void DropResults(std::initializer_list<int> rows, QPoint at = QPoint(5, 5)) {
        for (int row : rows) form4().ListBox1->SetSelected(row, true);
        form4().ListBox1MouseDown();
        ASSERT_TRUE(form4().ListBox2DragOver(form4().ListBox1));
        form4().ListBox2DragDrop(form4().ListBox1, at);
    }
    void Compile() { form4().Button1->click(); }
};

TEST_F(RoutineWindow, CreateRoutineShowsTheGroupAndTheCrossHidesIt) {
    form4().show();
    const int shortHeight = form4().height();
    form4().CreateRoutine1->trigger();
    EXPECT_TRUE(form4().GroupBox4->isVisible());
    EXPECT_GT(form4().height(), shortHeight);
    form4().SpeedButton1->click();
    EXPECT_FALSE(form4().GroupBox4->isVisible());
    EXPECT_EQ(form4().height(), shortHeight);
}

TEST_F(RoutineWindow, DroppedResultsBuildARoutineThatCanBePerformedAndHeld) {
    Start();
    Compile();  // 720 630 612 603 531 522 504 441
    EXPECT_FALSE(form4().Button3->isEnabled());
    DropResults({4, 7});  // 531, 441 into the empty routine
    EXPECT_EQ(Lines(*form4().ListBox2), QStringList({"531", "441"}));
    EXPECT_EQ(form4().ListBox1->SelCount(), 0);
    EXPECT_TRUE(form4().Button3->isEnabled());
    EXPECT_TRUE(form4().SaveRoutineAs1->isEnabled());
    // Onto the lower part of the first line: after it.
    DropResults({6}, QPoint(5, 8));
    EXPECT_EQ(Lines(*form4().ListBox2), QStringList({"531", "504", "441"}));

    form4().SpinEdit4->SetValue(1);
    form4().Button3->click();
    EXPECT_EQ(form4().Button3->text(), "Hold");
    EXPECT_EQ(form1().Edit1->text(), "531");
    EXPECT_EQ(unit().Siteswap, "531");
    EXPECT_EQ(Lines(*form4().ListBox2)[0], QString::fromLatin1("531 \xAB"));

    // Frames play the entry and move on to the next one.
    for (int frame = 0; frame < 3000 && unit().Siteswap == "531"; ++frame) form1().Timer1Timer();
    EXPECT_EQ(unit().Siteswap, "504");
    EXPECT_EQ(Lines(*form4().ListBox2), QStringList({"531", QString::fromLatin1("504 \xAB"), "441"}));

    form4().Button3->click();
    EXPECT_EQ(form4().Button3->text(), "Perform");
    for (int frame = 0; frame < 1500; ++frame) form1().Timer1Timer();
    EXPECT_EQ(unit().Siteswap, "504");  // held
}

TEST_F(RoutineWindow, SavesAndOpensRoutineFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform.Folder = dir.path() + "/";
    Start();
    Compile();
    DropResults({4, 0});  // 720, 531
    form4().Button3->click();  // performs 720, marked
    platform.Answers = {dir.filePath("routine")};
    form4().SaveRoutineAs1->trigger();
    QFile saved(dir.filePath("routine.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("720\r\n531\r\n"));
    EXPECT_EQ(Lines(*form4().ListBox2)[0], QString::fromLatin1("720 \xAB"));

    form4().SpeedButton1->click();
    platform.Answers = {dir.filePath("routine.txt")};
    form4().OpenRoutine1->trigger();
    EXPECT_TRUE(form4().GroupBox4->isVisibleTo(&form4()));
    EXPECT_EQ(Lines(*form4().ListBox2), QStringList({"720", "531"}));
    EXPECT_EQ(form4().Button3->text(), "Perform");
    EXPECT_FALSE(program->Common.RoutineActive);
    EXPECT_EQ(program->Common.RoutineIndex, -1);

    // A file that is not there: the error box and an emptied routine.
    platform.Answers = {dir.filePath("gone.txt")};
    form4().OpenRoutine1->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].startsWith("Denicomdelo|Cannot open file "));
    EXPECT_EQ(form4().ListBox2->Count(), 0);
    EXPECT_FALSE(form4().Button3->isEnabled());
    EXPECT_FALSE(form4().SaveRoutineAs1->isEnabled());
}

TEST_F(RoutineWindow, PopupCommandsWorkOnTheSelection) {
    Compile();
    DropResults({0, 4, 7});  // 720 531 441
    form4().ListBox2->SetSelected(1, true);
    form4().RotateSelected1Click();
    EXPECT_EQ(Lines(*form4().ListBox2), QStringList({"720", "153", "441"}));
    EXPECT_TRUE(form4().ListBox2->Selected(1));
    form4().Copy2Click();
    EXPECT_EQ(platform.Clipboard, "153\r\n");
    form4().DeleteSelected1Click();
    EXPECT_EQ(Lines(*form4().ListBox2), QStringList({"720", "441"}));
    form4().SelectAll1Click();
    form4().DeleteSelected1Click();
    EXPECT_EQ(form4().ListBox2->Count(), 0);
    EXPECT_FALSE(form4().Button3->isEnabled());
}
