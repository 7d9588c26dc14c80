// The passport's fields in the window's five grids and back: which field sits in which
// cell, how it is formatted, and which calculated values are coloured against a norm.

#include <cmath>

#include "passport_snip/energo_pasp.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/xml.h"

// The cells lie in one flat list, row after row, and start as empty strings.
TEnergoPasGridTable::TEnergoPasGridTable(int aColCount, int aRowCount)
    : m_cols(aColCount)
    , m_rows(aRowCount)
{
    // One factor is widened before the multiplication, so the product is computed in qsizetype and
    // not in int.
    m_cells.resize(static_cast<qsizetype>(aColCount) * aRowCount);
}

// A cell outside the grid reads as an empty string, which the loaders cannot tell from a blank
// cell.
QString TEnergoPasGridTable::Cell(int aCol, int aRow) const
{
    if (aCol < 0 || aRow < 0 || aCol >= m_cols || aRow >= m_rows)
        return QString();
    // With 6 columns, column 4 of row 3 is element 3 * 6 + 4 = 22.
    return m_cells.at(static_cast<qsizetype>(aRow) * m_cols + aCol);
}

// Writing outside the grid is dropped silently, so a row added to the tables below also needs a
// grid large enough to hold it.
void TEnergoPasGridTable::SetCell(int aCol, int aRow, const QString& aText)
{
    if (aCol < 0 || aRow < 0 || aCol >= m_cols || aRow >= m_rows)
        return;
    m_cells[static_cast<qsizetype>(aRow) * m_cols + aCol] = aText;
}

// Sizes are columns, then rows, and count the unused row 0 and column 0. Each row count is one
// more than the highest row in use: the indicator rows end at 47, hence 48.
TEnergoPasGridSet::TEnergoPasGridSet()
    : m_obshInf(2, 11)
    , m_geomPokaz(6, 48)
    , m_kofGrid(4, 16)
    , m_ukazPov(2, 6)
    , m_rasUsl(4, 10)
{
}

