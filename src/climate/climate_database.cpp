/*
 * Holds climate records as a tree of countries, regions and settlements, reads that tree from XML,
 * writes it back and lists implausible values. Load turns a file into bytes under a size limit,
 * and LoadFromBytes refuses unsuitable documents before it builds anything, then fills the tree
 * and puts range warnings into the library's Protocol. The storage works on a library it holds by
 * reference and adds to what is there, so Clear has to come first when a fresh library is wanted.
 * SaveToBytes walks the same tree outwards and Save puts the result on disk. Pointers handed out
 * by the tree belong to it and last until their node is removed.
 */
#include "climate/climate_database.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <cmath>
#include <exception>
#include <optional>
#include <variant>

#include <pugixml.hpp>

#include "platform/atomic_save.h"
#include "platform/file_read.h"
#include "platform/overloaded.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/xml.h"
#include "platform/xml_depth.h"

namespace xml = zorvan::xml;

namespace {

using TFieldKlValue = TFullKlimData::TFieldMesValue::TFieldKlValue;

using zorvan::Overloaded;

// Begins the messages for a name that cannot be reached as a file; kLoadError begins those for a
// file that is too large, fails in reading or has unsuitable contents.
const QString kNotAvailable = QStringLiteral("Файл данных не доступен - ");
const QString kLoadError = QStringLiteral("Ошибка загрузки файла климатологии - ");
// The publisher written into files this program saves.
const QString kPublisher = QStringLiteral("Zorvan");

// Temperature first, vapour pressure second. SaveToBytes pairs this order with its array of yearly
// attribute names, so the two must change together.
constexpr TKlValueIndex kValueIndexes[2] = {TKlValueIndex::klРасчТемпер, TKlValueIndex::klУпругостьПара};

// Does no range check: i must lie between 0 (January) and kKlMesCount - 1.
TKlMesIndex MonthAt(int i)
{
    return static_cast<TKlMesIndex>(i);
}

// "t095" and "t099" keep the form of the XML layer; the other reals are written short.
bool WrittenAsXmlReal(const char* aXmlName)
{
    // Compares the characters, since the same name may sit at different addresses.
    return qstrcmp(aXmlName, "t095") == 0 || qstrcmp(aXmlName, "t099") == 0;
}

// Keeps at most two decimals and drops trailing zeros: 2.50 is written as "2.5" and 3.0 as "3".
// Decimals beyond the second do not survive a save.
QString Short(double aValue)
{
    // The words the readers take for the values that are no finite number.
    if (std::isnan(aValue))
        return QStringLiteral("NaN");
    if (std::isinf(aValue))
        return aValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return zorvan::FormatFloat(QStringLiteral("0.##"), aValue);
}

// A monthly or yearly cell as a number, when it holds one.
std::optional<double> CellNumber(const TFieldKlValue& aCell)
{
    // DoubleVal throws for a cell whose text is no number. Here that is an ordinary case: saving
    // falls back to the cell's text, and the range check passes over the cell.
    try {
        return aCell.DoubleVal();
    } catch (const zorvan::Exception&) {
        return std::nullopt;
    }
}

// The program's own exceptions carry a ready QString; for other exceptions what() is decoded as
// UTF-8.
QString ErrorText(const std::exception& aError)
{
    if (const auto* own = dynamic_cast<const zorvan::Exception*>(&aError))
        return own->message();
    return QString::fromUtf8(aError.what());
}

// The system's reason with its first letter made a capital, to stand as a sentence.
QString Capitalized(const QString& aReason)
{
    return aReason.isEmpty() ? aReason : aReason.left(1).toUpper() + aReason.mid(1);
}

// A database nests four levels (the document, countries, regions, settlements); far more
// is no database.
constexpr qint64 kMaxDepth = 16;

// Does not return, so code after a call may rely on the refused condition being false. The source
// goes on the first line of the message, the reason on the second.
[[noreturn]] void RaiseLoadError(const QString& aSource, const QString& aReason)
{
    throw zorvan::Exception(kLoadError + aSource + QStringLiteral("\n") + aReason);
}

// Parses the bytes once into a throwaway document, because pugixml drops a DOCTYPE from the tree
// unless parse_doctype is given.
bool HasDoctype(const QByteArray& aBytes)
{
    pugi::xml_document probe;
    const pugi::xml_parse_result result = probe.load_buffer(
        aBytes.constData(), static_cast<size_t>(aBytes.size()), pugi::parse_minimal | pugi::parse_doctype);
    // Bytes that do not parse leave no tree to look at, so the raw text is searched. A broken file
    // that holds these characters is thus reported for its DOCTYPE rather than for being broken.
    if (!result)
        return aBytes.contains("<!DOCTYPE") || aBytes.contains("<!doctype");
    // A document type declaration stands beside the root element, so looking through the top-level
    // nodes is enough.
    for (pugi::xml_node node = probe.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_doctype)
            return true;
    return false;
}

// Runs in two steps: the record reads itself, then the monthly cells present in the element are
// set again as numbers. ReadAttribute raises an error for a bad number, and LoadFromBytes adds the
// settlement's name to it.
void ReadSettlement(TFullKlimData& aRecord, const pugi::xml_node& aCity)
{
    aRecord.LoadFromXML(aCity);
    // The monthly values are taken as reals: a text that is no number is an error of the
    // file, found here rather than later in a calculation.
    for (int m = 0; m < kKlMesCount; ++m) {
        for (const TKlValueIndex v : kValueIndexes) {
            // The bytes need a named variable, as constData points into them during both uses
            // below.
            const QByteArray name = TFullKlimData::MonthAttributeName(MonthAt(m), v).toUtf8();
            // A missing attribute is skipped, which leaves the cell as LoadFromXML set it.
            if (aCity.attribute(name.constData()))
                aRecord.Месяцы(MonthAt(m)).Value(v).SetDoubleVal(xml::ReadAttribute<double>(aCity, name.constData()));
        }
    }
}

void CheckValue(QStringList& aOut, const QString& aWhat, double aValue, double aLow, double aHigh, const char* aUnit)
{
    // Both limits belong to the range: for -80 to 60, the value 60 passes and 60.5 gives a line.
    // NaN fails both comparisons and is therefore reported.
    if (aValue >= aLow && aValue <= aHigh)
        return;
    aOut << QStringLiteral("%1 = %2 вне допустимых пределов %3…%4 %5")
                .arg(aWhat, zorvan::FloatToStr(aValue), zorvan::FloatToStr(aLow), zorvan::FloatToStr(aHigh),
                    QString::fromUtf8(aUnit));
}

} // namespace

