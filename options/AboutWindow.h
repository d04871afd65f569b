// The About window: the program's name, what it is, its version and date, and
// a link to the program's web page when it has one.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace dcd {

// The program's web page, shown by the About window's link; empty while the
// program has none, and the link is then left out.
inline constexpr const char* HomePage = "";
// Whether an address may be handed to the desktop's URL handler: web pages only.
bool IsWebAddress(const QString& address);

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow();

    QFrame* panel = nullptr;
    QLabel* productName = nullptr;
    QLabel* subtitle = nullptr;
    QLabel* leftIcon = nullptr;
    QLabel* version = nullptr;
    QLabel* rightIcon = nullptr;
    QLabel* credit = nullptr;
    QLabel* homePageLink = nullptr;
    QLabel* dateLabel = nullptr;
    QPushButton* okButton = nullptr;

    void openHomePage();
};

}  // namespace dcd