namespace {

using P = TZorvan_Enrgo_Pasp;

// Chooses how LoadInTable writes column 4 of an indicator row. LoadFromTable derives the decimals
// from it too: one for One and Ground, three for the rest.
enum class TFmt { One, Three, Compared, ComparedUpper, Ground };

// One row of the indicator grid.
struct TGeomRow {
    // The loaders test this number for special cases (rows 3 to 5, up to 19, up to 25, and 41, 43,
    // 47), so renumbering a row means revisiting those tests.
    int row;
    // Norm and fakt are free text in columns 3 and 5; only ras, in column 4, is a number.
    QString P::*norm;
    double P::*ras;
    QString P::*fakt;
    TFmt fmt;
};

// Pastes one name into three members, so ROW(3, GeomSten, One) takes FGeomStenNorm, FGeomStenRas
// and FGeomStenFakt. A name lacking one of them does not compile.
#define ROW(r, name, fmt)                                                                                              \
    {                                                                                                                  \
        r, &P::F##name##Norm, &P::F##name##Ras, &P::F##name##Fakt, TFmt::fmt                                           \
    }
// Rows 22, 23 and 42 are absent, so neither loading nor reading touches them.
const TGeomRow kGeomRows[] = {ROW(2, GeomObshPlNarOgrKon, One), ROW(3, GeomSten, One), ROW(4, GeomOkoBalkDver, One),
    ROW(5, GeomVitagei, One), ROW(6, GeomFonar, One), ROW(7, GeomVhDverVorot, One), ROW(8, GeomPokr, One),
    ROW(9, GeomCherdPerHol, One), ROW(10, GeomPerTeplCherd, One), ROW(11, GeomPerTehPodpol, One),
    ROW(12, GeomPerNeotPod, One), ROW(13, GeomPerProezd, One), ROW(14, GeomPolGrunt, Ground), ROW(15, GeomPlKv, One),
    ROW(16, GeomPolezPl, One), ROW(17, GeomPlGilPom, One), ROW(18, GeomRasPlObshZdan, One), ROW(19, GeomOtopOb, One),
    ROW(20, GeomKofOst, ComparedUpper), ROW(21, GeomPokKomp, ComparedUpper), ROW(24, TeplPrivSoprNarOgr, Three),
    ROW(25, TeplSten, Compared), ROW(26, TeplOkonBalDver, Compared), ROW(27, TeplVitragei, Compared),
    ROW(28, TeplFonar, Compared), ROW(29, TeplVhDverVorot, Compared), ROW(30, TeplPokrSovm, Compared),
    ROW(31, TeplCherdPerHol, Compared), ROW(32, TeplPerTeplCherd, Compared), ROW(33, TeplPerTehpodpol, Compared),
    ROW(34, TeplPerNeotPodv, Compared), ROW(35, TeplPerProezd, Compared), ROW(36, TeplPolGrunt, Compared),
    ROW(37, TeplPrivKofTepl, Three), ROW(38, TeplKratVozdhoob, Three), ROW(39, TeplKratVozdhoob50, Three),
    ROW(40, TeplUslovKof, Three), ROW(41, TeplObshKof, Three), ROW(43, EnObshPoter, Three), ROW(44, EnUdBitTepl, Three),
    ROW(45, EnBitTeplop, Three), ROW(46, EnTeplSoln, Three), ROW(47, EnPotrTeplEn, Three)};
#undef ROW

struct TKofRow {
    int row;
    // Here the norm is the number, shown in column 2, and fakt is text in column 3.
    double P::*norm;
    QString P::*fakt;
};
// Row 8 is skipped; rows 13 to 15 hold texts on both sides and have their own table.
const TKofRow kKofRows[] = {{3, &P::FKofRasKofNorm, &P::FKofRasKofFakt},
    {4, &P::FKofRasKofPokvarNorm, &P::FKofRasKofPokvarFakt}, {5, &P::FKofKofAfNorm, &P::FKofKofAfFakt},
    {6, &P::FKofUchetaNorm, &P::FKofUchetaFakt}, {7, &P::FKofUchetaDopNorm, &P::FKofUchetaDopFakt},
    {9, &P::FKomplRasUdRasNorm, &P::FKomplRasUdRasFakt}, {10, &P::FKomplRasUdRasNorm2, &P::FKomplRasUdRasFakt2},
    {11, &P::FKomplNormUdRashNorm, &P::FKomplNormUdRashFakt},
    {12, &P::FKomplNormUdRashNorm2, &P::FKomplNormUdRashFakt2}};

struct TKofTextRow {
    int row;
    QString P::*norm;
    QString P::*fakt;
};
const TKofTextRow kKofTextRows[] = {{13, &P::FKomplKlasEnEfNorm, &P::FKomplKlasEnEfFakt},
    {14, &P::FKomplSootNorm, &P::FKomplSootFakt}, {15, &P::FKomplDorabatNorm, &P::FKomplDorabatFakt}};

struct TTextRow {
    int row;
    QString P::*field;
};
// The row order is that of the grid, not of the old file's section 111. Row 6 carries no field.
const TTextRow kObshInfRows[]
    = {{1, &P::FDate}, {2, &P::FAdrZdan}, {3, &P::FRazRabotchik}, {4, &P::FAdrRazrabot}, {5, &P::FShifrProekta},
        {7, &P::FFunkRameshZastr}, {8, &P::FFunkKonstrResh}, {9, &P::FFunkNaznach}, {10, &P::FFunkTip}};
const TTextRow kUkazPovRows[] = {{1, &P::FUkazRekom}, {2, &P::FUkazPaspZapoln}, {3, &P::FUkazOrganizac},
    {4, &P::FUkazAddPhone}, {5, &P::FUkazOtvIsp}};

// The argument is inserted as markup, so user text must pass through Esc first, while coloured
// values must not.
QString Right(const QString& aText)
{
    return QStringLiteral("<P align=\"right\">") + aText + QStringLiteral("</P>");
}

QString Fmt(const char* aPattern, double aValue)
{
    return zorvan::FormatFloat(QString::fromLatin1(aPattern), aValue);
}

// A cell as its text without markup.
QString Plain(const IEnergoPasGrid& aGrid, int aCol, int aRow)
{
    // Tags go before the entities are decoded; otherwise a "<" typed by the user and stored as
    // "&lt;" could be taken for a tag.
    QString text = TZorvan_Enrgo_Pasp::GetClearHtml(aGrid.Cell(aCol, aRow));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // The ampersand comes last. A user's literal "&lt;" is stored as "&amp;lt;" and must return as
    // "&lt;"; decoding the ampersand first would turn it into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.trimmed();
}

// The user's texts go into the HTML cells escaped; Plain reads them back.
QString Esc(const QString& aText)
{
    return zorvan::HtmlEscape(aText);
}

// Text that does not parse counts as 0, without a message.
double Tolerant(const QString& aText)
{
    return zorvan::ParseFloat(aText).value_or(0.0);
}

// Text that does not parse throws, with the offending text in the message, so the caller's load
// stops there.
double Strict(const QString& aText)
{
    if (const std::optional<double> value = zorvan::ParseFloat(aText))
        return *value;
    throw zorvan::xml::ConversionError(
        QStringLiteral("В таблице энергопаспорта «%1» не является числом. Исправьте значение и повторите.").arg(aText));
}

// A value read back from the cell that shows it: the value itself while the cell still
// shows it as LoadInTable wrote it, so sums and reports go on from the unrounded value;
// what the user typed otherwise.
void ReadBack(double& aValue, double aShown, int aDecimals)
{
    // With one decimal, 12.3456 is shown as 12.3; reading 12.3 keeps 12.3456, while a typed 12.4
    // replaces it. The comparison is exact, so aDecimals must match the format that wrote the
    // cell: with 3 here, 12.3 would differ from 12.346 and overwrite the field.
    if (aShown != zorvan::RoundDisplay(aValue, aDecimals))
        aValue = aShown;
}

} // namespace

