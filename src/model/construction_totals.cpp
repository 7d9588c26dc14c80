// Per-construction totals gathered from the building tree for the passports: the
// working areas by part of the building, and the summary of full and net areas by
// orientation with the rooms each construction is used in.

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_rules.h"

namespace {

// Every construction bound to an enclosure or opening of the building, each once.
// Besides the project catalogue these may be the floor-zone constructions of the
// rooms, whose totals must start from zero on every run as well.
std::vector<TOgragKonstr*> constructionsInUse(const TZorvan& aProject)
{
    std::vector<TOgragKonstr*> result;
    ForEachEnclosureAndOpening(aProject, [&result](TOgragdenie& aOgragdenie) {
        TOgragKonstr* konstr = aOgragdenie.OgragKonstr();
        if (konstr && std::find(result.begin(), result.end(), konstr) == result.end())
            result.push_back(konstr);
    });
    return result;
}

// The constructions whose totals a run recomputes: the catalogue's, then any other
// in use.
std::vector<TOgragKonstr*> constructionsToReset(const TZorvan& aProject)
{
    std::vector<TOgragKonstr*> result;
    const TAllOgragKonstr* catalogue = aProject.AllOgragKonstr();
    for (int i = 0; i < catalogue->Count(); ++i)
        result.push_back(catalogue->Items(i));
    for (TOgragKonstr* konstr : constructionsInUse(aProject))
        if (std::find(result.begin(), result.end(), konstr) == result.end())
            result.push_back(konstr);
    return result;
}

// The working area of the part of the building the room belongs to; nullptr for a
// room of no part.
double* partArea(TOgragKonstr& aKonstr, const TPomeshenie& aRoom)
{
    if (aRoom.ОсновнаяЧастьЗдания())
        return &aKonstr.ПлощадьОсновнойЧастиЗдания;
    if (aRoom.ПодвальнаяЧастьЗдания())
        return &aKonstr.ПлощадьПодвальнойЧасти;
    if (aRoom.ТехничПомещЛЛУ())
        return &aKonstr.ПлощадьТехничПомещЛЛУ;
    return nullptr;
}

// The summary area of an orientation; nullptr for a text that is no orientation.
double* orientationArea(TenOgrItog& aItog, const QString& aOrintir)
{
    const std::array<std::pair<const char*, double*>, 8> areas = {{
        {"С", &aItog.C},
        {"СВ", &aItog.CV},
        {"В", &aItog.V},
        {"ЮВ", &aItog.UV},
        {"Ю", &aItog.U},
        {"ЮЗ", &aItog.UZ},
        {"З", &aItog.Z},
        {"СЗ", &aItog.CZ},
    }};
    for (const auto& [text, area] : areas)
        if (aOrintir == QString::fromUtf8(text))
            return area;
    return nullptr;
}

void addUse(TOgragKonstr& aKonstr, double aArea, const QString& aOrintir, const QString& aNomer)
{
    if (double* area = orientationArea(aKonstr.enOgrItog, aOrintir))
        *area += aArea;
    aKonstr.enOgrItog.SummS_poln += aArea;
    aKonstr.enOgrItog.SummS_ch += aArea;
    aKonstr.enOgrItog.Coment += QStringLiteral(" -> ") + aNomer;
}

// Constructions of nearly the same Ro and the same comment are one line of the
// passport: the later one's areas go into the earlier one.
void mergeEqualConstructions(const TAllOgragKonstr& aCatalogue)
{
    for (int i = 0; i < aCatalogue.Count(); ++i) {
        const TOgragKonstr& a = *aCatalogue.Items(i);
        TenOgrItog& first = aCatalogue.Items(i)->enOgrItog;
        for (int j = i + 1; j < aCatalogue.Count(); ++j) {
            const TOgragKonstr& b = *aCatalogue.Items(j);
            if (!(std::fabs(a.Ro() - b.Ro()) < 0.01) || !zorvan::SameText(a.Comment, b.Comment))
                continue;
            TenOgrItog& second = aCatalogue.Items(j)->enOgrItog;
            first.SummS_poln += second.SummS_poln;
            first.SummS_ch += second.SummS_ch;
            first.nСуммы.Добавить(second.nСуммы);
            first.Coment
                = first.Coment + QStringLiteral(" + <BR> <B>") + first.Coment + second.Coment + QStringLiteral(" </B>");
            second.SummS_poln = 0;
            second.SummS_ch = 0;
            second.nСуммы = {};
            second.Coment.clear();
        }
    }
}

} // namespace

