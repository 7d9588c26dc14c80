#include "climate/settlement_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <variant>

#include <pugixml.hpp>

#include "platform/atomic_save.h"
#include "platform/codepage.h"
#include "platform/file_read.h"
#include "platform/folders.h"
#include "platform/program_name.h"
#include "platform/settings_values.h"
#include "platform/system_user.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"
#include "platform/xml.h"
#include "platform/xml_depth.h"

namespace xml = zorvan::xml;
using zorvan::RegScope;
namespace family = zorvan::settings::family;
namespace program = zorvan::settings::program;

namespace {

// Whether an empty attribute of a settlement is damage: a number or a truth value has no
// empty form, while a text (the name, the wind direction, a comment, a monthly text)
// may be empty and is saved that way.
bool EmptyIsDamage(const char* aAttribute)
{
    if (std::strcmp(aAttribute, TFullKlimData::kYearTemperatureAttribute) == 0
        || std::strcmp(aAttribute, TFullKlimData::kYearPressureAttribute) == 0)
        return true;
    for (const auto& property : TFullKlimData::Properties())
        if (property.XmlName && std::strcmp(aAttribute, property.XmlName) == 0)
            return !std::holds_alternative<QString TFullKlimData::*>(property.Field);
    return false;
}

const QString kProgram = QStringLiteral("Zorvan");
// The family folder below the documents folders. Older settings spell it "KelmAR";
// file names here are case-sensitive, so the program keeps to one spelling.
const QString kFamilyFolder = QStringLiteral("Kelmar");
const QString kReferenceDatabase = QStringLiteral("klimatdata.dat");
const QString kShippedList = QStringLiteral("klim_st.lib");
const QString kUnknownAuthor = QStringLiteral("не определён");
const QString kMessageCaption = zorvan::kProgramName;

// The first bytes looked at to tell the XML list from the binary one.
constexpr qint64 kSniffSize = 100;

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The registered list file of one scope, empty when there is none.
QString RegisteredListFile(RegScope scope)
{
    return family::ФайлСБазойКлиматологии.FindIn(scope).value_or(QString());
}

// `folder` + `name` with one separator; an empty folder gives "/" + name, as the folder
// lookup has always answered when it found nothing.
QString InFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return QStringLiteral("/") + name;
    return zorvan::WithTrailingSeparator(folder) + name;
}

bool FileInFolder(const QString& folder, const QString& name)
{
    return !folder.isEmpty() && IsFile(InFolder(folder, name));
}

QString FamilyFolder(const QString& documents)
{
    if (documents.isEmpty())
        return QString();
    const QString folder = zorvan::WithTrailingSeparator(zorvan::JoinPath(documents, kFamilyFolder));
    QDir().mkpath(folder); // the shared one may be read-only to this user: then it is only looked in
    return folder;
}

bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// ---- the older binary list ----------------------------------------------------------

// One length-prefixed 8-bit text of `size` bytes at `offset`. The length bytes are
// checked before a record is taken (OldRecordFault); the clamp only keeps the characters
// from ever coming from the next field.
QString OldField(const char* entry, int offset, int size)
{
    const int length = std::min(static_cast<int>(static_cast<unsigned char>(entry[offset])), size - 1);
    return zorvan::FromCp1251(QByteArray(entry + offset + 1, length));
}

// The fields of a record that are read: offset, size and name.
struct TOldField {
    int offset;
    int size;
    const char* name;
};
constexpr TOldField kOldFields[]
    = {{0, 31, "MestoGrd"}, {31, 7, "Pbar"}, {38, 7, "TnA"}, {45, 7, "TnB"}, {59, 7, "VetrB"}, {66, 7, "Period"},
        {73, 7, "T_Period"}, {80, 7, "OtNVlag_Zima"}, {87, 7, "OtNVlag_Leto"}, {94, 7, "TnLeto"}};

// Why the record is none of the older list (a field's length byte claims more than the
// field holds: a text file, a picture, anything but a list); empty for a record whose
// fields hold together.
QString OldRecordFault(const char* entry)
{
    for (const TOldField& field : kOldFields) {
        const int length = static_cast<unsigned char>(entry[field.offset]);
        if (length > field.size - 1)
            return QStringLiteral("длина текста поля %1 (%2) больше самого поля (%3 байт)")
                .arg(QLatin1String(field.name))
                .arg(length)
                .arg(field.size - 1);
    }
    return QString();
}

