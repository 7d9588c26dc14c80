/*
 * Writes one enclosure composition as a small XML document and reads it back. A saved file is that
 * document compressed as a zlib stream, while the clipboard carries it as plain bytes. Both ways
 * in meet in parseBlock, which bounds and parses the bytes, and go on through FromXML to
 * LoadFromXML. There the numbers are collected and checked first and the composition is changed
 * afterwards, so a refused number costs the user nothing. The storage object works on a
 * composition it borrows, reached as FData, and the attribute names in SaveToXML and LoadFromXML
 * have to stay in step.
 */
#include "storage/layers_file.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "model/exception.h"
#include "platform/atomic_save.h"
#include "platform/file_dialogs.h"
#include "platform/file_read.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/xml.h"
#include "platform/zlib_stream.h"

const QString TStorageSloiData::kFileExt = QStringLiteral(".zorvanogr");
const QString TStorageSloiData::kDefaultFileName = QStringLiteral("состав ограждения.zorvanogr");
const QString TStorageSloiData::kFileFilter = zorvan::FileFilter({zorvan::FileKind::LayerComposition});
// Written as the root element's name but not compared on reading: the reader takes whatever the
// document element is and looks for "Layers" under it.
const QString TStorageSloiData::kRootName = QStringLiteral("KELMAR_LAYERS_FOR_WALLS");
const QString TStorageSloiData::kClipboardFormat = QStringLiteral("application/x-zorvan-layers");
const QString TStorageSloiData::kClipboardText = QStringLiteral("Буфер содержит: Zorvan - Данные об ограждении");

namespace {

// Shared by the writer, the check in parseBlock and the lookup in FromXML, so the three cannot
// drift apart.
const char kLayers[] = "Layers";

// Reals as the composition file writes them: "," and no more digits than the value
// holds (a single-precision value with the 7 digits it has).
void putReal(pugi::xml_node& aNode, const char* aName, double aValue)
{
    zorvan::xml::SetAttribute(aNode, aName, zorvan::FloatToStr(aValue));
}
void putSingle(pugi::xml_node& aNode, const char* aName, float aValue)
{
    // Widening exposes the rounding of single precision: 0.7 kept as a float becomes 0.699999988
    // as a double, and 7 digits bring it back to "0,7".
    zorvan::xml::SetAttribute(aNode, aName, zorvan::FloatToStr(static_cast<double>(aValue), QLatin1Char(','), 7));
}

bool has(const pugi::xml_node& aNode, const char* aName)
{
    // Tests whether the attribute exists, not whether it has text: slTols="" counts as present and
    // is later read as 0.
    return !aNode.attribute(aName).empty();
}

float single(double aValue)
{
    // A value beyond single precision is refused while reading; this only keeps the
    // narrowing defined.
    if (!std::isfinite(aValue) || std::fabs(aValue) > 3.0e38)
        return 0;
    return static_cast<float>(aValue);
}

// Where a value a composition takes may lie: NaN, the infinities and texts that are no
// number are never values of it. An empty text is 0, as older files leave a number.
constexpr double kAbsoluteZero = -273.15;
// As an upper bound it refuses nothing, since infinities are turned away before the range is
// compared; it also selects the wording "не меньше" in the refusal.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
// The largest single-precision value, which a layer's λ and μ are kept in.
constexpr double kSingleMax = 3.0e38;

// Both bounds belong to the range: a humidity of exactly 0 or 100 passes.
struct TRange {
    double min;
    double max;
};

QString limitText(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.##"), aValue);
}

// A number of the composition that the reader refuses, with the value as the file has it.
struct TRefusedValue {
    // A sentence fragment without a full stop; LoadFromXML sets it into its own message, which
    // supplies the beginning and the punctuation.
    QString reason;
};

// The value of a number attribute; none when the element lacks it. `aWhat` names the
// value in the refusal ("толщина слоя 2 «Кирпич»").
std::optional<double> number(const pugi::xml_node& aNode, const char* aName, const QString& aWhat, TRange aRange)
{
    const pugi::xml_attribute attribute = aNode.attribute(aName);
    // A missing attribute is kept apart from an empty one: no value leaves what Clear left in the
    // composition, an empty text sets 0.
    if (!attribute)
        return std::nullopt;
    const QString text = zorvan::TrimText(zorvan::xml::Text(attribute));
    // Returns ahead of the range check, so a range passed here should contain 0, as the present
    // ones do.
    if (text.isEmpty())
        return 0.0;
    double value = 0;
    // Both texts go into one arg call, which fills the places in a single pass; a "%1" inside a
    // layer's name is therefore not taken for a place to fill.
    if (!zorvan::xml::VarIsDouble(text, value))
        throw TRefusedValue {QStringLiteral("%1 «%2» не является числом").arg(aWhat, text)};
    // Has to come before the range check: NaN compares false with both bounds and would pass it.
    if (!std::isfinite(value))
        throw TRefusedValue {QStringLiteral("%1 «%2» не является конечным числом").arg(aWhat, text)};
    if (value < aRange.min || value > aRange.max) {
        const QString range = aRange.max == kNoLimit
            ? QStringLiteral("не меньше %1").arg(limitText(aRange.min))
            : QStringLiteral("от %1 до %2").arg(limitText(aRange.min), limitText(aRange.max));
        throw TRefusedValue {QStringLiteral("%1 «%2» вне допустимых пределов (%3)").arg(aWhat, text, range)};
    }
    return value;
}

// The document from the bytes of a block: bounded, no DTD, no entities; the end is the
// first zero byte (the system may hand a block over in a larger memory block).
void parseBlock(pugi::xml_document& aDocument, QByteArray aBytes)
{
    // Matters mostly for clipboard blocks, as a file's text has already been capped by ZlibInflate
    // with the same limit.
    if (aBytes.size() > TStorageSloiData::kMaxSize)
        throw EZorvanException(QStringLiteral("Данные состава ограждения слишком велики (%1 байт). "
                                              "Проверьте, что выбран файл состава ограждения.")
                                   .arg(aBytes.size()));
    // Cut before the search and the parsing below, so leftover bytes after the document can
    // neither refuse it nor break it.
    const qsizetype end = aBytes.indexOf('\0');
    if (end >= 0)
        aBytes.truncate(end);
    // A plain search through the bytes ahead of the parser; the text refuses the document even
    // where it stands inside an XML comment.
    if (aBytes.contains("<!DOCTYPE"))
        throw EZorvanException(
            QStringLiteral("Данные состава ограждения содержат описание типа документа (DOCTYPE), которое не "
                           "допускается. Сохраните состав ограждения заново."));
    try {
        zorvan::xml::LoadDocument(aDocument, aBytes);
    } catch (const zorvan::xml::XmlError& error) {
        throw EZorvanException(QStringLiteral("Данные состава ограждения повреждены: %1").arg(error.message()));
    }
    // Checked here so that callers never hand FromXML a document without the element, for which
    // LoadFromXML would clear the composition.
    if (zorvan::xml::Child(aDocument.document_element(), QString::fromLatin1(kLayers)).empty())
        throw EZorvanException(QStringLiteral("В данных нет описания состава ограждения (элемента Layers). "
                                              "Выберите файл, сохранённый как состав ограждения."));
}

} // namespace