void TZorvan::РасчётРабочихПлощадейКонструкции(std::vector<TOgragKonstr*>* aВИспользовании)
{
    // Every construction the run recomputes starts from zero: the catalogue's at once,
    // any other in use (the rooms' floor-zone constructions) when the walk first meets
    // it, before anything is added to it; so one walk both resets and sums.
    std::unordered_set<const TOgragKonstr*> reset;
    const auto startFromZero = [&reset](TOgragKonstr* konstr) {
        if (!konstr || !reset.insert(konstr).second)
            return;
        konstr->ПлощадьРабочая = 0;
        konstr->ПлощадьОсновнойЧастиЗдания = 0;
        konstr->ПлощадьТехничПомещЛЛУ = 0;
        konstr->ПлощадьПодвальнойЧасти = 0;
        konstr->ПлощадьЛКиЛЛУ = 0;
        konstr->NСуммыОсновной = {};
        konstr->ТолькоВнутри = false;
    };
    const TAllOgragKonstr* catalogue = AllOgragKonstr();
    for (int i = 0; i < catalogue->Count(); ++i)
        startFromZero(catalogue->Items(i));
    // The walk meets every construction in use: the ones met, in order, each once.
    std::unordered_set<const TOgragKonstr*> used;
    // Constructions met in the envelope, and those met only between heated rooms.
    std::unordered_set<TOgragKonstr*> inEnvelope;
    std::unordered_set<TOgragKonstr*> inside;
    const auto meet = [&startFromZero, &used, aВИспользовании](TOgragKonstr* konstr) {
        startFromZero(konstr);
        if (aВИспользовании && konstr && used.insert(konstr).second)
            aВИспользовании->push_back(konstr);
    };
    std::vector<TOgragdenie*> enclosures;
    std::vector<TOgragdenie*> openings;
    for (const TPomeshenie* room : AllRooms(*this)) {
        const bool stairOrLift = room->ЛестнКлеткаЖил() || room->ЛЛУиЛК();
        room->Ограждения(enclosures);
        for (TOgragdenie* enclosure : enclosures) {
            TOgragKonstr* konstr = enclosure->OgragKonstr();
            meet(konstr);
            enclosure->Проемы(openings);
            for (TOgragdenie* opening : openings)
                meet(opening->OgragKonstr());
            if (!konstr)
                continue;
            // Partitions, inner doors and slabs between heated storeys separate
            // heated rooms: no part of the envelope, nor are their openings (a
            // flat's door in an inner wall included).
            if (konstr->Внутрение() || !enclosure->ЧастьОболочки()) {
                inside.insert(konstr);
                for (TOgragdenie* opening : openings)
                    if (TOgragKonstr* openingKonstr = opening->OgragKonstr())
                        inside.insert(openingKonstr);
                continue;
            }
            inEnvelope.insert(konstr);
            const double s = enclosure->RazmerA * enclosure->RazmerB;
            konstr->ПлощадьРабочая += s;
            double* part = partArea(*konstr, *room);
            if (part)
                *part += s;
            // n of the main part follows what lies behind the enclosure, its
            // openings included.
            const bool main = part == &konstr->ПлощадьОсновнойЧастиЗдания;
            double net = s;
            if (stairOrLift)
                konstr->ПлощадьЛКиЛЛУ += s;
            // An opening's area moves from the enclosure's construction to its own.
            for (TOgragdenie* opening : openings) {
                TOgragKonstr* openingKonstr = opening->OgragKonstr();
                if (!openingKonstr)
                    continue;
                inEnvelope.insert(openingKonstr);
                const double s1 = opening->RazmerA * opening->RazmerB;
                openingKonstr->ПлощадьРабочая += s1;
                konstr->ПлощадьРабочая -= s1;
                if (stairOrLift) {
                    openingKonstr->ПлощадьЛКиЛЛУ += s1;
                    konstr->ПлощадьЛКиЛЛУ -= s1;
                }
                if (part) {
                    *partArea(*openingKonstr, *room) += s1;
                    *part -= s1;
                }
                if (main)
                    openingKonstr->NСуммыОсновной.Добавить(enclosure->PopKoef, s1);
                net -= s1;
            }
            if (main)
                konstr->NСуммыОсновной.Добавить(enclosure->PopKoef, net);
        }
    }
    for (TOgragKonstr* konstr : inside)
        konstr->ТолькоВнутри = !inEnvelope.contains(konstr);
}