int OldWhole(const char* entry, int offset, int size, int fallback)
{
    return zorvan::ParseInt(OldField(entry, offset, size)).value_or(fallback);
}

float OldReal(const char* entry, int offset, int size, float fallback)
{
    const std::optional<double> value
        = zorvan::ParseFloat(OldField(entry, offset, size), zorvan::DecimalSeparators::Comma);
    return value ? TFullKlimData::ToSingle(*value) : fallback;
}

void FillFromOldRecord(TFullKlimData& record, const char* entry)
{
    // Offsets and sizes of the fields of one 160-byte record.
    record.НаселенныйПункт = OldField(entry, 0, 31); // MestoGrd
    record.БарометрическоеДавление = OldWhole(entry, 31, 7, 1013); // Pbar
    record.ТемператураВоздухаОбеспеченностью094 = OldWhole(entry, 38, 7, -20); // TnA
    record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = OldWhole(entry, 45, 7, -18); // TnB
    // VetrA (52) is not used. The January wind was kept as a whole number; its default
    // has always been the one of the five-day temperature.
    record.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь
        = static_cast<float>(OldWhole(entry, 59, 7, -18)); // VetrB
    record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = OldWhole(entry, 66, 7, 0); // Period
    record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8
        = OldReal(entry, 73, 7, -2.2f); // T_Period
    record.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца
        = OldWhole(entry, 80, 7, 0); // OtNVlag_Zima
    record.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца
        = OldWhole(entry, 87, 7, 0); // OtNVlag_Leto
    record.ЛетоТемператураВоздухаОбеспеченностью099 = OldReal(entry, 94, 7, 22.0f); // TnLeto
    // Rezerv3..Rezerv6 (101..128) and Komentar (129, 31 bytes) are not used.
}

// The largest list file that is read at all.
constexpr qint64 kMaxListFileSize = qint64(64) * 1024 * 1024;

// The document element of an XML list.
constexpr char kListRoot[] = "kelmar_klimat";
// A list nests two levels (the list, its records); far more is no list.
constexpr qint64 kMaxListDepth = 16;

QString TooManyRecords()
{
    return QStringLiteral("в файле больше %1 записей, такого списка населённых пунктов не бывает: файл повреждён или "
                          "составлен не для этой программы; выберите другой файл.")
        .arg(QLocale(QLocale::Russian).toString(TKlimatDataList::kMaxRecords));
}

QString WithSource(const QString& aSource)
{
    return aSource.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(QDir::toNativeSeparators(aSource));
}

} // namespace

// ---- life -------------------------------------------------------------------------

TKlimatDataList::TKlimatDataList() = default;
TKlimatDataList::~TKlimatDataList() = default;

TKlimatDataList& TKlimatDataList::GetInstance()
{
    static TKlimatDataList instance;
    return instance;
}

// ---- records ----------------------------------------------------------------------

void TKlimatDataList::LoadOnFirstUse()
{
    m_loadPending = true;
    m_waiting.clear();
}

void TKlimatDataList::EnsureLoaded() const
{
    if (!m_loadPending)
        return;
    // The read put off is part of the list's value, so a const view runs it too; no list
    // is ever defined const.
    const_cast<TKlimatDataList*>(this)->RunPendingLoad();
}

void TKlimatDataList::RunPendingLoad()
{
    m_loadPending = false;
    std::vector<std::unique_ptr<TFullKlimData>> waiting;
    waiting.swap(m_waiting);
    Load();
    for (const auto& record : waiting)
        AddIfUnknown(*record);
}

void TKlimatDataList::AddIfUnknown(const TFullKlimData& aRecord)
{
    if (m_loadPending) {
        m_waiting.push_back(std::make_unique<TFullKlimData>());
        m_waiting.back()->Assign(aRecord);
        return;
    }
    for (const auto& item : m_items)
        if (item->НаселенныйПункт == aRecord.НаселенныйПункт
            && item->ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092
                == aRecord.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092)
            return;
    Add()->Assign(aRecord);
}

TFullKlimData* TKlimatDataList::Add()
{
    EnsureLoaded();
    m_items.push_back(std::make_unique<TFullKlimData>());
    return m_items.back().get();
}

