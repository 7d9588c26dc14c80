/*
 * A seeded generator hands out one stream of values, and the fill functions spend it on a project,
 * its parts and their children, each taking the generator by reference. The numbers of the
 * generated constructions are collected before any floor is made, because the enclosures in the
 * rooms choose from them. The compare functions walk two projects in the same shape and report
 * into one shared comparison that keeps the first difference, and a difference in counts stops the
 * walk before lists are indexed. RoundTrip joins the two halves: it fills, adjusts, saves, loads,
 * saves again, unpacks both files and compares the projects.
 */
#pragma once
// Projects filled with random values in every attribute the project file writes: the
// project's own attributes and options, the climate record, floors, rooms with their
// floors on ground, enclosures and openings nested a few deep, the construction
// catalogue with layers, the sections, the energy-passport record and the SNiP passport
// with its wizard data and window records. One seed always gives the same project.
//
// The values go where the program's windows can put them (a room's type from the list
// or as typed text, an enclosure's construction from the catalogue or one removed since,
// a layer's enclosure kind from the norm table), and reach into the awkward corners of
// their types: zero, negatives, tiny and huge reals, reals with all their digits (but
// where the writer works a value out of them: the file prints fifteen digits, and a
// value worked out again from the printed ones may differ in its last digit),
// decimals that broke reading before (3.8, -5.9), texts with Cyrillic, XML's special
// characters, blanks at either end, line breaks and tabs.
//
// DifferenceOf compares two projects value by value to the precision the file prints
// them with, and names the first value that differs; RoundTrip writes a random project,
// reads it into a new one and writes that, the way a save, an open and the next save do.
#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "climate/climate_record.h"
#include "climate/solar_record.h"
#include "layers/layer_composition.h"
#include "layers/norm_table.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/passport_data.h"
#include "model/project.h"
#include "model/sections.h"
#include "passport_snip/energo_pasp.h"
#include "platform/zlib_stream.h"
#include "storage/project_storage.h"

namespace zorvan::test {

// A small generator of its own (splitmix64), so that a seed gives the same project with
// any standard library.
class RandomValues {
public:
    // The seed is the whole starting state and needs no preparation: Next adds its constant before
    // mixing, so a seed of 0 works like the others.
    explicit RandomValues(std::uint64_t aSeed)
        : m_state(aSeed)
    {
    }

    // The state moves by a fixed odd step and the result is mixed from a copy, so a weak mix of
    // neighbouring seeds or states does not show in the output. The additions and products are
    // unsigned and wrap at 64 bits by definition, which the algorithm relies on.
    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From aLow to aHigh, both included.
    long long Int(long long aLow, long long aHigh)
    {
        // The + 1 counts both ends: Int(1, 28) has a span of 28, the remainder runs from 0 to 27
        // and the result from 1 to 28. aLow must not be above aHigh, and their difference must fit
        // in a long long.
        const auto span = static_cast<std::uint64_t>(aHigh - aLow) + 1;
        return aLow + static_cast<long long>(span == 0 ? Next() : Next() % span);
    }
    bool Bool() { return Next() & 1; }
    // True for one of aChances equal outcomes, the zero: OneIn(4) draws 0 to 3 and holds for a
    // quarter of the draws. aChances must be at least 1, and OneIn(1) is true each time, though it
    // still spends a draw.
    bool OneIn(int aChances) { return Int(0, aChances - 1) == 0; }
    // Returns a reference into aItems, so the vector must outlive its use. The vector must hold at
    // least one item, as the upper bound of the index is its size less one; FillRandomProject sees
    // to that for the construction numbers.
    template <class T> const T& Pick(const std::vector<T>& aItems)
    {
        return aItems[static_cast<std::size_t>(Int(0, static_cast<long long>(aItems.size()) - 1))];
    }

    // A real of any of the forms a project holds.
    double Real() { return OneIn(10) ? AllDigits() : Typed(); }
    // A real with every digit a double has: the file prints fifteen of them.
    double AllDigits() { return (static_cast<double>(Next() >> 11) / 9007199254740992.0 - 0.5) * 2000; }
    // A real as a user types it, of at most fifteen digits, which the file keeps exactly.
    double Typed()
    {
        // These values are drawn whole, not built from parts, so each turns up often: the case is
        // one in nine and the list has ten entries, so one given entry comes about once in ninety
        // calls.
        static const double kBroke[] = {3.8, -5.9, -2.6, -1.7, 0.1, 0.95, 2.675, 1e-5, -0.0001, 28.5};
        const double scales[] = {1, 10, 100, 1000, 10000};
        // Nine equal outcomes: zero, the listed values, small whole numbers, tiny and huge reals
        // take one each, and the default takes the remaining four. The default looks like ordinary
        // input, for example 12345 over a scale of 100 gives 123.45.
        switch (Int(0, 8)) {
        case 0: return 0;
        case 1: return kBroke[Int(0, std::size(kBroke) - 1)];
        case 2: return static_cast<double>(Int(-100, 100));
        // Tiny values: the numerator has at most seven digits, so the result stays well within the
        // fifteen the file prints. The extremes are 1 / 10^9 = 0.000000001 and 1000000 / 10^5 =
        // 10.
        case 3: return static_cast<double>(Int(-1000000, 1000000)) / std::pow(10.0, static_cast<double>(Int(5, 9)));
        // Huge values with the same few significant digits: the largest is 1000000 * 10^12 =
        // 10^18, which prints in exponent form and so exercises that form in writing and reading.
        case 4: return static_cast<double>(Int(-1000000, 1000000)) * std::pow(10.0, static_cast<double>(Int(6, 12)));
        default: return static_cast<double>(Int(-100000, 100000)) / scales[Int(0, 4)];
        }
    }
    // A real as a float field keeps it.
    float Single() { return static_cast<float>(Real()); }
    // A real of at most two decimals (the passport record rounds to them).
    double Hundredths() { return static_cast<double>(Int(-10000000, 10000000)) / 100; }