// ---- the model ----------------------------------------------------------------------

TRegion::TRegion(const QString& aName)
    : Name(aName)
{
}

TRegion::~TRegion() = default;

// Appends without looking for the same name, so two calls with one name make two records. The
// record is allocated on its own, so its address stays valid while the list grows; the region owns
// it.
TFullKlimData* TRegion::ДобавитьМестоЗастройки(const QString& aГород)
{
    FullKlimDataList.push_back(std::make_unique<TFullKlimData>());
    FullKlimDataList.back()->НаселенныйПункт = aГород;
    return FullKlimDataList.back().get();
}

TCountry::TCountry(const QString& aName)
    : Name(aName)
{
}

TCountry::~TCountry() = default;

// Adds a region even when one of that name exists; looking for an existing one is the work of
// Добавить. The country owns the result.
TRegion* TCountry::ДобавитьРегион(const QString& aРегион)
{
    RegionList.push_back(std::make_unique<TRegion>(aРегион));
    return RegionList.back().get();
}

TKlimatLib::TKlimatLib() = default;
TKlimatLib::~TKlimatLib() = default;

// Appends unconditionally, as the loader needs: two country elements with one name remain two
// countries.
TCountry* TKlimatLib::ДобавитьСтрану(const QString& aСтрана)
{
    CountryList.push_back(std::make_unique<TCountry>(aСтрана));
    return CountryList.back().get();
}

