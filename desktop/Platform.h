// The desktop services the windows use: message and error boxes, the beep,
// file and picture dialogs, the clipboard, opening a web address, modal
// dialogs and the executable's folder. Everything that would block a test goes
// through here, so tests can put a recorder in place of the real desktop.
#pragma once

#include <QString>
#include <string>

class QDialog;
class QWidget;

namespace dcd {

class Platform {
public:
    virtual ~Platform() = default;
    // A plain message box with an OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // The application's error box.
    virtual void ShowError(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual void Beep() = 0;
    // File dialogs opening in `folder`. They give the chosen file's full path,
    // or an empty string when the user cancelled.
    virtual QString OpenPictureFile(QWidget* parent, const QString& folder) = 0;
    virtual QString SaveFile(QWidget* parent, const QString& folder) = 0;
    virtual QString OpenFile(QWidget* parent, const QString& folder) = 0;
    // The save dialog of an animation: .gif or .webp, asking before it
    // replaces a file. `path` is the folder it opens in, or a file in it
    // whose name it suggests.
    virtual QString SaveAnimationFile(QWidget* parent, const QString& path) = 0;
    // The save dialog of a ladder diagram: .svg or .png, as above.
    virtual QString SaveLadderFile(QWidget* parent, const QString& path) = 0;
    // A line of text asked for in a small dialog; an empty string when the
    // user cancelled.
    virtual QString AskText(QWidget* parent, const QString& title, const QString& label) = 0;
    // Puts 8-bit text on the clipboard, replacing what was there.
    virtual void SetClipboardText(const std::string& bytes) = 0;
    // Opens a web address with the desktop's handler.
    virtual void OpenUrl(const QString& url) = 0;
    // Shows a dialog modally and returns its result when it closes.
    virtual int ExecModal(QDialog* dialog) = 0;
    // The folder that holds the running executable, with a trailing "/".
    virtual QString ExecutableFolder() = 0;
};

// The platform in use: the real desktop unless a test set another.
Platform& ThePlatform();
// Puts `platform` in place (nullptr restores the real desktop). The caller
// keeps ownership.
void SetPlatform(Platform* platform);

// The folder a picture dialog for `kind` ("backgrounds" or "balls") opens in:
// the one beside the executable when it exists (as in a build folder),
// otherwise the installed one, looked for from the executable's folder and
// then in the desktop's data folders.
QString PictureFolder(const QString& kind);
// The folder the save and open dialogs for lists and routines start in: the
// executable's folder when it is writable and not an installed program's,
// otherwise the user's documents folder (the home folder when there is none).
QString DocumentFolder();
// The folder Export Animation's dialog first opens in: the user's pictures
// folder, or the home folder when there is none.
QString AnimationFolder();

// The 8-bit text of a control and back: every byte maps to one character.
inline std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }
inline QString FromBytes(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace dcd
