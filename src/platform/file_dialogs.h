#pragma once
// Choosing a file to open or a name to save under. The shell installs a window
// implementation; tests answer from a script. Filters are written as pairs
// "caption|patterns|caption|patterns" (patterns separated by ";").

#include <QString>
#include <QStringList>

#include <deque>
#include <initializer_list>
#include <vector>

namespace zorvan {

struct FileDialogRequest {
    QString title;
    QString filter; // "Объекты Zorvan|*.zorvan|Все файлы|*", see FileFilter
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

// The filter in the form of Qt's file dialogs: "Объекты Zorvan (*.zorvan);;Все файлы (*)".
QString QtFileFilter(const QString& aPairs);

// The kinds of file the program's dialogs offer. Every dialog takes its filter from
// FileFilter, so each kind is named once, in Russian, with its patterns.
enum class FileKind {
    Project, // "Объекты Zorvan", *.zorvan
    ExchangeFile, // the drawing program's exchange file, *.teplo
    ProText, // the old text projects, *.pro
    DataBlock, // *.zorvanbox
    LayerComposition, // *.zorvanogr
    SettlementList, // *.libx
    SettlementListAny, // *.libx and the older *.lib
    Picture, // the company's logo, *.bmp and *.jpg
    ReportTemplate, // *.html
    OldPassport, // *.en
    Pdf,
    Odt,
    PreparedReport, // a report saved from the preview, *.zrp
    AnyFile, // "Все файлы", *
};
inline constexpr FileKind kAllFileKinds[]
    = {FileKind::Project, FileKind::ExchangeFile, FileKind::ProText, FileKind::DataBlock, FileKind::LayerComposition,
        FileKind::SettlementList, FileKind::SettlementListAny, FileKind::Picture, FileKind::ReportTemplate,
        FileKind::OldPassport, FileKind::Pdf, FileKind::Odt, FileKind::PreparedReport, FileKind::AnyFile};

// The filter of a dialog offering these kinds in order, in the pairs form of
// FileDialogRequest::filter: FileFilter({FileKind::Project, FileKind::AnyFile}) is
// "Объекты Zorvan|*.zorvan|Все файлы|*".
QString FileFilter(std::initializer_list<FileKind> aKinds);

} // namespace zorvan
