#pragma once
// Folders in place of the Windows special folders. Each can be redirected for tests.

#include <QString>

namespace zorvan {

enum class FolderKind {
    Documents, // the user's documents; empty when the system names none
    AppData, // the user's application data (configuration)
    Temp, // temporary files
    Program, // the folder of the running executable
    InstalledData, // the installed reference data ("Base" of an installed copy)
    // The documents shared by all users. On Linux: the first system-wide data folder
    // (XDG_DATA_DIRS, such as /usr/local/share), never the user's own one.
    SharedDocuments,
};

// The folder, without a trailing separator. An override wins over the system's answer.
QString Folder(FolderKind kind);
// Redirects one kind (an empty text removes the override).
void SetFolderOverride(FolderKind kind, const QString& path);
void ClearFolderOverrides();

// The program's own "Base" folder next to the executable.
QString ProgramBaseFolder();

// `folder` + "/" + `name`, with one separator between them; "\" in either becomes "/".
QString JoinPath(const QString& folder, const QString& name);
// `path` with a final "/" unless it is empty or already has one ("\" becomes "/").
QString WithTrailingSeparator(const QString& path);

} // namespace zorvan