    // Builds a text from pieces, so that a character of two UTF-16 units goes in whole and is not
    // cut into halves. Blanks and line breaks are drawn at each position alike, which is how they
    // come to stand first or last as well.
    QString Text()
    {
        // The list is split at the vertical bar, so that character cannot itself be a piece. The
        // piece that already looks like an XML entity has to come back as the same five
        // characters: a writer that leaves its ampersand as it is would have it read back as a
        // single one.
        static const QStringList kPieces = QString::fromUtf8(
            "а|Б|ё|Ж|щ|Ы|я|№|°|²|³|·|—|«|»|a|Z|0|7|,|.|-|+|(|)|/|%|&|<|>|\"|'|;|=|!|?|😀|амп;|&amp;|\\")
                                               .split(QLatin1Char('|'));
        // Of eight outcomes one is an empty text, one a plain ordinary name and six are built from
        // pieces below. The empty one is a null QString, which compares equal to an empty QString
        // read from a file.
        switch (Int(0, 7)) {
        case 0: return {};
        case 1: return QStringLiteral("Стена наружная");
        default: break;
        }
        QString text;
        // This counts pieces, not characters: a line break can add two characters and the longest
        // piece adds five, so the text may be longer than 16.
        const int length = static_cast<int>(Int(1, 16));
        for (int i = 0; i < length; ++i) {
            switch (Int(0, 11)) {
            case 0: text += QLatin1Char(' '); break;
            case 1:
                // The three outcomes are equally likely: a third for the line feed, then half of
                // the remaining two thirds for the tab and half for the carriage return pair. XML
                // readers turn a literal carriage return and line feed into a single line feed,
                // and literal breaks in an attribute into blanks, so these survive only when
                // written as character references.
                text += OneIn(3) ? QStringLiteral("\n") : OneIn(2) ? QStringLiteral("\t") : QStringLiteral("\r\n");
                break;
            default: text += kPieces[static_cast<int>(Int(0, kPieces.size() - 1))]; break;
            }
        }
        return text;
    }

private:
    // Each draw moves this on, so the position in the stream is shared by passing the generator by
    // reference. A fill function that took it by value would leave the caller's state behind, and
    // the next function would draw the same values again.
    std::uint64_t m_state;
};

namespace random_project_detail {

// Fills a construction except for its number nOgr, which comes from elsewhere: the catalogue's
// AddOgr gives it for ordinary constructions, and the zone constructions are looked up by theirs.
// An added or removed draw shifts the values drawn after it, so a seed noted from an earlier run
// then stands for another project.
inline void fillKonstr(RandomValues& r, TOgragKonstr& k)
{
    k.Name = r.Text();
    k.Comment = r.Text();
    k.SetRo(r.Real());
    k.Ru = r.Real();
    k.Dlina = r.Real();
    k.Visota = r.Real();
    k.Tau = r.Real();
    k.K = r.Real();
    k.Vpr = r.Real();
    k.PotB = r.Real();
    k.Используется = r.Bool();
    k.ПлощадьРабочая = r.Real();
    k.ПлощадьФактическая = r.Real();
    k.SetRoНормир(r.Real());
    k.RoФакт = r.Real();
}

// Gives a construction its layers and the conditions they are reckoned under. It appends with Add
// and clears nothing, so it expects a construction that has no layers yet.
inline void fillLayers(RandomValues& r, TLayersB& aLayers)
{
    // The normative resistance the file keeps is worked out from these values when the
    // file is written; values of at most fifteen digits come back exactly, so it does too.
    static const QStringList kinds = TНормДанныеОгражденияЛист::Instance().Items();
    aLayers.ТипПомещДляВлажн = r.Text();
    aLayers.ТипЗданияСтр = r.Text();
    // An empty norm table has no index to draw, so the enclosure kind then stays as the layer set
    // was made and no draw is spent on it.
    if (!kinds.isEmpty())
        aLayers.SetИмяОграждения(kinds[static_cast<int>(r.Int(0, kinds.size() - 1))]);
    aLayers.ОтноситВлажнПомещ = r.Typed();
    aLayers.ТемперВнутр = r.Typed();
    aLayers.ТемперНар = r.Typed();
    aLayers.SetАлфаВнутр(r.Typed());
    aLayers.SetАлфаНар(r.Typed());
    aLayers.ТемпОтопитПериод = r.Typed();
    aLayers.ОтопитПериод = r.Typed();
    aLayers.ТемперСмежного = r.Typed();
    aLayers.SetКоэфОднородн(r.Typed());
    // There is at least one layer because compareKonstr looks at the conditions above only where
    // layers exist; with none, the values just drawn would not be compared at all.
    const int count = static_cast<int>(r.Int(1, 4));
    for (int i = 0; i < count; ++i)
        aLayers.Add(r.Text(), r.Single(), r.Single());
}

// Fills an enclosure and calls itself for its openings, with aDepth 0 for an enclosure standing
// directly in a room. The number of openings falls with depth: up to three at depth 0, up to one
// at depths 1 and 2, none at depth 3. One enclosure thus grows to at most 1 + 3 + 3 + 3 = 10
// elements, which bounds the recursion and the file size.
inline void fillEnclosure(RandomValues& r, TOgragdenie& e, const std::vector<int>& aNumbers, int aDepth)
{
    // Seven times in eight the number is one collected from the catalogue. Otherwise it is drawn
    // from a wide range, negatives included, and will mostly match no construction, so an
    // enclosure must keep its number through the file even where nothing answers to it.
    e.SetnOgr(r.OneIn(8) ? static_cast<int>(r.Int(-5, 100000)) : r.Pick(aNumbers));
    e.RazmerA = r.Real();
    e.RazmerB = r.Real();
    // The list ends with an empty side, so an enclosure without orientation is tried as well as
    // the named ones. It is built once and shared by the calls, since nothing in it depends on the
    // seed.
    static const std::vector<QString> sides
        = {QStringLiteral("С"), QStringLiteral("СВ"), QStringLiteral("В"), QStringLiteral("ЮВ"), QStringLiteral("Ю"),
            QStringLiteral("ЮЗ"), QStringLiteral("З"), QStringLiteral("СЗ"), QStringLiteral("Гор"), QString()};
    e.SetOrintir(r.OneIn(4) ? r.Text() : r.Pick(sides));
    e.PopKoef = r.Real();
    e.Check = r.Bool();
    // Stops the recursion. The draw for the number of openings is inside the condition, so the
    // deepest level spends none on it.
    if (aDepth < 3) {
        const int openings = static_cast<int>(r.Int(0, aDepth == 0 ? 3 : 1));
        for (int i = 0; i < openings; ++i)
            fillEnclosure(r, *e.СоздатьПроем(), aNumbers, aDepth + 1);
    }
}

// Fills a room in two stages: ordinary enclosures tied to aCatalogue, then in a third of the rooms
// a floor on ground whose zones are tied to the room's own constructions. aNumbers must not be
// empty, because fillEnclosure picks from it.
inline void fillRoom(RandomValues& r, TPomeshenie& room, TAllOgragKonstr& aCatalogue, const std::vector<int>& aNumbers)
{
    // The room number is a text, not an integer, so a third of the rooms get an arbitrary one; the
    // rest get digits such as 407.
    room.SetNomer(r.OneIn(3) ? r.Text() : QString::number(r.Int(0, 99999)));
    room.Setname(r.Text());
    // The mean temperature of the building the file keeps is worked out from these two
    // when it is written: values of at most fifteen digits come back exactly, so it does too.
    room.Temper = r.Typed();
    room.PloshPola = r.Typed();
    room.Davl = r.Real();
    static const QStringList types = TТипПомещения();
    // A type can be set by its text or by its index in the list, and each way has its own setter.
    // compareRoom checks both TipN and TypeName afterwards, so whichever one was set here, the
    // pair has to come back the same. The list of types must not be empty for the index to be
    // drawn.
    if (r.OneIn(3))
        room.SetTypeName(r.Text());
    else
        room.SetTipN(static_cast<quint16>(r.Int(0, types.size() - 1)));
    room.KVit = r.Real();
    room.ObNeKomVozd = r.Real();
    room.Visota = r.Real();
    room.KPrit = r.Real();
    room.UchetTeplopostPola = r.Bool();
    room.TeplopostAdditional = r.Real();
    room.PoteriAdditional = r.Real();
    room.ЧислоРабЧасовНеделю = static_cast<int>(r.Int(-1000, 1000000));
    static const std::vector<QString> parts = {QStringLiteral("Основная часть здания"),
        QStringLiteral("Подвальная часть здания"), QStringLiteral("Технич. помещения ЛЛУ")};
    room.ТипДляЭенргопаспорта = r.OneIn(4) ? r.Text() : r.Pick(parts);
    room.НомерСекции = static_cast<int>(r.Int(-3, 50));
    room.SetCheck(r.Bool());
    // The constant is the number of units, so the last value that may be cast to the enumeration
    // is one below it.
    room.EdPrit = static_cast<TЕдиницаВоздуха>(r.Int(0, kЕдиницВоздуха - 1));
    room.EdVit = static_cast<TЕдиницаВоздуха>(r.Int(0, kЕдиницВоздуха - 1));

    const int enclosures = static_cast<int>(r.Int(0, 5));
    // The 0 only fills the place of the construction number: fillEnclosure sets the real one with
    // SetnOgr as its first step. The catalogue is given here because it is the enclosure's
    // binding, which fillEnclosure does not touch.
    for (int i = 0; i < enclosures; ++i)
        fillEnclosure(r, *room.ДобавитьОграждение(0, &aCatalogue), aNumbers, 0);

    // A floor on ground: zones from the first on, each over the room's own construction.
    if (r.OneIn(3)) {
        TPolRec& pol = *room.PolRec();
        pol.a = r.Single();
        pol.b = r.Single();
        // The field is one byte and the whole range of it is drawn, 0 and 255 included, not only
        // values that a list of floor types would offer. The same holds for Konstr below.
        pol.Tip = static_cast<quint8>(r.Int(0, 255));
        pol.Utepl = r.Bool();
        pol.Konstr = static_cast<quint8>(r.Int(0, 255));
        pol.UtSloiTol = r.Single();
        pol.Ktepl = r.Single();
        // Zones are numbered without gaps from 1, so a draw of 3 adds enclosures 9001, 9002 and
        // 9003. Zone 1 is there whenever the room has such a floor, and compareRoom relies on
        // this: it takes a null Zone1 to mean that there is no floor on ground.
        const int zones = static_cast<int>(r.Int(1, 4));
        for (int zone = 1; zone <= zones; ++zone) {
            // The zone is bound to the constructions held by the floor record, not to the
            // project's catalogue as the enclosures above are. compareRoom checks this binding
            // after reading, since a zone tied to the wrong catalogue could still have the right
            // number and sizes.
            TOgragdenie* enclosure = room.ДобавитьОграждение(9000 + zone, pol.PolOgragKonstr());
            enclosure->RazmerA = r.Real();
            enclosure->RazmerB = r.Real();
            enclosure->PopKoef = r.Real();
            enclosure->Check = r.Bool();
        }
        // Called once, after the last zone is in the room and before the zone constructions get
        // their values, so the values drawn below are the last ones written to them.
        room.СинхронизАвтоПол();
        // All four constructions are filled even if fewer zones were added, because compareRoom
        // compares all four. The result of SeekOgrN is used without a check, so the floor record
        // must already hold numbers 9001 to 9004.
        for (int zone = 1; zone <= 4; ++zone)
            fillKonstr(r, *pol.PolOgragKonstr()->SeekOgrN(9000 + zone));
    }
}

// Fills the passport in three parts: the fields listed by hand, the fields named in the shared
// .inc list, and the wizard data with its windows. The windows are appended, so the passport
// should be a new one.
inline void fillSnipPassport(RandomValues& r, TZorvan_Enrgo_Pasp& p)
{
    // The loop goes over addresses of members, so one assignment serves the whole list and draws a
    // separate text for each. A new text field outside the .inc list stays unfilled until its
    // address is added here.
    for (QString* text : {&p.NameProjekt, &p.FDate, &p.FAdrZdan, &p.FRazRabotchik, &p.FAdrRazrabot, &p.FShifrProekta,
             &p.FFunkRameshZastr, &p.FFunkKonstrResh, &p.FFunkNaznach, &p.FFunkTip, &p.FRasTempTeplCherd,
             &p.FRasTempTehpodpol, &p.FKomplRasUdRasFakt2, &p.FKomplNormUdRashFakt2, &p.FUkazRekom, &p.FUkazPaspZapoln,
             &p.FUkazOrganizac, &p.FUkazAddPhone, &p.FUkazOtvIsp})
        *text = r.Text();
    for (double* number : {&p.FSredTZdan, &p.FTempB, &p.FOtopper, &p.FtempOtpPer, &p.FGsop, &p.FKomplRasUdRasNorm2,
             &p.FKomplNormUdRashNorm2})
        *number = r.Real();
// The .inc file holds entries that call one of three macros with a field's base name, and the
// definitions here turn each entry into draws: a base name X becomes FXNorm, FXRas and FXFakt.
// They are undefined right after the include, because compareSnipPassport gives the same names
// another meaning and includes the same list again.
#define ZORVAN_PASP_TRIPLE(name)                                                                                       \
    p.F##name##Norm = r.Text();                                                                                        \
    p.F##name##Ras = r.Real();                                                                                         \
    p.F##name##Fakt = r.Text();
// In this kind of entry Norm is a real and there is no Ras, while in the other two kinds Norm is a
// text. An entry moved to another macro must match the types of its fields.
#define ZORVAN_PASP_KOF(name)                                                                                          \
    p.F##name##Norm = r.Real();                                                                                        \
    p.F##name##Fakt = r.Text();
#define ZORVAN_PASP_TEXT(name)                                                                                         \
    p.F##name##Norm = r.Text();                                                                                        \
    p.F##name##Fakt = r.Text();
#include "passport_snip/energo_pasp_fields.inc"
#undef ZORVAN_PASP_TRIPLE
#undef ZORVAN_PASP_KOF
#undef ZORVAN_PASP_TEXT

    // The passport supplies its wizard record and this is a reference to it, so the values go
    // straight into the passport and nothing has to be handed back.
    TMasterEn& m = *p.MasterEn();
    for (QString* text : {&m.FKofEfAvtoreg, &m.FTipZdanRash, &m.FFunkRameshZastr, &m.FFunkKonstrResh,
             &m.FRasTempTeplCherd, &m.RasTempTehpodpol, &m.FFunkNaznach, &m.FRasTempTehpodpol, &m.FKonsrOcobZdan,
             &m.FNaznach, &m.FPathSunBase, &m.FKoment, &m.FDopPotForOrient, &m.FNameSunrad, &m.FVent})
        *text = r.Text();
    for (double* number : {&m.FEnUdBitTeplRas, &m.FTempB, &m.FOtopper, &m.FtempOtpPer, &m.FTeplKratVozdhoobRas,
             &m.FTeplKratVozdhoob50Ras, &m.FSredTZdan, &m.FKofUchetaNorm, &m.FDopVvod2PloshEtaj, &m.FKofSnigTeplpost,
             &m.FOtopObem, &m.FPol1, &m.FPol2, &m.FPol3, &m.FPol4, &m.FPolR1, &m.FPolR2, &m.FPolR3, &m.FPolR4, &m.FC,
             &m.FCVCZ, &m.FVZ, &m.FUVUZ, &m.FU, &m.Fh, &m.FGorPol, &m.Flv, &m.FNv})
        *number = r.Real();
    m.FOtnvlVozVpom = static_cast<int>(r.Int(-100, 1000));
    // Drawn independently of the windows below, so it will usually disagree with their number.
    // FCount is the one kept equal to the length of the window list.
    m.FRowCount = static_cast<int>(r.Int(0, 1000));
    m.FMans = r.Bool();
    // Reading the wizard data dates it today, as a wizard run that made it would have.
    m.FCalendarDataYear = QDate::currentDate();
    // Zero windows is a case of its own: the list stays empty and FCount is 0.
    const int windows = static_cast<int>(r.Int(0, 4));
    for (int i = 0; i < windows; ++i) {
        auto okn = std::make_unique<TZorvan_Energo_Okn>();
        okn->FComent = r.Text();
        for (double* number :
            {&okn->FTf, &okn->FKf, &okn->FVpr, &okn->FC, &okn->FCVCZ, &okn->FVZ, &okn->FUVUZ, &okn->FU})
            *number = r.Real();
        // The list owns its windows, so the record is filled before the move and must not be used
        // after it. The key is the position as text, \"0\", \"1\" and so on, and
        // compareSnipPassport checks the keys along with the values.
        m.Zorvan_Energo_Okn_List.emplace_back(QString::number(i), std::move(okn));
    }
    m.FCount = windows;
}

// Fills the solar record, each cell by its declared type, and in half the cases the filling date.
// A record without solar data is accepted and simply gets none.
inline void fillPassportRecord(RandomValues& r, IДанЭнергоПаспорта& aRecord)
{
    if (const std::shared_ptr<IСолнечРад> solar = aRecord.GetСолнечРад()) {
        solar->SetВеличСолнечРадС(r.Single());
        solar->SetВеличСолнечРадЮ(r.Single());
        solar->SetВеличСолнечРадЮВЮЗ(r.Single());
        solar->SetВеличСолнечРадВЗ(r.Single());
        solar->SetВеличСолнечРадСВ(r.Single());
        solar->SetВеличСолнечРадГор(r.Single());
        solar->SetНаселенныйПункт(r.Text());
    }
    for (int i = 0; i < kValueIndexCount; ++i) {
        const auto index = static_cast<TValueIndex>(i);
        const std::shared_ptr<IFieldValue> cell = aRecord.GetFieldValue(index);
        // The type declared for the index chooses the setter, and comparePassportRecord chooses
        // its getter by the same call, so a cell is read back as the type it was given. A type not
        // named in the cases is taken for a real.
        switch (TZorvanEnData::DataTypeOf(index)) {
        case TZorvanEnData::TFieldValue::kString: cell->SetString(r.Text()); break;
        case TZorvanEnData::TFieldValue::kInteger:
            // The lowest int is written as a subtraction because 2147483648 does not fit an int,
            // so its negation would not be an int constant either. The range holds 2^32 values,
            // which Int can span as it works in 64 bits.
            cell->SetInteger(static_cast<int>(r.Int(-2147483647 - 1, 2147483647)));
            break;
        case TZorvanEnData::TFieldValue::kBoolean: cell->SetBoolean(r.Bool()); break;
        default:
            // Two cells keep every digit; the others are rounded to hundredths when written.
            cell->SetDouble(index == TValueIndex::enКолИнфВоздТехЛЛУ || index == TValueIndex::enКолРабочЧасовВентиляции
                    ? r.Real()
                    : r.Hundredths());
            break;
        }
    }
    // Half the records hold a given filling date, to the second as the file keeps it; the
    // hours stay clear of the night when clocks are moved.
    if (r.Bool()) {
        // Days stop at 28 so that each drawn year and month makes a valid date, February included.
        const QDate day(
            static_cast<int>(r.Int(1900, 2100)), static_cast<int>(r.Int(1, 12)), static_cast<int>(r.Int(1, 28)));
        aRecord.SetДатаЗаполнения(QDateTime(day,
            QTime(static_cast<int>(r.Int(6, 23)), static_cast<int>(r.Int(0, 59)), static_cast<int>(r.Int(0, 59)))));
    }
}

} // namespace random_project_detail

// Fills a project as it is after Clear (a new or freshly cleared project) with the
// random values of aSeed.
inline void FillRandomProject(TZorvan_Obj& aProject, std::uint64_t aSeed)
{
    using namespace random_project_detail;
    // The one generator of the project; all the functions called below continue its stream. The
    // order of the blocks is therefore part of what a seed means, as well as being needed for the
    // catalogue to come before the rooms.
    RandomValues r(aSeed);

    aProject.Author = r.Text();
    // The time is the first moment of the day, and DifferenceOf compares only the date. startOfDay
    // is used rather than a fixed midnight, since in some time zones a clock change skips midnight
    // on certain days.
    aProject.CreateTime
        = QDate(static_cast<int>(r.Int(1990, 2060)), static_cast<int>(r.Int(1, 12)), static_cast<int>(r.Int(1, 28)))
              .startOfDay();
    aProject.ОтметкаПола1этажа = r.Real();
    aProject.S_1m_pola = r.Real();
    aProject.SetTipMestnBtn(static_cast<int>(r.Int(0, 3)));
    aProject.ТиповойПроект = r.Bool();
    // A third of the projects get a whole number from 0 to 100 and the others a real of any form,
    // so both the plain and the awkward way of printing this height are met.
    aProject.ВысотаДоВытяжнойШахтыМаксимальная = r.OneIn(3) ? static_cast<double>(r.Int(0, 100)) : r.Real();
    aProject.ТолщинаПерекрытия = static_cast<int>(r.Int(-10, 100000));
    aProject.SetВысотаЗданияСтроительная(r.Real());
    aProject.НормыСтраны = static_cast<int>(r.Int(0, 5));
    aProject.FActiveControlName = r.Text();
    aProject.FActivePageIndex = static_cast<int>(r.Int(-1, 20));
    aProject.FAllTreeViewSelectIndex = static_cast<int>(r.Int(-1, 100000));
    aProject.АдресЗастройки = r.Text();
    aProject.ОбеспеченностьIndx = r.Bool() ? TKlObespechIndex::klОбесп092 : TKlObespechIndex::klОбесп098;
    aProject.ТемператураОтопительПериодаIndx = static_cast<TKlTempProdolOtopPerIndex>(r.Int(0, 2));

    // The climate record mixes whole numbers and floats. The floats are drawn with Single, which
    // rounds to the field's own type first, so the later comparison can ask for exact equality.
    // Day counts go to 366, the length of a leap year, and humidity from 0 to 100.
    TFullKlimData& k = *aProject.FullKlimData();
    k.НаселенныйПункт = r.Text();
    k.БарометрическоеДавление = static_cast<int>(r.Int(-2000, 2000));
    k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = static_cast<int>(r.Int(-70, 30));
    k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = static_cast<int>(r.Int(-70, 30));
    k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = r.Single();
    k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = static_cast<int>(r.Int(0, 366));
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = r.Single();
    k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = static_cast<int>(r.Int(0, 366));
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = r.Single();
    k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = static_cast<int>(r.Int(0, 366));
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = r.Single();
    k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца = static_cast<int>(r.Int(0, 100));
    k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца = static_cast<int>(r.Int(0, 100));
    k.ЛетоТемператураВоздухаОбеспеченностью099 = r.Single();
    k.Коментарии = r.Text();

    // The catalogue, numbered as the program numbers it; some constructions with layers.
    TAllOgragKonstr& catalogue = *aProject.AllOgragKonstr();
    // Collects the numbers that enclosures may refer to. They are taken from the catalogue as it
    // gives them, not assumed to run from 1.
    std::vector<int> numbers;
    const int constructions = static_cast<int>(r.Int(0, 6));
    for (int i = 0; i < constructions; ++i) {
        auto konstr = std::make_unique<TOgragKonstr>();
        fillKonstr(r, *konstr);
        if (r.OneIn(3))
            fillLayers(r, *konstr->FLayers());
        // AddOgr takes over the construction and returns the stored one, and the number is read
        // through that pointer because konstr is empty after the move. The filling must come first
        // for the same reason.
        numbers.push_back(catalogue.AddOgr(std::move(konstr))->nOgr);
    }
    // Puts the counter up to five ahead of the constructions added, so it cannot be recovered by
    // counting them or by taking the highest number. DifferenceOf compares it, which shows whether
    // the file carries the counter itself.
    catalogue.NOgrCount += static_cast<int>(r.Int(0, 5));
    // With no constructions the enclosures still need a number to pick, and Pick cannot draw from
    // an empty vector. They then mostly refer to 0 while the catalogue has nothing to offer, which
    // is a case worth saving too.
    if (numbers.empty())
        numbers.push_back(0);

    // Zero floors gives a project without rooms, and a floor may likewise have zero rooms. Floor
    // numbers are drawn independently, so two floors can share one; the comparison goes by
    // position and not by number.
    const int floors = static_cast<int>(r.Int(0, 3));
    for (int f = 0; f < floors; ++f) {
        TEtaj* floor = aProject.ДобавитьЭтаж();
        floor->SetNumber(static_cast<int>(r.Int(-3, 50)));
        floor->SetOtmetka(r.Real());
        floor->Comment = r.Text();
        floor->Height = r.Real();
        const int rooms = static_cast<int>(r.Int(0, 4));
        for (int i = 0; i < rooms; ++i)
            fillRoom(r, *floor->СоздатьПомещение(), catalogue, numbers);
    }

    const int sections = static_cast<int>(r.Int(0, 3));
    for (int i = 0; i < sections; ++i) {
        TСекцияЗдания* section = aProject.СекцияЗданияЛист()->Add();
        section->Номер = static_cast<int>(r.Int(-5, 100));
        section->Высота = r.Real();
        section->Примечание = r.Text();
    }

    // A project may have no passport record, and nothing is made in its place: such a project goes
    // through the file without one.
    if (aProject.ДанныеЭнергоПаспорта)
        fillPassportRecord(r, *aProject.ДанныеЭнергоПаспорта);
    // A quarter of the projects have no SNiP passport, so that a missing one is also seen to stay
    // missing after reading.
    if (r.OneIn(4)) {
        aProject.Zorvan_Enrgo_Pasp.reset();
    } else {
        // The passport is made for this project, which is given to its constructor, and is handed
        // over only when filled. The move passes on the pointer alone, so the object keeps its
        // address.
        auto pasp = std::make_unique<TZorvan_Enrgo_Pasp>(&aProject);
        fillSnipPassport(r, *pasp);
        aProject.Zorvan_Enrgo_Pasp = std::move(pasp);
    }
}

namespace random_project_detail {

// The first difference between two projects, as "where: expected … got …"; reals are
// compared as the file prints them (fifteen significant digits), floats exactly.
class TComparison {
public:
    // Empty means that no difference has been found yet. Once set it is left alone, so the report
    // names the earliest value in the order of comparison.
    QString difference;

