// The passport window's fixed captions and its commands on the working copy.
#include "passport_snip/passport_window_logic.h"

#include "model/elements.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

namespace {

// The caption goes between the tags unescaped, so the subscripts and other markup in the fixed
// texts take effect. Text typed by the user must not come this way; EditCell escapes it first.
QString Heading(const char* aText)
{
    return QStringLiteral("<P align=\"center\"><b>") + QString::fromUtf8(aText) + QStringLiteral("</b></P>");
}
QString Centre(const char* aText)
{
    return QStringLiteral("<P align=\"center\">") + QString::fromUtf8(aText) + QStringLiteral("</P>");
}

const char* const kDegree = "<sup>o</sup>C";

// Besides the indicator table this pair serves the condition and coefficient tables in LoadData. A
// null symbol means a heading in kGeomCaptions alone; the loops over the other two tables pass the
// symbol on without checking it.
struct TGeomCaption {
    const char* name;
    const char* symbol;
};
// Rows 2 to 47 of the indicator grid; a null symbol marks a section heading.
const TGeomCaption kGeomCaptions[] = {
    {"Общая площадь наружных ограждающих конструкций здания, в том числе:",
        "A<sub>e</sub><sup>sum</sup>, м<sup>2</sup>"},
    {"стен", "A<sub>w</sub>, м<sup>2</sup>"},
    {"окон и балконных дверей", "A<sub>f</sub>, м<sup>2</sup>"},
    {"витражей", "A<sub>f</sub>, м<sup>2</sup>"},
    {"фонарей", "A<sub>f</sub>, м<sup>2</sup>"},
    {"входных дверей и ворот", "A<sub>ed</sub>, м<sup>2</sup>"},
    {"покрытий (совмещенных)", "A<sub>c</sub>, м<sup>2</sup>"},
    {"чердачных перекрытий (холодных чердаков)", "A<sub>c</sub>, м<sup>2</sup>"},
    {"перекрытий теплых чердаков", "A<sub>c</sub>, м<sup>2</sup>"},
    {"перекрытий над техподпольями", "A<sub>f</sub>, м<sup>2</sup>"},
    {"перекрытий над неотапливаемыми подвалами и подпольями", "A<sub>f</sub>, м<sup>2</sup>"},
    {"перекрытий над проездами и под эркерами", "A<sub>f</sub>, м<sup>2</sup>"},
    {"пола по грунту", "A<sub>f</sub>, м<sup>2</sup>"},
    {"Площадь квартир", "A<sub>h</sub>, м<sup>2</sup>"},
    {"Полезная площадь (общественных зданий)", "A<sub>h</sub>, м<sup>2</sup>"},
    {"Площадь жилых помещений", "A<sub>l</sub>, м<sup>2</sup>"},
    {"Расчетная площадь (общественных зданий)", "A<sub>l</sub>, м<sup>2</sup>"},
    {"Отапливаемый объем", "V<sub>h</sub>, м<sup>3</sup>"},
    {"Коэффициент остекленности фасада здания", "f"},
    {"Показатель компактности здания", "K<sub>e</sub><sup>des</sup>"},
    {"Теплоэнергетические показатели", nullptr},
    {"Теплотехнические показатели", nullptr},
    {"Приведенное сопротивление теплопередаче наружных ограждений:",
        "R<sub>o</sub><sup>r</sup>, м<sup>2</sup>*<sup>o</sup>C/Вт"},
    {"стен", "R<sub>w</sub>"},
    {"окон и балконных дверей", "R<sub>f</sub>"},
    {"витражей", "R<sub>f</sub>"},
    {"фонарей", "R<sub>f</sub>"},
    {"входных дверей и ворот", "R<sub>ed</sub>"},
    {"покрытий (совмещенных)", "R<sub>c</sub>"},
    {"чердачных перекрытий (холодных чердаков)", "R<sub>c</sub>"},
    {"перекрытий теплых чердаков", "R<sub>c</sub>"},
    {"перекрытий над техподпольями", "R<sub>f</sub>"},
    {"перекрытий над неотапливаемыми подвалами и подпольями", "R<sub>f</sub>"},
    {"перекрытий над проездами и под эркерами", "R<sub>f</sub>"},
    {"пола по грунту", "R<sub>f</sub>"},
    {"Приведенный коэффициент теплопередачи здания", "K<sub>m</sub><sup>tr</sup>, Вт/(м<sup>2</sup>*<sup>o</sup>C)"},
    {"Кратность воздухообмена здания за отопительный период", "n<sub>a</sub>, ч<sup>-1</sup>"},
    {"Кратность воздухообмена здания при испытании (при 50 Па)", "n<sub>50</sub>, ч<sup>-1</sup>"},
    {"Условный коэффициент теплопередачи здания, учитывающий теплопотери за счет инфильтрации и вентиляции",
        "K<sub>m</sub><sup>inf</sup>, Вт/(м<sup>2</sup>*<sup>o</sup>C)"},
    {"Общий коэффициент теплопередачи здания", "K<sub>m</sub> Вт/(м<sup>2</sup> <sup>o</sup>C)"},
    {"Энергетические показатели", nullptr},
    {"Общие теплопотери через ограждающую оболочку здания за отопительный период", "Q<sub>h</sub>, Мдж"},
    {"Удельные бытовые тепловыделения в здании", "q<sub>int</sub>, Вт/м<sup>2</sup>"},
    {"Бытовые теплопоступления в здание за отопительный период", "Q<sub>int</sub>, Мдж"},
    {"Теплопоступления в здание от солнечной радиации за отопительный период", "Q<sub>s</sub>, Мдж"},
    {"Потребность в тепловой энергии на отопление здания за отопительный период", "Q<sub>h</sub><sup>y</sup>, Мдж"},
};

} // namespace

