// The energy-passport record in the project file: one flat element with one attribute
// per solar value and per cell of the record, and the filling date once it is given.
#include <array>
#include <cmath>
#include <utility>

#include <QDateTime>

#include "model/passport_data.h"
#include "platform/text_format.h"
#include "storage/project_storage.h"
#include "storage/project_writer_out.h"

namespace {

struct TPassportAttribute {
    TValueIndex index;
    const char* name;
};

// The file keeps the cells' own names but for two values that have always kept their
// "en".
const char* fileName(TValueIndex aIndex)
{
    switch (aIndex) {
    case TValueIndex::enСреднКратнВоздухообменаЖилЛК: return "enСреднКратнВоздухообменаЖилЛК";
    case TValueIndex::enКоэфУчетаДопТеплопСО: return "enКоэфУчетаДопТеплопСО";
    default: return TZorvanEnData::ValueName(aIndex);
    }
}

// The position in the file's order of the cell at `aSlot`: the order of TValueIndex,
// except that 52 to 58 come before 49 to 51 and 141 before 140.
constexpr int fileSlot(int aSlot)
{
    if (aSlot >= 49 && aSlot <= 51)
        return aSlot + 7;
    if (aSlot >= 52 && aSlot <= 58)
        return aSlot - 3;
    if (aSlot == 140 || aSlot == 141)
        return 281 - aSlot;
    return aSlot;
}

// The attributes in file order, their names looked up once.
const std::array<TPassportAttribute, kValueIndexCount>& passportAttributes()
{
    static const std::array<TPassportAttribute, kValueIndexCount> attributes = [] {
        std::array<TPassportAttribute, kValueIndexCount> result {};
        for (int i = 0; i < kValueIndexCount; ++i) {
            const auto index = static_cast<TValueIndex>(i);
            result[static_cast<std::size_t>(fileSlot(i))] = {index, fileName(index)};
        }
        return result;
    }();
    return attributes;
}

// The filling date in local time to the second, the same text on every machine and
// locale; read back by the same pattern only.
const QString& dateFormat()
{
    static const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");
    return format;
}

} // namespace

namespace zorvan::storage {

template <class Out> void WritePassportRecord(Out& aOut, IДанЭнергоПаспорта* aRecord)
{
    if (!aRecord)
        return;
    aOut.Start("ДанныеЭнергоПаспорта");
    aOut.Attribute("ver", 1);
    if (const std::shared_ptr<IСолнечРад> solar = aRecord->GetСолнечРад()) {
        aOut.Attribute("ВеличСолнечРадС", solar->GetВеличСолнечРадС());
        aOut.Attribute("ВеличСолнечРадЮ", solar->GetВеличСолнечРадЮ());
        aOut.Attribute("ВеличСолнечРадЮВЮЗ", solar->GetВеличСолнечРадЮВЮЗ());
        aOut.Attribute("ВеличСолнечРадВЗ", solar->GetВеличСолнечРадВЗ());
        aOut.Attribute("ВеличСолнечРадСВ", solar->GetВеличСолнечРадСВ());
        aOut.Attribute("ВеличСолнечРадГор", solar->GetВеличСолнечРадГор());
        aOut.Attribute("НаселенныйПункт", solar->GetНаселенныйПункт());
    }
    for (const TPassportAttribute& attribute : passportAttributes()) {
        const std::shared_ptr<IFieldValue> cell = aRecord->GetFieldValue(attribute.index);
        switch (TZorvanEnData::DataTypeOf(attribute.index)) {
        case TZorvanEnData::TFieldValue::kString: aOut.Attribute(attribute.name, cell->AsString()); break;
        case TZorvanEnData::TFieldValue::kInteger: aOut.Attribute(attribute.name, cell->AsInteger()); break;
        case TZorvanEnData::TFieldValue::kBoolean: aOut.Attribute(attribute.name, cell->AsBoolean()); break;
        default: aOut.Attribute(attribute.name, StoredPassportValue(attribute.index, cell->AsDouble())); break;
        }
    }
    // Written only when given: a record that was never calculated nor read with a date
    // keeps its element as it was.
    if (aRecord->GetДатаЗаполненияЗадана()) {
        const QDateTime date = aRecord->GetДатаЗаполнения();
        if (date.isValid())
            aOut.Attribute("ДатаЗаполнения", date.toString(dateFormat()));
    }
    aOut.End();
}

template void WritePassportRecord<NodeOut>(NodeOut&, IДанЭнергоПаспорта*);
template void WritePassportRecord<StreamOut>(StreamOut&, IДанЭнергоПаспорта*);

} // namespace zorvan::storage