// Reuses a country and a region when they are found and creates them otherwise, but adds a new
// settlement in either case.
TFullKlimData* TKlimatLib::Добавить(const QString& aСтрана, const QString& aРегион, const QString& aГород)
{
    TCountry* country = nullptr;
    // An existing name matches when it contains the given text, not just when it equals it. The
    // loop runs to the end, so with several matches the last one is used; the region search below
    // works the same way.
    for (const auto& each : CountryList)
        if (zorvan::ContainsText(each->Name, aСтрана))
            country = each.get();
    if (!country)
        country = ДобавитьСтрану(aСтрана);
    TRegion* region = nullptr;
    for (const auto& each : country->RegionList)
        if (zorvan::ContainsText(each->Name, aРегион))
            region = each.get();
    if (!region)
        region = country->ДобавитьРегион(aРегион);
    return region->ДобавитьМестоЗастройки(aГород);
}

// Searches by contained text and returns null when nothing matches. The result belongs to the
// library.
TFullKlimData* TKlimatLib::ПолучитьКлимДанные(const QString& aГород) const
{
    TFullKlimData* found = nullptr;
    for (const auto& country : CountryList) {
        for (const auto& region : country->RegionList) {
            for (const auto& settlement : region->FullKlimDataList) {
                if (zorvan::ContainsText(settlement->НаселенныйПункт, aГород)) {
                    found = settlement.get();
                    // Leaves just the innermost loop, so later regions are still searched and
                    // replace the result. With matches in the first and third regions, the first
                    // match of the third is returned.
                    break;
                }
            }
        }
    }
    return found;
}

// Removes at most one settlement per region, the first whose name contains the text, and goes
// through all regions of all countries. A country stays even when its last region goes.
void TKlimatLib::Удалить(const QString& aГород)
{
    for (const auto& country : CountryList) {
        auto& regions = country->RegionList;
        for (auto region = regions.begin(); region != regions.end();) {
            auto& settlements = (*region)->FullKlimDataList;
            bool removed = false;
            for (auto it = settlements.begin(); it != settlements.end(); ++it) {
                if (zorvan::ContainsText((*it)->НаселенныйПункт, aГород)) {
                    settlements.erase(it);
                    removed = true;
                    // erase has invalidated the iterator, so the loop must end here instead of
                    // advancing it.
                    break;
                }
            }
            // A region goes only when this call emptied it; one that was empty before stays. erase
            // already returns the next region, so the iterator is advanced in the other branch
            // alone.
            if (removed && settlements.empty())
                region = regions.erase(region);
            else
                ++region;
        }
    }
}

// Sets the Visible flags and removes nothing. Names of settlements are what is searched: a match
// also shows its region and country, while the text of a region's or country's own name plays no
// part.
void TKlimatLib::ApplyFilter(const QString& aFilter)
{
    const bool all = aFilter.isEmpty();
    // Resetting is a pass of its own. Done inside the matching loop, the reset for a country's
    // second region would hide the country again after a match in its first.
    for (const auto& country : CountryList) {
        for (const auto& region : country->RegionList) {
            country->Visible = all;
            region->Visible = all;
            for (const auto& settlement : region->FullKlimDataList)
                settlement->Visible = all;
        }
    }
    for (const auto& country : CountryList) {
        for (const auto& region : country->RegionList) {
            for (const auto& settlement : region->FullKlimDataList) {
                if (zorvan::ContainsText(settlement->НаселенныйПункт, aFilter)) {
                    settlement->Visible = true;
                    region->Visible = true;
                    country->Visible = true;
                }
            }
        }
    }
}

int TKlimatLib::SettlementCount() const
{
    int count = 0;
    for (const auto& country : CountryList)
        for (const auto& region : country->RegionList)
            count += static_cast<int>(region->FullKlimDataList.size());
    return count;
}

// Frees the whole tree, so pointers to countries, regions and settlements obtained earlier are
// invalid afterwards.
void TKlimatLib::Clear()
{
    CountryList.clear();
    Author.clear();
    Version.clear();
    DateKlimatLib = QDate();
    Protocol.clear();
}

// ---- the file -----------------------------------------------------------------------

TKlimatLibStorage::TKlimatLibStorage(TKlimatLib& aKlimatLib)
    : FKlimatLib(aKlimatLib)
{
}

// Shortcut for a single load; the storage is temporary and the data stays in the caller's library.
void TKlimatLibStorage::ЗагрузитьФайл(const QString& aFileName, TKlimatLib& aKlimatLib)
{
    TKlimatLibStorage storage(aKlimatLib);
    storage.Load(aFileName);
}

