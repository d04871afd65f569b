#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/windows/WindowFixture.h"

namespace {

QStringList ResultLines(TListBox& list) {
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

using GeneratorWindow = WindowTest;

TEST_F(GeneratorWindow, CompilesTheDefaults) {
    EXPECT_EQ(form4().windowTitle(), "Siteswap Generator");
    EXPECT_FALSE(form4().SaveListAs1->isEnabled());
    EXPECT_FALSE(form4().Button2->isEnabled());
    form4().Button1->click();
    EXPECT_EQ(ResultLines(*form4().ListBox1),
              QStringList({"720", "630", "612", "603", "531", "522", "504", "441"}));
    EXPECT_EQ(form4().ListBox1->toolTip(), "8 found");
    EXPECT_EQ(program->Generator.FoundCount, 8);
    EXPECT_TRUE(form4().SaveListAs1->isEnabled());
    EXPECT_TRUE(form4().Button1->isEnabled());
    EXPECT_FALSE(form4().Button2->isEnabled());
}

TEST_F(GeneratorWindow, AnEmptyResultLeavesSaveDisabled) {
    form4().SpinEdit2->SetValue(2);
    form4().SpinEdit3->SetValue(3);
    form4().Button1->click();
    EXPECT_EQ(form4().ListBox1->Count(), 0);
    EXPECT_EQ(form4().ListBox1->toolTip(), "0 found");
    EXPECT_FALSE(form4().SaveListAs1->isEnabled());
}

TEST_F(GeneratorWindow, ABadExcludedCharacterLeavesTheWindowIdle) {
    form4().Button1->click();  // a previous list, to see it cleared
    form1().Timer1->SetEnabled(true);
    form4().Stopanimationwhilegenerating1->setChecked(true);
    form4().Edit1->setText("1 2");
    form4().Button1->click();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|' ' is not a valid integer value.");
    EXPECT_TRUE(form4().Button1->isEnabled());
    EXPECT_FALSE(form4().Button2->isEnabled());
    EXPECT_EQ(form4().ListBox1->Count(), 0);
    EXPECT_TRUE(form4().ListBox1->toolTip().isEmpty());
    EXPECT_FALSE(form4().SaveListAs1->isEnabled());
    EXPECT_TRUE(form1().Timer1->Enabled());
}

TEST_F(GeneratorWindow, StopKeepsWhatWasFound) {
    form4().SpinEdit1->SetValue(5);
    form4().SpinEdit2->SetValue(14);
    form4().SpinEdit3->SetValue(9);
    // Pressed while the search dispatches window messages.
    QTimer::singleShot(30, form4().Button2, [this] {
        EXPECT_TRUE(form4().Searching());
        EXPECT_FALSE(form4().Button1->isEnabled());
        form4().Button2->click();
    });
    form4().Button1->click();
    EXPECT_FALSE(form4().Searching());
    const int found = program->Generator.FoundCount;
    EXPECT_EQ(form4().ListBox1->Count(), found);
    EXPECT_EQ(form4().ListBox1->toolTip(), QString("%1 found").arg(found));
    EXPECT_EQ(form4().SaveListAs1->isEnabled(), found >= 1);
    EXPECT_TRUE(form4().Button1->isEnabled());
}

TEST_F(GeneratorWindow, CanStopTheAnimationWhileGenerating) {
    form1().Timer1->SetEnabled(true);
    form4().Stopanimationwhilegenerating1->trigger();
    EXPECT_TRUE(form4().Stopanimationwhilegenerating1->isChecked());
    form4().SpinEdit1->SetValue(5);
    form4().SpinEdit2->SetValue(8);
    form4().SpinEdit3->SetValue(9);
    bool stoppedDuringSearch = false;
    QTimer::singleShot(0, form4().Button2, [&] { stoppedDuringSearch = !form1().Timer1->Enabled(); });
    form4().Button1->click();
    EXPECT_TRUE(stoppedDuringSearch);
    EXPECT_TRUE(form1().Timer1->Enabled());

    form4().Stopanimationwhilegenerating1->trigger();
    bool runningDuringSearch = false;
    QTimer::singleShot(0, form4().Button2, [&] { runningDuringSearch = form1().Timer1->Enabled(); });
    form4().Button1->click();
    EXPECT_TRUE(runningDuringSearch);
}

TEST_F(GeneratorWindow, SavesTheListWithTheNameRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform.Folder = dir.path() + "/";
    form4().Button1->click();
    platform.Answers = {dir.filePath("patterns")};
    form4().SaveListAs1->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/");
    EXPECT_EQ(ReadFile(dir.filePath("patterns.txt")),
              QByteArray("720\r\n630\r\n612\r\n603\r\n531\r\n522\r\n504\r\n441\r\n"));

    // A folder that does not exist: the error box, nothing written.
    platform.Answers = {dir.filePath("missing/list.txt")};
    form4().SaveListAs1->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].startsWith("Denicomdelo|Cannot create file "));

    // Cancelled: nothing saved.
    form4().SaveListAs1->trigger();
    EXPECT_EQ(platform.Errors.size(), 1);
}

TEST_F(GeneratorWindow, CopiesTheSelectedLinesInFull) {
    form4().Copy1Click();
    EXPECT_TRUE(platform.Clipboard.empty());  // nothing selected: nothing copied
    form4().Button1->click();
    for (int i = 4; i < 8; ++i) form4().ListBox1->SetSelected(i, true);
    form4().Copy1Click();
    EXPECT_EQ(platform.Clipboard, "531\r\n522\r\n504\r\n441\r\n");

    // 265 lines of 20 props all reach the clipboard.
    form4().SpinEdit1->SetValue(20);
    form4().SpinEdit3->SetValue(39);
    form4().Button1->click();
    ASSERT_EQ(form4().ListBox1->Count(), 265);
    form4().SelectAll2Click();
    form4().Copy1Click();
    EXPECT_EQ(platform.Clipboard.size(), 265u * 5);
}

TEST_F(GeneratorWindow, PressesTellWhichListADragComesFrom) {
    form4().ListBox2MouseDown();
    EXPECT_TRUE(program->Generator.DraggingFromRoutine);
    form4().ListBox1MouseDown();
    EXPECT_FALSE(program->Generator.DraggingFromRoutine);
}

TEST_F(GeneratorWindow, TheResultListCountsAndClearsItsSelection) {
    TListBox& list = *form4().ListBox1;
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