// The project is kept as a plain pointer and not owned, so it must outlive this object. It may be
// null: Binding then leaves the title empty, and merging stops after reading the grids.
TEnergoPasFormLogic::TEnergoPasFormLogic(TZorvan* aProject, std::function<void(const QString&)> aProjectChanging)
    : m_project(aProject)
    , m_projectChanging(std::move(aProjectChanging))
{
    // The fixed captions come first, then the passport is attached and writes its values into the
    // same grids. New repeats the pair in this order.
    LoadData();
    Binding();
}

// The default branch serves gUkazPov but also any value outside the five grids, so a wrong index
// goes unnoticed here. EditCell therefore checks the range before it calls this.
IEnergoPasGrid& TEnergoPasFormLogic::Grid(TGrid aGrid)
{
    switch (aGrid) {
    case gObshInf: return m_grids.ObshInf();
    case gRasUsl: return m_grids.RasUsl();
    case gGeomPokaz: return m_grids.GeomPokaz();
    case gKofGrid: return m_grids.KofGrid();
    default: return m_grids.UkazPov();
    }
}

// The limits repeat the row layout that LoadData builds, with gaps where a heading stands. Moving
// a row there means changing the numbers here as well.
bool TEnergoPasFormLogic::Editable(TGrid aGrid, int aCol, int aRow)
{
    switch (aGrid) {
    case gObshInf: return aCol == 1 && aRow >= 1 && aRow <= 10 && aRow != 6;
    case gRasUsl: return aCol == 3 && aRow >= 3 && aRow <= 9;
    // The 46 captions start at row 2, so the last one is at 2 + 45 = 47. Entries 20, 21 and 40
    // have no symbol and become the headings in rows 22, 23 and 42. Columns 3 to 5 are the
    // normative, calculated and actual values.
    case gGeomPokaz: return aCol >= 3 && aCol <= 5 && aRow >= 2 && aRow <= 47 && aRow != 22 && aRow != 23 && aRow != 42;
    // Rows 10 and 12 have no caption of their own but are editable, because the captions of rows 9
    // and 11 reach over them. Row 8 is a heading.
    case gKofGrid: return (aCol == 2 || aCol == 3) && aRow >= 3 && aRow <= 15 && aRow != 8;
    case gUkazPov: return aCol == 1 && aRow >= 1 && aRow <= 5;
    default: return false;
    }
}

