/*
 * Turns the material table into groups that a selection list can filter, tick and hand back as
 * numbers, and drives the editing of the same table. TMatrVibLogic::Load fills the group list row
 * by row. Filter gives views made of raw pointers into that list and the ticks are such pointers
 * too, so both are good only until the next Load. Take and TakeForReplacement read the numbers
 * back out of the displayed texts, so they carry the rounding the user sees. The editor logic
 * holds a table of its own, and its change count decides whether to save and whether to ask before
 * closing.
 */
#include "layer_windows/material_base.h"

#include <algorithm>

#include "model/exception.h"
#include "model/paths.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

using namespace zorvan;

// ---- groups --------------------------------------------------------------------------

TGroupList::TGroup* TGroupList::seek(const QString& aName) const
{
    // The comparison is exact and case-sensitive, so two spellings of one classification make two
    // groups. Among equal names the first one wins.
    for (const auto& group : m_groups) {
        if (group->name == aName)
            return group.get();
    }
    return nullptr;
}

// Makes no check for a group of that name: a second one would be counted and shown, but seek would
// stop at the first. AddMaterial therefore seeks before it calls this.
int TGroupList::AddGroup(const QString& aName)
{
    auto group = std::make_unique<TGroup>();
    group->name = aName;
    m_groups.push_back(std::move(group));
    return Count() - 1;
}

const TGroupList::TGroup* TGroupList::SeekGroup(const QString& aName) const
{
    return seek(aName);
}

// Takes over the material. The index counts inside the group, so the first material of a new group
// gives 0 whatever the other groups hold.
int TGroupList::AddMaterial(const QString& aNameGroup, std::unique_ptr<TMaterial> aMaterial)
{
    TGroup* group = seek(aNameGroup);
    if (!group)
        group = m_groups[static_cast<std::size_t>(AddGroup(aNameGroup))].get();
    group->materials.push_back(std::move(aMaterial));
    return static_cast<int>(group->materials.size()) - 1;
}

// ---- the file ------------------------------------------------------------------------

namespace zorvan::materials {

const QStringList& Fields()
{
    // Built once, at the first call. The order matters: EmptyTable creates the fields in it, and
    // the editor's header entries are matched to what Columns leaves of it.
    static const QStringList fields = {
        QStringLiteral("CDSRuIDPostav"),
        QStringLiteral("Klasifikaciay"),
        QStringLiteral("Materials"),
        QStringLiteral("Plotnost"),
        QStringLiteral("UdTeploemkost"),
        QStringLiteral("KTeploprovodnost"),
        QStringLiteral("MasSodVlag A"),
        QStringLiteral("MasSodVlag B"),
        QStringLiteral("Teploprovodnost A"),
        QStringLiteral("Teploprovodnost B"),
        QStringLiteral("Teplousv A"),
        QStringLiteral("Teplousv B"),
        QStringLiteral("Paroproniaemost AB"),
        QStringLiteral("KTepriTemp 10"),
        QStringLiteral("KTepriTemp 25"),
        QStringLiteral("Vozduhopronicaemost AB"),
    };
    return fields;
}

TReferenceTableSpec Spec()
{
    TReferenceTableSpec spec;
    spec.file = kFileName;
    spec.label = QStringLiteral("База материалов: ");
    spec.kindText = QStringLiteral("таблица базы материалов");
    // TMatrVibLogic::Load uses the index of these two fields as it comes, while the number fields
    // go through realOf, which copes with a missing one.
    spec.requiredFields = {QStringLiteral("Klasifikaciay"), QStringLiteral("Materials")};
    spec.nameField = QStringLiteral("Materials");
    return spec;
}

TDataPacket EmptyTable()
{
    // One integer, two strings of width 200 and reals for the remaining thirteen fields. A field
    // added to Fields becomes a real unless it gets a branch here.
    TDataPacket table;
    for (const QString& field : Fields()) {
        if (field == u"CDSRuIDPostav")
            table.AddField(field, QStringLiteral("i4"));
        else if (field == u"Klasifikaciay" || field == u"Materials")
            table.AddField(field, QStringLiteral("string"), 200);
        else
            table.AddField(field, QStringLiteral("r8"));
    }
    return table;
}

} // namespace zorvan::materials