TStorageSloiData::TStorageSloiData(TLayersB* aLayers, zorvan::IFileDialogs* aDialogs)
    : TStorage<TLayersB>(aLayers)
    , FDialogs(aDialogs)
{
}

// With the exact comparison "wall.zorvanogr" stays as it is, "wall" becomes "wall.zorvanogr" and
// "wall.ZORVANOGR" becomes "wall.ZORVANOGR.zorvanogr".
QString TStorageSloiData::WithFileExt(const QString& aFileName)
{
    // The comparison is exact: ".ZORVANOGR" is no extension of ours.
    if (aFileName.endsWith(kFileExt, Qt::CaseSensitive))
        return aFileName;
    return aFileName + kFileExt;
}

void TStorageSloiData::Save(const QString& aFilePath)
{
    // The result is dropped because the base interface returns nothing; a caller that must tell a
    // cancel from a save calls SaveWithDialog itself.
    SaveWithDialog(aFilePath);
}

void TStorageSloiData::Load(const QString& aFilePath)
{
    LoadWithDialog(aFilePath);
}

bool TStorageSloiData::SaveWithDialog(const QString& aFilePath)
{
    if (!FDialogs)
        throw EZorvanException(QStringLiteral("Диалог выбора файла недоступен."));
    zorvan::FileDialogRequest request;
    request.title = QStringLiteral("Сохранить состав ограждения");
    request.filter = kFileFilter;
    request.folder = aFilePath;
    request.proposedName = kDefaultFileName;
    const QString chosen = FDialogs->SaveFileName(request);
    // An empty name is the dialog's cancel; nothing has been touched yet.
    if (chosen.isEmpty())
        return false;
    SaveToFile(WithFileExt(chosen));
    return true;
}