QList<TGridNode> TEnergoPasFormLogic::GeomGroups()
{
    // Each group starts at a heading row and ends just before the next one. Row 23 is a heading
    // too, but it stays inside the group of row 22, so there are three groups and not four.
    return {{1, 1, 21}, {22, 1, 41}, {42, 1, 47}};
}

void TEnergoPasFormLogic::LoadData()
{
    // Spans are appended below, so a second call from New would double them without this. Cell
    // texts are not cleared here; New puts in a fresh grid set for that.
    for (QList<TGridSpan>& spans : m_spans)
        spans.clear();
    IEnergoPasGrid& obsh = m_grids.ObshInf();
    obsh.SetCell(0, 0, Heading("Общая информация"));
    // A span is given as row, column, row count, column count, while SetCell takes the column
    // first. So {6, 0, 1, 2} joins columns 0 and 1 of row 6, whose text is set by SetCell(0, 6,
    // ...).
    m_spans[gObshInf] << TGridSpan {0, 0, 1, 2} << TGridSpan {6, 0, 1, 2};
    const char* const obshRows[]
        = {"Дата заполнения (число, месяц, год)", "Адрес здания", "Разработчик проекта", "Адрес и телефон разработчика",
            "Шифр проекта", nullptr, "Размещение в застройке", "Конструктивное решение", "Назначение", "Тип"};
    // The null entry at index 5 falls on row 6, which is left for the heading set after the loop.
    for (int i = 0; i < 10; ++i)
        if (obshRows[i])
            obsh.SetCell(0, i + 1, QString::fromUtf8(obshRows[i]));
    obsh.SetCell(0, 6, Heading("Функциональное назначение, тип и конструктивное решение здания"));

    IEnergoPasGrid& geom = m_grids.GeomPokaz();
    const char* const geomHeader[]
        = {"Показатель", "Обозначение показателя и единицы измерения", "Нормативное значение показателя",
            "Расчетное (проектное) значение показателя", "Фактическое значение показателя"};
    // Captions start at column 1 in this grid, and column 0 gets no text here; that is why its
    // spans also begin at column 1 and cover five columns.
    for (int c = 0; c < 5; ++c)
        geom.SetCell(c + 1, 0, Heading(geomHeader[c]));
    geom.SetCell(1, 1, Heading("Геометрические показатели"));
    m_spans[gGeomPokaz] << TGridSpan {1, 1, 1, 5};
    for (int i = 0; i < int(std::size(kGeomCaptions)); ++i) {
        const int row = i + 2;
        if (!kGeomCaptions[i].symbol) {
            geom.SetCell(1, row, Heading(kGeomCaptions[i].name));
            m_spans[gGeomPokaz] << TGridSpan {row, 1, 1, 5};
            continue;
        }
        geom.SetCell(1, row, QString::fromUtf8(kGeomCaptions[i].name));
        geom.SetCell(2, row, Centre(kGeomCaptions[i].symbol));
    }

    IEnergoPasGrid& ras = m_grids.RasUsl();
    ras.SetCell(0, 0, QStringLiteral("Расчетные условия"));
    m_spans[gRasUsl] << TGridSpan {0, 0, 1, 4};
    const char* const rasHeader[] = {"Наименование расчетных параметров", "Обозначение символа",
        "Единицы измерения параметра", "Расчетное значение"};
    for (int c = 0; c < 4; ++c) {
        ras.SetCell(c, 1, Heading(rasHeader[c]));
        // Each header cell covers rows 1 and 2, so the first condition goes to row 3, and the
        // index offset below is 3 instead of 2.
        m_spans[gRasUsl] << TGridSpan {1, c, 2, 1};
    }
    const TGeomCaption rasRows[] = {{"Расчетная температура внутреннего воздуха", "t<sub>int</sub>"},
        {"Расчетная температура наружного воздуха", "t<sub>ext</sub>"},
        {"Расчетная температура теплого чердака", "t<sub>c</sub>"},
        {"Расчетная температура техподполья", "t<sub>c</sub>"},
        {"Продолжительность отопительного периода", "Z<sub>ht</sub>"},
        {"Средняя температура наружного воздуха за отопительный период", "t<sub>ht</sub>"},
        {"Градусо-сутки отопительного периода", "D<sub>d</sub>"}};
    for (int i = 0; i < 7; ++i) {
        ras.SetCell(0, i + 3, QString::fromUtf8(rasRows[i].name));
        ras.SetCell(1, i + 3, Centre(rasRows[i].symbol));
        // The unit depends on the position in rasRows: index 4 (row 7) is a length in days, index
        // 6 (row 9) is degree-days, and the other five are temperatures. Reordering the table
        // means changing these indexes.
        ras.SetCell(2, i + 3, Centre(i == 4 ? "сут" : (i == 6 ? "<sup>o</sup>C-сут" : kDegree)));
    }

    IEnergoPasGrid& kof = m_grids.KofGrid();
    kof.SetCell(0, 0, QStringLiteral("Коэффициенты"));
    m_spans[gKofGrid] << TGridSpan {0, 0, 1, 4};
    const char* const kofHeader[] = {"Показатель", "Обозначение показателя и единицы измерения",
        "Нормативное значение показателя", "Фактическое значение показателя"};
    for (int c = 0; c < 4; ++c) {
        kof.SetCell(c, 1, Heading(kofHeader[c]));
        m_spans[gKofGrid] << TGridSpan {1, c, 2, 1};
    }
    const TGeomCaption kofRows[] = {
        {"Расчетный коэффициент энергетической эффективности системы централизованного теплоснабжения здания от "
         "источника теплоты",
            "             ε<sub>o</sub><sup>des</sup>"},
        {"Расчетный коэффициент энергетической эффективности поквартирных и автономных систем теплоснабжения здания "
         "от источника теплоты",
            "             ε<sub>dec</sub>"},
        {"Коэффициент эффективности авторегулирования", "             ζ"},
        {"Коэффициент учета встречного теплового потока", "<P align=\"center\">k</P>"},
        {"Коэффициент учета дополнительного теплопотребления", "             β<sub>h</sub>"}};
    // The symbols go in without Centre, because they bring their own placement: leading spaces, or
    // a centring tag in the case of k.
    for (int i = 0; i < 5; ++i) {
        kof.SetCell(0, i + 3, QString::fromUtf8(kofRows[i].name));
        kof.SetCell(1, i + 3, QString::fromUtf8(kofRows[i].symbol));
    }
    kof.SetCell(0, 8, Heading("Комплексные показатели"));
    m_spans[gKofGrid] << TGridSpan {8, 0, 1, 4};
    kof.SetCell(0, 9, QStringLiteral("Расчетный удельный расход тепловой энергии на отопления здания"));
    kof.SetCell(1, 9,
        Centre(
            "q<sub>h</sub><sup>des</sup>,Кдж/м<sup>2</sup>*<sup>o</sup>C-сут<br>Кдж/м<sup>3</sup>*<sup>o</sup>C-сут"));
    kof.SetCell(0, 11, QStringLiteral("Нормируемый удельный расход тепловой энергии на отопления здания"));
    kof.SetCell(1, 11,
        Centre(
            "q<sub>h</sub><sup>req</sup>,Кдж/м<sup>2</sup>*<sup>o</sup>C-сут<br>Кдж/м<sup>3</sup>*<sup>o</sup>C-сут"));
    // Caption and symbol cells cover two rows each, while the value columns stay split. That
    // leaves two value rows beside a symbol cell that names two units, per square and per cubic
    // metre.
    m_spans[gKofGrid] << TGridSpan {9, 0, 2, 1} << TGridSpan {9, 1, 2, 1} << TGridSpan {11, 0, 2, 1}
                      << TGridSpan {11, 1, 2, 1};
    kof.SetCell(0, 13, QStringLiteral("Класс энергетической эффективности"));
    kof.SetCell(0, 14, QStringLiteral("Соответствует ли проект здания нормативному требованию"));
    kof.SetCell(0, 15, QStringLiteral("Дорабатывать ли проект здания"));

    IEnergoPasGrid& ukaz = m_grids.UkazPov();
    ukaz.SetCell(0, 0, Heading("Указания по повышению энергетической эффективности"));
    m_spans[gUkazPov] << TGridSpan {0, 0, 1, 2};
    const char* const ukazRows[]
        = {"Рекомендуем:", "Паспорт заполнен:", "Организация", "Адрес и телефон", "Ответственный исполнитель"};
    for (int i = 0; i < 5; ++i)
        ukaz.SetCell(0, i + 1, QString::fromUtf8(ukazRows[i]));
}