bool TKlimatDataList::Del(TFullKlimData* KlimatData)
{
    EnsureLoaded();
    const auto it = std::find_if(m_items.begin(), m_items.end(),
        [KlimatData](const std::unique_ptr<TFullKlimData>& item) { return item.get() == KlimatData; });
    if (!KlimatData || it == m_items.end())
        return false;
    m_items.erase(it);
    return true;
}

void TKlimatDataList::Assign(const TKlimatDataList* Sours)
{
    if (Sours == this)
        return;
    Clear();
    if (!Sours)
        return;
    for (const auto& item : Sours->Items())
        Add()->Assign(*item);
}

TFullKlimData* TKlimatDataList::НайтиПоИмени(const QString& aValue) const
{
    for (const auto& item : Items())
        if (item->НаселенныйПункт == aValue)
            return item.get();
    return nullptr;
}

void TKlimatDataList::СкопироватьВПроект(const QString& aName, TFullKlimData& aTarget) const
{
    const TFullKlimData* found = НайтиПоИмени(aName);
    if (!found)
        throw zorvan::Exception(QStringLiteral("Нет данных о месте застройки, ошибка загрузки базы климатологии"));
    aTarget.Assign(*found);
}

void TKlimatDataList::Clear()
{
    m_loadPending = false;
    m_waiting.clear();
    m_items.clear();
}

namespace {
TKlimatDataList::TEditingWindow& EditingWindow()
{
    static TKlimatDataList::TEditingWindow window;
    return window;
}
} // namespace

void TKlimatDataList::SetEditingWindow(TEditingWindow aWindow)
{
    EditingWindow() = std::move(aWindow);
}

bool TKlimatDataList::Editing()
{
    if (!EditingWindow())
        throw zorvan::Exception(QStringLiteral("Редактор списка населённых пунктов не подключён к программе."));
    EnsureLoaded();
    return EditingWindow()(*this);
}

// ---- paths ------------------------------------------------------------------------

void TKlimatDataList::SetFileName(const QString& Value)
{
    m_fileName = Value;
    if (Value.isEmpty())
        return;
    // Remembering the path is a convenience; the list itself is unaffected by a refusal.
    family::ФайлСБазойКлиматологии.Write(Value);
}

QString TKlimatDataList::GetUserPath()
{
    QString documents = zorvan::Folder(zorvan::FolderKind::Documents);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return FamilyFolder(documents);
}

QString TKlimatDataList::GetAllUserPath()
{
    return FamilyFolder(zorvan::Folder(zorvan::FolderKind::SharedDocuments));
}

QString TKlimatDataList::GetPathBase(const QString& aFileBase, const QString& aPrg) const
{
    QString folder;
    const QString programKey = kKelmarKey + QStringLiteral("\\") + aPrg;
    if (zorvan::settings::GroupExists(programKey)) {
        const auto installed = program::ПапкаБазы.In(programKey);
        folder = program::ПапкаБазыПользователя.In(programKey).Find().value_or(QString());
        if (!FileInFolder(folder, aFileBase)) {
            folder = GetUserPath();
            if (!FileInFolder(folder, aFileBase)) {
                folder = GetAllUserPath();
                if (!FileInFolder(folder, aFileBase)) {
                    folder = installed.Find().value_or(folder);
                    if (!FileInFolder(folder, aFileBase))
                        folder = installed.FindIn(RegScope::LocalMachine).value_or(folder);
                }
            }
        }
    }
    return InFolder(folder, aFileBase);
}

QString TKlimatDataList::GetKlimLibName()
{
    if (IsFile(m_fileName))
        return m_fileName;

    const QString candidates[] = {
        RegisteredListFile(RegScope::CurrentUser),
        RegisteredListFile(RegScope::LocalMachine),
        GetPathBase(QStringLiteral("klimat.libx"), kProgram),
        GetPathBase(QStringLiteral("klimat.lib"), kProgram),
        GetPathBase(kShippedList, kProgram),
    };
    for (const QString& candidate : candidates) {
        if (IsFile(candidate)) {
            m_fileName = candidate;
            return m_fileName;
        }
    }
    // No installer writes the settings of a Linux installation: the installed reference
    // data and the program's own Base folder hold the shipped list there.
    const QString shipped[] = {
        zorvan::JoinPath(zorvan::Folder(zorvan::FolderKind::InstalledData), kShippedList),
        zorvan::JoinPath(zorvan::ProgramBaseFolder(), kShippedList),
    };
    for (const QString& candidate : shipped) {
        if (IsFile(candidate)) {
            m_fileName = candidate;
            return m_fileName;
        }
    }
    ShowError(QStringLiteral("Неудалось подключить базу климатологии, переустановка программы должна помочь"));
    return candidates[std::size(candidates) - 1];
}

