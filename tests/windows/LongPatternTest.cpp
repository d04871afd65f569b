// A long pasted pattern in the pattern box: its verdict is reached away from
// the window's thread and shown when ready, and a verdict for a text since
// replaced never shows.
#include <QLabel>
#include <QTest>
#include <string>

#include "animator/PatternVerdict.h"
#include "animator/StatusLine.h"
#include "tests/windows/WindowFixture.h"

namespace {

// `pairs` pairs of a four-ball fountain, the last one `last`.
std::string Fountain(int pairs, const std::string& last) {
    std::string text;
    for (int i = 1; i < pairs; ++i) text += "(4,4)";
    return text + last;
}

}  // namespace

class ALongPattern : public WindowTest {
protected:
    QLabel& reason() { return *mainUi().statusLine->findChild<QLabel*>("reasonLabel"); }
    QLabel& offers() { return *mainUi().statusLine->findChild<QLabel*>("offersLabel"); }
    bool iconSaysValid() { return mainUi().validityIcon->pixmap().toImage() == mainUi().validPicture.toImage(); }
    bool iconSaysNotValid() { return mainUi().validityIcon->pixmap().toImage() == mainUi().notValidPicture.toImage(); }
    // Lets the worker finish and its verdict, if any, reach the window.
    void WaitForTheVerdict() {
        QTRY_VERIFY_WITH_TIMEOUT(!mainUi().statusLine->checking(), 20000);
        QApplication::processEvents();
    }
};

TEST_F(ALongPattern, ShowsItsReasonAndOffersWhenReadyAndTheOfferIsTakenWhole) {
    Start();
    const std::string text = Fountain(10000, "(4,3)");
    mainUi().patternEdit->setText(QString::fromLatin1(text));
    // Nothing of the text before stays meanwhile.
    EXPECT_TRUE(reason().text().isEmpty());
    EXPECT_TRUE(offers().isHidden());
    WaitForTheVerdict();
    EXPECT_TRUE(iconSaysNotValid());
    EXPECT_TRUE(reason().text().contains("beat 20002: the 3 from the right hand is odd"))
        << reason().text().toStdString();
    EXPECT_EQ(mainUi().validityIcon->toolTip(), reason().text());
    ASSERT_FALSE(mainUi().statusLine->offers().empty());
    const std::string offer = mainUi().statusLine->offers()[0];
    EXPECT_TRUE(offer == Fountain(10000, "(4,4)")) << offer.substr(offer.size() - 20);
    // The link shows where the offer differs, not 50,000 characters.
    EXPECT_FALSE(offers().isHidden());
    EXPECT_LT(offers().text().size(), 200);
    EXPECT_TRUE(offers().text().contains("...(4,4)(4,4)")) << offers().text().toStdString();
    // The link puts the whole offer in the box (Juggle refuses a pattern
    // that long, with its reason).
    emit offers().linkActivated("0");
    WaitForTheVerdict();
    EXPECT_TRUE(mainUi().patternEdit->text() == QString::fromLatin1(offer));
    EXPECT_TRUE(iconSaysValid());
    EXPECT_TRUE(reason().text().isEmpty()) << reason().text().toStdString();
}

TEST_F(ALongPattern, AVerdictForAReplacedTextNeverShows) {
    Start();
    // A long invalid pattern replaced at once by a short valid one: the
    // short one's verdict stands after the long one's is reached.
    mainUi().patternEdit->setText(QString::fromLatin1(Fountain(10000, "(4,3)")));
    mainUi().patternEdit->setText("531");
    EXPECT_TRUE(iconSaysValid());
    WaitForTheVerdict();
    EXPECT_TRUE(iconSaysValid());
    EXPECT_EQ(mainUi().validityIcon->toolTip(), "A valid siteswap");
    EXPECT_TRUE(reason().text().isEmpty()) << reason().text().toStdString();
    EXPECT_TRUE(offers().isHidden());
    EXPECT_TRUE(mainUi().statusLine->offers().empty());

    // One long pattern replaced by another: the second one's verdict shows.
    mainUi().patternEdit->setText(QString::fromLatin1(Fountain(9000, "(4,3)")));
    mainUi().patternEdit->setText(QString::fromLatin1(Fountain(9000, "(4,4)")));
    WaitForTheVerdict();
    EXPECT_TRUE(iconSaysValid());
    EXPECT_TRUE(reason().text().isEmpty()) << reason().text().toStdString();
    EXPECT_TRUE(mainUi().statusLine->offers().empty());
}

TEST(AnOfferCaption, ShowsAShortOfferWholeAndALongOneWhereItDiffers) {
    const std::string fountain = Fountain(100, "(4,4)");
    struct Case {
        std::string pattern, offer, caption;
    };
    const Case cases[] = {
        {"543", "453", "453"},
        {"(4,3)", "(4,4)", "(4,4)"},
        // Changed at the end, in the middle, at the start.
        {Fountain(100, "(4,3)"), fountain, "...(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)"},
        {Fountain(50, "(4,3)") + Fountain(50, "(4,4)"), fountain, "...)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4..."},
        {"(3,3)" + Fountain(99, "(4,4)"), fountain, "(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)..."},
        // An offer one throw longer.
        {Fountain(20, "(4,4)"), Fountain(20, "(4,4)(4,4)"), "...(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)(4,4)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dcd::OfferCaption(c.pattern, c.offer), c.caption) << c.pattern.size() << " characters";
}