void TEnergoPasFormLogic::Binding()
{
    // Assigning here destroys any earlier passport. The new one gets a pointer to m_grids, which
    // must be set before LoadInTable writes into it.
    m_pasp = std::make_unique<TZorvan_Enrgo_Pasp>(m_project);
    m_pasp->Grids = &m_grids;
    m_pasp->LoadInTable();
    // Shifr is the name shown in the dialogs and returned by DocumentName. New and Open put
    // NameProjekt in its place afterwards.
    m_pasp->Shifr = m_project ? m_project->FilePoject : QString();
}

void TEnergoPasFormLogic::ShowProjectPassport()
{
    // The cast gives null both when the project has no passport and when it holds one of another
    // type; the working copy and the change mark then stay as they are.
    auto* own = m_project ? dynamic_cast<TZorvan_Enrgo_Pasp*>(m_project->Zorvan_Enrgo_Pasp.get()) : nullptr;
    if (!own)
        return;
    m_pasp->Assign(*own);
    m_pasp->MasterEn()->Assign(own->MasterEn());
    // The grids must be refilled after the copy. Otherwise they would still show the former
    // values, and the next merge would read those back over the copied ones.
    m_pasp->LoadInTable();
    m_changed = false;
}

bool TEnergoPasFormLogic::EditCell(TGrid aGrid, int aCol, int aRow, const QString& aText)
{
    // The range test comes first, since Grid would answer an unknown value with the last grid.
    if (aGrid < 0 || aGrid >= gCount || !Editable(aGrid, aCol, aRow))
        return false;
    IEnergoPasGrid& grid = Grid(aGrid);
    // The cell holds escaped text, so the comparison needs the escaped form too. Compared raw, an
    // unchanged text with an ampersand would count as a change each time.
    const QString escaped = zorvan::HtmlEscape(aText);
    if (grid.Cell(aCol, aRow) != escaped) {
        grid.SetCell(aCol, aRow, escaped);
        m_changed = true;
    }
    // True means that the cell accepts input, not that its value changed; retyping the same text
    // also gives true.
    return true;
}

