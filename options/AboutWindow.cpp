/*
 * Puts together the About dialog, with version and build date taken from BuildInfo.h, and hands
 * the home page to the desktop on request. Text labels are created first and then passed to Place,
 * which needs their final text and font to measure them. The link is shown only if IsWebAddress
 * accepts the address, and openHomePage applies the same test again before calling the platform.
 * Children belong to the dialog through Qt's parent links.
 */
#include "options/AboutWindow.h"

#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

#include "BuildInfo.h"
#include "desktop/ErrorBox.h"
#include "desktop/LabelFit.h"
#include "desktop/Platform.h"
#include "desktop/Resources.h"

namespace dcd {

// Refuses by default: the address must parse strictly, use http or https in either letter case,
// and name a host. An empty string or a mail address therefore gives false.
bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

namespace {

// A label that reports clicks.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), clicked_(std::move(clicked)) {}

protected:
    // The position is in the label's own coordinates, hence the test against rect(). Other
    // buttons, and releases outside the label, are ignored.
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
    // The designed width serves only to find the centre. For the version label, left 112 and width
    // 53 give centre 138 and half min(134, 131) = 131, so it spans 7 to 269 on the 273 pixel
    // panel. The literal 273 must follow the panel's width if that changes.
    const int centre = left + width / 2;
    const int half = std::min(centre - 4, 273 - 4 - centre);
    // The designed height is a minimum; a taller size hint wins, so larger glyphs are not cut off
    // at the bottom.
    label->setGeometry(centre - half, top, 2 * half, std::max(height, label->sizeHint().height()));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    dcd::ShrinkToFit(label, 2 * half);
    return label;
}

// Gives the title its own family and pixel size, which the dialog's 11 pixel font then does not
// override.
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
    label->setScaledContents(true);
    return label;
}

}  // namespace

AboutWindow::AboutWindow() : QDialog(nullptr) {
    setObjectName("aboutWindow");
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Keeps this window out of Qt's last-window count, so closing it does not end the application
    // and leaving it open does not keep the application running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(290, 245);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());

    panel = new QFrame(this);
    panel->setGeometry(8, 8, 273, 193);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setCursor(dcd::ClubCursor());

    productName = Place(TitleLabel("Denicomdelo", panel, 29), 70, 16, 135, 33);
    subtitle = Place(TitleLabel("Juggling Simulator", panel, 21), 56, 56, 159, 23);
    leftIcon = IconLabel(panel);
    leftIcon->setGeometry(24, 96, 33, 33);
    version = Place(new QLabel(QString("Version %1").arg(dcd::ShortVersion), panel), 112, 96, 53, 13);
    rightIcon = IconLabel(panel);
    rightIcon->setGeometry(216, 96, 33, 33);
    credit = Place(new QLabel("Written by its jugglers", panel), 88, 128, 130, 13);

    const QUrl page(dcd::HomePage);
    const QString shown = page.host() + (page.path() == "/" ? QString() : page.path());
    // The lambda captures the dialog, which owns the label through the panel, so the pointer stays
    // valid for as long as the label can be clicked.
    homePageLink = Place(new LinkLabel(shown, panel, [this] { dcd::Guarded(this, [this] { openHomePage(); }); }), 56,
                         144, 169, 13);
    QFont linkFont = homePageLink->font();
    linkFont.setUnderline(true);
    homePageLink->setFont(linkFont);
    QPalette pal = homePageLink->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    homePageLink->setPalette(pal);
    homePageLink->setCursor(Qt::PointingHandCursor);
    // Uses the same test as openHomePage, so a link that is visible is also one that a click will
    // pass on.
    homePageLink->setVisible(dcd::IsWebAddress(dcd::HomePage));
    // Both markers are filled in one pass, so a percent sign inside the version text is not taken
    // for a marker. The text may outgrow its designed 70 pixels: centre 104 + 35 = 139 gives half
    // 130 and a width of 260.
    dateLabel =
        Place(new QLabel(QString("%1, built %2").arg(dcd::ProgramVersion, dcd::BuildDate), panel), 104, 168, 70, 13);

    okButton = new QPushButton("OK", this);
    okButton->setGeometry(111, 212, 75, 25);
    okButton->setDefault(true);
    okButton->setCursor(dcd::ClubCursor());
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutWindow::openHomePage() {
    const QString address = dcd::HomePage;
    if (dcd::IsWebAddress(address)) dcd::ThePlatform().OpenUrl(address);
}

}  // namespace dcd
