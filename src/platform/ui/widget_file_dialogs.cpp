/*
 * Turns a file request into one modal run of Qt's file dialog, for opening and saving alike, and
 * gives back the chosen path or an empty string when the user cancels.
 */
#include "platform/ui/widget_file_dialogs.h"

#include <QDir>
#include <QFileDialog>

using namespace zorvan;

QString PlainSuffix(const QString& aDefaultSuffix)
{
    // Leading stars and dots go in any mix, inner dots stay: "*.tar.gz" gives "tar.gz", while
    // "*.*" gives an empty string, and Run then sets no default suffix.
    QString suffix = aDefaultSuffix.trimmed();
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

namespace {

QString Run(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(QtFileFilter(request.filter));
    const QString suffix = PlainSuffix(request.defaultSuffix);
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    // A folder that no longer exists is passed over, leaving the dialog at its own starting place.
    if (!request.folder.isEmpty() && QDir(request.folder).exists())
        dialog.setDirectory(request.folder);
    if (mode == QFileDialog::AcceptSave) {
        // Qt's dialog asks before replacing unless told otherwise; say so plainly.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        // Comes after setDirectory, so that a bare file name is proposed in the requested folder.
        if (!request.proposedName.isEmpty())
            dialog.selectFile(request.proposedName);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString WidgetFileDialogs::OpenFileName(const FileDialogRequest& request)
{
    return Run(m_parent, request, QFileDialog::AcceptOpen);
}

QString WidgetFileDialogs::SaveFileName(const FileDialogRequest& request)
{
    return Run(m_parent, request, QFileDialog::AcceptSave);
}