// Besides filling the cells it changes some fields: empty norms of compared rows become "0" and
// NaN in three rows becomes 0. A compared norm that is not a number throws from Strict, but only
// when its value is not zero.
void TZorvan_Enrgo_Pasp::LoadInTable()
{
    if (!Grids)
        return;
    IEnergoPasGrid& obsh = Grids->ObshInf();
    for (const TTextRow& r : kObshInfRows)
        obsh.SetCell(1, r.row, Esc(this->*r.field));
    IEnergoPasGrid& ukaz = Grids->UkazPov();
    for (const TTextRow& r : kUkazPovRows)
        ukaz.SetCell(1, r.row, Esc(this->*r.field));

    IEnergoPasGrid& ras = Grids->RasUsl();
    ras.SetCell(3, 3, zorvan::FloatToStr(FSredTZdan));
    // Rows 4, 7 and 8 show the numbers FTempB, FOtopper and FtempOtpPer, whereas LoadFromTable
    // reads these cells into separate text fields and leaves the numbers alone.
    ras.SetCell(3, 4, zorvan::FloatToStr(FTempB));
    ras.SetCell(3, 5, Esc(FRasTempTeplCherd));
    ras.SetCell(3, 6, Esc(FRasTempTehpodpol));
    ras.SetCell(3, 7, Fmt("0.#", FOtopper));
    ras.SetCell(3, 8, Fmt("0.#", FtempOtpPer));
    ras.SetCell(3, 9, Fmt("0", FGsop));

    IEnergoPasGrid& geom = Grids->GeomPokaz();
    for (const TGeomRow& r : kGeomRows) {
        // References, because the corrections below must stay in the passport and not just in the
        // cell.
        QString& norm = this->*r.norm;
        double& value = this->*r.ras;
        const bool compared = r.fmt == TFmt::Compared || r.fmt == TFmt::ComparedUpper;
        // The resistances of rows 26 on show an empty norm as it was and keep "0" behind it.
        const bool zeroFirst = compared && r.row <= 25;
        // Affects rows 20, 21 and 25, where the "0" becomes visible.
        if (zeroFirst && norm.isEmpty())
            norm = QStringLiteral("0");
        geom.SetCell(3, r.row, Right(Esc(norm)));
        // The cell is already written and stays blank; the "0" is there for Strict(norm) below,
        // which needs a number.
        if (compared && !zeroFirst && norm.isEmpty())
            norm = QStringLiteral("0");
        // NaN differs from 0 and would pass the test below into the formatting; as 0 it is not
        // written.
        if (r.row == 41 || r.row == 43 || r.row == 47)
            if (std::isnan(value))
                value = 0;
        // A zero is not written to column 4. LoadFromTable in turn skips an empty cell, so in a
        // blank grid a zero value survives the round trip.
        if (value != 0) {
            QString text;
            switch (r.fmt) {
            case TFmt::One: text = Fmt("0.0", value); break;
            case TFmt::Three: text = Fmt("0.000", value); break;
            case TFmt::Ground:
                // The colour comes from the state shared by all passports of the process, not from
                // a comparison with the norm.
                text = QStringLiteral("<FONT color=\"")
                    + (EnergoPaspUnitState().PolpogruntuOgr ? QStringLiteral("#FF0000") : QStringLiteral("#000000"))
                    + QStringLiteral("\">") + Fmt("0.0", value) + QStringLiteral("</FONT>");
                break;
            case TFmt::Compared: text = GetCompare(Strict(norm), value); break;
            case TFmt::ComparedUpper: {
                // A norm of 0 is no norm: nothing to exceed.
                const double limit = Strict(norm);
                // The third argument is true only for a positive norm.
                text = GetCompare(limit, value, limit > 0);
                break;
            }
            }
            geom.SetCell(4, r.row, Right(text));
        }
        geom.SetCell(5, r.row, Right(Esc(this->*r.fakt)));
    }

    IEnergoPasGrid& kof = Grids->KofGrid();
    for (const TKofRow& r : kKofRows) {
        if (this->*r.norm != 0)
            kof.SetCell(2, r.row, Right(Fmt("0.000", this->*r.norm)));
        kof.SetCell(3, r.row, Right(Esc(this->*r.fakt)));
    }
    for (const TKofTextRow& r : kKofTextRows) {
        kof.SetCell(2, r.row, Right(Esc(this->*r.norm)));
        kof.SetCell(3, r.row, Right(Esc(this->*r.fakt)));
    }
}