void TZorvan::GetSogrPomEtaj()
{
    const std::vector<TOgragKonstr*> constructions = constructionsToReset(*this);
    for (TOgragKonstr* konstr : constructions) {
        TenOgrItog& itog = konstr->enOgrItog;
        itog.SummS_poln = 0;
        itog.SummS_ch = 0;
        itog.AiRo = 0;
        itog.C = itog.CV = itog.V = itog.UV = itog.U = itog.UZ = itog.Z = itog.CZ = 0;
        itog.nСуммы = {};
        itog.Coment.clear();
    }
    for (TEtaj* floor : Этажи())
        floor->GetSogrPom();
    mergeEqualConstructions(*AllOgragKonstr());
    for (TOgragKonstr* konstr : constructions)
        konstr->GetAiRo();
}

TZorvan::TТемпературыЗаПерекрытиями TZorvan::ТемпературыЗаПерекрытиями(double aTв, double aTот) const
{
    TКоэфNСуммы чердак;
    TКоэфNСуммы подполье;
    for (TOgragdenie* enclosure : AllEnclosures(*this)) {
        const TOgragKonstr* konstr = enclosure->OgragKonstr();
        if (!konstr || enclosure->Check || !konstr->ОболочкаПоВиду() || !enclosure->ЧастьОболочки())
            continue;
        const bool attic = zorvan::ContainsText(konstr->Comment, QStringLiteral("ЧЕРД"))
            || (!zorvan::ContainsAnyText(konstr->Comment, {"ПОДВ", "ПОДПОЛ", "ТЕХПОД", "ЦОКОЛЬН"})
                && zorvan::ContainsText(konstr->Name, QStringLiteral("ЧЕРД")));
        (attic ? чердак : подполье).Добавить(enclosure->PopKoef, enclosure->RazmerA * enclosure->RazmerB);
    }
    TТемпературыЗаПерекрытиями result;
    if (чердак.площадь > 0)
        result.чердак = чердак.ТемператураЗаПлощадями(aTв, aTот);
    if (подполье.площадь > 0)
        result.подполье = подполье.ТемператураЗаПлощадями(aTв, aTот);
    return result;
}

void TEtaj::GetSogrPom()
{
    for (TPomeshenie* room : Помещения())
        room->GetSogr();
}

void TPomeshenie::GetSogr()
{
    for (TOgragdenie* enclosure : Ограждения()) {
        TOgragKonstr* konstr = enclosure->OgragKonstr();
        if (!konstr || enclosure->Check)
            continue;
        addUse(*konstr, enclosure->RazmerA * enclosure->RazmerB, enclosure->Orintir(), Nomer());
        // n of the envelope's net areas: an opening lies where its enclosure does.
        const bool envelope = enclosure->ЧастьОболочки();
        double net = enclosure->RazmerA * enclosure->RazmerB;
        for (TOgragdenie* opening : enclosure->Проемы()) {
            const double s = opening->RazmerA * opening->RazmerB;
            konstr->enOgrItog.SummS_ch -= s;
            net -= s;
            if (TOgragKonstr* openingKonstr = opening->OgragKonstr()) {
                addUse(*openingKonstr, s, opening->Orintir(), Nomer());
                if (envelope)
                    openingKonstr->enOgrItog.nСуммы.Добавить(enclosure->PopKoef, s);
            }
        }
        if (envelope)
            konstr->enOgrItog.nСуммы.Добавить(enclosure->PopKoef, net);
    }
}
