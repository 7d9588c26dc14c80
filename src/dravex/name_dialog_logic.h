#pragma once
// The new-object name dialog without its widgets: which program asks, where the new
// object goes, whether its file already exists, whether the name may be used, and the
// history of names entered.

#include <QString>
#include <QStringList>

namespace dravex {

// The product word of the host program recognised from its full file path ("Zorvan"
// when the path names this program, in any case), empty for any other host.
QString ProductOfHost(const QString& aHostPath);
// The extension of the host program's project files (".zorvan"), empty for others.
QString ExtOfHost(const QString& aHostPath);

// The program's folder of the user's projects: "<documents>/Kelmar/Zorvan/" (the home
// folder when the system names no documents folder), created with its parents.
QString UserProjectFolder();

class TNameDlgLogic {
public:
    static constexpr int kHistoryMax = 5;
    // The largest path that fits the caller's name buffer with its zero.
    static constexpr int kMaxPathBytes = 499;

    explicit TNameDlgLogic(const QString& aHostPath);

    QString Ext; // of the host program's project files
    QString prg; // product word of the host program, empty when none

    bool HasProduct() const { return !prg.isEmpty(); }

    // The folder offered first: "Path_Object" of the product's key, from the user's
    // settings, else from the system's, else the caller's start text; a result that is
    // not an absolute path gives way to the user's project folder.
    QString StartFolder(const QString& aCallerStart) const;
    // Remembers the chosen folder as the product's "Path_Object" (nothing without a
    // product). A settings store that refuses the value leaves it unremembered.
    void StorePathObject(const QString& aFolder) const;

    // The file the indicator looks for: the folder with one separator, the name and Ext.
    QString IndicatorPath(const QString& aFolder, const QString& aName) const;
    bool FileExists(const QString& aFolder, const QString& aName) const;

    // The path handed back: the folder, one separator, the name.
    static QString JoinedPath(const QString& aFolder, const QString& aName);

    // Characters a name can never contain (besides control characters).
    static bool IsForbiddenChar(QChar c);
    // True when `aText` holds no forbidden or control character: what may be typed or
    // pasted into the name field.
    static bool IsAcceptableInput(const QString& aText);
    // Why the name and folder cannot be confirmed, in words for the user; empty when
    // they can.
    static QString Problem(const QString& aFolder, const QString& aName);

    // The names entered before, newest first, from the user's settings.
    static QStringList History();
    // Puts the name first, drops an earlier entry that differs only in case, keeps
    // kHistoryMax names.
    static void AddToHistory(const QString& aName);
};

} // namespace dravex