    // The loops test this before each step. When two lists differ in length, that comparison sets
    // the difference and the loop does not start, so the shorter list is not indexed past its end.
    bool Done() const { return !difference.isEmpty(); }

    // The overload that records: the double and integer ones turn their values to text and come
    // here, and only the float one writes its own message. A null and an empty QString count as
    // equal.
    void Same(const QString& aWhere, const QString& aExpected, const QString& aActual)
    {
        if (!Done() && aExpected != aActual)
            difference = aWhere + QStringLiteral(": expected «") + aExpected + QStringLiteral("», got «") + aActual
                + QStringLiteral("»");
    }
    // Two doubles are the same when their printed forms are: 0.1 + 0.2 and 0.3 both print as 0.3
    // and pass, although their bits differ. Two NaNs print alike and pass too, while zero and
    // negative zero print as 0 and -0 and do not.
    void Same(const QString& aWhere, double aExpected, double aActual)
    {
        Same(aWhere, printed(aExpected), printed(aActual));
    }
    // Compares the values themselves, and since NaN is not equal to itself, two NaNs need the
    // separate test to pass. The message prints nine significant digits, enough to tell any two
    // different floats apart; with fewer, both sides could look the same.
    void Same(const QString& aWhere, float aExpected, float aActual)
    {
        if (!Done() && !(aExpected == aActual || (std::isnan(aExpected) && std::isnan(aActual))))
            difference = aWhere + QStringLiteral(": expected ") + QString::number(aExpected, 'g', 9)
                + QStringLiteral(", got ") + QString::number(aActual, 'g', 9);
    }
    void Same(const QString& aWhere, long long aExpected, long long aActual)
    {
        Same(aWhere, QString::number(aExpected), QString::number(aActual));
    }
    // An int converts equally well to long long, double, float and bool, so without this overload
    // a call with two ints would be ambiguous.
    void Same(const QString& aWhere, int aExpected, int aActual)
    {
        Same(aWhere, static_cast<long long>(aExpected), static_cast<long long>(aActual));
    }
    // Takes flags and the results of tests such as a pointer being null; the message shows them as
    // 1 and 0.
    void Same(const QString& aWhere, bool aExpected, bool aActual)
    {
        Same(aWhere, static_cast<long long>(aExpected), static_cast<long long>(aActual));
    }

private:
    static QString printed(double aValue)
    {
        // The longest result is 22 characters, a sign, fifteen digits, a point and an exponent
        // such as e-308, so the buffer never cuts a number short.
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", aValue);
        return QString::fromLatin1(text);
    }
};

// Compares a construction and then its layers; w is the path put before each field's name. It
// serves both the project's catalogue and the zone constructions of a floor on ground.
inline void compareKonstr(TComparison& c, const QString& w, TOgragKonstr& e, TOgragKonstr& a)
{
    c.Same(w + QStringLiteral(" nOgr"), e.nOgr, a.nOgr);
    c.Same(w + QStringLiteral(" Name"), e.Name, a.Name);
    c.Same(w + QStringLiteral(" Comment"), e.Comment, a.Comment);
    c.Same(w + QStringLiteral(" Ro"), e.Ro(), a.Ro());
    c.Same(w + QStringLiteral(" Ru"), e.Ru, a.Ru);
    c.Same(w + QStringLiteral(" Dlina"), e.Dlina, a.Dlina);
    c.Same(w + QStringLiteral(" Visota"), e.Visota, a.Visota);
    c.Same(w + QStringLiteral(" Tau"), e.Tau, a.Tau);
    c.Same(w + QStringLiteral(" K"), e.K, a.K);
    c.Same(w + QStringLiteral(" Vpr"), e.Vpr, a.Vpr);
    c.Same(w + QStringLiteral(" PotB"), e.PotB, a.PotB);
    c.Same(w + QStringLiteral(" Используется"), e.Используется, a.Используется);
    c.Same(w + QStringLiteral(" ПлощадьРабочая"), e.ПлощадьРабочая, a.ПлощадьРабочая);
    c.Same(w + QStringLiteral(" ПлощадьФактическая"), e.ПлощадьФактическая, a.ПлощадьФактическая);
    c.Same(w + QStringLiteral(" RoНормир"), e.RoНормир(), a.RoНормир());
    c.Same(w + QStringLiteral(" RoФакт"), e.RoФакт, a.RoФакт);
    // Both layer sets are used before anything is known of their contents, so FLayers has to give
    // an object even for a construction without layers.
    TLayersB& el = *e.FLayers();
    TLayersB& al = *a.FLayers();
    c.Same(w + QStringLiteral(" layers"), el.Count(), al.Count());
    // Leaves when a difference is known or there are no layers. In the second case the conditions
    // of the layer set are not compared, as they matter only with layers to apply to. Past this
    // point both counts are equal.
    if (c.Done() || el.Count() == 0)
        return;
    c.Same(w + QStringLiteral(" ТипПомещДляВлажн"), el.ТипПомещДляВлажн, al.ТипПомещДляВлажн);
    c.Same(w + QStringLiteral(" ТипЗданияСтр"), el.ТипЗданияСтр, al.ТипЗданияСтр);
    c.Same(w + QStringLiteral(" ИмяОграждения"), el.ИмяОграждения(), al.ИмяОграждения());
    c.Same(w + QStringLiteral(" ОтноситВлажнПомещ"), el.ОтноситВлажнПомещ, al.ОтноситВлажнПомещ);
    c.Same(w + QStringLiteral(" ТемперВнутр"), el.ТемперВнутр, al.ТемперВнутр);
    c.Same(w + QStringLiteral(" ТемперНар"), el.ТемперНар, al.ТемперНар);
    c.Same(w + QStringLiteral(" АлфаВнутр"), el.АлфаВнутр(), al.АлфаВнутр());
    c.Same(w + QStringLiteral(" АлфаНар"), el.АлфаНар(), al.АлфаНар());
    c.Same(w + QStringLiteral(" ТемпОтопитПериод"), el.ТемпОтопитПериод, al.ТемпОтопитПериод);
    c.Same(w + QStringLiteral(" ОтопитПериод"), el.ОтопитПериод, al.ОтопитПериод);
    c.Same(w + QStringLiteral(" ТемперСмежного"), el.ТемперСмежного, al.ТемперСмежного);
    c.Same(w + QStringLiteral(" КоэфОднородн"), el.КоэфОднородн(), al.КоэфОднородн());
    for (int i = 0; i < el.Count() && !c.Done(); ++i) {
        const QString lw = w + QStringLiteral(" layer %1").arg(i);
        c.Same(lw + QStringLiteral(" Наименование"), el.Items(i)->Наименование, al.Items(i)->Наименование);
        c.Same(lw + QStringLiteral(" Теплопроводность"), el.Items(i)->Теплопроводность, al.Items(i)->Теплопроводность);
        // The thickness was drawn as a float, and the casts select the exact float comparison
        // instead of the one by fifteen printed digits.
        c.Same(lw + QStringLiteral(" Толщина"), static_cast<float>(el.Items(i)->Толщина),
            static_cast<float>(al.Items(i)->Толщина));
    }
}

// Calls itself for the openings, lengthening the path at each level, so a difference deep down
// reads like \"floor 0 room 2 enclosure 1 opening 0 RazmerA\". Openings are matched by position,
// so a changed order counts as a difference.
inline void compareEnclosure(TComparison& c, const QString& w, TOgragdenie& e, TOgragdenie& a)
{
    c.Same(w + QStringLiteral(" nOgr"), e.nOgr(), a.nOgr());
    c.Same(w + QStringLiteral(" RazmerA"), e.RazmerA, a.RazmerA);
    c.Same(w + QStringLiteral(" RazmerB"), e.RazmerB, a.RazmerB);
    c.Same(w + QStringLiteral(" Orintir"), e.Orintir(), a.Orintir());
    c.Same(w + QStringLiteral(" PopKoef"), e.PopKoef, a.PopKoef);
    c.Same(w + QStringLiteral(" Check"), e.Check, a.Check);
    const std::vector<TOgragdenie*> eo = e.Проемы();
    const std::vector<TOgragdenie*> ao = a.Проемы();
    c.Same(w + QStringLiteral(" openings"), static_cast<long long>(eo.size()), static_cast<long long>(ao.size()));
    // The lengths are compared just above, and a mismatch makes Done true, so ao has an item for
    // each index reached here.
    for (std::size_t i = 0; i < eo.size() && !c.Done(); ++i)
        compareEnclosure(c, w + QStringLiteral(" opening %1").arg(i), *eo[i], *ao[i]);
}

inline void compareRoom(TComparison& c, const QString& w, TPomeshenie& e, TPomeshenie& a)
{
    c.Same(w + QStringLiteral(" Nomer"), e.Nomer(), a.Nomer());
    c.Same(w + QStringLiteral(" name"), e.name(), a.name());
    c.Same(w + QStringLiteral(" Temper"), e.Temper, a.Temper);
    c.Same(w + QStringLiteral(" PloshPola"), e.PloshPola, a.PloshPola);
    c.Same(w + QStringLiteral(" Davl"), e.Davl, a.Davl);
    // The index and the text are both checked because fillRoom sets only one of them: a type read
    // back with the right text but another index would otherwise pass unnoticed.
    c.Same(w + QStringLiteral(" TipN"), static_cast<int>(e.TipN()), static_cast<int>(a.TipN()));
    c.Same(w + QStringLiteral(" TypeName"), e.TypeName(), a.TypeName());
    c.Same(w + QStringLiteral(" KVit"), e.KVit, a.KVit);
    c.Same(w + QStringLiteral(" ObNeKomVozd"), e.ObNeKomVozd, a.ObNeKomVozd);
    c.Same(w + QStringLiteral(" Visota"), e.Visota, a.Visota);
    c.Same(w + QStringLiteral(" KPrit"), e.KPrit, a.KPrit);
    c.Same(w + QStringLiteral(" Check"), e.Check(), a.Check());
    c.Same(w + QStringLiteral(" UchetTeplopostPola"), e.UchetTeplopostPola, a.UchetTeplopostPola);
    c.Same(w + QStringLiteral(" TeplopostAdditional"), e.TeplopostAdditional, a.TeplopostAdditional);
    c.Same(w + QStringLiteral(" PoteriAdditional"), e.PoteriAdditional, a.PoteriAdditional);
    c.Same(w + QStringLiteral(" ЧислоРабЧасовНеделю"), e.ЧислоРабЧасовНеделю, a.ЧислоРабЧасовНеделю);
    c.Same(w + QStringLiteral(" ТипДляЭенргопаспорта"), e.ТипДляЭенргопаспорта, a.ТипДляЭенргопаспорта);
    c.Same(w + QStringLiteral(" НомерСекции"), e.НомерСекции, a.НомерСекции);
    c.Same(w + QStringLiteral(" EdPrit"), static_cast<int>(e.EdPrit), static_cast<int>(a.EdPrit));
    c.Same(w + QStringLiteral(" EdVit"), static_cast<int>(e.EdVit), static_cast<int>(a.EdVit));
    const std::vector<TOgragdenie*> ee = e.Ограждения();
    const std::vector<TOgragdenie*> ae = a.Ограждения();
    c.Same(w + QStringLiteral(" enclosures"), static_cast<long long>(ee.size()), static_cast<long long>(ae.size()));
    for (std::size_t i = 0; i < ee.size() && !c.Done(); ++i)
        compareEnclosure(c, w + QStringLiteral(" enclosure %1").arg(i), *ee[i], *ae[i]);
    const TPolRec& ep = *e.PolRec();
    const TPolRec& ap = *a.PolRec();
    // Zone1 stands for the whole floor on ground, as the zones start from the first. Where neither
    // room has it, the function ends here and the rest of the record is not compared.
    c.Same(w + QStringLiteral(" floor on ground"), ep.Zone1 != nullptr, ap.Zone1 != nullptr);
    if (c.Done() || !ep.Zone1)
        return;
    c.Same(w + QStringLiteral(" PolA"), ep.a, ap.a);
    c.Same(w + QStringLiteral(" PolB"), ep.b, ap.b);
    c.Same(w + QStringLiteral(" PolTip"), static_cast<int>(ep.Tip), static_cast<int>(ap.Tip));
    c.Same(w + QStringLiteral(" PolUtepl"), ep.Utepl, ap.Utepl);
    c.Same(w + QStringLiteral(" PolKonstr"), static_cast<int>(ep.Konstr), static_cast<int>(ap.Konstr));
    c.Same(w + QStringLiteral(" PolUtSloiTol"), ep.UtSloiTol, ap.UtSloiTol);
    c.Same(w + QStringLiteral(" PolKtepl"), ep.Ktepl, ap.Ktepl);
    // The four zone pointers are put in arrays so that one loop can go over them; entries are null
    // for zones the room does not have.
    const TOgragdenie* ez[] = {ep.Zone1, ep.Zone2, ep.Zone3, ep.Zone4};
    const TOgragdenie* az[] = {ap.Zone1, ap.Zone2, ap.Zone3, ap.Zone4};
    for (int z = 0; z < 4 && !c.Done(); ++z) {
        c.Same(w + QStringLiteral(" zone %1").arg(z + 1), ez[z] != nullptr, az[z] != nullptr);
        // Each zone is checked against the constructions of its own room's floor record, since the
        // two projects hold different objects and their pointers cannot be compared with each
        // other. A missing zone gives false on both sides and passes.
        c.Same(w + QStringLiteral(" zone %1 bound to its construction").arg(z + 1),
            ez[z] && ez[z]->AllOgragKonstr() == ep.PolOgragKonstr(),
            az[z] && az[z]->AllOgragKonstr() == ap.PolOgragKonstr());
        // z counts from 0 and the constructions from 9001, so z = 3 compares number 9004. This
        // runs for zones that do not exist too, since fillRoom gives values to all four
        // constructions.
        compareKonstr(c, w + QStringLiteral(" zone construction %1").arg(z + 1),
            *ep.PolOgragKonstr()->SeekOgrN(9001 + z), *ap.PolOgragKonstr()->SeekOgrN(9001 + z));
    }
}

// Compares some of the fields that fillSnipPassport lists by hand, all those of the .inc list, and
// a part of the wizard and window data. A field outside these is not named in a difference; the
// comparison of the two documents in RoundTripResult does not depend on this selection.
inline void compareSnipPassport(TComparison& c, TZorvan_Enrgo_Pasp& e, TZorvan_Enrgo_Pasp& a)
{
    const QString w = QStringLiteral("SNiP passport");
    c.Same(w + QStringLiteral(" NameProjekt"), e.NameProjekt, a.NameProjekt);
    c.Same(w + QStringLiteral(" FDate"), e.FDate, a.FDate);
    c.Same(w + QStringLiteral(" FAdrZdan"), e.FAdrZdan, a.FAdrZdan);
    c.Same(w + QStringLiteral(" FUkazOtvIsp"), e.FUkazOtvIsp, a.FUkazOtvIsp);
    c.Same(w + QStringLiteral(" FSredTZdan"), e.FSredTZdan, a.FSredTZdan);
    c.Same(w + QStringLiteral(" FGsop"), e.FGsop, a.FGsop);
    c.Same(w + QStringLiteral(" FKomplNormUdRashNorm2"), e.FKomplNormUdRashNorm2, a.FKomplNormUdRashNorm2);
// The same .inc entries now produce comparisons. The base name is used twice, pasted into the
// member names and turned into a string for the message, so a renamed entry changes both together.
#define ZORVAN_PASP_TRIPLE(name)                                                                                       \
    c.Same(w + QStringLiteral(" " #name "Norm"), e.F##name##Norm, a.F##name##Norm);                                    \
    c.Same(w + QStringLiteral(" " #name "Ras"), e.F##name##Ras, a.F##name##Ras);                                       \
    c.Same(w + QStringLiteral(" " #name "Fakt"), e.F##name##Fakt, a.F##name##Fakt);
// The overloads of Same settle the type, so this body fits a Norm that is a real as well as one
// that is a text. That is why the text kind below is defined through it, while the fill function
// needs separate bodies.
#define ZORVAN_PASP_KOF(name)                                                                                          \
    c.Same(w + QStringLiteral(" " #name "Norm"), e.F##name##Norm, a.F##name##Norm);                                    \
    c.Same(w + QStringLiteral(" " #name "Fakt"), e.F##name##Fakt, a.F##name##Fakt);
#define ZORVAN_PASP_TEXT(name) ZORVAN_PASP_KOF(name)
#include "passport_snip/energo_pasp_fields.inc"
#undef ZORVAN_PASP_TRIPLE
#undef ZORVAN_PASP_KOF
#undef ZORVAN_PASP_TEXT
    const TMasterEn& em = *e.MasterEn();
    const TMasterEn& am = *a.MasterEn();
    c.Same(w + QStringLiteral(" wizard FNaznach"), em.FNaznach, am.FNaznach);
    c.Same(w + QStringLiteral(" wizard FOtopObem"), em.FOtopObem, am.FOtopObem);
    c.Same(w + QStringLiteral(" wizard FNv"), em.FNv, am.FNv);
    c.Same(w + QStringLiteral(" wizard FOtnvlVozVpom"), em.FOtnvlVozVpom, am.FOtnvlVozVpom);
    c.Same(w + QStringLiteral(" wizard FRowCount"), em.FRowCount, am.FRowCount);
    c.Same(w + QStringLiteral(" wizard FMans"), em.FMans, am.FMans);
    // The sizes are compared, not FCount, because the loop below indexes the lists and has to rely
    // on their real lengths.
    c.Same(w + QStringLiteral(" wizard windows"), static_cast<long long>(em.Zorvan_Energo_Okn_List.size()),
        static_cast<long long>(am.Zorvan_Energo_Okn_List.size()));
    for (std::size_t i = 0; i < em.Zorvan_Energo_Okn_List.size() && !c.Done(); ++i) {
        const TZorvan_Energo_Okn& eo = *em.Zorvan_Energo_Okn_List[i].second;
        const TZorvan_Energo_Okn& ao = *am.Zorvan_Energo_Okn_List[i].second;
        const QString ow = w + QStringLiteral(" window %1").arg(i);
        c.Same(ow + QStringLiteral(" name"), em.Zorvan_Energo_Okn_List[i].first, am.Zorvan_Energo_Okn_List[i].first);
        c.Same(ow + QStringLiteral(" FComent"), eo.FComent, ao.FComent);
        c.Same(ow + QStringLiteral(" FTf"), eo.FTf, ao.FTf);
        c.Same(ow + QStringLiteral(" FU"), eo.FU, ao.FU);
    }
}

// Compares the solar record by a few of its values, then each cell, then the filling date. It is
// called only when both projects have a passport record.
inline void comparePassportRecord(TComparison& c, IДанЭнергоПаспорта& e, IДанЭнергоПаспорта& a)
{
    const std::shared_ptr<IСолнечРад> es = e.GetСолнечРад();
    const std::shared_ptr<IСолнечРад> as = a.GetСолнечРад();
    c.Same(QStringLiteral("passport solar record"), es != nullptr, as != nullptr);
    // If just one side has solar data, the line above has already recorded that, and this test
    // keeps the missing one from being used.
    if (es && as) {
        c.Same(QStringLiteral("passport solar С"), es->GetВеличСолнечРадС(), as->GetВеличСолнечРадС());
        c.Same(QStringLiteral("passport solar Гор"), es->GetВеличСолнечРадГор(), as->GetВеличСолнечРадГор());
        c.Same(QStringLiteral("passport solar place"), es->GetНаселенныйПункт(), as->GetНаселенныйПункт());
    }
    for (int i = 0; i < kValueIndexCount && !c.Done(); ++i) {
        const auto index = static_cast<TValueIndex>(i);
        const QString w = QStringLiteral("passport ") + QString::fromUtf8(TZorvanEnData::ValueName(index));
        const std::shared_ptr<IFieldValue> ec = e.GetFieldValue(index);
        const std::shared_ptr<IFieldValue> ac = a.GetFieldValue(index);
        // The getter follows the declared type as the setter did in fillPassportRecord. Reals go
        // through the comparison by printed digits, so a cell that keeps every digit is held to
        // fifteen of them.
        switch (TZorvanEnData::DataTypeOf(index)) {
        case TZorvanEnData::TFieldValue::kString: c.Same(w, ec->AsString(), ac->AsString()); break;
        case TZorvanEnData::TFieldValue::kInteger: c.Same(w, ec->AsInteger(), ac->AsInteger()); break;
        case TZorvanEnData::TFieldValue::kBoolean: c.Same(w, ec->AsBoolean(), ac->AsBoolean()); break;
        default: c.Same(w, ec->AsDouble(), ac->AsDouble()); break;
        }
    }
    // Whether a date was given is itself a value to keep, so it is compared before the date. The
    // ISO text below has whole seconds, so fractions of a second play no part.
    c.Same(QStringLiteral("passport date given"), e.GetДатаЗаполненияЗадана(), a.GetДатаЗаполненияЗадана());
    // A date never given is the time each record was made: only a given one is kept.
    if (e.GetДатаЗаполненияЗадана() && a.GetДатаЗаполненияЗадана())
        c.Same(QStringLiteral("passport date"), e.GetДатаЗаполнения().toString(Qt::ISODate),
            a.GetДатаЗаполнения().toString(Qt::ISODate));
}

} // namespace random_project_detail

// The first value of aExpected that aActual does not hold, named; empty when none.
inline QString DifferenceOf(TZorvan_Obj& aExpected, TZorvan_Obj& aActual)
{
    using namespace random_project_detail;
    // One comparison is passed through all the helpers. Comparisons after the first difference
    // still run but record nothing, so only the loops and the steps that need matching objects on
    // both sides have to test Done.
    TComparison c;
    TZorvan_Obj& e = aExpected;
    TZorvan_Obj& a = aActual;
    c.Same(QStringLiteral("Author"), e.Author, a.Author);
    c.Same(QStringLiteral("project date"), e.CreateTime.date().toString(Qt::ISODate),
        a.CreateTime.date().toString(Qt::ISODate));
    c.Same(QStringLiteral("ОтметкаПола1этажа"), e.ОтметкаПола1этажа, a.ОтметкаПола1этажа);
    c.Same(QStringLiteral("S_1m_pola"), e.S_1m_pola, a.S_1m_pola);
    c.Same(QStringLiteral("TipMestnBtn"), e.TipMestnBtn(), a.TipMestnBtn());
    c.Same(QStringLiteral("ТиповойПроект"), e.ТиповойПроект, a.ТиповойПроект);
    c.Same(QStringLiteral("ВысотаДоВытяжнойШахтыМаксимальная"), e.ВысотаДоВытяжнойШахтыМаксимальная,
        a.ВысотаДоВытяжнойШахтыМаксимальная);
    c.Same(QStringLiteral("ТолщинаПерекрытия"), e.ТолщинаПерекрытия, a.ТолщинаПерекрытия);
    c.Same(QStringLiteral("ВысотаЗданияСтроительная"), e.ВысотаЗданияСтроительная(), a.ВысотаЗданияСтроительная());
    c.Same(QStringLiteral("НормыСтраны"), e.НормыСтраны, a.НормыСтраны);
    c.Same(QStringLiteral("ActiveControlName"), e.FActiveControlName, a.FActiveControlName);
    c.Same(QStringLiteral("ActivePageIndex"), e.FActivePageIndex, a.FActivePageIndex);
    c.Same(QStringLiteral("AllTreeViewSelectIndex"), e.FAllTreeViewSelectIndex, a.FAllTreeViewSelectIndex);
    c.Same(QStringLiteral("АдресЗастройки"), e.АдресЗастройки, a.АдресЗастройки);
    // Compared apart from the constructions themselves, because FillRandomProject moves this
    // counter ahead of them.
    c.Same(QStringLiteral("NOgrCount"), e.AllOgragKonstr()->NOgrCount, a.AllOgragKonstr()->NOgrCount);
    c.Same(QStringLiteral("ОбеспеченностьIndx"), static_cast<int>(e.ОбеспеченностьIndx),
        static_cast<int>(a.ОбеспеченностьIndx));
    c.Same(QStringLiteral("ТемператураОтопительПериодаIndx"), static_cast<int>(e.ТемператураОтопительПериодаIndx),
        static_cast<int>(a.ТемператураОтопительПериодаIndx));

    const TFullKlimData& ek = *e.FullKlimData();
    const TFullKlimData& ak = *a.FullKlimData();
    c.Same(QStringLiteral("MestoGrd"), ek.НаселенныйПункт, ak.НаселенныйПункт);
    c.Same(QStringLiteral("Pbar"), ek.БарометрическоеДавление, ak.БарометрическоеДавление);
    c.Same(QStringLiteral("TnB"), ek.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092,
        ak.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092);
    c.Same(QStringLiteral("TnB098"), ek.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098,
        ak.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098);
    // Both arguments are floats here, so the exact overload is chosen; the whole numbers around it
    // go through the int one.
    c.Same(QStringLiteral("VetrB"), ek.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь,
        ak.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь);
    c.Same(QStringLiteral("Period"), ek.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8,
        ak.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8);
    c.Same(QStringLiteral("T_Period"), ek.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8,
        ak.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8);
    c.Same(QStringLiteral("Period0"), ek.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0,
        ak.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0);
    c.Same(QStringLiteral("T_Period0"), ek.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0,
        ak.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0);
    c.Same(QStringLiteral("Period10"), ek.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10,
        ak.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10);
    c.Same(QStringLiteral("T_Period10"), ek.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10,
        ak.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10);
    c.Same(QStringLiteral("OtNVlag_Zima"),
        ek.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца,
        ak.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца);
    c.Same(QStringLiteral("OtNVlag_Leto"), ek.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца,
        ak.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца);
    c.Same(QStringLiteral("TnLeto"), ek.ЛетоТемператураВоздухаОбеспеченностью099,
        ak.ЛетоТемператураВоздухаОбеспеченностью099);
    c.Same(QStringLiteral("Komentar"), ek.Коментарии, ak.Коментарии);

    TAllOgragKonstr& ec = *e.AllOgragKonstr();
    TAllOgragKonstr& ac = *a.AllOgragKonstr();
    // Constructions are compared by position in the catalogue, so the file has to keep their order
    // as well as their values.
    c.Same(QStringLiteral("constructions"), ec.Count(), ac.Count());
    for (int i = 0; i < ec.Count() && !c.Done(); ++i)
        compareKonstr(c, QStringLiteral("construction %1").arg(i), *ec.Items(i), *ac.Items(i));

    const std::vector<TEtaj*> ef = e.Этажи();
    const std::vector<TEtaj*> af = a.Этажи();
    c.Same(QStringLiteral("floors"), static_cast<long long>(ef.size()), static_cast<long long>(af.size()));
    for (std::size_t f = 0; f < ef.size() && !c.Done(); ++f) {
        const QString w = QStringLiteral("floor %1").arg(f);
        c.Same(w + QStringLiteral(" n"), ef[f]->Number(), af[f]->Number());
        c.Same(w + QStringLiteral(" Otm"), ef[f]->Otmetka(), af[f]->Otmetka());
        c.Same(w + QStringLiteral(" Kom"), ef[f]->Comment, af[f]->Comment);
        c.Same(w + QStringLiteral(" Hight"), ef[f]->Height, af[f]->Height);
        const std::vector<TPomeshenie*> er = ef[f]->Помещения();
        const std::vector<TPomeshenie*> ar = af[f]->Помещения();
        c.Same(w + QStringLiteral(" rooms"), static_cast<long long>(er.size()), static_cast<long long>(ar.size()));
        for (std::size_t i = 0; i < er.size() && !c.Done(); ++i)
            compareRoom(c, w + QStringLiteral(" room %1").arg(i), *er[i], *ar[i]);
    }

    const auto& es = e.СекцияЗданияЛист()->Лист;
    const auto& as = a.СекцияЗданияЛист()->Лист;
    c.Same(QStringLiteral("sections"), static_cast<long long>(es.size()), static_cast<long long>(as.size()));
    for (std::size_t i = 0; i < es.size() && !c.Done(); ++i) {
        const QString w = QStringLiteral("section %1").arg(i);
        c.Same(w + QStringLiteral(" Номер"), es[i]->Номер, as[i]->Номер);
        c.Same(w + QStringLiteral(" Высота"), es[i]->Высота, as[i]->Высота);
        c.Same(w + QStringLiteral(" Примечание"), es[i]->Примечание, as[i]->Примечание);
    }

    c.Same(QStringLiteral("passport record"), e.ДанныеЭнергоПаспорта != nullptr, a.ДанныеЭнергоПаспорта != nullptr);
    // A record present on one side only was reported by the line above. Both pointers are tested
    // as well, since neither side may have a record at all, which is no difference.
    if (!c.Done() && e.ДанныеЭнергоПаспорта && a.ДанныеЭнергоПаспорта)
        comparePassportRecord(c, *e.ДанныеЭнергоПаспорта, *a.ДанныеЭнергоПаспорта);

    // The project holds the passport through a more general type, and the cast gives null both for
    // no passport and for an object of another class. The two cases are therefore not told apart
    // by the line that compares their presence.
    auto* ep = dynamic_cast<TZorvan_Enrgo_Pasp*>(e.Zorvan_Enrgo_Pasp.get());
    auto* ap = dynamic_cast<TZorvan_Enrgo_Pasp*>(a.Zorvan_Enrgo_Pasp.get());
    c.Same(QStringLiteral("SNiP passport"), ep != nullptr, ap != nullptr);
    if (!c.Done() && ep && ap)
        compareSnipPassport(c, *ep, *ap);
    return c.difference;
}

// What a project of one seed came back as.
struct RoundTripResult {
    QByteArray first; // the document written from the generated project
    QByteArray second; // the document written from the project read back from the first
    QString difference; // the first value the project read back lost; empty when none
    // Where the two documents part, with a little of each around it; empty when they are equal.
    QString Mismatch() const
    {
        // Equal documents are settled first, so below this point there is a place where they part.
        if (first == second)
            return {};
        // Ends at the first unequal byte, or at the length of the shorter document when that one
        // is the beginning of the other.
        qsizetype at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        // Starts 80 bytes before the difference but not before the document: a difference at byte
        // 1000 shows bytes 920 to 1119, one at byte 30 starts from 0. The cut goes by bytes, so it
        // may split a Cyrillic letter at either edge of the excerpt, which affects only the
        // message.
        const qsizetype from = std::max<qsizetype>(0, at - 80);
        // The two excerpts go into one arg call, which fills both places at once. With separate
        // calls, a percent sign followed by a digit inside the first excerpt could be taken for a
        // place to put the second, and the random texts do contain percent signs and digits.
        return QStringLiteral("the documents part at byte %1:\nfirst:  …%2…\nsecond: …%3…")
            .arg(at)
            .arg(QString::fromUtf8(first.mid(from, 200)), QString::fromUtf8(second.mid(from, 200)));
    }
};

// The random project of aSeed written, read back and written again; a project can be
// changed by aAdjust before it is written. Raises what the storage raises.
template <class Adjust> RoundTripResult RoundTrip(std::uint64_t aSeed, Adjust&& aAdjust)
{
    TZorvan_Obj original(nullptr, nullptr);
    FillRandomProject(original, aSeed);
    // Runs after the filling, so what it sets is not overwritten by a random value, and before the
    // first save, so it is part of both the file and the expected side of the comparison.
    aAdjust(original);
    const QByteArray firstFile = TProjectStorage(&original, false, nullptr).SaveToBytes();
    // A new project rather than the original cleared, so nothing of the original can stay behind
    // and hide a value that the file did not carry.
    TZorvan_Obj reread(nullptr, nullptr);
    // The content comes from the bytes in memory; the name is only passed along with them.
    TProjectStorage(&reread, false, nullptr).LoadFromBytes(firstFile, QStringLiteral("round_trip.zorvan"));
    const QByteArray secondFile = TProjectStorage(&reread, false, nullptr).SaveToBytes();
    // The documents are compared unpacked, so the byte positions in Mismatch refer to readable
    // text and not to packed data. The values stand in the order of the members of RoundTripResult
    // and must follow it if that changes.
    return {ZlibInflate(firstFile), ZlibInflate(secondFile), DifferenceOf(original, reread)};
}

// The plain form for a project that needs no change: it passes an adjustment that does nothing, so
// both forms go through the same steps.
inline RoundTripResult RoundTrip(std::uint64_t aSeed)
{
    return RoundTrip(aSeed, [](TZorvan_Obj&) {});
}

} // namespace zorvan::test
