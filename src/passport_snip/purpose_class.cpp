// Building kind from the purpose, the energy-efficiency class, the storey count and
// its wording, the grids' text helpers and the catalogue housekeeping of a calculation.
#include "passport_snip/energo_pasp.h"

#include <cmath>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

// Up to three decimals with trailing zeros dropped: 2.50 gives "2.5", and 0.0004 gives "0".
QString F3(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.###"), aValue);
}

// Stops at the first hit. The reference goes to ContainsText first and the purpose second;
// swapping the two would turn the test round.
bool MatchesAny(const QString& aPurpose, std::initializer_list<const char*> aReferences)
{
    for (const char* reference : aReferences)
        if (zorvan::ContainsText(QString::fromUtf8(reference), aPurpose))
            return true;
    return false;
}

} // namespace

// Returns 3 for production, 2 for public buildings, 1 for housing, and 0 for an empty or unmatched
// purpose. The groups are tried in the order 3, 2, 1, so a text that matches two groups takes the
// earlier one. GetClassEneref relies on these numbers.
int TZorvan_Enrgo_Pasp::GetTypeZdan() const
{
    if (FFunkNaznach.isEmpty())
        return 0;
    if (MatchesAny(FFunkNaznach,
            {"Производственное", "Производственное с сухим или нормальным режимом",
                "Производственное с избытками явной теплоты более 23 Вт/м"}))
        return 3;
    if (MatchesAny(FFunkNaznach,
            {"Учреждение образования", "Детское дошкольное учреждение",
                "Лечебно-профилактическое учреждение, дом-интернат", "Спортивное, зрелищное учреждение",
                "Общественное, административное, бытовое", "Офис, объект сервисного обслуживания"}))
        return 2;
    if (MatchesAny(FFunkNaznach, {"Жилое, гостиница, общежитие"}))
        return 1;
    return 0;
}

// Production buildings get "0" and an unknown kind gets an empty string, both without a protocol
// line. For kinds 1 and 2 the letter comes from the deviation of aQhdes from aQhreq in percent,
// and the working goes to the protocol.
QString TZorvan_Enrgo_Pasp::GetClassEneref(double aQhdes, double aQhreq)
{
    const int kind = GetTypeZdan();
    if (kind == 3)
        return QStringLiteral("0");
    if (kind != 1 && kind != 2)
        return QString();
    addProt(QStringLiteral("Величина отклонения расчетного (фактического) значения удельного расхода тепловой "
                           "энергии qhdes на отопление здания от нормативного, %"));
    // Leaves before the division below; the protocol gets the reason and the caller an empty
    // class.
    if (aQhreq == 0) {
        addProt(QStringLiteral("<B>!!!</B> не могу посчитать класс энергоэффективности <B>qhreq = 0</B>"));
        addProt(QStringLiteral("((") + F3(aQhdes) + QStringLiteral("*100)/") + F3(aQhreq) + QStringLiteral(")-100 = ")
            + QStringLiteral("0"));
        return QString();
    }
    // Rounding comes before the thresholds, so they compare whole percents. With aQhreq = 100,
    // aQhdes = 80 gives -20 and class B; 105.4 gives 5 and stays in C, while 105.7 gives 6 and
    // falls into D.
    const double d = static_cast<double>(zorvan::RoundHalfEven(aQhdes * 100 / aQhreq - 100));
    addProt(zorvan::Format(QStringLiteral("((%4.2f *100)/ %4.2f)-100 = %4.2f%%"), {aQhdes, aQhreq, d}));
    const QString ds = zorvan::FormatFloat(QStringLiteral("0.#"), d);
    QString letter;
    QString text;
    if (d <= -51) {
        letter = QStringLiteral("A");
        text = QStringLiteral(" меньше -51% - Класс энергоэффективности \u0410");
    } else if (d <= -10) {
        letter = QStringLiteral("B");
        text = QStringLiteral(" >-10% и ") + ds + QStringLiteral(" меньше -50%")
            + QStringLiteral(" - Класс энергоэффективности B");
    } else if (d <= 5) {
        letter = QStringLiteral("C");
        text = QStringLiteral(" >-9% и ") + ds + QStringLiteral(" меньше 5%")
            + QStringLiteral(" - Класс энергоэффективности C");
    } else if (d <= 75) {
        letter = QStringLiteral("D");
        text = QStringLiteral(" >5% и ") + ds + QStringLiteral(" меньше 75%")
            + QStringLiteral(" - Класс энергоэффективности D");
    } else {
        letter = QStringLiteral("E");
        text = QStringLiteral(" >76% - Класс энергоэффективности E");
    }
    addProt(ds + QStringLiteral(" % ") + text);
    return letter;
}

// Index of the first floor whose level is zero, or -1 without a project or such a floor. The
// tolerance of 0.0005 absorbs floating-point noise in the level.
int TZorvan_Enrgo_Pasp::FindFierstFloor() const
{
    if (!Zorvan_Obj)
        return -1;
    const std::vector<TEtaj*> floors = Zorvan_Obj->Этажи();
    for (int i = 0; i < static_cast<int>(floors.size()); ++i)
        if (std::abs(floors[static_cast<std::size_t>(i)]->Otmetka()) < 0.0005)
            return i;
    return -1;
}

int TZorvan_Enrgo_Pasp::KolEtj() const
{
    if (!Zorvan_Obj)
        return 0;
    return Zorvan_Obj->GetInterface()->GetКоличествоНадземныхЭтажей();
}

