// A desktop stand-in for the window tests: it records messages, errors,
// beeps, clipboard text and opened addresses, and answers dialogs with
// prepared file names.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>

#include "desktop/Platform.h"

class RecordingPlatform : public dcd::Platform {
public:
    RecordingPlatform() { dcd::SetPlatform(this); }
    ~RecordingPlatform() override { dcd::SetPlatform(nullptr); }

    QStringList Messages;
    QStringList Errors;  // "caption|text"
    int Beeps = 0;
    std::string Clipboard;
    QStringList OpenedUrls;
    int ModalShows = 0;
    QString Folder = "/opt/denicomdelo/";
    QStringList DialogFolders;
    // Answers for the next dialogs, first in first out; "" is a cancel.
    std::deque<QString> Answers;
    // Runs while a message or error box is "showing", as timer events would.
    std::function<void()> WhileModal;

    void ShowMessage(QWidget*, const QString& text) override {
        Messages << text;
        if (WhileModal) WhileModal();
    }
    void ShowError(QWidget*, const QString& caption, const QString& text) override {
        Errors << caption + "|" + text;
        if (WhileModal) WhileModal();
    }
    void Beep() override { ++Beeps; }
    QString OpenPictureFile(QWidget*, const QString& folder) override { return Answer(folder); }
    QString SaveFile(QWidget*, const QString& folder) override { return Answer(folder); }
    QString OpenFile(QWidget*, const QString& folder) override { return Answer(folder); }
    QString SaveAnimationFile(QWidget*, const QString& path) override { return Answer(path); }
    QString SaveLadderFile(QWidget*, const QString& path) override { return Answer(path); }
    QString AskText(QWidget*, const QString& title, const QString&) override { return Answer(title); }
    void SetClipboardText(const std::string& bytes) override { Clipboard = bytes; }
    void OpenUrl(const QString& url) override { OpenedUrls << url; }
    int ExecModal(QDialog*) override { return ++ModalShows, 0; }
    QString ExecutableFolder() override { return Folder; }

private:
    QString Answer(const QString& folder) {
        DialogFolders << folder;
        if (Answers.empty()) return QString();
        QString answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};