void TEnergoPasFormLogic::PrepareMaster(const TZorvan_Enrgo_Pasp* aOffered)
{
    m_pasp->MasterEn()->FCalendarDataYear = QDate::currentDate();
    // The window's own passport ("Мастер" in the window) has nothing to offer.
    if (aOffered && aOffered != m_pasp.get()) {
        const TMasterEn& m = *aOffered->MasterEn();
        // One filled field out of the six is enough, and zero or an empty text counts as not
        // filled. A stored volume of 1200 with everything else blank already leads to the
        // question.
        const bool holds = m.FOtopObem != 0 || m.FDopVvod2PloshEtaj != 0 || !m.FNaznach.isEmpty() || m.FSredTZdan != 0
            || !m.FRasTempTeplCherd.isEmpty() || !m.FRasTempTehpodpol.isEmpty();
        // The test on holds comes first, so no question appears when there is nothing to load. Any
        // answer but Yes keeps the wizard data of the working copy.
        if (holds
            && zorvan::UserInteraction().MessageBox(QStringLiteral("Внимание"),
                   QStringLiteral("Загрузить сохраненные данные мастера?"), zorvan::MessageKind::Warning,
                   {zorvan::MessageAnswer::Yes, zorvan::MessageAnswer::No})
                == zorvan::MessageAnswer::Yes) {
            if (aOffered != m_pasp.get()) {
                m_pasp->Assign(*aOffered);
                m_pasp->MasterEn()->Assign(aOffered->MasterEn());
            }
        }
    }
    // This runs on every path, whether data was offered, refused or absent, so the warnings can
    // appear again in the coming wizard run.
    ResetEnergoPaspWarnings();
}