// The prefix covers both http and https. It is a test of the text alone, so a relative file name
// such as "httpdata.dat" counts as an address too.
bool TKlimatLibStorage::IsAddress(const QString& aName)
{
    return zorvan::StartsWithText(aName, QStringLiteral("http"));
}

// Returns an empty string for an acceptable address, otherwise the text to show to the user. The
// tests go from missing to malformed to wrong scheme, so the message names the first thing to
// correct.
QString TKlimatLibStorage::CheckAddress(const QString& aAddress)
{
    if (aAddress.trimmed().isEmpty())
        return QStringLiteral("Адрес сервера базы климатологии не задан. Укажите его в параметрах программы: "
                              "страница «Обновление», поле «Адрес сервера базы климатологии».");
    // Strict mode makes QUrl reject bad characters instead of repairing them. The host is tested
    // separately because a URL without one can still be valid.
    const QUrl url(aAddress.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral(
            "Адрес «%1» записан неверно. Укажите полный адрес вида https://сервер/путь/klimatdata.dat.")
            .arg(aAddress);
    if (url.scheme() != QLatin1String("https"))
        return QStringLiteral("Загрузка по адресу «%1» не допускается: принимаются только защищённые адреса, "
                              "начинающиеся с https://. Исправьте адрес сервера.")
            .arg(aAddress);
    return QString();
}

// Reads a local file and hands its bytes on. Failures are sorted by kind so that the message fits
// the cause, and the size limit is given to the reader itself rather than tested afterwards.
void TKlimatLibStorage::Load(const QString& aFileName)
{
    if (IsAddress(aFileName))
        throw zorvan::Exception(kNotAvailable + aFileName
            + QStringLiteral("\nАдрес сервера читается через загрузку с сервера, а не как файл."));
    const zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kMaxFileSize);
    if (read.failure == zorvan::FileReadFailure::NotFound)
        throw zorvan::Exception(kNotAvailable + aFileName);
    // A name that is there but is no file to read (a folder, a pipe, a link to a device,
    // a link loop or a link to nothing) is named for what it is.
    if (read.failure == zorvan::FileReadFailure::Folder || read.failure == zorvan::FileReadFailure::NotRegular
        || read.failure == zorvan::FileReadFailure::CannotOpen)
        throw zorvan::Exception(
            kNotAvailable + aFileName + QStringLiteral("\n") + Capitalized(read.reason) + QStringLiteral("."));
    if (read.failure == zorvan::FileReadFailure::TooLarge)
        RaiseLoadError(aFileName,
            QStringLiteral("Файл больше %1, такой базы климатологии не бывает; выберите другой файл.")
                .arg(zorvan::ByteSizeText(kMaxFileSize)));
    // Catches the failures not named above, so it has to remain the last test before the bytes are
    // used.
    if (!read.Ok())
        RaiseLoadError(aFileName, QStringLiteral("Файл не открывается: %1.").arg(read.reason));
    LoadFromBytes(read.bytes, aFileName);
}