QString TKlimatDataList::GetFileBaseName()
{
    if (!m_fileBaseName.isEmpty())
        return m_fileBaseName;
    const QString listFile = m_fileName.isEmpty() ? GetKlimLibName() : m_fileName;
    // After the family folders, the installed reference data and the program's own Base
    // folder, where a Linux installation keeps the shipped database.
    const QString candidates[] = {
        InFolder(QFileInfo(listFile).absolutePath(), kReferenceDatabase),
        InFolder(GetUserPath(), kReferenceDatabase),
        InFolder(GetAllUserPath(), kReferenceDatabase),
        zorvan::JoinPath(zorvan::Folder(zorvan::FolderKind::InstalledData), kReferenceDatabase),
        zorvan::JoinPath(zorvan::ProgramBaseFolder(), kReferenceDatabase),
    };
    m_fileBaseName = candidates[2];
    for (const QString& candidate : candidates) {
        if (IsFile(candidate)) {
            m_fileBaseName = candidate;
            break;
        }
    }
    return m_fileBaseName;
}

bool TKlimatDataList::GetCurrentUserName(QString& CurrentUserName)
{
    return zorvan::CurrentUserName(CurrentUserName);
}

// ---- state ------------------------------------------------------------------------

void TKlimatDataList::ResetState()
{
    m_loadedPartially = false;
    m_partialSource.clear();
    m_lastError.clear();
}

void TKlimatDataList::ReportPartial(const QString& aSource, const QString& aReason)
{
    m_loadedPartially = true;
    m_partialSource = aSource;
    // Nothing read is said so, not called an incomplete read.
    if (m_items.empty())
        m_lastError = QStringLiteral("Список населённых пунктов%1 не прочитан: %2 Файл не изменён.")
                          .arg(WithSource(aSource), aReason);
    else
        m_lastError = QStringLiteral("Список населённых пунктов%1 прочитан не полностью: %2 Прочитано записей: %3. "
                                     "Файл не изменён.")
                          .arg(WithSource(aSource), aReason)
                          .arg(m_items.size());
}

void TKlimatDataList::ShowError(const QString& aText) const
{
    zorvan::UserInteraction().MessageBox(
        kMessageCaption, aText, zorvan::MessageKind::Error, {zorvan::MessageAnswer::Ok});
}

// ---- reading ----------------------------------------------------------------------

bool TKlimatDataList::Load()
{
    return Load(GetKlimLibName());
}

bool TKlimatDataList::Load(const QString& aFileName)
{
    m_loadPending = false;
    m_waiting.clear();
    const zorvan::FileRead sniffed = zorvan::ReadRegularFileHead(aFileName, kSniffSize);
    if (!sniffed.Ok() || sniffed.bytes.isEmpty()) {
        ResetState();
        if (sniffed.failure == zorvan::FileReadFailure::NotFound)
            m_lastError = QStringLiteral("Неудалось подключиться к базе климатологии, нет файла - ") + aFileName;
        else if (!sniffed.Ok())
            // The name is there, but no list can be read from it: a folder, a pipe, a
            // file the system refuses.
            m_lastError = QStringLiteral("Не удалось подключиться к базе климатологии, файл «%1» не читается: %2.")
                              .arg(QDir::toNativeSeparators(aFileName), sniffed.reason);
        else
            m_lastError = QStringLiteral("Не удалось подключиться к базе климатологии, файл «%1» пуст: в нём нет ни "
                                         "одного населённого пункта. Выберите файл списка населённых пунктов.")
                              .arg(QDir::toNativeSeparators(aFileName));
        ShowError(m_lastError);
        return false;
    }

    const QByteArray& head = sniffed.bytes;

    // The first byte is read as the length of a short 8-bit text: an XML declaration
    // ("<?xml", the "<" counting 60) has "xml" within it, a binary list starts with the
    // length of its first settlement's name.
    bool isXml = false;
    if (!head.isEmpty()) {
        const qsizetype length = std::min<qsizetype>(static_cast<unsigned char>(head[0]), head.size() - 1);
        isXml = head.mid(1, length).contains("xml");
    }
    // An XML list without records is no error: only an incomplete read fails the load.
    if (isXml)
        LoadFromXMLFile(aFileName);
    else
        LoadFromOld(aFileName);
    m_fileName = aFileName;
    if (m_loadedPartially) {
        ShowError(m_lastError);
        return false;
    }
    return true;
}

