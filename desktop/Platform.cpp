/*
 * Carries the Platform calls to Qt's dialogs, clipboard and URL handler, and works out the folders
 * that file dialogs start in. ThePlatform() hands out the desktop implementation unless
 * SetPlatform() has put another in place. PictureFolder() and DocumentFolder() ask it for the
 * executable's folder, so a replacement also decides where they look first. Boxes and dialogs run
 * modally, so those calls return only once the user has answered.
 */
#include "desktop/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "BuildInfo.h"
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
    // Saving accepts a name that does not exist yet and asks nothing when the file does exist, so
    // the caller learns only the path. Opening accepts existing files only.
    if (mode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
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
    QString OpenPictureFile(QWidget* parent, const QString& folder) override { return ChoosePicture(parent, folder); }
    QString SaveFile(QWidget* parent, const QString& folder) override {
        return ChooseFile(parent, folder, QFileDialog::AcceptSave);
    }
    QString OpenFile(QWidget* parent, const QString& folder) override {
        return ChooseFile(parent, folder, QFileDialog::AcceptOpen);
    }
    QString SaveAnimationFile(QWidget* parent, const QString& path) override {
        // Unlike ChooseFile(), this keeps Qt's question before replacing a file. The chosen filter
        // is not passed back, so only the path's ending can tell the caller which format was
        // meant.
        return QFileDialog::getSaveFileName(parent, "Export Animation", path,
                                            "Animated GIF (*.gif);;Animated WebP (*.webp)");
    }
    QString SaveLadderFile(QWidget* parent, const QString& path) override {
        return QFileDialog::getSaveFileName(parent, "Export Ladder Diagram", path,
                                            "SVG drawing (*.svg);;PNG picture (*.png)");
    }
    QString AskText(QWidget* parent, const QString& title, const QString& label) override {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setInputMode(QInputDialog::TextInput);
        // Wide enough for the window manager to show the title whole.
        const QSize fits = dialog.sizeHint();
        // With a size hint of 250 and a title 200 pixels wide, the dialog becomes 200 + 110 = 310
        // wide. The resize must come before the placing below, which centres by the dialog's size
        // at that moment.
        dialog.resize(std::max(fits.width(), TitleBarWidth(title)), fits.height());
        PlaceAboveFloatingWindows(&dialog, OpenerOf(parent), true);
        // Accepting an empty line gives the same empty result as cancelling.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }
    void SetClipboardText(const std::string& bytes) override {
        QGuiApplication::clipboard()->setText(FromBytes(bytes));
    }
    void OpenUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }
    int ExecModal(QDialog* dialog) override {
        QWidget* opener = OpenerOf(dialog->parentWidget());
        // The caller built this dialog, perhaps without a parent, so it is centred here
        // explicitly. A size set by the caller counts only if it was set before this call.
        PlaceAboveFloatingWindows(dialog, opener, true);
        return dialog->exec();
    }
    // applicationDirPath() has no slash at its end, and PictureFolder() appends the folder name
    // directly.
    QString ExecutableFolder() override { return QCoreApplication::applicationDirPath() + "/"; }
};

// Borrowed, not owned: a platform set here must outlive its use, or be taken out with
// SetPlatform(nullptr) first. Null selects the real desktop.
Platform* current = nullptr;

}  // namespace

Platform& ThePlatform() {
    static DesktopPlatform desktop;
    return current ? *current : desktop;
}

void SetPlatform(Platform* platform) { current = platform; }

namespace {

// The installed data folder as seen from the executable's folder (it need not exist).
QString InstalledDataFolder(const QString& executableFolder) {
    // cleanPath() works on the text alone, which is why the folder need not exist. It also drops a
    // trailing slash, so callers add their own before a name.
    return QDir::cleanPath(executableFolder + DataFolderFromExecutable);
}

}  // namespace

QString PictureFolder(const QString& kind) {
    const QString executableFolder = ThePlatform().ExecutableFolder();
    QString beside = executableFolder + kind;
    if (QFileInfo(beside).isDir()) return beside;
    QString installed = InstalledDataFolder(executableFolder) + "/" + kind;
    if (QFileInfo(installed).isDir()) return installed;
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, "denicomdelo/" + kind,
                                                 QStandardPaths::LocateDirectory);
    // When no candidate exists, the path beside the executable is returned anyway: for "/usr/bin/"
    // and "balls" that is "/usr/bin/balls". Callers must not take the result as proof that the
    // folder exists.
    return found.isEmpty() ? beside : found;
}

QString DocumentFolder() {
    QString executableFolder = ThePlatform().ExecutableFolder();
    const QFileInfo folder(executableFolder);
    // An installed program's folder (/usr/bin) is no place for the user's files,
    // even for a user who may write there.
    const bool installed = QFileInfo(InstalledDataFolder(executableFolder)).isDir();
    // Being writable is not enough: an existing installed data folder marks the program as
    // installed and sends the files to the user's own folders.
    if (folder.isDir() && folder.isWritable() && !installed) return executableFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString AnimationFolder() {
    // The test for an empty path is needed because QDir treats one as the current directory, which
    // would pass the exists() check.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

}  // namespace dcd
