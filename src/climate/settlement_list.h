#pragma once
// The user's own list of settlements with their climate records: the settlements the
// project's climate is chosen from. One list serves the whole run (GetInstance).
//
// The list lives in an XML file ("klimat.libx" in the user's family folder); the installed
// initial list is "klim_st.lib" in the same XML form, and lists of an older version are
// binary files of 164-byte entries, which are still read. The path of the list file is
// remembered in the settings ("KlimatLibFile" under "\SoftWare\Kelmar").
//
// Reading never throws at the caller: a list that cannot be read to its end keeps the
// records read so far, reports why in LastError() and is marked LoadedPartially(); such a
// list is not written back over the file it came from unless the caller forces it, so an
// incomplete read never destroys the user's file. A binary file whose records do not hold
// together (a length byte beyond its field) is no list: it is refused before a record is
// taken.
//
// The program puts the read of its list off (LoadOnFirstUse) so that its window paints
// without waiting for the file: whatever uses the records first (Items, Count, Add, a
// search, the editor, a save) reads the list before it goes on.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "climate/climate_record.h"

class TKlimatDataList {
public:
    // Layout of one entry of the older binary list: a 160-byte record and 4 bytes skipped.
    static constexpr int kOldRecordSize = 160;
    static constexpr int kOldEntrySize = 164;
    // The most settlements a list may hold, checked before any record is made: far
    // beyond any real list (the shipped one has a few hundred).
    static constexpr qint64 kMaxRecords = 20000;

    TKlimatDataList();
    ~TKlimatDataList();
    TKlimatDataList(const TKlimatDataList&) = delete;
    TKlimatDataList& operator=(const TKlimatDataList&) = delete;

    // The list of the whole run, created empty on first use.
    static TKlimatDataList& GetInstance();

    QString Author;
    QDateTime DateKlimatLib; // invalid when the file gave no readable date

    // The shared library's variant of the reader: a list without a readable "Date" and a
    // settlement with an empty number (a text may be empty) make the read partial
    // (reported, and the list is not written back over its file without asking), where the
    // program takes the defaults. Reading stops at that settlement; the records before it
    // stay.
    bool LibraryVariant = false;

    const std::vector<std::unique_ptr<TFullKlimData>>& Items() const
    {
        EnsureLoaded();
        return m_items;
    }
    int Count() const { return static_cast<int>(Items().size()); }

    // Load() put off until the records are first used (the same read, the same messages).
    // An explicit Load, LoadFrom... or Clear replaces the read put off.
    void LoadOnFirstUse();
    bool LoadPending() const { return m_loadPending; }
    // Runs the read put off by LoadOnFirstUse now; nothing when none is pending.
    void EnsureLoaded() const;
    // Adds a copy of the record unless a settlement of the same name and the same
    // temperature of the coldest five days (0,92) is listed. While the read is put off the
    // copy waits for it and is then compared with the records read, so the list ends as
    // if it had been read first.
    void AddIfUnknown(const TFullKlimData& aRecord);

    // The list file's path: the stored one when that file exists, else the first file found.
    QString FileName() { return GetKlimLibName(); }
    // Stores the path; a non-empty one is remembered in the user's settings.
    void SetFileName(const QString& Value);
    // The climate reference database next to the list (computed once).
    QString FileBaseName() { return GetFileBaseName(); }
    void SetFileBaseName(const QString& aValue) { m_fileBaseName = aValue; }

    // Loads the list file found by GetKlimLibName.
    bool Load();
    // Loads a list file, XML or the older binary form by its first bytes. A missing file
    // is reported to the user and leaves the list as it was; a file that cannot be read to
    // its end is reported too. True when the file was read completely.
    bool Load(const QString& aFileName);
    // True when the file was read completely and the list holds at least one record.
    bool LoadFromXMLFile(const QString& aFileName);
    // True when the file was read completely.
    bool LoadFromOld(const QString& aFileName);
    // The same readers over bytes in memory; `aSource` names them in messages.
    bool LoadFromXMLBytes(const QByteArray& aBytes, const QString& aSource = QString());
    bool LoadFromOldBytes(const QByteArray& aBytes, const QString& aSource = QString());

    // Writes the list through a temporary file in the same folder, replacing the old file
    // only when the new one is complete. Refuses to write over the file a partial read
    // came from unless aForce. False with LastError() when nothing was written.
    bool SaveToXMLFile(const QString& aFileName, bool aForce = false);
    // The list as the bytes of an XML list file, dated today.
    QByteArray SaveToXMLBytes() const;

    // Path lookup.
    QString GetKlimLibName();
    QString GetPathBase(const QString& aFileBase, const QString& aPrg) const;
    QString GetFileBaseName();
    // The family folder in the user's documents and in the documents of all users, with a
    // trailing separator; each is created when missing (as far as the system allows).
    static QString GetUserPath();
    static QString GetAllUserPath();
    static bool GetCurrentUserName(QString& CurrentUserName);

    // Appends a new empty record and gives it (the list owns it).
    TFullKlimData* Add();
    // Removes and frees the record; false when it is not in the list.
    bool Del(TFullKlimData* KlimatData);
    // Empties the list, then appends a copy of every record of Sours (when given).
    void Assign(const TKlimatDataList* Sours);
    // The first record of exactly that name (case matters), or nullptr.
    TFullKlimData* НайтиПоИмени(const QString& aValue) const;
    // Opens the settlement-list editor over this list and gives true when it was closed
    // with "Готово". The window is installed by the window layer (SetEditingWindow);
    // until then this raises zorvan::Exception.
    bool Editing();
    using TEditingWindow = std::function<bool(TKlimatDataList&)>;
    static void SetEditingWindow(TEditingWindow aWindow);

    // Copies the settlement of that name into the project's climate record; raises
    // zorvan::Exception when the list has no such settlement.
    void СкопироватьВПроект(const QString& aName, TFullKlimData& aTarget) const;
    void Clear();

    // The state of the last read or save.
    bool LoadedPartially() const { return m_loadedPartially; }
    QString LastError() const { return m_lastError; }

    // The short date format written as "df": the user's short format, with a two-digit
    // year widened to four digits so that the date reads back unambiguously.
    static QString WritableShortDateFormat();
    // Reads "Date" with the format of "df" (or the user's format when "df" is absent).
    static QDateTime ParseListDate(const QString& aText, const QString& aFormat);

private:
    void ResetState();
    void ReportPartial(const QString& aSource, const QString& aReason);
    // The whole file, or nothing after telling why it could not be read.
    std::optional<QByteArray> ReadWholeFile(const QString& aFileName);
    bool ReadXml(const QByteArray& aBytes, const QString& aSource);
    bool ReadOld(const QByteArray& aBytes, const QString& aSource);
    void ShowError(const QString& aText) const;

    void RunPendingLoad();

    std::vector<std::unique_ptr<TFullKlimData>> m_items;
    bool m_loadPending = false;
    // Records AddIfUnknown was given while the read was put off, in their order.
    std::vector<std::unique_ptr<TFullKlimData>> m_waiting;
    QString m_fileName;
    QString m_fileBaseName;
    bool m_loadedPartially = false;
    QString m_partialSource; // the file an incomplete read came from
    QString m_lastError;
};
