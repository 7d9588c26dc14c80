/*
 * Reads and writes the JSON catalogue of construction names. On reading, an event-driven parser
 * collects flat item records and stops at the first value that does not fit; only when the whole
 * text has been accepted are the records sorted into the caller's groups. On writing, the groups
 * are flattened into numbered items again, and each item's kind text is derived anew from the
 * group name, so the kind stored in a group is not what gets written. The file functions wrap the
 * text functions and turn read and save failures into EZorvanException.
 */
#include "model/construction_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "model/exception.h"
#include "model/paths.h"
#include "platform/atomic_save.h"
#include "platform/file_read.h"
#include "platform/text_rules.h"

namespace {

using Json = nlohmann::ordered_json;

// A hand-kept list of names is a few kilobytes; anything near this is no catalogue.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// The catalogue is three levels deep; deeper nesting only costs memory and time.
constexpr std::size_t kMaxDepth = 64;

// With no AM/PM mark in the format, Qt writes hh as hours from 00 to 23.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// One item as read, before it is given a group. A member missing from the file stays an empty text
// and is no error.
struct TItemRecord {
    QString name;
    QString group;
    QString type;
};

// Reads the catalogue as a stream of events, so only the three members of each item
// are kept and nothing of unknown members is built in memory. Anything that does not
// have the shape of a catalogue stops the read with a reason.
class TCatalogueReader final : public nlohmann::json_sax<Json> {
public:
    std::vector<TItemRecord> items;
    // Set as soon as the Items object opens, so an empty "Items": {} is a valid catalogue that
    // adds nothing.
    bool itemsSeen = false;
    QString failure; // why the text is no catalogue
    std::size_t errorPosition = 0; // where a text that is no JSON went wrong
    bool syntaxError = false;

    // The catalogue uses no values of these kinds: they pass under unknown members and are refused
    // elsewhere, so "Name": null stops the read.
    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }

    bool string(string_t& val) override
    {
        if (InIgnored())
            return true;
        switch (m_slot) {
        case Slot::Name: m_current.name = QString::fromStdString(val); return true;
        case Slot::Group: m_current.group = QString::fromStdString(val); return true;
        case Slot::Type: m_current.type = QString::fromStdString(val); return true;
        default: return Scalar();
        }
    }

    bool start_object(std::size_t) override
    {
        if (!Deeper())
            return false;
        if (InIgnored()) {
            m_stack.push_back(Context::Ignored);
            return true;
        }
        // The slot set by the last key decides whether an object may stand here; the default
        // refuses one given in place of a name, group or type.
        switch (m_slot) {
        case Slot::Root: m_stack.push_back(Context::Root); return true;
        case Slot::Items:
            itemsSeen = true;
            m_stack.push_back(Context::Items);
            return true;
        case Slot::Item:
            // Start from an empty record, or an item lacking a member would inherit it from the
            // item before.
            m_current = TItemRecord();
            m_stack.push_back(Context::Item);
            return true;
        case Slot::Ignore: m_stack.push_back(Context::Ignored); return true;
        default: return Wrong();
        }
    }

    bool start_array(std::size_t) override
    {
        if (!Deeper())
            return false;
        // No part of the catalogue is an array, so one is accepted only where its contents are
        // ignored; "Items": [] is refused.
        if (InIgnored() || m_slot == Slot::Ignore) {
            m_stack.push_back(Context::Ignored);
            return true;
        }
        return Wrong();
    }

    bool key(string_t& val) override
    {
        // The key's meaning depends on the object it stands in: "Name" counts inside an item but
        // is ignored at the root. Keys are matched exactly, including case.
        switch (m_stack.empty() ? Context::Ignored : m_stack.back()) {
        case Context::Root: m_slot = val == "Items" ? Slot::Items : Slot::Ignore; break;
        case Context::Items:
            m_slot = Slot::Item;
            m_itemKey = QString::fromStdString(val);
            break;
        case Context::Item:
            if (val == "Name")
                m_slot = Slot::Name;
            else if (val == "GrupName")
                m_slot = Slot::Group;
            else if (val == "Type")
                m_slot = Slot::Type;
            else
                m_slot = Slot::Ignore;
            // Kept for the message in Wrong, which is not reached for an ignored member.
            if (m_slot != Slot::Ignore)
                m_fieldKey = QString::fromStdString(val);
            break;
        case Context::Ignored: m_slot = Slot::Ignore; break;
        }
        return true;
    }