std::optional<QByteArray> TKlimatDataList::ReadWholeFile(const QString& aFileName)
{
    // The shipped list is a few MiB; a file far larger is no list and would only take
    // the memory.
    zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kMaxListFileSize);
    if (read.failure == zorvan::FileReadFailure::TooLarge) {
        ReportPartial(aFileName,
            QStringLiteral("файл больше 64 МиБ, такого списка населённых пунктов не бывает; выберите другой файл."));
        return std::nullopt;
    }
    if (!read.Ok()) {
        ReportPartial(aFileName, QStringLiteral("файл не открывается: %1.").arg(read.reason));
        return std::nullopt;
    }
    return std::move(read.bytes);
}

bool TKlimatDataList::LoadFromXMLFile(const QString& aFileName)
{
    ResetState();
    if (!IsFile(aFileName))
        return false;
    m_fileName = aFileName;
    Clear();
    const std::optional<QByteArray> bytes = ReadWholeFile(aFileName);
    return bytes && ReadXml(*bytes, aFileName);
}

bool TKlimatDataList::LoadFromXMLBytes(const QByteArray& aBytes, const QString& aSource)
{
    ResetState();
    Clear();
    return ReadXml(aBytes, aSource);
}

bool TKlimatDataList::ReadXml(const QByteArray& aBytes, const QString& aSource)
{
    // Every record is one element; a flood of elements is refused before it is parsed
    // (end tags count the "<" twice), and named nested when its elements nest deeper than
    // a list's two levels ever do.
    if (xml::MarkupOpenings(aBytes) > 2 * kMaxRecords + 16) {
        const qint64 depth = xml::MarkupDepth(aBytes);
        ReportPartial(aSource,
            depth > kMaxListDepth
                ? QStringLiteral("элементы в файле вложены друг в друга на глубину %1, такого списка населённых "
                                 "пунктов не бывает: файл повреждён или составлен не для этой программы; выберите "
                                 "другой файл.")
                      .arg(QLocale(QLocale::Russian).toString(depth))
                : TooManyRecords());
        return false;
    }
    pugi::xml_document document;
    try {
        xml::LoadDocument(document, aBytes);
    } catch (const std::exception& error) {
        ReportPartial(aSource, QStringLiteral("файл повреждён (%1).").arg(QString::fromUtf8(error.what())));
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (!root) {
        ReportPartial(aSource, QStringLiteral("в файле нет элемента списка."));
        return false;
    }
    // Another program's XML is named for what it is, not read as settlements without
    // values.
    if (QString::fromUtf8(root.name()).compare(QLatin1String(kListRoot), Qt::CaseInsensitive) != 0) {
        ReportPartial(aSource,
            QStringLiteral("это не список населённых пунктов: в файле элемент «%1» вместо «%2»; выберите файл списка "
                           "(*.libx).")
                .arg(QString::fromUtf8(root.name()), QLatin1String(kListRoot)));
        return false;
    }

    const pugi::xml_attribute format = root.attribute("df");
    DateKlimatLib = ParseListDate(xml::AttributeText(root, "Date"), format ? xml::Text(format) : QString());
    Author = xml::AttributeText(root, "author");

    qint64 records = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        records += child.type() == pugi::node_element ? 1 : 0;
    if (records > kMaxRecords) {
        ReportPartial(aSource, TooManyRecords());
        return false;
    }

    int position = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        ++position;
        if (LibraryVariant) {
            for (const pugi::xml_attribute attribute : child.attributes()) {
                if (!xml::Text(attribute).trimmed().isEmpty() || !EmptyIsDamage(attribute.name()))
                    continue;
                ReportPartial(aSource,
                    QStringLiteral("в записи %1 пустое значение «%2».")
                        .arg(position)
                        .arg(QString::fromUtf8(attribute.name())));
                return false;
            }
        }
        TFullKlimData* record = Add();
        try {
            record->LoadFromXML(child);
        } catch (const std::exception& error) {
            const QString reason = [&error] {
                if (const auto* own = dynamic_cast<const zorvan::Exception*>(&error))
                    return own->message();
                return QString::fromUtf8(error.what());
            }();
            ReportPartial(aSource,
                QStringLiteral("ошибка в записи %1 («%2»): %3.").arg(position).arg(record->НаселенныйПункт, reason));
            return false;
        }
    }
    if (LibraryVariant && !DateKlimatLib.isValid()) {
        ReportPartial(aSource, QStringLiteral("нет даты списка («Date») или её нельзя прочитать."));
        return false;
    }
    return !m_items.empty();
}

