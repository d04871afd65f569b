#include <QImage>
#include <QTemporaryDir>

#include "app/ErrorBox.h"
#include "generator/core/ListBoxLines.h"
#include "tests/windows/WindowFixture.h"

TEST(ErrorBox, AppendsAFullStopAfterCharactersAboveIt) {
    struct Case { const char* message; const char* shown; };
    const Case cases[] = {
        {"'A' is not a valid integer value", "'A' is not a valid integer value."},
        {"Done.", "Done."},
        {"Stream write error", "Stream write error."},
        {"Cannot create file /x/y.txt", "Cannot create file /x/y.txt."},
        {"ends with a dash -", "ends with a dash -"},  // '-' sorts below '.'
        {"odd ending /", "odd ending /."},           // '/' sorts above '.'
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dcd::ErrorBoxText(c.message), QString(c.shown)) << c.message;
}

TEST(ErrorBox, ReportsAFailedHandlerWithTheApplicationTitle) {
    RecordingPlatform platform;
    dcd::Guarded(nullptr, [] { throw dcd::InvalidInteger("A"); });
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|'A' is not a valid integer value.");
}

using MainWindow = WindowTest;

namespace {

// A one-colour picture file in `dir`; gives its path.
QString SavePicture(const QTemporaryDir& dir, const char* name, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path)) << name;
    return path;
}

}  // namespace

TEST_F(MainWindow, LaysTheStageOutForTheWindowSize) {
    struct Case { int w, h; QRect stage; int editTop, editWidth; };
    const Case cases[] = {
        {808, 580, QRect(240, 8, 322, 482), 502, 235},
        {600, 400, QRect(195, 7, 203, 304), 323, 116},
    };
    for (const auto& c : cases) {
        form1().FormResize(c.w, c.h);
        EXPECT_EQ(form1().Image1->geometry(), c.stage) << c.w << "x" << c.h;
        EXPECT_EQ(form1().Edit1->y(), c.editTop);
        EXPECT_EQ(form1().Edit1->width(), c.editWidth);
        EXPECT_EQ(unit().ImageWidth, c.stage.width());
    }
    form1().FormResize(808, 580);
    EXPECT_EQ(form1().Image2->pos(), QPoint(479, 502));
    EXPECT_EQ(form1().Button1->pos(), QPoint(506, 502));
}

TEST_F(MainWindow, StartsWithTheMenusAndControlsOfTheProgram) {
    EXPECT_EQ(form1().windowTitle(), "Denicomdelo");
    EXPECT_EQ(form1().Edit1->text(), "5");
    EXPECT_EQ(form1().Button1->text(), "Juggle");
    EXPECT_EQ(form1().File1->title(), "File ");
    EXPECT_EQ(form1().Patterns1->title(), "Patterns ");
    EXPECT_EQ(form1().About1->text(), "   ");
    EXPECT_EQ(form1().Generator1->text(), "Generator");
    ASSERT_EQ(form1().Patterns1->actions().size(), 10);
    EXPECT_EQ(form1().Patterns1->actions()[0]->text(), "Random");
    EXPECT_EQ(form1().Patterns1->actions()[2]->objectName(), "N11");
    // The valid picture shows from creation on.
    EXPECT_EQ(form1().Image2->pixmap().toImage(), form1().Image3.toImage());
    EXPECT_TRUE(unit().FirstActivation);
}

TEST_F(MainWindow, FirstActivationJugglesFiveAndFillsTheOptions) {
    Start();
    EXPECT_FALSE(unit().FirstActivation);
    EXPECT_EQ(unit().Sequence, "5");
    EXPECT_EQ(form3().SpinEdit4->Value(), 9);
    EXPECT_EQ(form3().SpinEdit3->Value(), 25);
    EXPECT_EQ(form3().SpinEdit1->Value(), 93);
    EXPECT_EQ(form3().SpinEdit2->Value(), 51);
    EXPECT_EQ(unit().FramesPerBeat, 9);
    EXPECT_EQ(unit().BallSize, 25);
    EXPECT_EQ(unit().LeftThrowX, 102);
    EXPECT_EQ(unit().RightThrowX, 195);
    // Later activations change nothing.
    form1().Edit1->setText("3");
    form1().FormActivate();
    EXPECT_EQ(unit().Siteswap, "5");
}

