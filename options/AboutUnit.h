// The About window: the program's name, what it is, its version and date, and
// a link to the program's web page.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace dcd {
class Program;
// The program's web page, shown by the About window's link.
inline constexpr const char* HomePage = "https://denicomdelo.example.org/";
// Whether an address may be handed to the desktop's URL handler: web pages only.
bool IsWebAddress(const QString& address);
}  // namespace dcd

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(dcd::Program& program);

    QFrame* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Credit = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;

    void Label3Click();
};