bool TStorageSloiData::LoadWithDialog(const QString& aFilePath)
{
    if (!FDialogs)
        throw EZorvanException(QStringLiteral("Диалог выбора файла недоступен."));
    zorvan::FileDialogRequest request;
    request.title = QStringLiteral("Открыть состав ограждения");
    request.filter = kFileFilter;
    request.folder = aFilePath;
    const QString chosen = FDialogs->OpenFileName(request);
    if (chosen.isEmpty())
        return false;
    LoadFromFile(chosen);
    return true;
}

void TStorageSloiData::SaveToFile(const QString& aFileName)
{
    QString user;
    // Set before ToXML, which writes the author from this field. When the user's name cannot be
    // had, the previous author stays. The change is made in the composition itself, not just in
    // the file.
    if (GetCurrentUserName(user))
        FData->Автор = user;
    pugi::xml_document document;
    ToXML(document);
    // The old file stays until the new one is complete (never deleted first).
    try {
        zorvan::SaveFileAtomically(aFileName, zorvan::ZlibCompress(zorvan::xml::SaveDocument(document)));
    } catch (const zorvan::SaveError& error) {
        // SaveError is translated here, so a caller has to catch EZorvanException for a failed
        // save, as for a failed load.
        throw EZorvanException(
            QStringLiteral("Не удалось сохранить файл %1: %2.%3").arg(aFileName, error.Reason(), error.KeptNote()));
    }
}

void TStorageSloiData::LoadFromFile(const QString& aFileName)
{
    // This limit is on the compressed bytes; the inflated text gets its own in LoadFromFileBytes.
    const zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kMaxSize);
    if (read.failure == zorvan::FileReadFailure::TooLarge)
        throw EZorvanException(
            QStringLiteral("Файл %1 слишком велик для состава ограждения. Выберите файл *.zorvanogr.").arg(aFileName));
    if (!read.Ok())
        throw EZorvanException(QStringLiteral("Не удалось открыть файл %1: %2.").arg(aFileName, read.reason));
    LoadFromFileBytes(read.bytes, aFileName);
}

void TStorageSloiData::LoadFromFileBytes(const QByteArray& aFileBytes, const QString& aFileName)
{
    // Without a file name the message still reads as a sentence: "Файл состава ограждения не
    // является…".
    const QString name = aFileName.isEmpty() ? QStringLiteral("состава ограждения") : aFileName;
    QByteArray text;
    try {
        // A small zlib stream can inflate to many times its size, so the limit on the file alone
        // would not bound the memory used.
        text = zorvan::ZlibInflate(aFileBytes, kMaxSize);
    } catch (const zorvan::ZlibError& error) {
        throw EZorvanException(QStringLiteral("Файл %1 не является описанием состава ограждения (%2). "
                                              "Выберите файл *.zorvanogr, сохранённый программой.")
                                   .arg(name, error.message()));
    }
    pugi::xml_document document;
    parseBlock(document, text);
    FromXML(document);
}

void TStorageSloiData::ToXML(pugi::xml_document& aDocument)
{
    // Lets a caller pass a document that was used before; otherwise a second root would be
    // appended to the old content.
    aDocument.reset();
    zorvan::xml::AddDeclaration(aDocument, "UTF-8");
    // pugixml copies the name, so the temporary UTF-8 bytes need to live no longer than this call.
    pugi::xml_node root = aDocument.append_child(kRootName.toUtf8().constData());
    SaveToXML(root.append_child(kLayers));
}

bool TStorageSloiData::SaveToXML(pugi::xml_node aNode)
{
    TLayersB& layers = *FData;
    zorvan::xml::SetAttribute(aNode, "Author", layers.Автор);
    zorvan::xml::SetAttribute(aNode, "pomVlaj", layers.ТипПомещДляВлажн);
    zorvan::xml::SetAttribute(aNode, "tipzdan", layers.ТипЗданияСтр);
    zorvan::xml::SetAttribute(aNode, "ИмяОграждения", layers.ИмяОграждения());
    putReal(aNode, "otnvlapom", layers.ОтноситВлажнПомещ);
    putReal(aNode, "tempRoom", layers.ТемперВнутр);
    putReal(aNode, "tempOut", layers.ТемперНар);
    putReal(aNode, "Av", layers.АлфаВнутр());
    putReal(aNode, "An", layers.АлфаНар());
    putReal(aNode, "tOtPer", layers.ТемпОтопитПериод);
    putReal(aNode, "OtPerSut", layers.ОтопитПериод);
    putReal(aNode, "tC", layers.ТемперСмежного);
    putReal(aNode, "КоэфОднородн", layers.КоэфОднородн());
    // The same value as "tOtPer" under a second name; both are written from one field and so
    // agree.
    putReal(aNode, "ТемпОтопитПериод", layers.ТемпОтопитПериод);
    // The order of the "sl" elements is the order of the layers, and reading adds them back in
    // that order.
    for (int i = 0; i < layers.Count(); ++i) {
        const TLayer* layer = layers.Items(i);
        pugi::xml_node sl = aNode.append_child("sl");
        zorvan::xml::SetAttribute(sl, "slName", layer->Наименование);
        putSingle(sl, "slLamda", layer->Теплопроводность);
        putReal(sl, "slTols", layer->Толщина);
        // The heat absorption s and the vapour permeability μ of a layer come from the
        // material base; without them a floor or a wall read back would calculate its
        // heat absorption and moisture with zeros. Older files simply lack them.
        if (layer->КоэфТеплоусв != 0)
            putReal(sl, "slS", layer->КоэфТеплоусв);
        if (layer->КоэфПаропрониц != 0)
            putSingle(sl, "slMu", layer->КоэфПаропрониц);
    }
    return true;
}