TEST_F(MainWindow, RefusesALeadingZeroWithABeepAndTheMessage) {
    Start();
    Juggle("051");
    EXPECT_EQ(platform.Beeps, 1);
    ASSERT_EQ(platform.Messages.size(), 1);
    EXPECT_EQ(platform.Messages[0], "You cannot start a siteswap with a '0'");
    EXPECT_EQ(form1().Edit1->text(), "5");
    EXPECT_TRUE(platform.Errors.isEmpty());
}

TEST_F(MainWindow, ShowsACharacterThatIsNotAThrowInTheErrorBox) {
    Start();
    Juggle("5A1");
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|'A' is not a valid integer value.");
    EXPECT_EQ(unit().Siteswap, "5");
}

TEST_F(MainWindow, ShowsWhetherThePatternIsValid) {
    Start();
    Juggle("}|{zyxw");
    EXPECT_EQ(form1().Image2->pixmap().toImage(), form1().Image4.toImage());
    Juggle("531");
    EXPECT_EQ(form1().Image2->pixmap().toImage(), form1().Image3.toImage());
}

TEST_F(MainWindow, PresetsPutTheirPatternInTheBoxAndJuggleIt) {
    Start();
    form1().Random1->trigger();
    EXPECT_TRUE(unit().RandomMode);
    form1().PresetItems[1]->trigger();  // "~1"
    EXPECT_EQ(form1().Edit1->text(), "~1");
    EXPECT_FALSE(unit().RandomMode);
    EXPECT_EQ(unit().BallCount, 20);
    EXPECT_EQ(unit().MaxThrow, 39);
    form1().PresetItems[0]->trigger();  // "5 ball routine"
    EXPECT_EQ(unit().Siteswap.size(), 86u);
    EXPECT_EQ(unit().BallCount, 5);
}

TEST_F(MainWindow, AFrameNeverRunsInsideAnotherFrame) {
    Start();
    // A routine whose only entry is refused: each time the routine moves on
    // inside a frame, the refusal's message box shows while the timer goes on.
    form4().ListBox2->Append("051");
    form4().SpinEdit4->SetValue(1);
    form4().Button3Click();
    ASSERT_EQ(platform.Messages.size(), 1);
    int nestedTicks = 0;
    bool nestedFrameRan = false;
    platform.WhileModal = [&] {
        const double before = unit().Balls[0].Time;
        form1().Timer1Timer();
        ++nestedTicks;
        nestedFrameRan = nestedFrameRan || unit().Balls[0].Time != before;
    };
    for (int frame = 0; frame < 2000 && platform.Messages.size() < 3; ++frame) form1().Timer1Timer();
    EXPECT_GE(platform.Messages.size(), 3);
    EXPECT_GE(nestedTicks, 2);
    EXPECT_FALSE(nestedFrameRan);
    // After the box closed, frames run again.
    platform.WhileModal = nullptr;
    const double before = unit().Balls[0].Time;
    form1().Timer1Timer();
    EXPECT_NE(unit().Balls[0].Time, before);
}

TEST_F(MainWindow, TheDwellRatioReadsTheDesktopsSeparatorToo) {
    Start();
    form3().Edit1->setText("0,5");
    QLocale::setDefault(QLocale(QLocale::German));
    Juggle("531");
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(unit().DwellRatio, 0.5);
}

