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

namespace dcd {

namespace {

class DesktopPlatform : public Platform {
public:
    void ShowMessage(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
        box.exec();
    }
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
    void Beep() override { QApplication::beep(); }
    QString OpenPictureFile(QWidget* parent, const QString& folder) override {
        return ChoosePicture(parent, folder);
    }
    QString SaveFile(QWidget* parent, const QString& folder) override {
        return QFileDialog::getSaveFileName(parent, QString(), folder, QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString OpenFile(QWidget* parent, const QString& folder) override {
        return QFileDialog::getOpenFileName(parent, QString(), folder);
    }
    QString SaveAnimationFile(QWidget* parent, const QString& folder) override {
        return QFileDialog::getSaveFileName(parent, "Export Animation", folder,
                                            "Animated GIF (*.gif);;Animated WebP (*.webp)");
    }
    void SetClipboardText(const std::string& bytes) override {
        QGuiApplication::clipboard()->setText(FromBytes(bytes));
    }
    void OpenUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }
    int ExecModal(QDialog* dialog) override { return dialog->exec(); }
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
