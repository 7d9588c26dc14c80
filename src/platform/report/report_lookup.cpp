// Finding a report's template, and whether a file lies inside the allowed folders.
#include "platform/report/report_document.h"

#include <QDir>
#include <QFileInfo>

namespace zorvan {

namespace {

// Resolves symbolic links, "." and ".." so that IsFileInsideFolders compares paths in one form;
// empty when the folder doesn't exist.
QString CanonicalFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    if (!info.isDir())
        return {};
    return info.canonicalFilePath();
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

QString ReportTemplateFileName(const QString& reportName)
{
    return reportName + QStringLiteral(".html");
}

QString FindReportTemplate(const QString& reportName, const QStringList& folders)
{
    const QString fileName = ReportTemplateFileName(reportName);
    // The bare name needs its own check: ".." would become "...html" with the suffix, which passes
    // as a plain name.
    if (!IsPlainFileName(reportName) || !IsPlainFileName(fileName))
        return {};
    // Order is priority: the first folder holding the file wins.
    for (const QString& folder : folders) {
        // An empty path would make QDir search the current directory.
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return {};
}

bool IsFileInsideFolders(const QString& path, const QStringList& folders)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // A link is judged by its target, so one placed in an allowed folder but pointing elsewhere
    // doesn't count as inside.
    const QString file = info.canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString& folder : folders) {
        const QString canonical = CanonicalFolder(folder);
        if (canonical.isEmpty())
            continue;
        // The closing slash keeps "/data/Base2/a.png" from matching "/data/Base"; a root "/"
        // already has it.
        const QString prefix = canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
        if (file.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace zorvan