TEST_F(MainWindow, AcceptsASinglePatternDraggedFromTheResultList) {
    Start();
    TListBox& results = *form4().ListBox1;
    for (const char* line : {"531", "441", "522"}) results.Append(line);
    EXPECT_FALSE(form1().Edit1DragOver(&results));  // nothing selected
    results.SetSelected(1, true);
    EXPECT_TRUE(form1().Edit1DragOver(&results));
    EXPECT_FALSE(form1().Edit1DragOver(form1().Button1));  // not a list
    program->Generator.DraggingFromRoutine = true;
    EXPECT_FALSE(form1().Edit1DragOver(&results));
    program->Generator.DraggingFromRoutine = false;
    results.SetSelected(2, true);
    EXPECT_FALSE(form1().Edit1DragOver(&results));  // two lines
    results.SetSelected(2, false);

    form1().Edit1DragDrop(form1().Edit1, &results);
    EXPECT_EQ(form1().Edit1->text(), "441");
    EXPECT_EQ(unit().Siteswap, "441");
    // The text comes from the result list even when the routine list is the source.
    results.SetSelected(1, false);
    results.SetSelected(0, true);
    form1().Edit1DragDrop(form1().Edit1, form4().ListBox2);
    EXPECT_EQ(unit().Siteswap, "531");
}

TEST_F(MainWindow, OpensTheOtherWindows) {
    form1().Options1->trigger();
    EXPECT_TRUE(form3().isVisible());
    form1().Generator1->trigger();
    EXPECT_TRUE(form4().isVisible());
    form1().About1->trigger();
    EXPECT_EQ(platform.ModalShows, 1);
    EXPECT_TRUE(form3().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form4().windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindow, LoadsBackgroundAndBallPictures) {
    Start();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform.Folder = dir.path() + "/";

    platform.Answers = {SavePicture(dir, "back.png", QSize(10, 5), QColor(10, 200, 30))};
    form1().LoadBackgound1->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/backgrounds");
    EXPECT_EQ(unit().imgback.Pixel(9, 4), dcd::Rgb(10, 200, 30));
    // Outside a smaller picture the default gradient shows.
    EXPECT_EQ(unit().imgback.Pixel(10, 0), dcd::Rgb(0, 0, 1));
    EXPECT_EQ(unit().Stage.Pixel(0, 0), dcd::Rgb(10, 200, 30));

    platform.Answers = {SavePicture(dir, "ball.bmp", QSize(7, 7), QColor(0, 255, 0))};
    form1().LoadBall1->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/balls");
    const int centre = unit().BallSize / 2;
    EXPECT_EQ(unit().ScaledBall.Pixel(centre, centre), dcd::Rgb(0, 255, 0));
    EXPECT_EQ(unit().ScaledBall.Width(), unit().BallSize);

    // A file that is not a picture: a clear message, the old picture stays.
    const QString badPath = dir.filePath("notes.png");
    QFile bad(badPath);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    platform.Answers = {badPath};
    form1().LoadBackgound1->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].contains("notes.png"));
    EXPECT_EQ(unit().imgback.Pixel(9, 4), dcd::Rgb(10, 200, 30));

    // Cancelling changes nothing.
    form1().LoadBackgound1->trigger();
    EXPECT_EQ(unit().imgback.Pixel(9, 4), dcd::Rgb(10, 200, 30));
}

TEST(AboutBox, ShowsTheProgramAndOpensOnlyWebPages) {
    RecordingPlatform platform;
    dcd::Program program;
    program.Form1->StopTimer();
    TAboutBox& about = *program.AboutBox;
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.ProductName->text(), "Denicomdelo");
    EXPECT_EQ(about.Label2->text(), "Juggling Simulator");
    EXPECT_EQ(about.Version->text(), "Version 3.0");
    EXPECT_EQ(about.Label1->text(), "28 / 10 / 2002");
    EXPECT_TRUE(about.OKButton->isDefault());
    EXPECT_FALSE(about.Label3->text().startsWith("http"));
    about.Label3Click();
    ASSERT_EQ(platform.OpenedUrls.size(), 1);
    EXPECT_EQ(platform.OpenedUrls[0], QString(dcd::HomePage));

    struct Case { const char* address; bool web; };
    const Case cases[] = {{"https://example.org/x", true}, {"http://example.org", true},
                          {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
                          {"ftp://example.org/", false}, {"https://", false}};
    for (const auto& c : cases) EXPECT_EQ(dcd::IsWebAddress(c.address), c.web) << c.address;
}