// The checks run from cheap to costly: counting markup, looking for a DOCTYPE, parsing, counting
// settlements. The library is untouched until all have passed. After that it is filled in place,
// so an error in a later settlement leaves the header and the nodes added so far in it.
void TKlimatLibStorage::LoadFromBytes(const QByteArray& aBytes, const QString& aSource)
{
    const QString tooMany = QStringLiteral("В файле больше %1 населённых пунктов, такой базы климатологии не бывает: "
                                           "файл повреждён или составлен не для этой программы; выберите другой файл.")
                                .arg(QLocale(QLocale::Russian).toString(kMaxSettlements));
    // A settlement is one element, a region or a country two "<" at most per its own
    // settlements; a flood of elements is refused before it is parsed, and named nested
    // when its elements nest deeper than a database's four levels ever do.
    if (xml::MarkupOpenings(aBytes) > 4 * kMaxSettlements) {
        // The depth just selects the message; the file is refused either way once it has too many
        // openings.
        const qint64 depth = xml::MarkupDepth(aBytes);
        if (depth > kMaxDepth)
            RaiseLoadError(aSource,
                QStringLiteral("Элементы в файле вложены друг в друга на глубину %1, такой базы климатологии не "
                               "бывает: файл повреждён или составлен не для этой программы; выберите другой файл.")
                    .arg(QLocale(QLocale::Russian).toString(depth)));
        RaiseLoadError(aSource, tooMany);
    }
    // No DTD is ever resolved; a document that declares one is not a database of ours.
    if (HasDoctype(aBytes))
        RaiseLoadError(aSource, QStringLiteral("Объявление DOCTYPE в файле климатологии не допускается."));
    pugi::xml_document document;
    try {
        // Parser errors are turned into the program's own exception, which names the source.
        xml::LoadDocument(document, aBytes);
    } catch (const xml::XmlError&) {
        RaiseLoadError(aSource, QStringLiteral("Файл не является правильным документом XML (повреждён или обрезан)."));
    }
    const pugi::xml_node root = document.document_element();
    if (!root)
        RaiseLoadError(aSource, QStringLiteral("В файле нет данных."));

    // Every settlement is counted before one is made.
    qint64 settlements = 0;
    // Counts elements on the third level below the root, the level the building loops below read
    // as settlements. Text and comments there do not count.
    for (const pugi::xml_node countryNode : root.children())
        for (const pugi::xml_node regionNode : countryNode.children())
            for (const pugi::xml_node cityNode : regionNode.children())
                settlements += cityNode.type() == pugi::node_element ? 1 : 0;
    if (settlements > kMaxSettlements)
        RaiseLoadError(aSource, tooMany);

    // The date is written in one fixed form; another form leaves the date empty and is
    // no reason to refuse the file.
    FKlimatLib.DateKlimatLib
        = QDate::fromString(xml::AttributeText(root, "filedate"), QString::fromLatin1(kDateFormat));
    FKlimatLib.Author = xml::AttributeText(root, "author");
    FKlimatLib.Version = xml::AttributeText(root, "ver");

    for (pugi::xml_node countryNode = root.first_child(); countryNode; countryNode = countryNode.next_sibling()) {
        // Comments and text between elements are passed over. What an element means follows from
        // its level, as its tag name is not examined.
        if (countryNode.type() != pugi::node_element)
            continue;
        // Uses the plain append, not Добавить, so the file's own grouping is kept and similar
        // names are not merged.
        TCountry* country = FKlimatLib.ДобавитьСтрану(QString());
        country->Name = xml::AttributeText(countryNode, "Country");
        for (pugi::xml_node regionNode = countryNode.first_child(); regionNode;
             regionNode = regionNode.next_sibling()) {
            if (regionNode.type() != pugi::node_element)
                continue;
            TRegion* region = country->ДобавитьРегион(xml::AttributeText(regionNode, "Name"));
            for (pugi::xml_node cityNode = regionNode.first_child(); cityNode; cityNode = cityNode.next_sibling()) {
                if (cityNode.type() != pugi::node_element)
                    continue;
                // The record joins the tree before it is read; its name arrives with the
                // attributes.
                TFullKlimData* settlement = region->ДобавитьМестоЗастройки(QString());
                try {
                    ReadSettlement(*settlement, cityNode);
                } catch (const std::exception& error) {
                    // The settlement's name in this message is whatever had been read before the
                    // failure.
                    RaiseLoadError(aSource,
                        QStringLiteral("Населённый пункт «%1» (%2, %3): %4")
                            .arg(settlement->НаселенныйПункт, country->Name, region->Name, ErrorText(error)));
                }
                // A value outside its range is a warning: it goes to the protocol and the
                // settlement is kept. An unreadable number, by contrast, ends the load above.
                for (const QString& line : CheckClimateRanges(*settlement))
                    FKlimatLib.Protocol << QStringLiteral("%1 (%2, %3): %4")
                                               .arg(settlement->НаселенныйПункт, region->Name, country->Name, line);
            }
        }
    }
}