void TZorvan_Enrgo_Pasp::GetOkonEtaj()
{
    const int n = KolEtj();
    QString word = QStringLiteral("этажей");
    if (n % 10 == 1 && n / 10 > 1)
        word = QStringLiteral("этаж");
    if (n < 4)
        word = QStringLiteral("этажа");
    if (n == 1)
        word = QStringLiteral("этаж");
    FFunkTip = QString::number(n) + QStringLiteral("   ") + word;
}

// Formats the calculated value, red when it misses the norm; the norm itself is not printed. With
// norm 3.2 and calculated 3.0 the text is red for a lower limit and black for an upper one. Equal
// values count as met.
QString TZorvan_Enrgo_Pasp::GetCompare(double aNorm, double aRasch, bool aUpperLimit)
{
    const bool misses = aUpperLimit ? aRasch > aNorm : aNorm > aRasch;
    return QStringLiteral("<FONT color=\"") + (misses ? QStringLiteral("#FF0000") : QStringLiteral("#000000"))
        + QStringLiteral("\">") + F3(aRasch) + QStringLiteral("</FONT>");
}

// Cuts from the first "<" to the next ">" until no pair is left: "<B>5</B>" becomes "5</B>", then
// "5". An unclosed "<" stops the work and stays in the text. Entities such as &lt; are left alone.
QString TZorvan_Enrgo_Pasp::GetClearHtml(const QString& aHtml)
{
    QString text = aHtml;
    // Taken before the loop because the text shrinks. Each cut removes at least two characters, so
    // this bound is never too small.
    const qsizetype rounds = text.size();
    for (qsizetype i = 0; i < rounds; ++i) {
        const qsizetype open = text.indexOf(QLatin1Char('<'));
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        text.remove(open, close - open + 1);
    }
    return text;
}

void TZorvan_Enrgo_Pasp::GetPoschPlosh()
{
    // Cleared before the project check, so without a project the list ends up empty rather than
    // stale.
    EnListOgr.clear();
    if (!Zorvan_Obj)
        return;
    // Keep this ahead of the loop, which reads the area totals in enOgrItog.
    Zorvan_Obj->GetSogrPomEtaj();
    const TAllOgragKonstr& catalogue = *Zorvan_Obj->AllOgragKonstr();
    for (int i = 0; i < catalogue.Count(); ++i) {
        TOgragKonstr* konstr = catalogue.Items(i);
        // Written as a negation so that a NaN area is skipped along with zero and negative ones.
        if (!(konstr->enOgrItog.SummS_poln > 0))
            continue;
        // The list keeps bare pointers taken from the catalogue, so it has to be rebuilt after
        // constructions are removed there.
        EnListOgr.push_back(konstr);
        addProt(zorvan::HtmlEscapeText(konstr->Name));
        QString ro = F3(konstr->Ro());
        // A zero resistance is shown in red, since the summary below puts it in the place of a
        // divisor.
        if (konstr->Ro() == 0)
            ro = QStringLiteral("<FONT color=\"#FF0000\">") + ro + QStringLiteral("</FONT>");
        addProt(QStringLiteral("Площ. полн =  ") + F3(konstr->enOgrItog.SummS_poln)
            + QStringLiteral(";  Площ. чистая = ") + F3(konstr->enOgrItog.SummS_ch) + QStringLiteral(";  R0 =  ") + ro);
        addProt(zorvan::HtmlEscapeText(konstr->enOgrItog.Coment));
        addProt(QString());
    }
    // Second pass, one summary line per listed construction. The quotient shown is the stored
    // AiRo; nothing is divided here, so a zero Ro() does no harm to this loop.
    for (const TOgragKonstr* konstr : EnListOgr)
        addProt(zorvan::HtmlEscapeText(konstr->Name) + QStringLiteral("   ") + F3(konstr->enOgrItog.SummS_ch)
            + QStringLiteral(" /") + F3(konstr->Ro()) + QStringLiteral(" = ") + F3(konstr->enOgrItog.AiRo));
}

// Zeroes the calculated geometry fields through a list of their addresses. A new field of this
// group must be added to the list by hand, or it keeps its value from the previous calculation.
void TZorvan_Enrgo_Pasp::ObnulGeomRas()
{
    for (double* field :
        {&FGeomObshPlNarOgrKonRas, &FGeomStenRas, &FGeomOkoBalkDverRas, &FGeomVitageiRas, &FGeomFonarRas,
            &FGeomVhDverVorotRas, &FGeomPokrRas, &FGeomCherdPerHolRas, &FGeomPerTeplCherdRas, &FGeomPerTehPodpolRas,
            &FGeomPerNeotPodRas, &FGeomPerProezdRas, &FGeomPolGruntRas, &FGeomPlKvRas, &FGeomPolezPlRas,
            &FGeomPlGilPomRas, &FGeomRasPlObshZdanRas, &FGeomOtopObRas, &FGeomKofOstRas, &FGeomPokKompRas})
        *field = 0;
}

// Blanks the zeros in the geometry grid's text; the passport's own fields are not touched. Without
// linked grids it does nothing.
void TZorvan_Enrgo_Pasp::ChangeNulForNil()
{
    if (!Grids)
        return;
    IEnergoPasGrid& grid = Grids->GeomPokaz();
    // Row 0 is left out. Tags are stripped before the comparison, so a coloured zero is blanked
    // too, while "0.0" stays.
    for (int col = 0; col < grid.ColCount(); ++col)
        for (int row = 1; row < grid.RowCount(); ++row)
            if (GetClearHtml(grid.Cell(col, row)) == QStringLiteral("0"))
                grid.SetCell(col, row, QString());
}

// Nothing in this system makes floor-on-ground zones, so there is no store to free.
void TZorvan_Enrgo_Pasp::ChistkaStrinList()
{
}