// The reverse of LoadInTable, through the same row tables. Texts are taken as they stand; numbers
// go through ReadBack so that rounding in the display does not reach the fields.
void TZorvan_Enrgo_Pasp::LoadFromTable()
{
    if (!Grids)
        return;
    NameProjekt = Shifr;
    const IEnergoPasGrid& obsh = Grids->ObshInf();
    for (const TTextRow& r : kObshInfRows)
        this->*r.field = Plain(obsh, 1, r.row);
    const IEnergoPasGrid& ukaz = Grids->UkazPov();
    for (const TTextRow& r : kUkazPovRows)
        this->*r.field = Plain(ukaz, 1, r.row);

    const IEnergoPasGrid& ras = Grids->RasUsl();
    // No ReadBack is needed, since FloatToStr wrote the cell without a fixed number of decimals.
    FSredTZdan = Tolerant(Plain(ras, 3, 3));
    FRasTempNarVozd = Plain(ras, 3, 4);
    FRasTempTeplCherd = Plain(ras, 3, 5);
    FRasTempTehpodpol = Plain(ras, 3, 6);
    FProdOtoplPer = Plain(ras, 3, 7);
    FSredTempNarVozdOtopPer = Plain(ras, 3, 8);
    const QString gsop = Plain(ras, 3, 9);
    // Clearing this cell sets 0, unlike the indicator and coefficient values, where an empty cell
    // keeps the old number.
    if (gsop.isEmpty())
        FGsop = 0;
    else
        ReadBack(FGsop, Strict(gsop), 0);

    const IEnergoPasGrid& geom = Grids->GeomPokaz();
    for (const TGeomRow& r : kGeomRows) {
        this->*r.norm = Plain(geom, 3, r.row);
        this->*r.fakt = Plain(geom, 5, r.row);
        const QString value = Plain(geom, 4, r.row);
        if (value.isEmpty())
            continue;
        // In rows 3 to 5 text that is not a number becomes 0; in the other rows it throws.
        const bool tolerant = r.row >= 3 && r.row <= 5;
        const int decimals = r.fmt == TFmt::One || r.fmt == TFmt::Ground ? 1 : 3;
        ReadBack(this->*r.ras, tolerant ? Tolerant(value) : Strict(value), decimals);
    }

    const IEnergoPasGrid& kof = Grids->KofGrid();
    for (const TKofRow& r : kKofRows) {
        const QString value = Plain(kof, 2, r.row);
        if (!value.isEmpty())
            ReadBack(this->*r.norm, Strict(value), 3);
        this->*r.fakt = Plain(kof, 3, r.row);
    }
    for (const TKofTextRow& r : kKofTextRows) {
        this->*r.norm = Plain(kof, 2, r.row);
        this->*r.fakt = Plain(kof, 3, r.row);
    }
}