bool TKlimatDataList::LoadFromOld(const QString& aFileName)
{
    ResetState();
    Clear();
    const std::optional<QByteArray> bytes = ReadWholeFile(aFileName);
    return bytes && ReadOld(*bytes, aFileName);
}

bool TKlimatDataList::LoadFromOldBytes(const QByteArray& aBytes, const QString& aSource)
{
    ResetState();
    Clear();
    return ReadOld(aBytes, aSource);
}

bool TKlimatDataList::ReadOld(const QByteArray& aBytes, const QString& aSource)
{
    const qsizetype size = aBytes.size();
    if ((size + kOldEntrySize - kOldRecordSize) / kOldEntrySize > kMaxRecords) {
        ReportPartial(aSource, TooManyRecords());
        return false;
    }
    // The file has no header: each record is checked before any is taken, so that a
    // file of another kind is refused whole rather than read as settlements.
    for (qsizetype position = 0; size - position >= kOldRecordSize; position += kOldEntrySize) {
        const QString fault = OldRecordFault(aBytes.constData() + position);
        if (!fault.isEmpty()) {
            ReportPartial(aSource,
                QStringLiteral("файл не является списком населённых пунктов прежнего формата (в записи %1, с байта %2, "
                               "%3); выберите файл списка населённых пунктов.")
                    .arg(position / kOldEntrySize + 1)
                    .arg(position)
                    .arg(fault));
            return false;
        }
    }
    qsizetype position = 0;
    // A record whose 160 bytes are all there is read even when its 4 skipped bytes are
    // missing; anything shorter is never read past the end of the data.
    while (size - position >= kOldRecordSize) {
        FillFromOldRecord(*Add(), aBytes.constData() + position);
        position += kOldEntrySize;
    }
    if (size % kOldEntrySize != 0) {
        ReportPartial(aSource,
            QStringLiteral("размер файла (%1 байт) не кратен длине записи (%2 байта), "
                           "последняя запись оборвана.")
                .arg(size)
                .arg(kOldEntrySize));
        return false;
    }
    return true;
}

// ---- writing ----------------------------------------------------------------------

QString TKlimatDataList::WritableShortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