// Builds the whole document in memory. The header is made anew with today's date and fixed texts;
// the library's own Author, Version and DateKlimatLib are not written.
QByteArray TKlimatLibStorage::SaveToBytes() const
{
    pugi::xml_document document;
    xml::AddDeclaration(document, "UTF-8");
    pugi::xml_node root = document.append_child("KELMAR_Klimatologia");
    // The same format is used when loading, so a change here must keep filedate readable there.
    const QString format = QString::fromLatin1(kDateFormat);
    xml::SetAttribute(root, "ver", QStringLiteral("СП"));
    xml::SetAttribute(root, "df", format);
    xml::SetAttribute(root, "filedate", QDate::currentDate().toString(format));
    xml::SetAttribute(root, "author", kPublisher);

    const auto& properties = TFullKlimData::Properties();
    for (const auto& country : FKlimatLib.CountryList) {
        pugi::xml_node countryNode = root.append_child("Country");
        xml::SetAttribute(countryNode, "Country", country->Name);
        for (const auto& region : country->RegionList) {
            pugi::xml_node regionNode = countryNode.append_child("Region");
            xml::SetAttribute(regionNode, "Name", region->Name);
            for (const auto& settlement : region->FullKlimDataList) {
                pugi::xml_node city = regionNode.append_child("City");
                const TFullKlimData& r = *settlement;
                // Starts at the second property and stops at the first without an XML name.
                // Properties meant for the file must therefore stand in one unbroken run from
                // index 1; one placed after a nameless entry would not be written.
                for (std::size_t i = 1; i < properties.size() && properties[i].XmlName; ++i) {
                    const char* name = properties[i].XmlName;
                    // The variant holds a pointer to a member, and its type selects the way of
                    // writing. A new field type in the variant needs its own branch here.
                    std::visit(Overloaded {
                                   [&](QString TFullKlimData::*m) { xml::SetAttribute(city, name, r.*m); },
                                   [&](int TFullKlimData::*m) { xml::SetAttribute(city, name, r.*m); },
                                   [&](float TFullKlimData::*m) {
                                       // A float goes through ShortestAsDouble before it is
                                       // shortened. A float holds 0.145 as about 0.144999996, and
                                       // plain widening would carry that error into the rounding
                                       // to two decimals.
                                       if (WrittenAsXmlReal(name))
                                           xml::SetAttribute(city, name, r.*m);
                                       else
                                           xml::SetAttribute(city, name, Short(zorvan::ShortestAsDouble(r.*m)));
                                   },
                                   [&](double TFullKlimData::*m) {
                                       if (WrittenAsXmlReal(name))
                                           xml::SetAttribute(city, name, r.*m);
                                       else
                                           xml::SetAttribute(city, name, Short(r.*m));
                                   },
                                   [&](bool TFullKlimData::*m) { xml::SetAttribute(city, name, r.*m); },
                               },
                        properties[i].Field);
                }
                const char* yearNames[2]
                    = {TFullKlimData::kYearTemperatureAttribute, TFullKlimData::kYearPressureAttribute};
                // One index serves both arrays: 0 is the temperature, 1 the vapour pressure.
                for (int v = 0; v < 2; ++v) {
                    const TFieldKlValue& cell = r.Год().Value(kValueIndexes[v]);
                    const std::optional<double> number = CellNumber(cell);
                    // A yearly cell that holds no number is written as its text, so saving does
                    // not lose it.
                    xml::SetAttribute(city, yearNames[v], number ? Short(*number) : cell.StringVal());
                }
                for (int m = 0; m < kKlMesCount; ++m) {
                    for (const TKlValueIndex v : kValueIndexes) {
                        const QByteArray name = TFullKlimData::MonthAttributeName(MonthAt(m), v).toUtf8();
                        const TFieldKlValue& cell = r.Месяцы(MonthAt(m)).Value(v);
                        // Monthly numbers are written as XML reals without Short, so unlike the
                        // yearly ones they are not cut to two decimals.
                        if (const std::optional<double> number = CellNumber(cell))
                            xml::SetAttribute(city, name.constData(), *number);
                        else
                            xml::SetAttribute(city, name.constData(), cell.StringVal());
                    }
                }
                xml::SetAttribute(city, "NameCity", r.НаселенныйПункт);
            }
        }
    }
    return xml::SaveDocument(document);
}