void TProjectStorage::SaveДанныеЭнергоПаспортаToXML(pugi::xml_node& aNode, IДанЭнергоПаспорта* aДанныеЭнергоПаспорта)
{
    zorvan::storage::NodeOut out(aNode);
    zorvan::storage::WritePassportRecord(out, aДанныеЭнергоПаспорта);
}

void TProjectStorage::LoadДанныеЭнергоПаспортаToXML(
    const pugi::xml_node& aNode, IДанЭнергоПаспорта* aДанныеЭнергоПаспорта)
{
    if (!aNode || !aДанныеЭнергоПаспорта)
        return;
    const pugi::xml_node element = aNode.child("ДанныеЭнергоПаспорта");
    if (!element)
        return;
    FAttrNode = element;
    // Every value is read, present or not: a missing one reads as 0, false or empty, so
    // the record holds exactly what the element holds. The element's attributes are
    // listed once and found in the writer's order.
    const zorvan::xml::Attributes attrs(element);
    CheckAttributeCount(element, static_cast<qint64>(attrs.Count()));
    using zorvan::xml::ReadAttribute;
    if (const std::shared_ptr<IСолнечРад> solar = aДанныеЭнергоПаспорта->GetСолнечРад()) {
        solar->SetВеличСолнечРадС(ReadAttribute<float>(attrs.Find("ВеличСолнечРадС")));
        solar->SetВеличСолнечРадЮ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадЮ")));
        solar->SetВеличСолнечРадЮВЮЗ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадЮВЮЗ")));
        solar->SetВеличСолнечРадВЗ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадВЗ")));
        solar->SetВеличСолнечРадСВ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадСВ")));
        solar->SetВеличСолнечРадГор(ReadAttribute<float>(attrs.Find("ВеличСолнечРадГор")));
        solar->SetНаселенныйПункт(ReadAttribute<QString>(attrs.Find("НаселенныйПункт")));
    }
    for (const TPassportAttribute& attribute : passportAttributes()) {
        const std::shared_ptr<IFieldValue> cell = aДанныеЭнергоПаспорта->GetFieldValue(attribute.index);
        const pugi::xml_attribute value = attrs.Find(attribute.name);
        if (attribute.index == TValueIndex::enРасчКолЖителей) {
            // Written as a whole number, but always read as a real and rounded, halves to even.
            cell->SetInteger(zorvan::RoundHalfEven32(ReadAttribute<float>(value)));
            continue;
        }
        switch (TZorvanEnData::DataTypeOf(attribute.index)) {
        case TZorvanEnData::TFieldValue::kString: cell->SetString(ReadAttribute<QString>(value)); break;
        case TZorvanEnData::TFieldValue::kInteger: cell->SetInteger(ReadAttribute<qint32>(value)); break;
        case TZorvanEnData::TFieldValue::kBoolean: cell->SetBoolean(ReadAttribute<bool>(value)); break;
        default: cell->SetDouble(ReadAttribute<float>(value)); break;
        }
    }
    // A missing or unreadable date leaves the record's own (the time it was created).
    const QDateTime date = QDateTime::fromString(ReadAttribute<QString>(attrs.Find("ДатаЗаполнения")), dateFormat());
    if (date.isValid())
        aДанныеЭнергоПаспорта->SetДатаЗаполнения(date);
}