// The old-file loaders call it on success and on refusal alike, so the grids show the current
// fields either way. It compares nothing, parses no norm and changes no field, so norm texts of
// whatever content cannot make it throw.
void TZorvan_Enrgo_Pasp::LoadInTableOld()
{
    if (!Grids)
        return;
    IEnergoPasGrid& obsh = Grids->ObshInf();
    for (const TTextRow& r : kObshInfRows)
        obsh.SetCell(1, r.row, Esc(this->*r.field));
    IEnergoPasGrid& ukaz = Grids->UkazPov();
    for (const TTextRow& r : kUkazPovRows)
        ukaz.SetCell(1, r.row, Esc(this->*r.field));
    IEnergoPasGrid& ras = Grids->RasUsl();
    ras.SetCell(3, 3, zorvan::FloatToStr(FSredTZdan));
    // Rows 4, 7 and 8 show the text fields, which section 122 of the old file fills, in place of
    // the numbers LoadInTable puts there.
    ras.SetCell(3, 4, Esc(FRasTempNarVozd));
    ras.SetCell(3, 5, Esc(FRasTempTeplCherd));
    ras.SetCell(3, 6, Esc(FRasTempTehpodpol));
    ras.SetCell(3, 7, Esc(FProdOtoplPer));
    ras.SetCell(3, 8, Esc(FSredTempNarVozdOtopPer));
    ras.SetCell(3, 9, Fmt("0", FGsop));
    IEnergoPasGrid& geom = Grids->GeomPokaz();
    for (const TGeomRow& r : kGeomRows) {
        geom.SetCell(3, r.row, Esc(this->*r.norm));
        geom.SetCell(5, r.row, Esc(this->*r.fakt));
        const double value = this->*r.ras;
        if (value == 0)
            continue;
        // Row 3 uses "0", row 2 and rows 4 to 19 use " 0", and later rows take three decimals.
        // Plain trims a leading blank when the cell is read.
        const char* pattern = r.row == 3 ? "0" : (r.row <= 19 ? " 0" : "0.000");
        geom.SetCell(4, r.row, Fmt(pattern, value));
    }
    IEnergoPasGrid& kof = Grids->KofGrid();
    for (const TKofRow& r : kKofRows) {
        if (this->*r.norm != 0)
            kof.SetCell(2, r.row, Fmt("0.000", this->*r.norm));
        kof.SetCell(3, r.row, Esc(this->*r.fakt));
    }
    for (const TKofTextRow& r : kKofTextRows) {
        kof.SetCell(2, r.row, Esc(this->*r.norm));
        kof.SetCell(3, r.row, Esc(this->*r.fakt));
    }
}
