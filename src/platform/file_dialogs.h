#pragma once
// Choosing a file to open or a name to save under. The shell installs a window
// implementation; tests answer from a script. Filters are written as pairs
// "caption|patterns|caption|patterns" (patterns separated by ";").

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace zorvan {

struct FileDialogRequest {
    QString title;
    QString filter; // "Объекты Zorvan|*.zorvan|Все файлы|*.*"
    QString defaultSuffix; // "*.zorvan" or "zorvan": added when the user types none
    QString folder; // where the dialog starts
    QString proposedName; // the name offered in a save dialog
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen file's full path, or an empty text when cancelled.
    virtual QString OpenFileName(const FileDialogRequest& request) = 0;
    virtual QString SaveFileName(const FileDialogRequest& request) = 0;
};

// The filter in the form of Qt's file dialogs: "Объекты Zorvan (*.zorvan);;Все файлы (*.*)".
QString QtFileFilter(const QString& aPairs);

} // namespace zorvan
