/*
 * Builds a fixed-size About dialog by hand-set coordinates and opens the program's web page from
 * it. The constructor makes the labels and passes the text ones through Place, which centres and
 * fits them on the sunken panel. A left click runs from LinkLabel through Guarded to Label3Click,
 * where IsWebAddress must accept the address before the platform receives it. The widgets are
 * children of the dialog or of its panel, so Qt deletes them along with it.
 */
#include "options/AboutUnit.h"

#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

#include "app/ErrorBox.h"
#include "app/LabelFit.h"
#include "app/Platform.h"
#include "app/Resources.h"

namespace dcd {

// Parsing is strict, and scheme and host are both required: a file address fails on its scheme,
// and an http address without a host fails on the last test.
bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

}  // namespace dcd

namespace {

// A label that reports clicks.
class LinkLabel : public QLabel {
public:
    // The callback must hold a callable, because the release handler calls it without a test and
    // an empty std::function throws.
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), clicked_(std::move(clicked)) {}

protected:
    // Acts on release, and only while the pointer is still over the label, so dragging away before
    // letting go cancels the click.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
    }

private:
    std::function<void()> clicked_;
};

// The panel's texts are centred on it; each keeps its designed top and
// height and takes the panel's width, so a wider desktop font still shows
// them whole.
QLabel* Place(QLabel* label, int left, int top, int width, int height) {
    // 273 is Panel1's width and 4 the margin kept on either side. For left 70 and width 135,
    // centre is 70 + 67 = 137 and half is min(133, 132) = 132, so the label runs from 5 to 269.
    // Taking the smaller side keeps the text centred on its designed middle without crossing a
    // margin.
    const int centre = left + width / 2;
    const int half = std::min(centre - 4, 273 - 4 - centre);
    label->setGeometry(centre - half, top, 2 * half, std::max(height, label->sizeHint().height()));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    dcd::ShrinkToFit(label, 2 * half);
    return label;
}

QLabel* TitleLabel(const QString& text, QWidget* parent, int pixelSize) {
    auto* label = new QLabel(text, parent);
    QFont font("Times New Roman");
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(pal);
    return label;
}

QLabel* IconLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(dcd::AboutBallIcon());
    // Stretches the pixmap to the label's rectangle, so the 33 by 33 geometry set by the
    // constructor decides the icon's size.
    label->setScaledContents(true);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(dcd::Program&) : QDialog(nullptr) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(290, 245);
    // Set before the labels are created, so that Place measures their size hints in the font they
    // inherit.
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());

    Panel1 = new QFrame(this);
    Panel1->setGeometry(8, 8, 273, 193);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setCursor(dcd::ClubCursor());

    ProductName = Place(TitleLabel("Denicomdelo", Panel1, 29), 70, 16, 135, 33);
    Label2 = Place(TitleLabel("Juggling Simulator", Panel1, 21), 56, 56, 159, 23);
    Image1 = IconLabel(Panel1);
    Image1->setGeometry(24, 96, 33, 33);
    Version = Place(new QLabel("Version 3.0", Panel1), 112, 96, 53, 13);
    Image2 = IconLabel(Panel1);
    Image2->setGeometry(216, 96, 33, 33);
    Credit = Place(new QLabel("Written by its jugglers", Panel1), 88, 128, 130, 13);

    const QUrl page(dcd::HomePage);
    // Shows the host and path without the scheme; a path of only "/" is dropped, leaving the bare
    // host.
    const QString shown = page.host() + (page.path() == "/" ? QString() : page.path());
    Label3 = Place(new LinkLabel(shown, Panel1, [this] { dcd::Guarded(this, [this] { Label3Click(); }); }),
                   56, 144, 169, 13);
    // Starts from the font the label has after Place, so adding the underline keeps the size
    // chosen there.
    QFont linkFont = Label3->font();
    linkFont.setUnderline(true);
    Label3->setFont(linkFont);
    QPalette pal = Label3->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    Label3->setPalette(pal);
    Label3->setCursor(Qt::PointingHandCursor);
    Label1 = Place(new QLabel("28 / 10 / 2002", Panel1), 104, 168, 70, 13);

    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(111, 212, 75, 25);
    OKButton->setDefault(true);
    OKButton->setCursor(dcd::ClubCursor());
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::Label3Click() {
    const QString address = dcd::HomePage;
    if (dcd::IsWebAddress(address)) dcd::ThePlatform().OpenUrl(address);
}
