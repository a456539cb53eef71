#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// Message box button sets, icons, default buttons and answers, with the
// values of the classic MsgBox constants, so callers combine them as before.
namespace vb {
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;
} // namespace vb

// What an open or save file dialog is given.
struct FileDialogOptions
{
    QString title;
    QString initialFolder;   // InitDir
    QString fileName;        // proposed file name (may hold a folder)
    QString filter;          // "Description (*.ext)|*.ext|..." as the classic dialogs take it
    QString defaultSuffix;   // without the dot, e.g. "rvr"
    bool overwritePrompt = true;  // save: ask before replacing a file
    bool fileMustExist = true;    // open: only existing files
    QWidget *parent = nullptr;
    int helpContext = 0;          // above 0: a Help button and F1 open this help context
};

// What a file dialog gives back.
struct FileDialogResult
{
    bool accepted = false;  // false: the user cancelled
    QString FileName;       // full path of the chosen file
    QString FileTitle;      // the name with its extension, without folder
};

// Every message box, input box and file dialog of the program goes through
// this one service, so tests can script the answers and never block on a
// modal window. The default implementation uses QMessageBox, QInputDialog and
// QFileDialog.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // The service in use.
    static DialogService &instance();
    // Installs a service (not owned) and returns the one it replaces; nullptr
    // restores the Qt default.
    static DialogService *setInstance(DialogService *service);

    // A message box: buttons = button set + icon + default button (vb
    // constants); returns the answer code (vbOK, vbCancel, ... vbNo).
    virtual int MsgBox(const QString &prompt, int buttons = vb::vbOKOnly, const QString &title = {},
                       QWidget *parent = nullptr) = 0;

    // The same box with a Help button besides its buttons: Help (and F1)
    // opens the help of 'helpContext' and leaves the box open. A service that
    // shows no help answers as MsgBox does.
    virtual int MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext,
                           QWidget *parent = nullptr);

    // An input box: returns the text typed, or empty text when cancelled.
    virtual QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                             QWidget *parent = nullptr) = 0;

    virtual FileDialogResult ShowOpen(const FileDialogOptions &options) = 0;
    virtual FileDialogResult ShowSave(const FileDialogOptions &options) = 0;

    // A folder picker: the chosen folder, or empty text when cancelled.
    virtual QString BrowseFolder(const QString &title, const QString &initialFolder = {}, QWidget *parent = nullptr) = 0;

    // The printer dialog: the user chooses the printer, the pages (offered
    // from 1 to 'lastPage'; 0: no bound) and the copies on 'printer'; true
    // when accepted. A service that does not show printer dialogs answers
    // "cancelled".
    virtual bool ShowPrinter(QPrinter *printer, int lastPage, QWidget *parent = nullptr);

    // Turns a classic filter ("Ruvanta files (*.rvr)|*.rvr") into Qt's form
    // ("Ruvanta files (*.rvr)"); the patterns of each pair are kept.
    static QStringList QtFilters(const QString &classicFilter);
};

// The default, over Qt's standard dialogs.
class QtDialogService : public DialogService
{
public:
    int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent) override;
    int MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext,
                   QWidget *parent) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QWidget *parent) override;
    FileDialogResult ShowOpen(const FileDialogOptions &options) override;
    FileDialogResult ShowSave(const FileDialogOptions &options) override;
    QString BrowseFolder(const QString &title, const QString &initialFolder, QWidget *parent) override;
    bool ShowPrinter(QPrinter *printer, int lastPage, QWidget *parent) override;
};