namespace {

// A date in a format of only day, month and four-digit year numbers with separators
// that are no letters or digits ("dd.MM.yyyy", "d/M/yyyy"), read without the general
// parser, which costs a file's opening more than the rest of its header: the digits of
// "dd", "MM" and "yyyy" exactly, of "d" and "M" one or two. Nothing for any other
// format, a text of another shape or a day that does not exist: the general parser
// decides those.
std::optional<QDate> plainNumericDate(const QString& aText, const QString& aFormat)
{
    int day = 0;
    int month = 0;
    int year = 0;
    bool seen[3] = {false, false, false};
    qsizetype t = 0;
    for (qsizetype f = 0; f < aFormat.size();) {
        const QChar c = aFormat[f];
        if (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')) {
            if (c.isLetterOrNumber() || c == QLatin1Char('\'') || t >= aText.size() || aText[t] != c)
                return std::nullopt;
            ++f;
            ++t;
            continue;
        }
        qsizetype run = 1;
        while (f + run < aFormat.size() && aFormat[f + run] == c)
            ++run;
        f += run;
        const int which = c == QLatin1Char('d') ? 0 : c == QLatin1Char('M') ? 1 : 2;
        if (seen[which] || (which == 2 ? run != 4 : run > 2))
            return std::nullopt;
        seen[which] = true;
        const qsizetype least = which == 2 ? 4 : run;
        const qsizetype most = which == 2 ? 4 : 2;
        int value = 0;
        qsizetype digits = 0;
        while (digits < most && t < aText.size() && aText[t] >= QLatin1Char('0') && aText[t] <= QLatin1Char('9')) {
            value = value * 10 + (aText[t].unicode() - '0');
            ++digits;
            ++t;
        }
        if (digits < least || (t < aText.size() && aText[t].isDigit()))
            return std::nullopt;
        (which == 0 ? day : which == 1 ? month : year) = value;
    }
    if (t != aText.size() || !seen[0] || !seen[1] || !seen[2])
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QDateTime TKlimatDataList::ParseListDate(const QString& aText, const QString& aFormat)
{
    if (aText.isEmpty())
        return QDateTime();
    QStringList formats;
    if (!aFormat.isEmpty()) {
        formats << aFormat;
        // Older lists may spell the month with small letters, as their writer did.
        QString months = aFormat;
        formats << months.replace(QLatin1Char('m'), QLatin1Char('M'));
    } else {
        formats << WritableShortDateFormat() << QLocale().dateFormat(QLocale::ShortFormat);
    }
    // A text without ":" holds no time of day, and the forms with one are not tried:
    // their literal ":" could not match.
    const bool mayHoldTime = aText.contains(QLatin1Char(':'));
    for (const QString& format : std::as_const(formats)) {
        if (mayHoldTime) {
            const QDateTime withTime = QDateTime::fromString(aText, format + QStringLiteral(" H:mm:ss"));
            if (withTime.isValid())
                return withTime;
        }
        if (const std::optional<QDate> plain = plainNumericDate(aText, format))
            return plain->startOfDay();
        const QDate date = QDate::fromString(aText, format);
        if (date.isValid())
            return date.startOfDay();
    }
    return QDateTime();
}

QByteArray TKlimatDataList::SaveToXMLBytes() const
{
    pugi::xml_document document;
    xml::AddDeclaration(document, "UTF-8");
    pugi::xml_node root = document.append_child(kListRoot);
    const QString format = WritableShortDateFormat();
    QString author;
    if (!GetCurrentUserName(author) || author.isEmpty())
        author = kUnknownAuthor;
    xml::SetAttribute(root, "ver", 2);
    xml::SetAttribute(root, "df", format);
    xml::SetAttribute(root, "Date", QDate::currentDate().toString(format));
    xml::SetAttribute(root, "author", author);
    for (const auto& item : Items()) {
        pugi::xml_node node = root.append_child("KlimatData");
        item->SaveToXML(node);
    }
    return xml::SaveDocument(document);
}

bool TKlimatDataList::SaveToXMLFile(const QString& aFileName, bool aForce)
{
    EnsureLoaded();
    if (m_loadedPartially && !aForce && SameFile(aFileName, m_partialSource)) {
        m_lastError = QStringLiteral("Список населённых пунктов был прочитан из файла%1 не полностью; "
                                     "сохранение поверх этого файла уничтожило бы непрочитанные записи и отменено. "
                                     "Сохраните список в другой файл.")
                          .arg(WithSource(aFileName));
        return false;
    }
    m_fileName = aFileName;

    QByteArray bytes;
    try {
        bytes = SaveToXMLBytes();
    } catch (const std::exception& error) {
        m_lastError = QStringLiteral("Не удалось сохранить список населённых пунктов в файл%1: %2")
                          .arg(WithSource(aFileName), QString::fromUtf8(error.what()));
        return false;
    }

    // The new list goes to a temporary file in the same folder and replaces the old one
    // only when it is complete.
    try {
        zorvan::SaveFileAtomically(aFileName, bytes);
    } catch (const zorvan::SaveError& error) {
        m_lastError = QStringLiteral("Не удалось сохранить список населённых пунктов в файл%1: %2.%3")
                          .arg(WithSource(aFileName), error.Reason(), error.KeptNote());
        return false;
    }

    m_lastError.clear();
    if (SameFile(aFileName, m_partialSource)) {
        // The user chose to replace the damaged file: the list is now what the file holds.
        m_loadedPartially = false;
        m_partialSource.clear();
    }
    return true;
}