    bool end_object() override
    {
        const Context closed = m_stack.back();
        // Popping the context is enough: in the enclosing object a new key sets the slot before
        // the next value arrives.
        m_stack.pop_back();
        // Items are kept in file order and their keys are not compared, so two members both called
        // Item_1 give two records.
        if (closed == Context::Item)
            items.push_back(m_current);
        // Items may come anywhere among the root's members, so its absence is certain only when
        // the root closes.
        if (closed == Context::Root && !itemsSeen) {
            failure = QStringLiteral("нет объекта \"Items\"");
            return false;
        }
        return true;
    }

    bool end_array() override
    {
        m_stack.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        // A refused shape also makes sax_parse return false; this flag tells broken JSON from
        // valid JSON that is no catalogue.
        syntaxError = true;
        errorPosition = position;
        return false;
    }

private:
    enum class Context { Root, Items, Item, Ignored };
    // What the next value is for.
    enum class Slot { Root, Items, Item, Name, Group, Type, Ignore };

    bool InIgnored() const { return !m_stack.empty() && m_stack.back() == Context::Ignored; }

    bool Deeper()
    {
        // Ignored containers count too: with 64 open, the next one stops the read.
        if (m_stack.size() >= kMaxDepth) {
            failure = QStringLiteral("слишком глубокая вложенность");
            return false;
        }
        return true;
    }

    bool Scalar()
    {
        if (InIgnored() || m_slot == Slot::Ignore)
            return true;
        return Wrong();
    }

    // A value of the wrong kind where the catalogue expects an object or a text.
    bool Wrong()
    {
        // For "Type": 5 inside "Item_2", the default branch names both the member "Type" and the
        // item "Item_2".
        switch (m_slot) {
        case Slot::Root: failure = QStringLiteral("в начале файла нет объекта"); break;
        case Slot::Items: failure = QStringLiteral("\"Items\" не является объектом"); break;
        case Slot::Item: failure = QStringLiteral("элемент \"%1\" не является объектом").arg(m_itemKey); break;
        default:
            failure = QStringLiteral("значение \"%1\" элемента \"%2\" не является текстом").arg(m_fieldKey, m_itemKey);
            break;
        }
        return false;
    }

    std::vector<Context> m_stack;
    Slot m_slot = Slot::Root;
    TItemRecord m_current;
    QString m_itemKey;
    QString m_fieldKey;
};

// The group an item joins: the first whose name contains the item's group name,
// ignoring case. Equal names count too, so items without a group name share one.
TГруппаИменКонстр* НайтиГруппу(const TГруппыИменКонстр& aList, const QString& aGroupName)
{
    // The item's text is looked for inside the group's name, not the reverse. An item of "стены
    // наружные" joins an existing "Ограждения, стены наружные", but an item of the longer name
    // does not join a group of the shorter one. The grouping can therefore depend on the order of
    // items.
    for (const auto& group : aList) {
        if (zorvan::ContainsText(group->Name, aGroupName) || zorvan::SameText(group->Name, aGroupName))
            return group.get();
    }
    return nullptr;
}

// The JSON library keeps its strings as UTF-8, which is what toStdString produces.
std::string Utf8(const QString& aText)
{
    return aText.toStdString();
}

} // namespace

int TГруппаИменКонстр::Add(const QString& aName)
{
    Items.append(aName);
    return static_cast<int>(Items.size()) - 1;
}

QString TStorageNameKonstr::ТипГруппы(const QString& aGroupName)
{
    // In "Ограждения, стены наружные" the comma is at index 10, so the first 10 characters remain:
    // "ОГРАЖДЕНИЯ". A name without a comma is kept whole.
    const QString upper = zorvan::UpperCase(aGroupName);
    const qsizetype comma = upper.indexOf(QLatin1Char(','));
    return comma < 0 ? upper : upper.left(comma);
}