bool TStorageSloiData::FromXML(const pugi::xml_document& aDocument)
{
    return LoadFromXML(zorvan::xml::Child(aDocument.document_element(), QString::fromLatin1(kLayers)));
}

bool TStorageSloiData::LoadFromXML(const pugi::xml_node& aNode)
{
    TLayersB& layers = *FData;
    // A missing element empties the composition, unlike a refused number, which leaves it as it
    // was.
    if (!aNode) {
        layers.Clear();
        return false;
    }
    // Every number is read and checked before the composition changes, so that a refused
    // document leaves it whole.
    constexpr TRange kTemperature {kAbsoluteZero, kNoLimit};
    constexpr TRange kNotNegative {0, kNoLimit};
    // One row for a number of the "Layers" element: its attribute, its Russian name for a refusal,
    // its range and the setter. The first pass fills value, the second calls apply, so a new
    // condition needs one row here and one line in SaveToXML.
    struct TCondition {
        const char* name;
        const char* what;
        TRange range;
        void (*apply)(TLayersB&, double);
        std::optional<double> value;
    };
    // Rows are applied from top to bottom, so where two set the same field the lower one wins.
    TCondition conditions[] = {
        {"otnvlapom", "относительная влажность воздуха в помещении", {0, 100},
            [](TLayersB& l, double v) { l.ОтноситВлажнПомещ = v; }, {}},
        {"tempRoom", "температура воздуха в помещении", kTemperature, [](TLayersB& l, double v) { l.ТемперВнутр = v; },
            {}},
        {"tempOut", "температура наружного воздуха", kTemperature, [](TLayersB& l, double v) { l.ТемперНар = v; }, {}},
        {"Av", "коэффициент теплоотдачи внутренней поверхности", kNotNegative,
            [](TLayersB& l, double v) { l.SetАлфаВнутр(v); }, {}},
        {"An", "коэффициент теплоотдачи наружной поверхности", kNotNegative,
            [](TLayersB& l, double v) { l.SetАлфаНар(v); }, {}},
        {"tOtPer", "средняя температура отопительного периода", kTemperature,
            [](TLayersB& l, double v) { l.ТемпОтопитПериод = v; }, {}},
        {"OtPerSut", "продолжительность отопительного периода", {0, 366},
            [](TLayersB& l, double v) { l.ОтопитПериод = v; }, {}},
        {"tC", "температура воздуха в смежном помещении", kTemperature,
            [](TLayersB& l, double v) { l.ТемперСмежного = v; }, {}},
        {"КоэфОднородн", "коэффициент теплотехнической однородности", kNotNegative,
            [](TLayersB& l, double v) { l.SetКоэфОднородн(v); }, {}},
        // Written after "tOtPer", so it is the one that counts.
        {"ТемпОтопитПериод", "средняя температура отопительного периода", kTemperature,
            [](TLayersB& l, double v) { l.ТемпОтопитПериод = v; }, {}},
    };
    // Conductivity and thickness are plain numbers because an element lacking them is not taken as
    // a layer; the other two may be absent.
    struct TLayerValues {
        QString name;
        double conductivity;
        double thickness;
        std::optional<double> absorption;
        std::optional<double> permeability;
    };
    std::vector<TLayerValues> read;
    try {
        for (TCondition& condition : conditions)
            condition.value = number(aNode, condition.name, QString::fromUtf8(condition.what), condition.range);
        for (const pugi::xml_node sl : aNode.children()) {
            // An element lacking one of the three attributes is passed over without a message,
            // whereas a bad number in them refuses the document. The element's own name is not
            // compared.
            if (sl.type() != pugi::node_element || !has(sl, "slName") || !has(sl, "slLamda") || !has(sl, "slTols"))
                continue;
            TLayerValues values;
            values.name = zorvan::xml::AttributeText(sl, "slName");
            // Counts the layers accepted so far: if the second of three elements was passed over,
            // the third is reported as layer 2.
            const QString layer = QStringLiteral("у слоя %1 «%2»").arg(read.size() + 1).arg(values.name);
            // Dereferencing is sound because has() has found the attribute, so number() either
            // returns a value or throws.
            values.conductivity = *number(sl, "slLamda", layer + QStringLiteral(" теплопроводность"), {0, kSingleMax});
            values.thickness = *number(sl, "slTols", layer + QStringLiteral(" толщина"), kNotNegative);
            values.absorption = number(sl, "slS", layer + QStringLiteral(" коэффициент теплоусвоения"), kNotNegative);
            values.permeability
                = number(sl, "slMu", layer + QStringLiteral(" коэффициент паропроницаемости"), {0, kSingleMax});
            read.push_back(std::move(values));
        }
    } catch (const TRefusedValue& refused) {
        throw EZorvanException(QStringLiteral("Состав ограждения не прочитан: %1. Состав ограждения не изменён; "
                                              "исправьте значение в файле или выберите другой файл.")
                                   .arg(refused.reason));
    }

    // The point of no return: refusals by number() are behind, and attributes absent from the
    // document keep what Clear leaves.
    layers.Clear();
    const auto text = [&aNode](const char* aName) { return zorvan::xml::AttributeText(aNode, aName); };
    if (has(aNode, "Author"))
        layers.Автор = text("Author");
    if (has(aNode, "pomVlaj"))
        layers.ТипПомещДляВлажн = text("pomVlaj");
    if (has(aNode, "tipzdan"))
        layers.ТипЗданияСтр = text("tipzdan");
    // Set ahead of SetИмяОграждения below, whose empty name falls back on this wording. SaveToXML
    // does not write the attribute.
    if (has(aNode, "OgrNValue"))
        layers.ОгрДляКоэфNСтр = text("OgrNValue");
    // Without a name of its own the composition takes the older wording's name (or the
    // default), never the name of whatever was loaded before.
    layers.SetИмяОграждения(has(aNode, "ИмяОграждения") ? text("ИмяОграждения") : QString());
    // Absent numbers are skipped rather than set to 0.
    for (const TCondition& condition : conditions)
        if (condition.value)
            condition.apply(layers, *condition.value);
    for (const TLayerValues& values : read) {
        // The pointer returned by Add is tested before the optional coefficients are stored, so a
        // layer that was not made is simply left without them.
        TLayer* layer = layers.Add(values.name, single(values.conductivity), single(values.thickness));
        if (layer && values.absorption)
            layer->КоэфТеплоусв = *values.absorption;
        if (layer && values.permeability)
            layer->КоэфПаропрониц = single(*values.permeability);
    }
    return true;
}

