#pragma once
// The climate reference database: the installed collection of settlements with their
// climate records, grouped by country and region, from which the user copies settlements
// into the own settlement list. It is read from "klimatdata.dat" (or from an https
// address) and built fresh for each selection; the user never saves it back.
//
// Nothing here is sorted and names need not be unique. "Contains" is the substring rule
// of the program (upper case by Unicode mapping, an empty text is contained in nothing).

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "climate/climate_record.h"

class TRegion {
public:
    explicit TRegion(const QString& aName = QString());
    ~TRegion();
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    // Appends a new climate record with that settlement name and gives it.
    TFullKlimData* ДобавитьМестоЗастройки(const QString& aГород);

    QString Name;
    std::vector<std::unique_ptr<TFullKlimData>> FullKlimDataList;
    bool Visible = false;
};

class TCountry {
public:
    explicit TCountry(const QString& aName = QString());
    ~TCountry();
    TCountry(const TCountry&) = delete;
    TCountry& operator=(const TCountry&) = delete;

    TRegion* ДобавитьРегион(const QString& aРегион);

    QString Name;
    std::vector<std::unique_ptr<TRegion>> RegionList;
    bool Visible = false;
};

class TKlimatLib {
public:
    TKlimatLib();
    ~TKlimatLib();
    TKlimatLib(const TKlimatLib&) = delete;
    TKlimatLib& operator=(const TKlimatLib&) = delete;

    std::vector<std::unique_ptr<TCountry>> CountryList;
    QString Author;
    QString Version;
    QDate DateKlimatLib; // invalid when the file gave no date in the fixed form
    QString FileBaseName; // the file name or https address to read
    // Values outside their plausible range met while loading, one line each: they are
    // kept, but a damaged or hostile file must not pass unnoticed.
    QStringList Protocol;

    TCountry* ДобавитьСтрану(const QString& aСтрана);
    // The last country whose name contains aСтрана (else a new one), in it the last region
    // whose name contains aРегион (else a new one), and there always a new settlement.
    TFullKlimData* Добавить(const QString& aСтрана, const QString& aРегион, const QString& aГород);
    // The first match within the last region (in country and region order) that has one.
    TFullKlimData* ПолучитьКлимДанные(const QString& aГород) const;
    // In every region removes the first settlement whose name contains aГород; a region
    // left empty goes as well.
    void Удалить(const QString& aГород);

    // The filter: with an empty text everything that has a region is visible; otherwise
    // the settlements whose names contain the text with their regions and countries.
    void ApplyFilter(const QString& aFilter);

    int SettlementCount() const;
    void Clear();
};

// Reads and writes the database file: an XML document with the element
// "KELMAR_Klimatologia" and below it "Country", "Region" and "City" elements (only the
// nesting counts, not the element names).
class TKlimatLibStorage {
public:
    // The one form "filedate" is written and read in, whatever the locale.
    static constexpr const char* kDateFormat = "dd.MM.yyyy";
    // The largest answer taken from a server.
    static constexpr qint64 kMaxDownloadSize = 16 * 1024 * 1024;
    // The largest local file read, and the most settlements a database may hold (the
    // shipped one has a few hundred), checked before any of them is made.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    static constexpr qint64 kMaxSettlements = 20000;

    explicit TKlimatLibStorage(TKlimatLib& aKlimatLib);

    // Runs Load with a storage made for the database.
    static void ЗагрузитьФайл(const QString& aFileName, TKlimatLib& aKlimatLib);

    // Loads a local file; adds to what the database holds. Raises zorvan::Exception:
    // "Файл данных не доступен - " + name for a missing file, "Ошибка загрузки файла
    // климатологии - " + name (with the reason) for a document that cannot be read.
    // What was read before an error stays. An address (a name beginning with "http")
    // is refused here: it is fetched by TKlimatLibDownload and read with LoadFromBytes.
    void Load(const QString& aFileName);
    // Reads a document already in memory; aSource names it in messages.
    void LoadFromBytes(const QByteArray& aBytes, const QString& aSource);

    // Writes the database to aFileName + ".xml" through a temporary file; the file
    // aFileName itself is not touched. Raises zorvan::Exception when nothing was written.
    void Save(const QString& aFileName) const;
    QByteArray SaveToBytes() const;

    // Whether a name is an address rather than a file ("http" at its start, any case).
    static bool IsAddress(const QString& aName);
    // Empty when the address may be fetched; otherwise what is wrong and what to do.
    // Only https addresses with a host are accepted.
    static QString CheckAddress(const QString& aAddress);

private:
    TKlimatLib& FKlimatLib;
};

// The plausible ranges of a record's values; each value outside is one line of text.
QStringList CheckClimateRanges(const TFullKlimData& aRecord);