void TEnergoPasFormLogic::merge(bool aWithMaster)
{
    // The grids are read before the project is touched. A non-number raises here, so the project
    // gets no undo step and the change mark stays set.
    m_pasp->LoadFromTable();
    if (!m_project)
        return;
    // The callback must run before the first assignment below, while the project still holds the
    // state that an undo has to return to.
    if (m_projectChanging)
        m_projectChanging(QStringLiteral("Сохранить энергопаспорт"));
    if (!dynamic_cast<TZorvan_Enrgo_Pasp*>(m_project->Zorvan_Enrgo_Pasp.get()))
        m_project->Zorvan_Enrgo_Pasp = std::make_unique<TZorvan_Enrgo_Pasp>(m_project);
    // The static cast is valid because the step above has put in a passport of this type if there
    // was none. The reference is taken after that step, since replacing the object destroys the
    // former one.
    auto& target = static_cast<TZorvan_Enrgo_Pasp&>(*m_project->Zorvan_Enrgo_Pasp);
    target.Assign(*m_pasp);
    if (aWithMaster)
        target.MasterEn()->Assign(m_pasp->MasterEn());
    m_changed = false;
}

bool TEnergoPasFormLogic::SaveEn()
{
    zorvan::TaskDialogRequest request;
    request.title = m_pasp->Shifr;
    request.instruction = QStringLiteral("Данные c этой формы будут объеденены с данными для расчёта теплопотерь и "
                                         "сохранены в файле исходных данных. Продолжать?");
    request.content = QStringLiteral("Все значения с этой формы будут объеденены с данными для расчёта теплопотерь "
                                     "и сохранены в файле \"")
        + m_pasp->Shifr + QStringLiteral(".zorvan\"");
    request.buttons = {QStringLiteral("Да"), QStringLiteral("Нет")};
    request.icon = zorvan::MessageKind::Question;
    // Buttons are numbered from 100 in the order of the list, as the cases in CloseQuery show, so
    // 100 is "Да". Any other result, a closed dialog included, leaves the project untouched.
    if (zorvan::UserInteraction().TaskDialog(request).result != 100)
        return false;
    merge(true);
    return true;
}

void TEnergoPasFormLogic::SaveAsEn()
{
    merge(false);
}

