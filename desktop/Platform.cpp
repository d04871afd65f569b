#include "desktop/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QUrl>

#include "desktop/PictureDialog.h"
#include "desktop/WindowFlags.h"

namespace dcd {

namespace {

// A box or file dialog is the child of the window that opened it, which it
// opens centred on, and floats above the program's floating windows.
void ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* parent) {
    QWidget* opener = OpenerOf(parent);
    QMessageBox box(icon, caption, text, QMessageBox::Ok, opener);
    PlaceAboveFloatingWindows(&box, opener, false);
    box.exec();
}

QString ChooseFile(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode) {
    QWidget* opener = OpenerOf(parent);
    QFileDialog dialog(opener, QString(), folder);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    else dialog.setFileMode(QFileDialog::ExistingFile);
    PlaceAboveFloatingWindows(&dialog, opener, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

class DesktopPlatform : public Platform {
public:
    void ShowMessage(QWidget* parent, const QString& text) override {
        ShowBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, parent);
    }
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override {
        ShowBox(QMessageBox::Critical, caption, text, parent);
    }
    void Beep() override { QApplication::beep(); }
    QString OpenPictureFile(QWidget* parent, const QString& folder) override {
        return ChoosePicture(parent, folder);
    }
    QString SaveFile(QWidget* parent, const QString& folder) override {
        return ChooseFile(parent, folder, QFileDialog::AcceptSave);
    }
    QString OpenFile(QWidget* parent, const QString& folder) override {
        return ChooseFile(parent, folder, QFileDialog::AcceptOpen);
    }
    void SetClipboardText(const std::string& bytes) override {
        QGuiApplication::clipboard()->setText(FromBytes(bytes));
    }
    void OpenUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }
    int ExecModal(QDialog* dialog) override {
        QWidget* opener = OpenerOf(dialog->parentWidget());
        PlaceAboveFloatingWindows(dialog, opener, true);
        return dialog->exec();
    }
    QString ExecutableFolder() override { return QCoreApplication::applicationDirPath() + "/"; }
};

Platform* current = nullptr;

}  // namespace

Platform& ThePlatform() {
    static DesktopPlatform desktop;
    return current ? *current : desktop;
}

void SetPlatform(Platform* platform) { current = platform; }

}  // namespace dcd