void TKlimatLibStorage::Save(const QString& aFileName) const
{
    // The file N itself is left alone: only N.xml is written, and only replaced when the
    // new one is complete.
    const QString target = aFileName + QStringLiteral(".xml");
    // The bytes are complete before the disk is touched, so a failure while building them leaves
    // an existing target as it was. The suffix is added to the full name: "klimat.dat" is saved as
    // "klimat.dat.xml".
    const QByteArray bytes = SaveToBytes();
    try {
        zorvan::SaveFileAtomically(target, bytes);
    } catch (const zorvan::SaveError& error) {
        // Callers get the program's general exception with the target's name, the reason and the
        // note from the saver.
        throw zorvan::Exception(QStringLiteral("Не удалось сохранить базу климатологии в файл %1: %2.%3")
                                    .arg(target, error.Reason(), error.KeptNote()));
    }
}

// ---- plausible ranges ---------------------------------------------------------------

QStringList CheckClimateRanges(const TFullKlimData& aRecord)
{
    // One row of limits for a numeric property. The limits are inclusive, and the unit is used in
    // the message, not for conversion.
    struct TCheck {
        // Must equal the Name of an entry in TFullKlimData::Properties. A name that matches none
        // raises no error and its row checks nothing, so renaming a property means changing it
        // here too.
        const char* property;
        double low;
        double high;
        const char* unit;
    };
    // Temperatures in °C, days, relative humidity in %, barometric pressure in hPa.
    static const TCheck checks[] = {
        {"ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098", -80, 60, "°С"},
        {"ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092", -80, 60, "°С"},
        {"ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098", -80, 60, "°С"},
        {"ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092", -80, 60, "°С"},
        {"ТемператураВоздухаОбеспеченностью094", -80, 60, "°С"},
        {"АбсолютнаяМинимальнаяТемператураВоздуха", -80, 60, "°С"},
        {"ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0", 0, 366, "сут."},
        {"СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0", -80, 60, "°С"},
        {"ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8", 0, 366, "сут."},
        {"СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8", -80, 60, "°С"},
        {"ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10", 0, 366, "сут."},
        {"СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10", -80, 60, "°С"},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца", 0, 100, "%"},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца", 0, 100, "%"},
        {"БарометрическоеДавление", 500, 1100, "гПа"},
        {"ЛетоТемператураВоздухаОбеспеченностью095", -80, 60, "°С"},
        {"ЛетоТемператураВоздухаОбеспеченностью099", -80, 60, "°С"},
        {"СредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца", -80, 60, "°С"},
        {"АбсолютнаяМаксимальнаяТемператураВоздуха", -80, 60, "°С"},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца", 0, 100, "%"},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца", 0, 100, "%"},
    };
    QStringList out;
    // The table is the outer loop, so the messages come in its order, followed by the months and
    // then the year.
    for (const TCheck& check : checks) {
        for (const auto& property : TFullKlimData::Properties()) {
            if (qstrcmp(property.Name, check.property) != 0)
                continue;
            // Reads the member as a double whatever its numeric type. The last branch takes text
            // and bool fields as 0, so rows are meant for numeric properties.
            const double value = std::visit(Overloaded {
                                                [&](int TFullKlimData::*m) { return double(aRecord.*m); },
                                                [&](float TFullKlimData::*m) { return double(aRecord.*m); },
                                                [&](double TFullKlimData::*m) { return aRecord.*m; },
                                                [](auto) { return 0.0; },
                                            },
                property.Field);
            // The message shows the property's caption, not the internal name used for the search.
            // A barometric pressure left at 0, for example, gives a line, as 0 lies below 500.
            CheckValue(out, property.Attribute.PropNameValue, value, check.low, check.high, check.unit);
        }
    }
    // Indexed by the month number that MonthAt takes, so January must stay first.
    static const char* const monthNames[kKlMesCount] = {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль",
        "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    for (int m = 0; m < kKlMesCount; ++m) {
        // Cells without a number are passed over, and of the two monthly values just the
        // temperature is checked, not the vapour pressure.
        if (const auto t = CellNumber(aRecord.Месяцы(MonthAt(m)).Value(TKlValueIndex::klРасчТемпер)))
            CheckValue(out, QStringLiteral("Средняя температура, %1").arg(QString::fromUtf8(monthNames[m])), *t, -80,
                60, "°С");
    }
    if (const auto t = CellNumber(aRecord.Год().Value(TKlValueIndex::klРасчТемпер)))
        CheckValue(out, QStringLiteral("Средняя годовая температура"), *t, -80, 60, "°С");
    // An empty list means that no checked value lay outside its limits.
    return out;
}
