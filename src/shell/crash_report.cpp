/*
 * Gathers what is known about the program at a failure and writes it as files into a new folder
 * per report. TEurekaModule holds the sources and drives TErrorReport: the Load methods and
 * SetCustomData collect the parts, then SaveFiles writes those that are not empty and resets what
 * was collected for this one report. The opened file's bytes are taken earlier, in ProjectOpened,
 * so a report can show the project both as opened and as it stands at the failure. Collecting
 * catches exceptions along the way, so a part that fails still leaves the others.
 */
#include "shell/crash_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <cstdlib>
#include <sys/stat.h>

#include "model/exception.h"
#include "model/project.h"
#include "platform/atomic_save.h"
#include "platform/file_read.h"
#include "platform/text_rules.h"
#include "storage/project_storage.h"
#include "storage/undo_stack.h"

namespace {

// The largest opened file the report keeps a copy of.
constexpr qint64 kMaxOriginFileSize = 256LL * 1024 * 1024;

// Writes one file of a report; false when it could not be written.
bool WriteReportFile(const QString& aPath, const QByteArray& aBytes)
{
    // An exception becomes a plain false, so SaveFiles goes on with the next file of the report.
    try {
        zorvan::SaveFileAtomically(aPath, aBytes);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TErrorReport::TErrorReport(QString aRoot)
    : FRoot(std::move(aRoot))
{
}

TErrorReport::~TErrorReport()
{
    // The written files last no longer than this object, so whoever needs them must copy or send
    // them before it is destroyed.
    DeleteFiles();
}

QString TErrorReport::DefaultRoot()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(cache.isEmpty() ? QDir::tempPath() : cache).filePath(QStringLiteral("zorvan/crash-reports"));
}

void TErrorReport::LoadAppState(const QList<TFormState>& aForms)
{
    // Forms add up over several calls until SaveFiles or Clear empties the list.
    FForms += aForms;
}

void TErrorReport::LoadHistory(const TZorvanStateStack* aStack)
{
    if (!aStack)
        return;
    // The steps are copied as they come, so an exception ends the history early but keeps the
    // steps already taken.
    try {
        for (const TProjectState& state : aStack->States())
            FHistory.push_back({state.Name, state.Data});
    } catch (...) {
    }
}

void TErrorReport::LoadProject(TZorvan_Obj* aProject)
{
    FProjectFile.clear();
    if (!aProject)
        return;
    try {
        TProjectStorage storage(aProject, false, nullptr);
        FProjectFile = storage.SaveToBytes();
    } catch (...) {
        // Empty bytes make SaveFiles leave out the "_error" file.
        FProjectFile.clear();
    }
}

void TErrorReport::OpenOriginFile(const QString& aFileName)
{
    FOriginFileName = aFileName;
    // Cleared before reading, so that a file that fails to read or exceeds the limit does not
    // leave the previous project's bytes under the new name.
    FOriginFile.clear();
    zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kMaxOriginFileSize);
    if (read.Ok())
        FOriginFile = std::move(read.bytes);
}

void TErrorReport::SetProjectName(const QString& aFileName)
{
    FProjectName = QFileInfo(aFileName).fileName();
}

QString TErrorReport::makeFolder(const QString& aStamp)
{
    if (!QDir().mkpath(FRoot))
        return {};
    // Only the user reads the reports: they hold the user's projects.
    ::chmod(QFile::encodeName(FRoot).constData(), 0700);
    QByteArray pattern = QFile::encodeName(QDir(FRoot).filePath(kFolderPrefix + aStamp + QStringLiteral("_XXXXXX")));
    // mkdtemp creates the folder and puts its unique letters over the X's in pattern itself, which
    // is why the name is read back from there. Two reports with the same stamp still get separate
    // folders.
    if (!::mkdtemp(pattern.data()))
        return {};
    const QString folder = QFile::decodeName(pattern);
    FFolders << folder;
    return folder;
}

const QStringList& TErrorReport::SaveFiles(const QDateTime& aNow)
{
    // FFileList names the files of this report alone, while FFiles and FFolders grow over all
    // reports until DeleteFiles.
    FFileList.clear();
    FLastFolder.clear();
    const QString stamp = aNow.toString(QStringLiteral("yyyy.MM.dd.hh.mm.ss.zzz"));
    const QString folder = makeFolder(stamp);
    if (!folder.isEmpty()) {
        FLastFolder = folder;
        const QDir dir(folder);
        const auto write = [&](const QString& aName, const QByteArray& aBytes) {
            const QString path = dir.filePath(aName);
            if (WriteReportFile(path, aBytes)) {
                FFileList << path;
                FFiles << path;
            }
        };
        if (!FForms.isEmpty())
            write(QStringLiteral("forms") + stamp + QStringLiteral(".txt"), FormsText(FForms));
        if (!FHistory.isEmpty())
            write(QStringLiteral("history") + stamp + QStringLiteral(".xml"), HistoryXml(FHistory));
        // The project name is a file name already; a name that would leave the folder is
        // not one.
        QString name = FProjectName;
        if (name.isEmpty() || name == u"." || name == u".." || name.contains(QLatin1Char('/')))
            name = QStringLiteral("project");
        if (!FCustomData.isEmpty())
            write(QStringLiteral("custom") + stamp + QStringLiteral(".txt"),
                (FCustomData.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // The name keeps its extension: for "house.zorvan" the file is "house.zorvan_original",
        // the stamp, then ".zorvan".
        if (!FOriginFile.isEmpty())
            write(name + QStringLiteral("_original") + stamp + QStringLiteral(".zorvan"), FOriginFile);
        if (!FProjectFile.isEmpty())
            write(name + QStringLiteral("_error") + stamp + QStringLiteral(".zorvan"), FProjectFile);
    }
    // The next report starts afresh.
    FForms.clear();
    // FOriginFile is left out of this reset: it is read once at opening, and a second report on
    // the same project still needs it. The reset also happens when no folder could be made; the
    // result is then an empty list.
    FHistory.clear();
    FProjectFile.clear();
    FCustomData.clear();
    return FFileList;
}

void TErrorReport::Clear()
{
    // Must come while FFiles and FFolders still hold the paths. FProjectName is not cleared here;
    // ProjectPrepared sets it right after.
    DeleteFiles();
    FFileList.clear();
    FLastFolder.clear();
    FForms.clear();
    FHistory.clear();
    FCustomData.clear();
    FOriginFile.clear();
    FProjectFile.clear();
    FOriginFileName.clear();
}

void TErrorReport::DeleteFiles()
{
    // Going from the back lets removeAt drop an entry without shifting those still to be visited.
    for (qsizetype i = FFiles.size() - 1; i >= 0; --i) {
        QFile::remove(FFiles[i]);
        FFiles.removeAt(i);
    }
    // Folders come after the files because rmdir removes a folder only when it is empty.
    for (qsizetype i = FFolders.size() - 1; i >= 0; --i) {
        QDir().rmdir(FFolders[i]);
        FFolders.removeAt(i);
    }
}

QString TErrorReport::ElementName(const QString& aLabel)
{
    QString name = zorvan::TrimText(aLabel);
    // Each character is replaced by itself and runs are not merged: "окно №2" becomes "окно__2".
    for (const char16_t* from : {u" ", u"№", u",", u":", u";", u"="})
        name.replace(QString::fromUtf16(from), QStringLiteral("_"), Qt::CaseInsensitive);
    name.remove(QLatin1Char('"'));
    return name;
}

QStringList TErrorReport::CustomData(const TZorvan_Obj* aProject, const QString& aVerID, const QString& aCompany)
{
    QStringList lines;
    if (aProject)
        lines << QStringLiteral("FilePoject=") + aProject->FilePoject;
    lines << QStringLiteral("VerID=") + aVerID << QStringLiteral("Company=") + aCompany;
    return lines;
}

QByteArray TErrorReport::FormsText(const QList<TFormState>& aForms)
{
    QStringList lines;
    for (const TFormState& form : aForms)
        lines << QStringLiteral("<start>") << QStringLiteral("  Тип:       ") + form.Name
              << QStringLiteral("  Класс:     ") + form.ClassName << QStringLiteral("  Заголовок: ") + form.Caption
              << QStringLiteral("  Видимость: ") + (form.Visible ? QStringLiteral("True") : QStringLiteral("False"))
              << QStringLiteral("<end>");
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QByteArray TErrorReport::HistoryXml(const QList<TProjState>& aHistory)
{
    // One fixed element per step with the label as an attribute, so that no label can
    // break the document; a step whose text is no XML goes in as escaped text.
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    pugi::xml_node root = document.append_child("История");
    for (const TProjState& state : aHistory) {
        pugi::xml_node step = root.append_child("Шаг");
        // pugixml copies the value into the document, so the temporary UTF-8 bytes need to live
        // only for this call.
        step.append_attribute("Название") = state.Name.toUtf8().constData();
        step.append_attribute("Элемент") = ElementName(state.Name).toUtf8().constData();
        const QByteArray data = state.Data.toUtf8();
        pugi::xml_document stepDocument;
        if (stepDocument.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default, pugi::encoding_utf8)) {
            // append_copy makes a deep copy, which is needed because stepDocument ends with this
            // pass. A declaration or doctype is skipped, as neither may stand inside an element.
            for (pugi::xml_node child : stepDocument.children())
                if (child.type() != pugi::node_declaration && child.type() != pugi::node_doctype)
                    step.append_copy(child);
        } else {
            step.text().set(data.constData());
        }
    }
    // pugixml may hand over its output in several pieces, so write appends each one.
    struct TWriter : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* aData, size_t aSize) override
        {
            bytes.append(static_cast<const char*>(aData), qsizetype(aSize));
        }
    } writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.bytes;
}

bool IsReportedFailure(const std::exception_ptr& aFailure)
{
    // Rethrowing a null exception_ptr is undefined, so it is ruled out first.
    if (!aFailure)
        return false;
    try {
        std::rethrow_exception(aFailure);
    } catch (const EZorvanException&) {
        // EZorvanException and classes derived from it do not count as failures to report;
        // anything else thrown does, even a type outside std::exception.
        return false;
    } catch (...) {
        return true;
    }
}

namespace {
// Not owned: whoever registers a module must set nullptr or another module before it is destroyed.
TEurekaModule* g_module = nullptr;
} // namespace

TEurekaModule* CrashReportModule()
{
    return g_module;
}

void SetCrashReportModule(TEurekaModule* aModule)
{
    g_module = aModule;
}

TEurekaModule::TEurekaModule(QString aRoot)
    : FErrorReport(std::move(aRoot))
{
}

void TEurekaModule::SetSources(TZorvan_Obj* aProject, const TZorvanStateStack* aStack)
{
    // Both pointers are borrowed and read at the next report, so they must be set again before the
    // project or the stack goes away.
    FZorvan_Obj = aProject;
    FStack = aStack;
}

QStringList TEurekaModule::AttachedFilesRequest(const QList<TErrorReport::TFormState>& aForms, const QString& aFailure)
{
    QStringList files;
    try {
        // Built anew for each report, since SaveFiles empties the custom data; the error text
        // becomes its last line.
        QStringList custom = CustomDataRequest();
        if (!aFailure.isEmpty())
            custom << QStringLiteral("Error=") + aFailure;
        FErrorReport.SetCustomData(custom);
        FErrorReport.LoadAppState(aForms);
        FErrorReport.LoadHistory(FStack);
        if (FZorvan_Obj)
            FErrorReport.LoadProject(FZorvan_Obj);
        // SaveFiles runs once, before the first pass, and the loop reads the list it returns by
        // reference.
        for (const QString& file : FErrorReport.SaveFiles())
            if (QFileInfo::exists(file))
                files << file;
    } catch (...) {
    }
    return files;
}

QStringList TEurekaModule::CustomDataRequest() const
{
    return TErrorReport::CustomData(FZorvan_Obj, FVerID, FCompany);
}

void TEurekaModule::ProjectOpened(const QString& aFileName)
{
    FErrorReport.OpenOriginFile(aFileName);
    FErrorReport.SetProjectName(aFileName);
}

void TEurekaModule::ProjectPrepared(const QString& aFileName)
{
    // Clear also drops the opened file's bytes, so reports on this project have no "_original"
    // file until ProjectOpened reads one.
    FErrorReport.Clear();
    FErrorReport.SetProjectName(aFileName);
}