void TStorageNameKonstr::ЗагрузитьИзТекста(
    const QByteArray& aText, TГруппыИменКонстр* aList, const QString& aSourceName)
{
    // A null list returns before parsing, so even a damaged text raises nothing then.
    if (!aList)
        return;
    TCatalogueReader reader;
    const bool complete = Json::sax_parse(aText.cbegin(), aText.cend(), &reader);
    // Checked first, because a syntax error leaves no reason in failure. Records collected up to
    // the error are dropped with the reader.
    if (reader.syntaxError) {
        throw EZorvanException(QStringLiteral("Файл \"%1\" повреждён: это не текст JSON (ошибка в позиции %2).")
                                   .arg(aSourceName)
                                   .arg(static_cast<qulonglong>(reader.errorPosition)));
    }
    if (!complete || !reader.itemsSeen) {
        const QString reason = reader.failure.isEmpty() ? QStringLiteral("нет объекта \"Items\"") : reader.failure;
        throw EZorvanException(
            QStringLiteral("Файл \"%1\" не является списком наименований ограждений: %2.").arg(aSourceName, reason));
    }

    // The whole text was read: only now does the caller's list change.
    for (const TItemRecord& item : reader.items) {
        // Groups added by earlier turns of this loop are searched too, which gathers items of one
        // group name together.
        TГруппаИменКонстр* group = НайтиГруппу(*aList, item.group);
        if (!group) {
            // The item that creates a group gives it its kind; the type of an item that joins an
            // existing group is not used.
            aList->push_back(std::make_unique<TГруппаИменКонстр>(item.group, item.type));
            group = aList->back().get();
        }
        group->Add(item.name);
    }
}

void TStorageNameKonstr::Загрузить(const QString& aFileName, TГруппыИменКонстр* aList)
{
    if (!aList)
        return;
    const zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kMaxFileSize);
    if (read.failure == zorvan::FileReadFailure::NotFound)
        throw EZorvanException(QStringLiteral("Не найден файл \"%1\".").arg(aFileName));
    if (read.failure == zorvan::FileReadFailure::TooLarge) {
        throw EZorvanException(
            QStringLiteral("Файл \"%1\" слишком велик для списка наименований ограждений (больше %2).")
                .arg(aFileName, zorvan::ByteSizeText(kMaxFileSize)));
    }
    // Failures other than a missing or oversized file share this message and differ by the
    // reader's reason.
    if (!read.Ok())
        throw EZorvanException(QStringLiteral("Не удалось прочитать файл \"%1\": %2.").arg(aFileName, read.reason));
    ЗагрузитьИзТекста(read.bytes, aList, aFileName);
}

QByteArray TStorageNameKonstr::ВТекст(const TГруппыИменКонстр& aList, const QDateTime& aDate)
{
    Json root = Json::object();
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // of members in the file.
    root["KELMAR"] = "Zorvan2020";
    root["title"] = Utf8(QStringLiteral("Список ограждений и проемов"));
    root["Ver"] = "1";
    root["Date"] = Utf8(aDate.toString(kDateFormat));

    Json items = Json::object();
    // Appended directly: the keys are distinct by construction, and a keyed insert would
    // search the members already there for every item.
    auto& members = items.get_ref<Json::object_t&>();
    std::size_t number = 0;
    for (const auto& group : aList) {
        if (!group)
            continue;
        const std::string groupName = Utf8(group->Name);
        const std::string type = Utf8(ТипГруппы(group->Name));
        // A group appears in the file only through its items, so one without names is not written
        // and will not return on loading.
        for (const QString& name : group->Items) {
            Json item = Json::object();
            item["Name"] = Utf8(name);
            item["GrupName"] = groupName;
            item["Type"] = type;
            // The number is raised before use and runs on across groups: groups of 2 and 3 names
            // give Item_1 to Item_5.
            members.emplace_back("Item_" + std::to_string(++number), std::move(item));
        }
    }
    root["Items"] = std::move(items);
    return QByteArray::fromStdString(root.dump(4));
}

void TStorageNameKonstr::Сохранить(const QString& aFileName, const TГруппыИменКонстр& aList)
{
    // The text is complete before the file is touched, so an exception while building it leaves
    // the old file alone.
    const QByteArray text = ВТекст(aList, QDateTime::currentDateTime());
    try {
        zorvan::SaveFileAtomically(aFileName, text);
    } catch (const zorvan::SaveError& error) {
        throw EZorvanException(
            QStringLiteral("Не удалось записать файл \"%1\": %2.%3").arg(aFileName, error.Reason(), error.KeptNote()));
    }
}

void TStorageNameKonstr::ЗагрузитьКаталог(TГруппыИменКонстр* aList)
{
    // GetFile chooses among the base folders, whereas saving below goes to the user's folder
    // alone.
    Загрузить(TPathForZorvan::GetFile(kФайлНаименованийОграждений), aList);
}

QString TStorageNameKonstr::СохранитьВБазуПользователя(const TГруппыИменКонстр& aList)
{
    const QString file = QDir(TPathForZorvan::ПутькБазеПользоват()).filePath(kФайлНаименованийОграждений);
    // Throws on failure, so a returned path means the file was written.
    Сохранить(file, aList);
    return file;
}