// ---- the selection -------------------------------------------------------------------

namespace {

// A missing field and a value that is no number both give 0, so one bad cell does not stop the
// base from loading. The caller cannot tell that 0 from a stored one.
double realOf(const TDataPacket& aTable, int aRow, const QString& aField)
{
    const int field = aTable.FieldIndex(aField);
    if (field < 0)
        return 0;
    const QVariant value = aTable.Value(aRow, field);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

// Keeps at most three decimals: 0.0416 becomes 0.042, and trailing zeros are dropped.
QString number(double aValue)
{
    return FormatFloat(QStringLiteral("0.###"), aValue);
}

double textValue(const QString& aText, double aDefault)
{
    const std::optional<double> value = ParseFloat(aText);
    return value ? *value : aDefault;
}

} // namespace

QStringList TMatrVibLogic::Headers()
{
    // The order must follow the Column enum, as must Texts; the empty first caption is the tick
    // column's.
    return {QString(), QStringLiteral("Наименование"), QStringLiteral("Плотность"), QStringLiteral("А Вт/(м х°С)"),
        QStringLiteral("Б Вт/(м х°С)"), QStringLiteral("Паропр-сть"), QStringLiteral("Воздухопр-ть"),
        QStringLiteral("A Вт/(м2 ∙ °С)"), QStringLiteral("Б Вт/(м2 ∙ °С)")};
}

bool TMatrVibLogic::Load()
{
    // The ticks point into the groups, so they have to go together with them. Clearing before the
    // read also means that a failed read leaves no groups, ticks or file name of the former base.
    m_groups.Clear();
    m_ticked.clear();
    m_fileName.clear();
    TDataPacket table;
    try {
        table = TReferenceTable::Read(materials::Spec());
    } catch (const Exception& error) {
        // The path shown is put together from the installed folder whichever file failed; the
        // reason itself comes from the error text.
        TPathForZorvan paths;
        UserInteraction().MessageBox(zorvan::kProgramName,
            QStringLiteral("Недоступен файл: ") + paths.Path_BaseInstal() + QLatin1Char('/') + materials::kFileName
                + QStringLiteral("\n") + error.message(),
            MessageKind::Error, {MessageAnswer::Ok});
        return false;
    }
    const int group = table.FieldIndex(QStringLiteral("Klasifikaciay"));
    const int name = table.FieldIndex(QStringLiteral("Materials"));
    // Rows are taken in file order, which fixes the order of the materials inside a group; a group
    // is made by the first row that names it.
    for (int row = 0; row < table.RowCount(); ++row) {
        auto material = std::make_unique<TMaterial>();
        material->FMaterialName = table.Value(row, name).toString();
        material->FPlotnost = realOf(table, row, QStringLiteral("Plotnost"));
        material->FTeploprovodnostA = realOf(table, row, QStringLiteral("Teploprovodnost A"));
        material->FTeploprovodnostB = realOf(table, row, QStringLiteral("Teploprovodnost B"));
        material->FVozduPronic = realOf(table, row, QStringLiteral("Vozduhopronicaemost AB"));
        material->FParoPronic = realOf(table, row, QStringLiteral("Paroproniaemost AB"));
        material->FTeplousvoenieA = realOf(table, row, QStringLiteral("Teplousv A"));
        material->FTeplousvoenieB = realOf(table, row, QStringLiteral("Teplousv B"));
        m_groups.AddMaterial(table.Value(row, group).toString(), std::move(material));
    }
    m_fileName = table.FileName();
    return true;
}

std::vector<TMatrVibLogic::TShownGroup> TMatrVibLogic::Filter(const QString& aFilter) const
{
    // Both sides are put in upper case, so the search ignores case; a filter of spaces only counts
    // as empty.
    const QString filter = UpperCase(TrimText(aFilter));
    std::vector<TShownGroup> shown;
    for (int g = 0; g < m_groups.Count(); ++g) {
        const TGroupList::TGroup& group = m_groups.Group(g);
        TShownGroup entry;
        entry.name = group.name;
        for (const auto& material : group.materials) {
            if (filter.isEmpty() || ContainsText(UpperCase(material->FMaterialName), filter))
                entry.materials.push_back(material.get());
        }
        // A group with nothing to show is left out, even without a filter.
        if (!entry.materials.empty() || (filter.isEmpty() && !group.materials.empty()))
            shown.push_back(std::move(entry));
    }
    // Only the groups are sorted, by the rules of the user's locale. The sort is stable, so groups
    // whose names compare equal stay in file order, as do the materials inside each group.
    std::stable_sort(shown.begin(), shown.end(),
        [](const TShownGroup& a, const TShownGroup& b) { return a.name.localeAwareCompare(b.name) < 0; });
    return shown;
}

QStringList TMatrVibLogic::Texts(const TMaterial& aMaterial)
{
    // One text per Column value, in that order, because taken picks them by those indexes. The
    // tick column's text is a constant "0": the real state is asked from IsTicked.
    return {QStringLiteral("0"), aMaterial.FMaterialName, number(aMaterial.FPlotnost),
        number(aMaterial.FTeploprovodnostA), number(aMaterial.FTeploprovodnostB), number(aMaterial.FParoPronic),
        number(aMaterial.FVozduPronic), number(aMaterial.FTeplousvoenieA), number(aMaterial.FTeplousvoenieB)};
}

void TMatrVibLogic::SetTicked(const TMaterial* aMaterial, bool aTicked)
{
    if (!aMaterial)
        return;
    // Ticking twice or unticking what is not ticked changes nothing, as the ticks are a set.
    if (aTicked)
        m_ticked.insert(aMaterial);
    else
        m_ticked.erase(aMaterial);
}

std::vector<const TMaterial*> TMatrVibLogic::Ticked() const
{
    // The set is ordered by address, which says nothing to the user. Walking the unfiltered list
    // instead gives the order on screen and also finds ticked materials that the current filter
    // hides.
    std::vector<const TMaterial*> ticked;
    for (const TShownGroup& group : Filter(QString())) {
        for (const TMaterial* material : group.materials) {
            if (IsTicked(material))
                ticked.push_back(material);
        }
    }
    return ticked;
}

namespace {

// The material's values for a condition; a conductivity or heat absorption that is no
// number gives aNoNumber.
TSelectMaterial taken(const QStringList& aTexts, TMaterialCondition aCondition, double aNoNumber)
{
    // The condition chooses only the conductivity and the heat absorption; the vapour and air
    // figures have one column for both conditions.
    const bool a = aCondition == TMaterialCondition::A;
    TSelectMaterial result;
    result.Name = aTexts[TMatrVibLogic::colName];
    result.Lamda = textValue(aTexts[a ? TMatrVibLogic::colLambdaA : TMatrVibLogic::colLambdaB], aNoNumber);
    result.Paropronic = textValue(aTexts[TMatrVibLogic::colVapour], 0);
    result.Vozduhopronic = textValue(aTexts[TMatrVibLogic::colAir], 0);
    result.Teplous = textValue(aTexts[a ? TMatrVibLogic::colAbsorptionA : TMatrVibLogic::colAbsorptionB], aNoNumber);
    return result;
}

} // namespace

TSelectMaterial TMatrVibLogic::Take(const TMaterial& aMaterial, TMaterialCondition aCondition)
{
    // Going through the texts hands back the rounded value: a stored conductivity of 0.0416 is
    // taken as 0.042.
    return taken(Texts(aMaterial), aCondition, 0);
}

TSelectMaterial TMatrVibLogic::TakeForReplacement(const TMaterial& aMaterial, TMaterialCondition aCondition)
{
    return taken(Texts(aMaterial), aCondition, 0.1);
}

// ---- the editor ----------------------------------------------------------------------

TTeplHarMatLogic::TTeplHarMatLogic()
    : m_table(materials::Spec())
{
}

QStringList TTeplHarMatLogic::Columns()
{
    // Sixteen fields less two leave fourteen columns, the number of entries in HeaderBands; a
    // change to one list needs the same change in the other.
    QStringList columns = materials::Fields();
    columns.removeAll(QStringLiteral("CDSRuIDPostav"));
    columns.removeAll(QStringLiteral("Vozduhopronicaemost AB"));
    return columns;
}

QList<QStringList> TTeplHarMatLogic::HeaderBands()
{
    // Captions shared by several columns are kept in one variable, since equal text is what joins
    // neighbours into one cell: the design caption spans seven columns, and the moisture caption
    // two of them.
    const QString dry = QStringLiteral("<B>Характеристики материалов в сухом состоянии</B>");
    const QString design = QStringLiteral("<B>Расчетные коэффициенты (при условиях эксплуатации по СНиП 23-02)</B>");
    const QString moisture = QStringLiteral("массового отношения влаги в материале, %");
    const QString conductivity = QStringLiteral("теплопроводности, Вт/(м х°С)");
    const QString absorption = QStringLiteral("теплоусвоения (при периоде 24 ч), Вт/(м<SUP>2</SUP> х°С)");
    const QString temperatures = QStringLiteral("<B>Коэффициенты теплопроводности при температурах, Вт/(м х°С)</B>");
    const QString a = QStringLiteral("А");
    const QString b = QStringLiteral("Б");
    return {
        {QStringLiteral("<B><FONT color=\"#FF0000\">Классифицировать  как...</FONT></B>")},
        {QStringLiteral("<B>Материал</B>")},
        {dry, QStringLiteral("плотность, кг/м<SUP>3</SUP>")},
        {dry, QStringLiteral("удельная теплоемкость, кДж/(кг х°С)")},
        {dry, QStringLiteral("коэффициент теплопроводности, Вт/(м х°С)")},
        {design, moisture, a},
        {design, moisture, b},
        {design, conductivity, a},
        {design, conductivity, b},
        {design, absorption, a},
        {design, absorption, b},
        {design, QStringLiteral("паропроницаемости, мг/(м х ч х Па)")},
        {temperatures, QStringLiteral("10 °С")},
        {temperatures, QStringLiteral("25 °С")},
    };
}

void TTeplHarMatLogic::Load()
{
    try {
        // Called only for its exception, the path is not used. It separates "no file", which
        // starts an empty table, from "a file that cannot be read", which must reach the caller
        // from the load below.
        TPathForZorvan::GetFile(materials::kFileName);
    } catch (const EZorvanException&) {
        // No base yet: the user starts one, written to the user's base folder.
        m_table.Packet() = materials::EmptyTable();
        return;
    }
    m_table.Load();
}

bool TTeplHarMatLogic::Ready()
{
    if (m_table.ChangeCount() == 0)
        return false;
    // If the write throws, true is not returned and the changes are not reported as saved.
    m_table.Save();
    return true;
}

TaskDialogRequest TTeplHarMatLogic::DiscardQuestion() const
{
    TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.instruction = QStringLiteral("ВНИМАНИЕ! ");
    request.content = QStringLiteral("Изменения не будут сохранены. Завершить работы с базой без сохранения?");
    request.footer = QString::number(m_table.ChangeCount()) + QStringLiteral(" изменение(й), будут потеряны.");
    request.buttons = {QStringLiteral("Да"), QStringLiteral("Нет")};
    request.icon = MessageKind::Warning;
    return request;
}

bool TTeplHarMatLogic::CanClose() const
{
    if (m_table.ChangeCount() == 0)
        return true;
    // Answers are numbered from 100 in the order of the buttons, so 100 is "Да". Any other result
    // keeps the editor open.
    return UserInteraction().TaskDialog(DiscardQuestion()).result == 100;
}