// Unlike SaveToFile, leaves the author alone: copying to the clipboard does not change the
// composition.
QByteArray TStorageSloiData::ToBytes()
{
    pugi::xml_document document;
    ToXML(document);
    return zorvan::xml::SaveDocument(document);
}

namespace zorvan::storage {

void КопироватьВБуфер(TLayersB& aLayers, IZorvanClipboard& aClipboard)
{
    // No dialogs are given, so Save and Load of this short-lived object would throw; ToBytes does
    // not need them.
    TStorageSloiData storage(&aLayers);
    aClipboard.SetBlock(TStorageSloiData::kClipboardFormat, storage.ToBytes(), TStorageSloiData::kClipboardText);
}

bool ЕстьСоставВБуфере(const IZorvanClipboard& aClipboard)
{
    return aClipboard.HasFormat(TStorageSloiData::kClipboardFormat);
}

bool ВставитьИзБуфера(TLayersB& aLayers, const IZorvanClipboard& aClipboard)
{
    if (!ЕстьСоставВБуфере(aClipboard))
        return false;
    pugi::xml_document document;
    // Throws on an unusable block before aLayers is touched.
    parseBlock(document, aClipboard.Data(TStorageSloiData::kClipboardFormat));
    TStorageSloiData storage(&aLayers);
    // The result can be ignored: parseBlock has made sure that the "Layers" element exists, and a
    // refused number leaves by exception.
    storage.FromXML(document);
    return true;
}

} // namespace zorvan::storage
