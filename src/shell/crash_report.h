#pragma once
// What the program writes when a failure escapes every handler, so that the user can
// send it to support: the open windows, the undo history with the project text of each
// step, the project file as it was opened and the project as it is now. Nothing is sent
// anywhere: the files go into a private folder (mode 0700) under the program's cache
// folder, and the user is told where.
//
// Each report starts from empty lists: what one report collected is not repeated in
// the next. Every folder and file any report wrote is deleted at Clear() (a new
// project) and when the collector is destroyed (the end of the program). Nothing here
// raises: a step that fails is skipped and the report goes on.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class TZorvanStateStack;
class TZorvan_Obj;

class TErrorReport {
public:
    struct TFormState {
        QString Name;
        QString Caption;
        QString ClassName;
        bool Visible = false;
    };
    struct TProjState {
        QString Name;
        QString Data;
    };

    static inline const QString kFolderPrefix = QStringLiteral("kelmar_zorvan_error_");

    // aRoot: the folder the report folders are made in (created, mode 0700, when missing).
    explicit TErrorReport(QString aRoot);
    ~TErrorReport();
    TErrorReport(const TErrorReport&) = delete;
    TErrorReport& operator=(const TErrorReport&) = delete;

    // The program's cache folder for reports ("<user cache>/zorvan/crash-reports").
    static QString DefaultRoot();

    // ---- Collecting ----
    void LoadAppState(const QList<TFormState>& aForms);
    // One entry per snapshot of the stack, oldest first; a null stack adds nothing.
    void LoadHistory(const TZorvanStateStack* aStack);
    // The project in the project file format now; dropped when it cannot be written.
    void LoadProject(TZorvan_Obj* aProject);
    // Remembers the name and the bytes of the file a project was opened from; a file
    // that cannot be read leaves no bytes.
    void OpenOriginFile(const QString& aFileName);
    // Text lines written with the next report (the identifying lines and the failure).
    void SetCustomData(const QStringList& aLines) { FCustomData = aLines; }
    // The file name (with its extension, without its folder) of the open project.
    void SetProjectName(const QString& aFileName);
    const QString& ProjectName() const { return FProjectName; }

    // ---- Writing ----
    // Writes one report into a new private folder and returns its files; the lists of
    // windows and steps and the current project's bytes are emptied for the next.
    const QStringList& SaveFiles(const QDateTime& aNow = QDateTime::currentDateTime());
    // The files of the last report; the folder it went into (empty before any).
    const QStringList& FileList() const { return FFileList; }
    const QString& LastFolder() const { return FLastFolder; }

    // Deletes the files and folders of every report, forgets what was collected and the
    // opened file; the project name stays.
    void Clear();
    // Deletes the files of every report, then their folders when empty; failures are
    // passed over.
    void DeleteFiles();

    // ---- Rules ----
    // The name made of an undo label the way earlier versions named their history
    // elements: trimmed; blanks, "№", ",", ":", ";" and "=" become "_"; double quotes
    // go. Not used as an XML name (it may be empty or begin with a digit).
    static QString ElementName(const QString& aLabel);
    // The lines the report adds as its custom data: "FilePoject=" (only with a
    // project), "VerID=", "Company=".
    static QStringList CustomData(const TZorvan_Obj* aProject, const QString& aVerID, const QString& aCompany);
    // The history file's text: well-formed XML whatever the labels hold.
    static QByteArray HistoryXml(const QList<TProjState>& aHistory);
    // The window file's text: six lines per window.
    static QByteArray FormsText(const QList<TFormState>& aForms);

    const QList<TFormState>& Forms() const { return FForms; }
    const QList<TProjState>& History() const { return FHistory; }
    const QString& OriginFileName() const { return FOriginFileName; }

private:
    QString makeFolder(const QString& aStamp);

    QString FRoot;
    QList<TFormState> FForms;
    QList<TProjState> FHistory;
    QString FOriginFileName;
    QByteArray FOriginFile;
    QByteArray FProjectFile;
    QString FProjectName;
    QStringList FCustomData;
    QStringList FFileList;
    QString FLastFolder;
    QStringList FFiles;
    QStringList FFolders;
};

// Which failures are reported: an exception of the program (EZorvanException) and the
// toolkit's "Control '' has no parent window" are shown by the ordinary handler.
bool IsReportedFailure(const std::exception_ptr& aFailure);

// The report's data for the whole run: the collector and what the main window hands
// it (the project, the undo stack, the version and the company name). The program
// makes one and installs it; the window core tells it about projects opened and made.
class TEurekaModule {
public:
    explicit TEurekaModule(QString aRoot = TErrorReport::DefaultRoot());

    TErrorReport& ErrorReport() { return FErrorReport; }

    // Set by the window core when it is made; cleared (nullptr) when it goes.
    void SetSources(TZorvan_Obj* aProject, const TZorvanStateStack* aStack);
    QString FVerID;
    QString FCompany;

    // One report: the windows given, the undo history, the project now; the files
    // written (never raises).
    // aFailure: what went wrong, in a line of its own with the custom data.
    QStringList AttachedFilesRequest(const QList<TErrorReport::TFormState>& aForms, const QString& aFailure = {});
    // The custom data lines of the report.
    QStringList CustomDataRequest() const;

    // The window core's calls: a project file was opened; a new project was prepared
    // under aFileName.
    void ProjectOpened(const QString& aFileName);
    void ProjectPrepared(const QString& aFileName);

private:
    TErrorReport FErrorReport;
    TZorvan_Obj* FZorvan_Obj = nullptr;
    const TZorvanStateStack* FStack = nullptr;
};

// The installed module; nullptr when none (tests, tools).
TEurekaModule* CrashReportModule();
void SetCrashReportModule(TEurekaModule* aModule);