bool TEnergoPasFormLogic::CloseQuery()
{
    // Without a project there is nothing to merge into.
    if (!m_changed || !m_project)
        return true;
    zorvan::TaskDialogRequest request;
    request.title = kCaption + QLatin1Char(' ') + DocumentName();
    request.instruction = QStringLiteral("Сохранить изменения энергетического паспорта в проекте?");
    request.content = QStringLiteral("Значения этого окна ещё не перенесены в проект. «Да» — перенести их в проект, "
                                     "«Нет» — закрыть окно без них, «Отмена» — вернуться к паспорту.");
    request.buttons = {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")};
    request.icon = zorvan::MessageKind::Question;
    // If merge raises on a non-number, the exception leaves before true is returned, so the window
    // is not released and the change mark remains.
    switch (zorvan::UserInteraction().TaskDialog(request).result) {
    case 100: merge(true); return true;
    case 101: return true;
    default: return false; // "Отмена" and a question closed without an answer
    }
}

void TEnergoPasFormLogic::New()
{
    // The old passport holds a pointer to m_grids, so it goes before the grids are replaced.
    // LoadData must follow, because the new grid set has no captions yet.
    m_pasp.reset();
    m_grids = TEnergoPasGridSet();
    LoadData();
    Binding();
    // Binding has just set the project's file name; the fresh passport goes by its own name
    // instead.
    m_pasp->Shifr = m_pasp->NameProjekt;
    m_changed = true;
}

void TEnergoPasFormLogic::Open(const QString& aFileName)
{
    // The protocol is cleared first, so a line about a damaged file stays.
    m_pasp->Protokol.clear();
    // A refused file leaves the passport as it was.
    if (!aFileName.isEmpty() && m_pasp->LoadFormOldFile(aFileName))
        m_changed = true;
    // This also runs for an empty file name or a refused file, and the title then comes from the
    // NameProjekt the passport already had.
    m_pasp->Shifr = m_pasp->NameProjekt;
}

const QStringList& TEnergoPasFormLogic::FloorOverBasementKinds()
{
    // The texts are compared whole with those from EnvelopeKinds, so the abbreviations and
    // punctuation have to match to the letter.
    static const QStringList kinds = {QStringLiteral("Перекр. над холодным (без ограждающих стенок) подпольем"),
        QStringLiteral("Перекр. над холодным подвалом, сообщающимся с наружным воздухом"),
        QStringLiteral("Перекр. над холодным (с ограждающими стенками) подпольем"),
        QStringLiteral("Перекр. над неотапл. подв. со световыми проемами в стенах"),
        QStringLiteral("Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли"),
        QStringLiteral("Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли"),
        QStringLiteral("Перекр. техподполья (технического подвала)")};
    return kinds;
}

void TEnergoPasFormLogic::AskFirstFloor()
{
    TZorvan_Enrgo_Pasp& pasp = *m_pasp;
    // FBoolFloor remembers that the question was put for this passport; without a building object
    // there are no floors to list.
    if (pasp.FBoolFloor || !pasp.Zorvan_Obj)
        return;
    bool overBasement = false;
    for (const QString& kind : pasp.EnvelopeKinds())
        overBasement = overBasement || FloorOverBasementKinds().contains(kind);
    if (!overBasement || pasp.FindFierstFloor() >= 0)
        return;
    // The mark is set once all conditions hold and the question is about to appear. A passport
    // that has no such floor yet can thus still ask later.
    pasp.FBoolFloor = true;
    zorvan::TaskDialogRequest request;
    request.title = QStringLiteral("Внимание");
    request.instruction = QStringLiteral("Не обнаружен первый этаж");
    request.content = QStringLiteral("Первому этажу принято назначать отметку 0,00, установите первый этаж из списка ");
    request.icon = zorvan::MessageKind::Information;
    request.buttons = {QStringLiteral("OK")};
    // The choices follow the order of the building's floor list, so the result below is a position
    // in that list and not a floor number: picking the third entry gives 2, whatever its number.
    for (const TEtaj* etaj : pasp.Zorvan_Obj->Этажи())
        request.radioButtons << QStringLiteral("Этаж № %1, отметка %2")
                                    .arg(QString::number(etaj->Number()),
                                        zorvan::FormatFloat(QStringLiteral("0.00"), etaj->Otmetka()));
    pasp.FFierstFloor = zorvan::UserInteraction().TaskDialog(request).radioIndex;
}

QString TEnergoPasFormLogic::CopyProtocol(QList<int> aRows) const
{
    const QStringList& lines = m_pasp->Protokol;
    // aRows is a copy of the caller's list, so it can be filled and sorted here without touching
    // the selection.
    if (aRows.isEmpty())
        for (int i = 0; i < lines.size(); ++i)
            aRows << i;
    std::sort(aRows.begin(), aRows.end());
    QString text;
    for (int row : aRows)
        if (row >= 0 && row < lines.size())
            text += QLatin1Char('\r') + TZorvan_Enrgo_Pasp::GetClearHtml(lines[row]);
    return text;
}
