/*
 * Calculates the transmission loss and the infiltration heat of one building enclosure and writes
 * the derivation into the protocol line by line. Calc is the main path: it selects construction
 * and room, takes the openings off the area, sets the surcharges through CalcBonuses, computes the
 * transmission loss and then passes the air density to CalcQInfiltr, which gets the air flow from
 * GetGInfiltr. The steps talk through members (the current enclosure, FFencingRez, RabData, the
 * room and the name kinds), so they depend on being run in that order. Names, gamma lines and
 * densities are cached because neighbouring enclosures mostly share them.
 */
#include "calc/fencing_calc.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "calc/engine_common.h"
#include "model/paths.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::ContainsStr;
using zorvan::Format;
using zorvan::calc::TСтрокаПротокола;
using zorvan::calc::ДобавитьСтроку;

namespace {

// A number of the pressure difference's formula as the calculation takes it (single
// precision, at least two decimals, up to four), so a checker reproduces the result
// from the printed inputs: a terrain coefficient of 0,5971 is not printed as 0,60.
struct TUsed {
    double value;
};

TUsed used(double aValue)
{
    return {aValue};
}

// Goes through the shortest decimal of the float, so 0.7f is printed from 0.7 and not from
// 0.699999988.
TUsed used(float aValue)
{
    return {zorvan::ShortestAsDouble(aValue)};
}

// A number of the line's own, printed as the other protocol lines print it ("%4.2f").
struct TFixed2 {
    double value;
};

// The parts of a line written one after another into the thread's line text: the
// numbers go in without a text of their own (the pressure difference writes a line of
// eight on every enclosure that takes in air).
void put(TСтрокаПротокола& aLine, QStringView aText)
{
    aLine << aText;
}

void put(TСтрокаПротокола& aLine, TUsed aNumber)
{
    // Made once and kept, so that printing a number does not build the pattern text again.
    static const QString kUsedDigits = QStringLiteral("0.00##");
    aLine.FormatFloat(kUsedDigits, aNumber.value);
}

void put(TСтрокаПротокола& aLine, TFixed2 aNumber)
{
    static const QString kFixed2 = QStringLiteral("%4.2f");
    aLine.Format(kFixed2, {aNumber.value});
}

// Without a protocol it returns before any text is built. Otherwise the fold over the comma
// operator writes the parts strictly left to right, and the overload of put chosen by a part's
// type decides its number format.
template <class... Parts> void addLine(TFencingCalc& aTo, const Parts&... aParts)
{
    if (!zorvan::calc::ПишетПротокол(aTo))
        return;
    TСтрокаПротокола line;
    (put(line, aParts), ...);
    aTo.AddToProtocol(line.Text());
}

// The kind tests below run on names upper-cased once (UpperCase), against markers
// written in upper case, so each test is a plain substring search.
bool has(const QString& aUpper, const QString& aMarker)
{
    return ContainsStr(aUpper, aMarker);
}

bool hasAny(const QString& aUpper, std::initializer_list<QString> aMarkers)
{
    for (const QString& marker : aMarkers)
        if (ContainsStr(aUpper, marker))
            return true;
    return false;
}

// The number written right before the first "%" of a name ("ДВЕРЬ ДВОЙНАЯ 50%",
// "100 %"), with at most one decimal separator; none when no digits stand there.
std::optional<double> percentBeforeSign(const QString& aName)
{
    qsizetype end = aName.indexOf(QLatin1Char('%'));
    if (end < 0)
        return std::nullopt;
    // Spaces between the number and the sign are stepped over, so "100 %" reads the same as
    // "100%".
    while (end > 0 && aName.at(end - 1) == QLatin1Char(' '))
        --end;
    qsizetype begin = end;
    bool separator = false;
    // Walks backwards from the sign. For "ДВЕРЬ 12,5%" it takes 5, then the comma because a digit
    // stands on both sides of it, then 2 and 1, and stops at the space, giving "12,5". A second
    // separator ends the number, so "1,2,3%" gives "2,3".
    while (begin > 0) {
        const QChar c = aName.at(begin - 1);
        // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII ones.
        if (c.isDigit() && c.unicode() < 128) {
            --begin;
        } else if (!separator && (c == QLatin1Char(',') || c == QLatin1Char('.')) && begin < end && begin > 1
            && aName.at(begin - 2).isDigit()) {
            separator = true;
            --begin;
        } else {
            break;
        }
    }
    if (begin == end)
        return std::nullopt;
    return zorvan::ParseFloat(aName.mid(begin, end - begin));
}

} // namespace

// ---- The room of the current enclosure --------------------------------------------

void TFencingCalc::SetПомещение(std::shared_ptr<IПомещение> aПомещение, std::shared_ptr<IЭтаж> aЭтаж)
{
    // Must be taken before the move below empties the pointer. While the flag is set, Calc and
    // GetGInfiltr keep this room and do not ask the enclosure for its own; passing null returns to
    // the enclosure's room.
    fПомещениеЗадано = aПомещение != nullptr;
    fПомещение = std::move(aПомещение);
    fЭтаж = std::move(aЭтаж);
    // A storey handed in together with a room counts as read even when it is null, so floor() does
    // not go back to the room for it.
    fЭтажПрочитан = fПомещениеЗадано;
    // A value of -1 marks both the wall count and the laboratory flag as not yet asked for; they
    // are filled on first use.
    fНаружныхСтен = -1;
    fХимЛаб = -1;
}

void TFencingCalc::selectRoom(std::shared_ptr<IПомещение> aПомещение)
{
    // The same room again keeps its storey, wall count and laboratory flag. A null room does not
    // take this way out, so what was cached for the previous room is dropped.
    if (aПомещение == fПомещение && aПомещение)
        return;
    fПомещение = std::move(aПомещение);
    fЭтаж.reset();
    fЭтажПрочитан = false;
    fНаружныхСтен = -1;
    fХимЛаб = -1;
}

IЭтаж* TFencingCalc::floor()
{
    // The flag, not the pointer, records that the room was asked, so a room without a storey is
    // asked only once.
    if (!fЭтажПрочитан && fПомещение) {
        fЭтаж = fПомещение->GetЭтаж();
        fЭтажПрочитан = true;
    }
    return fЭтаж.get();
}

QString TFencingCalc::floorNumber()
{
    IЭтаж* etaj = floor();
    return etaj ? etaj->GetНомерЭтажа() : QString();
}

// Without a storey the level is 0, which Calc treats as above the basement limit, so infiltration
// is still calculated.
double TFencingCalc::floorLevel()
{
    IЭтаж* etaj = floor();
    return etaj ? etaj->GetOtmetka() : 0;
}

bool TFencingCalc::chemicalLaboratory()
{
    // Any room type containing "ХИМ", in whatever case, counts. The answer is kept as 0 or 1 until
    // the room changes.
    if (fХимЛаб < 0)
        fХимЛаб = fПомещение && has(zorvan::UpperCase(fПомещение->GetTypeName()), QStringLiteral("ХИМ")) ? 1 : 0;
    return fХимЛаб == 1;
}

int TFencingCalc::externalWalls()
{
    if (fНаружныхСтен < 0)
        fНаружныхСтен = fПомещение ? fПомещение->GetКоличествоНаружныхСтен() : 0;
    return fНаружныхСтен;
}

IПроект& TFencingCalc::project()
{
    return zorvan::calc::НуженПроект(ZorvanOd);
}

IZorvanSettings& TFencingCalc::settings()
{
    return zorvan::calc::НужныПараметры(ZorvanSettings);
}

// With no room the inside temperature is taken as 0 degrees, and the calculation goes on with it.
double TFencingCalc::roomTemperature() const
{
    return fПомещение ? fПомещение->GetTemper() : 0;
}

// Replaces the construction and brings everything derived from its name into step. The resistances
// are not cached: they are read from fКонструкция, so two constructions sharing a name may still
// differ in Ro and Ru.
void TFencingCalc::setConstruction(std::shared_ptr<IКонструкция> aКонструкция)
{
    fКонструкция = std::move(aКонструкция);
    if (!fКонструкция) {
        fИмя.clear();
        fИмяВерх.clear();
        fИмяБезРазметки.clear();
        fИмяВерхБезРазметки.clear();
        fИмяДляПротокола.clear();
        fИмяВерхДляПротокола.clear();
        fВиды = TВидыИмени();
        return;
    }
    // A building uses a handful of constructions over and over: their names are
    // prepared once for the whole run.
    const QString name = fКонструкция->GetName();
    // All the cached texts depend on the name alone, so an equal name needs no work. An empty name
    // is excluded because clearing the construction also leaves fИмя empty, and the kinds would
    // then stay at their defaults.
    if (name == fИмя && !name.isEmpty())
        return;
    auto found = fИменаКонструкций.constFind(name);
    if (found == fИменаКонструкций.constEnd()) {
        TИменаКонструкции names;
        names.Верх = zorvan::UpperCase(name);
        names.БезРазметки = УбратьHTMLТеги(name);
        names.ВерхБезРазметки = УбратьHTMLТеги(names.Верх);
        // The protocol is mark-up, so names written there are escaped once here and used in that
        // form.
        names.ДляПротокола = zorvan::HtmlEscapeText(name);
        names.ВерхДляПротокола = zorvan::HtmlEscapeText(names.Верх);
        names.Виды = видыИмени(names.Верх);
        found = fИменаКонструкций.insert(name, names);
    }
    fИмя = name;
    fИмяВерх = found->Верх;
    fИмяБезРазметки = found->БезРазметки;
    fИмяВерхБезРазметки = found->ВерхБезРазметки;
    fИмяДляПротокола = found->ДляПротокола;
    fИмяВерхДляПротокола = found->ВерхДляПротокола;
    fВиды = found->Виды;
}

// Sorts a name into the kinds that the later steps branch on. It expects upper case; a lower-case
// name would match none of the markers.
TFencingCalc::TВидыИмени TFencingCalc::видыИмени(const QString& N)
{
    TВидыИмени kinds;
    kinds.стена = has(N, QStringLiteral("СТЕН"));
    kinds.стык = has(N, QStringLiteral("СТЫК"));
    // A shorter marker than the one above, so a name with "СТЫК" sets both. One flag excuses the
    // enclosure from the minimum-area check, the other makes its length count as its area.
    kinds.стыки = has(N, QStringLiteral("СТЫ"));
    kinds.покрытие = has(N, QStringLiteral("КРЫТ"));
    kinds.окноПоВысоте = hasAny(N, {QStringLiteral("ОКН"), QStringLiteral("ОКОН")});
    // A name with any of these gets no door surcharge, even if it also names a door or a gate.
    // CalcBonuses repeats the same list for results named differently and must be kept equal to
    // it.
    kinds.безНадбавкиДвери = hasAny(N,
        {QStringLiteral("ЗАВЕСОЙ"), QStringLiteral("ЗАП"), QStringLiteral("БАЛ"), QStringLiteral("ИЗО"),
            QStringLiteral("ЛЕТ")});
    kinds.дверной = hasAny(N, {QStringLiteral("ДВЕР"), QStringLiteral("ВОРОТ"), QStringLiteral("ВРАЩАЮЩ")});
    kinds.световойХимЛаб = hasAny(N, {QStringLiteral("ОКН"), QStringLiteral("ОСТЕК"), QStringLiteral("ВИТРАЖ")});
    kinds.зенитныйФонарь = has(N, QStringLiteral("ФОН")) && has(N, QStringLiteral("ЗЕН"));
    kinds.видИнфильтрации = infiltrKindOfUpper(N);
    kinds.коэфОстекления = glazingFactorOfUpper(N);
    return kinds;
}

double TFencingCalc::constructionRu() const
{
    return fКонструкция ? fКонструкция->GetRu() : 0;
}

// Lets a division by zero run its course and catches the infinity or NaN afterwards: the value
// becomes 0 and the protocol says which quantity was undefined.
double TFencingCalc::finiteOrZero(double aValue, const QString& aЧто)
{
    if (std::isfinite(aValue))
        return aValue;
    AddToProtocol(zorvan::calc::СтрокаНеОпределено(aЧто));
    return 0;
}

// ---- Transmission ------------------------------------------------------------------

void TFencingCalc::Calc(
    std::shared_ptr<IОграждение> aОграждение, std::shared_ptr<IРезТрансмПотерьОгражд> aРезультат, double aСкоростьВетра)
{
    Ограждение = std::move(aОграждение);
    // Cleared first, so that a call without an enclosure does not leave the previous
    // construction's names and kinds in place.
    setConstruction(nullptr);
    if (!Ограждение)
        return;
    setConstruction(Ограждение->GetКонструкция());
    if (!fПомещениеЗадано)
        selectRoom(Ограждение->GetПомещение());
    const QString roomName = fПомещение ? fПомещение->GetName() : QString();
    const QString roomNumber = fПомещение ? fПомещение->GetNomer() : QString();

    // An enclosure without a construction is reported in the message list and the protocol and
    // left out. The result object passed in is not written to on this path.
    if (!fКонструкция) {
        const QString message = Format(
            QStringLiteral(
                "Этаж № %s. Ошибка в помещении: %s %s - Имеется неопознанное ограждение! Исключено из расчёта."),
            {floorNumber(), roomNumber, roomName});
        ShowMessage(message, zorvan::calc::ОбъектМодели(fПомещение.get()), false);
        // The message list shows plain text; the protocol is mark-up.
        AddToProtocol(zorvan::HtmlEscapeText(message));
        return;
    }
    if (!aРезультат)
        return;
    FFencingRez = std::move(aРезультат);

    const QString& N = fИмяВерх;
    const double razmerA = Ограждение->GetRazmerA();
    const double razmerB = Ограждение->GetRazmerB();
    const QString orintir = Ограждение->GetOrintir();
    const double ro = fКонструкция->GetRo();

    // The result carries the upper-cased name. CalcBonuses compares it with fИмяВерх to tell
    // whether the kinds already worked out apply.
    FFencingRez->SetНаименование(N);
    FFencingRez->SetРсчётнаяВысота(0);
    FFencingRez->SetНадбавки(0);
    FFencingRez->SetРазмерА(razmerA);
    FFencingRez->SetРазмерБ(razmerB);
    FFencingRez->SetRo(ro);
    FFencingRez->SetRu(fКонструкция->GetRu());
    FFencingRez->SetОриентация(orintir);
    FFencingRez->SetПоправка(Ограждение->GetPopKoef());

    // Openings come off the wall's area and always face the way the wall does.
    double area = razmerA * razmerB;
    // A wall of 5 × 3 with one window of 1.5 × 2 keeps 15 - 3 = 12. The orientation is written
    // into the opening object itself, so it is still there when that opening is calculated as an
    // enclosure.
    for (int i = 0, count = Ограждение->GetКоличествоПроемов(); i < count; ++i) {
        const std::shared_ptr<IОграждение> opening = Ограждение->GetПроем(i);
        if (!opening)
            continue;
        area -= opening->GetRazmerA() * opening->GetRazmerB();
        opening->SetOrintir(orintir);
    }
    FFencingRez->SetРасчПлощадь(area);

    // Joints are let through because they are measured by length and may have no area. For the
    // rest the limit of 0.001 catches both missing sizes and openings that take up the whole wall.
    if (!fВиды.стык && area < 0.001) {
        const QString message = Format(
            QStringLiteral(
                "Этаж № %s Ошибка в помещении: %s %s Расчётная Площадь ограждения: \"%s\" = %4.2f меньше площади %s "
                "установленных на нём проёмов, или не указаны размеры. Исключено из расчёта."),
            {floorNumber(), roomNumber, roomName, FFencingRez->GetНаименование(), area, QStringLiteral("\r\n")});
        ShowMessage(message, zorvan::calc::ОбъектМодели(fПомещение.get()), false);
        AddToProtocol(QStringLiteral("!!!"));
        AddToProtocol(zorvan::HtmlEscapeText(message));
        AddToProtocol(QString());
        // Left out of the calculation, so it must not take area off the room's sum either.
        FFencingRez->SetРасчПлощадь(0);
        return;
    }

    // Uses the enclosure's own orientation, read before the steps below may blank the one in the
    // result, so clearing that does not remove the height factor.
    const double надбавка4м = HeightFactor(fВиды.стена, orintir, razmerB);
    FFencingRez->SetНадбавка4м(надбавка4м);

    // One field holds two things. From 0 to 1 it is a coefficient: 0.6 multiplies the loss by 0.6,
    // and 0 stands for 1. Outside that range it is a temperature: 16 sets tnpk to 16 and the
    // coefficient to 1. The value -1000 in tnpk means that no temperature was given.
    const float p = static_cast<float>(Ограждение->GetPopKoef());
    RabData.Поправка = p;
    RabData.tnpk = -1000;
    RabData.pkk = p;
    if (p < 0 || p > 1) {
        // Not a coefficient but the temperature of the space behind the enclosure.
        RabData.tnpk = p;
        RabData.Поправка = 1;
    } else if (p == 0) {
        RabData.Поправка = 1;
        RabData.pkk = 1;
    }
    const float n = RabData.Поправка;

    if (zorvan::calc::ПишетПротокол(*this)) {
        TСтрокаПротокола line;
        line << u"---> Ограждение: " << fИмяДляПротокола << u" (";
        line.FormatFloat(QStringLiteral("0.0"), razmerA) << u"x";
        line.FormatFloat(QStringLiteral("0.0"), razmerB) << u")";
        AddToProtocol(line.Text());
    }

    // An empty orientation in the result is what makes CalcBonuses treat the enclosure as having
    // no outside face, so this has to happen before that call.
    if (fВиды.покрытие)
        FFencingRez->SetОриентация(QString());
    // In a typical project "Н" stays and earns the flat surcharge of CalcBonuses; in other
    // projects it is blanked and earns none.
    if (!project().GetТиповойПроект() && FFencingRez->GetОриентация() == QStringLiteral("Н"))
        FFencingRez->SetОриентация(QString());

    // Reads the name and orientation set above and leaves its sum in the result, where beta is
    // picked up below.
    CalcBonuses(fПомещение.get());

    // The transmission loss always takes the five-day period of probability 0.92;
    // the project's choice of probability governs only the infiltration. The
    // coefficient is kept in single precision; its shortest form is what was typed.
    const double tn = RabData.tnpk != -1000 ? static_cast<double>(zorvan::ShortestAsDouble(RabData.tnpk))
                                            : zorvan::calc::НужнаКлиматология(project())
                                                  ->GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092();
    const double tv = roomTemperature();
    const double beta = FFencingRez->GetНадбавки();
    const double nn = zorvan::ShortestAsDouble(n);
    double loss = 0;
    // An Ro of zero gives a loss of 0 without dividing. Otherwise, with an area of 12, Ro 3, 20
    // inside, -28 outside, beta 0.1 and both other factors 1, the loss is 12 / 3 * 48 * 1.1 =
    // 211.2.
    if (!zorvan::IsZero(ro))
        loss = finiteOrZero(
            area / ro * (tv - tn) * (1 + beta) * nn * надбавка4м, QStringLiteral("Трансмиссионные потери"));
    FFencingRez->SetПотериБезИнфильтрации(loss);
    ДобавитьСтроку(*this,
        QStringLiteral("(Б) трансмис.потери "
                       "%2f(площадь) / %3f(Ro) * (%1f(tv) - (%1f(tn))) * (1 + %2f(beta)) * %2f(коэф.n) * "
                       "%2f(надб.на высоту>4м) = %2f"),
        {area, ro, tv, tn, beta, nn, надбавка4м, loss});

    // Basements (floors at −0.6 m and below) and airtight constructions take in no air.
    FFencingRez->SetИнфильтрация(0);
    if (floorLevel() > -0.6 && fКонструкция->GetRu() > 0.01) {
        QString densityText;
        // Asked for without a protocol line, because GetGInfiltr writes that line when it needs
        // the same density. Here only the value and the formula text are wanted.
        const double density = CalcDensity(false, densityText);
        CalcQInfiltr(densityText, Ограждение->GetВысотаДоВытяжнШахтыСекции(), aСкоростьВетра, density);
    }

    AddToProtocol(QStringLiteral("<---"));
}

double TFencingCalc::HeightFactor(bool aСтена, const QString& aОриентация, double aРазмерБ)
{
    if (!aСтена || aОриентация.isEmpty() || aРазмерБ <= 4)
        return 1;
    return std::min(1 + (aРазмерБ - 4) * 0.02, 1.15);
}

// Builds the surcharge in two stages: first orientation, corner and project type, then doors and
// gates on top. It replaces whatever surcharge the result held.
void TFencingCalc::CalcBonuses(IПомещение* aПомещение)
{
    double beta = 0;
    FFencingRez->SetНадбавки(beta);
    const QString orientation = FFencingRez->GetОриентация();
    if (zorvan::TrimText(orientation).isEmpty()) {
        AddToProtocol(QStringLiteral("Не задана ориентация, ограждение внутреннее (или горизонтальное), надбавок на "
                                     "ориентацию ограждения и угловое помещение нет!"));
    } else {
        // Compared for equality without regard to case.
        const QString side = zorvan::UpperCase(orientation);
        // Whole-text equality, not a search: "СВ" must not be taken for "С". A side in neither
        // list keeps beta at 0.
        const auto facing = [&side](std::initializer_list<QString> aSides) {
            return std::find(aSides.begin(), aSides.end(), side) != aSides.end();
        };
        if (facing({QStringLiteral("С"), QStringLiteral("В"), QStringLiteral("СВ"), QStringLiteral("СЗ")}))
            beta = 0.1;
        else if (facing({QStringLiteral("ЮВ"), QStringLiteral("З")}))
            beta = 0.05;
        ДобавитьСтроку(*this, QStringLiteral("Добавили надбавку b=%2.2f  на ориентацию света %s"), {beta, orientation});

        const bool corner = externalWalls() > 1;
        // In a typical project the orientation value just found is replaced, not added to. The
        // steps assign as well, so a corner living room has 0.13 and not the sum of both. In other
        // projects the corner is added: "С" gives 0.1 + 0.05 = 0.15.
        if (project().GetТиповойПроект()) {
            beta = 0.08;
            ДобавитьСтроку(*this, QStringLiteral("Типовой проект. Добавили надбавку b=%2.2f"), {beta});
            if (corner) {
                beta = 0.13;
                ДобавитьСтроку(
                    *this, QStringLiteral("Типовой проект. Добавили надбавку b=%2.2f для углового помещения"), {beta});
            }
            if (aПомещение
                && (zorvan::ContainsText(aПомещение->GetTypeName(), QStringLiteral("ЖИЛ"))
                    || zorvan::ContainsText(aПомещение->GetName(), QStringLiteral("ЖИЛ")))) {
                beta = 0.13;
                ДобавитьСтроку(
                    *this, QStringLiteral("Типовой проект. Добавили надбавку b=%2.2f для жилого помещения"), {beta});
            }
        } else if (corner) {
            beta += 0.05;
            ДобавитьСтроку(*this,
                QStringLiteral("Добавили надбавку b=0.05 для углового помещения, получилась надбавка %2.2f"), {beta});
        }
    }
    // Has to be stored before CalcDoorBonus runs, because that method reads the sum so far from
    // the result and adds to it.
    FFencingRez->SetНадбавки(beta);

    const QString name = FFencingRez->GetНаименование();
    // The result's name may differ from the current construction's. Then the cached kinds do not
    // describe it and the markers are searched for in the name itself.
    if (name == fИмяВерх) {
        // The usual case: the result is named by the construction, whose kinds are known.
        if (!fВиды.безНадбавкиДвери && fВиды.дверной)
            CalcDoorBonus(name);
        return;
    }
    if (!hasAny(name,
            {QStringLiteral("ЗАВЕСОЙ"), QStringLiteral("ЗАП"), QStringLiteral("БАЛ"), QStringLiteral("ИЗО"),
                QStringLiteral("ЛЕТ")}))
        CalcDoorBonus(name);
}

// Adds the surcharge of one row of the door table to the sum already in the result. A name that
// fits no row changes nothing.
void TFencingCalc::CalcDoorBonus(const QString& aНаименование)
{
    double w = 1;
    if (has(aНаименование, QStringLiteral("%")) && has(aНаименование, QStringLiteral("ДВЕР"))) {
        const std::optional<double> percent = percentBeforeSign(aНаименование);
        if (!percent) {
            // An unreadable share of the second leaf leaves this door without its
            // surcharge; the rest of the building is still calculated.
            ДобавитьСтроку(*this,
                QStringLiteral("Не удалось прочитать процент второй створки двери в наименовании \"%s\", "
                               "надбавка на дверь не добавлена"),
                {zorvan::HtmlEscapeText(aНаименование)});
            return;
        }
        // A name ending in "50%" gives w = 0.5, which scales the rows that use w. Without a
        // percent sign, w stays 1.
        w = *percent / 100;
        ДобавитьСтроку(*this, QStringLiteral("Коэффициент для учета наличия второй створки двери, %2.2f"), {w});
    }

    // Every row of the table below names a door, a gate or a revolving door.
    if (!hasAny(aНаименование, {QStringLiteral("ДВЕР"), QStringLiteral("ВОРОТ"), QStringLiteral("ВРАЩАЮЩ")}))
        return;
    const double H = project().GetВысотаДоВытяжнойШахтыМаксимальная();
    // Read once before the table, so a row adds to the sum from CalcBonuses.
    const double old = FFencingRez->GetНадбавки();
    const auto is = [&aНаименование](const QString& aMarker) { return has(aНаименование, aMarker); };
    // Grows with the building's height: with 0.1 so far, w = 0.5, a constant of 0.34 and H = 30
    // the sum is 0.1 + 0.5 * 0.34 * 30 = 5.2.
    const auto byHeight = [&](const QString& aText, double aConstant) {
        const double value = old + w * aConstant * H;
        FFencingRez->SetНадбавки(value);
        ДобавитьСтроку(*this,
            QStringLiteral("Добавили надбавку на %s: %2.2f(коэф.учета второй ствроки) * %2.2f * %2.2f(высота до "
                           "шахты) + %2.2f(ранее посч.набавки) = %2.2f"),
            {aText, w, aConstant, H, old, value});
    };
    // Does not depend on the height: with 0.1 so far and w = 1, a gate with the constant 3 ends at
    // 3.1.
    const auto gate = [&](const QString& aText, int aConstant) {
        const double value = old + w * aConstant;
        FFencingRez->SetНадбавки(value);
        ДобавитьСтроку(*this,
            QStringLiteral("Добавили надбавку на %s: %2.2f(коэф.учета второй ствроки) * %d + %2.2f(ранее "
                           "посч.набавки) = %2.2f"),
            {aText, w, aConstant, old, value});
    };

    // The first row that fits wins, so the order is part of the rule: rows with more markers stand
    // before the general ones they overlap. A customers' door comes first and adds a flat 5,
    // whatever w and the height are.
    if (is(QStringLiteral("ДВЕР")) && is(QStringLiteral("ПОКУП"))) {
        const double value = old + 5;
        FFencingRez->SetНадбавки(value);
        ДобавитьСтроку(*this,
            QStringLiteral("Добавили надбавку на дверь для покупателей, персонала, для примерочных:  %2.2f"), {value});
    } else if (is(QStringLiteral("ТРОЙНЫМ")) && is(QStringLiteral("ДВЕР")) && is(QStringLiteral("ТАМБ"))) {
        byHeight(QStringLiteral("наружную дверь с тройным тамбуром:"), 0.2);
    } else if (is(QStringLiteral("ДВОЙН")) && is(QStringLiteral("ДВЕР")) && is(QStringLiteral("ТАМБ"))) {
        byHeight(QStringLiteral("двойную наружную дверь c тамбура"), 0.27);
    } else if (is(QStringLiteral("ДВОЙН")) && is(QStringLiteral("ДВЕР"))) {
        byHeight(QStringLiteral("двойную наружную дверь без тамбура"), 0.34);
    } else if (is(QStringLiteral("ОДИНАР")) && is(QStringLiteral("ДВЕР"))) {
        byHeight(QStringLiteral("одинарную наружную дверь без тамбура"), 0.22);
    } else if (is(QStringLiteral("ДВЕР")) && !is(QStringLiteral("ВРАЩАЮЩ"))) {
        // The plain row for doors. A revolving door that no earlier row has taken is kept out here
        // so that it reaches the last one, with 0.34 instead of 0.22.
        byHeight(QStringLiteral("наружную дверь без тамбура"), 0.22);
    } else if (is(QStringLiteral("ВОРОТ")) && is(QStringLiteral("ТАМБ"))) {
        gate(QStringLiteral("ворота с тамбура"), 1);
    } else if (is(QStringLiteral("ВОРОТ"))) {
        gate(QStringLiteral("ворота без тамбура"), 3);
    } else if (is(QStringLiteral("ВРАЩАЮЩ"))) {
        byHeight(QStringLiteral("вращающаяся дверь"), 0.34);
    }
}

// ---- Infiltration ------------------------------------------------------------------

double TFencingCalc::CalcGamma(bool aПротокол, double aТемпНаруж, double aТемпВнутр)
{
    // The difference in specific weight between outside and inside air. For -28 and 20 it is 3463
    // * (1/245 - 1/293), about 2.32; equal temperatures give 0.
    const double gamma = 3463 * (1 / (273 + aТемпНаруж) - 1 / (273 + aТемпВнутр));
    if (aПротокол) {
        // Every enclosure of a room writes the same line; it is formatted once.
        if (fГаммаСтрока.isEmpty() || fГаммаТемпНаруж != aТемпНаруж || fГаммаТемпВнутр != aТемпВнутр) {
            fГаммаСтрока
                = Format(QStringLiteral("   gam --> 3463 * (1 / (273 + (%4.2f)) - 1 / (273 + %4.2f)) = %4.2f Н/м3"),
                    {aТемпНаруж, aТемпВнутр, gamma});
            // The two temperatures are the key of the cached line and must be stored together with
            // its text, or a later room would print the wrong numbers.
            fГаммаТемпНаруж = aТемпНаруж;
            fГаммаТемпВнутр = aТемпВнутр;
        }
        AddToProtocol(fГаммаСтрока);
    }
    return gamma;
}

double TFencingCalc::CalcDensity(bool aПротокол, QString& aКоментарии)
{
    const zorvan::calc::TПлотностьВоздуха& density = fПлотности.Получить(settings(), project(), roomTemperature());
    // Filled whether or not a line is written, since CalcQInfiltr prints this text inside its own
    // formula.
    aКоментарии = density.Коментарии;
    if (aПротокол) {
        // Every enclosure of a room writes the same line; it is formatted once.
        if (fПлотностьСтрокаДля != &density) {
            fПлотностьСтрока = Format(QStringLiteral("  Плотность воздуха Ro --> %s  = %4.2f кг/м3"),
                {density.Коментарии, density.Плотность});
            // The address serves as the key: the density cache keeps its entries in place, so the
            // same address means the same inside temperature.
            fПлотностьСтрокаДля = &density;
        }
        AddToProtocol(fПлотностьСтрока);
    }
    return density.Плотность;
}

float TFencingCalc::CalcDeltaP(bool aПротокол, float h, float H, float ρ, float γ, float v, float k, float Pint)
{
    const float v2 = v * v;
    // Height term plus wind term minus the room's own pressure, summed in double and narrowed at
    // the end. With H = 30, h = 5, γ = 2.3, ρ = 1.4, v = 5, k = 0.6 and Pint = 0 it is 57.5 + 14.7
    // = 72.2. The result is negative when Pint outweighs the rest.
    const float deltaP = static_cast<float>((static_cast<double>(H) - h) * γ + 0.5 * ρ * v2 * k * 1.4 - Pint);
    if (aПротокол)
        addLine(*this, u"   DPI --> (", used(H), u"(ВысотаЗдания) - ", used(h), u"(ВысотаОгр)) * ", used(γ),
            u"(gam) + 0,5 * ", used(ρ), u"(Ro ПлотнВозд) * ", used(v2), u"(СкорВетра ^2) * ", used(k),
            u"(КоэфТеплоПотокаМестн) * 1,4(Сн-Сз) - ", used(Pint), u"(PINT)) = ", used(deltaP), u" Па");
    return deltaP;
}

int TFencingCalc::InfiltrKind(const QString& aИмя)
{
    return infiltrKindOfUpper(zorvan::UpperCase(aИмя));
}

// Picks the formula number for the switch in GetGInfiltr. The first match decides: "БАЛКОННАЯ
// ДВЕРЬ" is 1 through "БАЛ" although it also names a door, and a door whose name mentions a wall
// is 5. A name without any marker is handled like a door.
int TFencingCalc::infiltrKindOfUpper(const QString& N)
{
    if (hasAny(N,
            {QStringLiteral("ОКН"), QStringLiteral("ОСТЕК"), QStringLiteral("ВИТРАЖ"), QStringLiteral("ФОН"),
                QStringLiteral("БАЛ")}))
        return 1;
    if (has(N, QStringLiteral("ДВЕР")))
        return 5;
    if (has(N, QStringLiteral("СТЕН")))
        return 2;
    if (has(N, QStringLiteral("ВОР")))
        return 5;
    if (has(N, QStringLiteral("СТЫ")))
        return 4;
    if (has(N, QStringLiteral("ЩЕЛ")))
        return 3;
    return 5;
}

// The sign of the pressure difference is dropped, so suction gives the same positive flow as
// pressure. With Ru at zero the quotient is not finite; GetGInfiltr passes the result through
// finiteOrZero.
double TFencingCalc::GInfiltrWindow(double aDeltaP)
{
    return 0.216 * Степень(std::fabs(aDeltaP), 0.67) / constructionRu();
}

// Same shape as the window rule but with a square root: a difference of 25 and Ru 0.5 give 0.216 *
// 5 / 0.5 = 2.16.
double TFencingCalc::GInfiltrDoor(double aDeltaP)
{
    return 0.216 * Степень(std::fabs(aDeltaP), 0.5) / constructionRu();
}

// Scales by the pressure at the top storey and multiplies by Ru instead of dividing, so a wall
// under the full top pressure yields exactly Ru. The caller must rule out a zero aDeltaPTop.
double TFencingCalc::GInfiltrWall(double aDeltaP, double aDeltaPTop)
{
    return Степень(std::fabs(aDeltaP / aDeltaPTop), 0.67) * constructionRu();
}

// Needs a difference of zero or more, as the root of a negative number is NaN; the caller tests
// the sign first. A difference of 25 gives 17280.
double TFencingCalc::GInfiltrSlot(double aDeltaP)
{
    return 3456 * std::sqrt(aDeltaP);
}

// Linear in the pressure difference: at the norm itself the flow is 0.5, at twice the norm it is
// 1.
double TFencingCalc::GInfiltrJoint(double aDeltaP, double aDeltaPNorm)
{
    return 0.5 * (aDeltaP / aDeltaPNorm);
}

// Works in two ways. Given an enclosure and a result it makes them current and fills the result's
// basic fields; given nulls, as CalcQInfiltr does, it continues with those already current. Both
// ways end with the air flow stored in the result and returned.
double TFencingCalc::GetGInfiltr(
    std::shared_ptr<IОграждение> aОграждение, std::shared_ptr<IРезТрансмПотерьОгражд> aРезультат, double aH, double aV)
{
    if (aОграждение) {
        Ограждение = std::move(aОграждение);
        setConstruction(Ограждение->GetКонструкция());
        if (!fПомещениеЗадано)
            selectRoom(Ограждение->GetПомещение());
    }
    // The sizes are read from the current enclosure, so a result may be passed only when an
    // enclosure comes with it or was set before.
    if (aРезультат) {
        FFencingRez = std::move(aРезультат);
        FFencingRez->SetНаименование(upperName());
        FFencingRez->SetРазмерА(Ограждение->GetRazmerA());
        FFencingRez->SetРазмерБ(Ограждение->GetRazmerB());
        FFencingRez->SetRo(fКонструкция ? fКонструкция->GetRo() : 0);
        FFencingRez->SetRu(constructionRu());
        FFencingRez->SetОриентация(Ограждение->GetOrintir());
        FFencingRez->SetРасчПлощадь(Ограждение->GetRazmerA() * Ограждение->GetRazmerB());
    }

    if (!Ограждение || !FFencingRez)
        return 0;
    const double ru = constructionRu();
    const double razmerA = FFencingRez->GetРазмерА();
    const double razmerB = FFencingRez->GetРазмерБ();
    const double level = floorLevel();
    const double tv = roomTemperature();
    const double tn = project().GetТемпХолоднПятидневки();

    double h = 0;
    if (fВиды.стена && razmerB == 1) {
        // An area entered as A × 1 has no height of its own.
        h = level;
    } else {
        // For a storey at 3 and an enclosure 2 high, h is 5 when counted to the top and 4 to the
        // middle. A window also gets its distance from the floor: 0.8 makes the latter 4.8.
        h = settings().GetСчитатьВысотуДоВерха() ? level + razmerB : level + razmerB / 2;
        if (fВиды.окноПоВысоте)
            h += settings().GetВысотаОтПолаДоОкна();
    }
    // Parts lying below zero level are calculated as if at zero, so the height term does not grow
    // past the full building height.
    if (h < 0)
        h = 0;
    FFencingRez->SetРсчётнаяВысота(h);

    const double gamma = CalcGamma(true, tn, tv);
    QString densityText;
    const double density = CalcDensity(true, densityText);
    const float k = static_cast<float>(project().GetKVlianVstrPot());
    const float pint = static_cast<float>(fПомещение ? fПомещение->GetDavl() : 0);
    const float deltaP = CalcDeltaP(true, static_cast<float>(h), static_cast<float>(aH), static_cast<float>(density),
        static_cast<float>(gamma), static_cast<float>(aV), k, pint);
    // The flow is worked out from the shortest decimal of the single-precision value, keeping it
    // in line with the number in the protocol.
    const double dp = zorvan::ShortestAsDouble(deltaP);

    double g1 = 0;
    switch (fВиды.видИнфильтрации) {
    case 1:
        g1 = finiteOrZero(GInfiltrWindow(dp), QStringLiteral("Кол. инфильтрующегося воздуха"));
        addLine(*this, u"   Кол. инфильтрующегося воздуха для световых проёмов (1м2) --> (0.216 * ",
            used(std::fabs(dp)), u" ^0.67 ) / ", TFixed2 {ru}, u" =  ", TFixed2 {g1}, u" кг/(м2ч)");
        break;
    case 2: {
        // The reference pressure is taken half a metre below the height aH, with the same density,
        // wind and room pressure as the enclosure's own.
        const float deltaPTop = CalcDeltaP(true, static_cast<float>(aH - 0.5), static_cast<float>(aH),
            static_cast<float>(density), static_cast<float>(gamma), static_cast<float>(aV), k, pint);
        const double dpTop = zorvan::ShortestAsDouble(deltaPTop);
        // A zero reference would make the ratio undefined, so g1 stays 0 and the protocol gives
        // the reason; the formula line is still written after it.
        if (zorvan::IsZero(dpTop))
            AddToProtocol(QStringLiteral("   Перепад давления на последнем этаже равен нулю, воздух через стену не "
                                         "проникает"));
        else
            g1 = finiteOrZero(GInfiltrWall(dp, dpTop), QStringLiteral("Кол. инфильтрующегося воздуха"));
        addLine(*this, u"   Кол. инфильтрующегося воздуха для непрозрачных проёмов (1м2) --> ((", used(std::fabs(dp)),
            u"(DP) / ", used(dpTop), u" (DPпослед.этажа)) ^0.67) * ", TFixed2 {ru}, u" =  ", TFixed2 {g1},
            u" кг/(м2ч)");
        break;
    }
    case 3:
        // Negative pressure skips the root and leaves the flow at 0.
        if (dp < 0)
            AddToProtocol(QStringLiteral("   Перепад давления отрицательный, воздух через щель не проникает"));
        else
            g1 = finiteOrZero(GInfiltrSlot(dp), QStringLiteral("Кол. инфильтрующегося воздуха"));
        addLine(*this, u"   Кол. инфильтрующегося воздуха для щелей (1м2) --> 3456 * sqrt(", used(dp), u") =  ",
            TFixed2 {g1}, u" кг/(м2ч)");
        break;
    case 4:
        g1 = GInfiltrJoint(dp, 10);
        addLine(*this, u"   Кол. инфильтрующегося воздуха для стыков (1м2) --> 0.5 * (", used(dp), u" / ",
            TFixed2 {10.0}, u"  ) =  ", TFixed2 {g1}, u" кг/(м2ч)");
        break;
    default:
        g1 = finiteOrZero(GInfiltrDoor(dp), QStringLiteral("Кол. инфильтрующегося воздуха"));
        addLine(*this,
            u"   Кол. инфильтрующегося воздуха для непрозрачных проёмов (двери, ворота)  (1м2) --> (0.216 * ",
            used(std::fabs(dp)), u" ^0.5 ) / ", TFixed2 {ru}, u" =  ", TFixed2 {g1}, u" кг/(м2ч)");
        break;
    }

    // Panel joints are measured by their length.
    double area = fВиды.стыки ? razmerA : razmerA * razmerB;
    // A narrow strip counts by its second size: 0.2 × 3 has an area of 0.6, so 3 is used.
    // CalcQInfiltr has the same rule for laboratories, and the two should stay alike.
    if (razmerB > 1 && area <= 1)
        area = razmerB;
    const double g = finiteOrZero(g1 * area, QStringLiteral("Кол. инфильтрующегося воздуха"));

    ДобавитьСтроку(*this,
        QStringLiteral("Расчётная высота %4.2f м. Средняя температура %4.2f °С Скорость ветра %4.2f м/с"), {h, tn, aV});
    ДобавитьСтроку(*this,
        QStringLiteral("Расчёт кол. воздуха проникающего через неплотности для ограждения %s %4.2f(через 1м2) "
                       "*%4.2f(площадь) = %4.2f кг/ч "),
        {fИмяВерхДляПротокола, g1, area, g});
    FFencingRez->SetКолВоздИнфильт(g);
    return g;
}

double TFencingCalc::GlazingFactor(const QString& aИмя)
{
    return glazingFactorOfUpper(zorvan::UpperCase(aИмя));
}

// Chooses the glazing coefficient from an upper-cased name; names without a glazing marker get
// 0.7. The leading space in " ОК" keeps words that merely contain those letters, such as "БЛОК",
// from counting.
double TFencingCalc::glazingFactorOfUpper(const QString& N)
{
    const bool light
        = hasAny(N, {QStringLiteral("ОКН"), QStringLiteral(" ОК"), QStringLiteral("ОСТЕК"), QStringLiteral("БАЛ")});
    if (!light)
        return 0.7;
    if (has(N, QStringLiteral("ТРОЙНЫМ")) && has(N, QStringLiteral("РАЗДЕЛЬ")))
        return 0.7;
    if (has(N, QStringLiteral("ДВОЙН")) && has(N, QStringLiteral("РАЗДЕЛЬ")))
        return 0.8;
    // Must stand before the plain "ОДИНАР" test, which would otherwise take these names and return
    // 1.0 instead of 0.9.
    if (has(N, QStringLiteral("ОДИНАР")) && has(N, QStringLiteral("СПАРЕН")))
        return 0.9;
    if (has(N, QStringLiteral("ОДИНАР")))
        return 1.0;
    return 0.7;
}

void TFencingCalc::CalcQInfiltr(const QString& aКоментарииПлотности, double aH, double aV, double aПлотность)
{
    // Set ahead of the early returns, so an enclosure that is skipped does not keep the previous
    // one's coefficient; the zero stored below does the same for the heat.
    RabData.KoefVlianVstrPot = 0.7;
    if (!FFencingRez)
        return;
    FFencingRez->SetИнфильтрация(0);
    const double ru = constructionRu();
    // Without a positive Ru there is no flow to compute: the formulas below divide by it or take
    // its root.
    if (ru <= 0)
        return;

    // The nulls mean the enclosure and result Calc has already made current; this call also writes
    // the gamma, density and pressure lines.
    const double g = GetGInfiltr(nullptr, nullptr, aH, aV);
    FFencingRez->SetКолВоздИнфильт(g);
    const double k = fВиды.коэфОстекления;
    RabData.KoefVlianVstrPot = k;

    const double tv = roomTemperature();
    const double tn = project().GetТемпХолоднПятидневки();
    double q = 0;
    if (!chemicalLaboratory()) {
        // The simplified form leaves out the density: a flow of 10, a difference of 48 degrees and
        // k = 0.7 give 0.28 * 10 * 48 * 0.7 = 94.08. The full form multiplies that by the density,
        // so 1.4 makes it about 131.7.
        if (settings().GetУпрощенРасчётИнфильтр()) {
            q = 0.28 * g * (tv - tn) * k;
            ДобавитьСтроку(*this,
                QStringLiteral("Qинф. "
                               "0.28 * %2f(G) * (%1f(tv) - (%1f(tn))) * %2f(Коэф.влиян.встр.ветр.потока)=%2f Вт"),
                {g, tv, tn, k, q});
        } else {
            q = 0.28 * g * aПлотность * (tv - tn) * k;
            ДобавитьСтроку(*this,
                QStringLiteral("(Б) Qинф. "
                               "0.28 * %2f(G) * %s * (%1f(tv) - (%1f(tсред))) * "
                               "%2f(Коэф.влиян.встр.тепл.потока)=%2f Вт"),
                {g, aКоментарииПлотности, tv, tn, k, q});
        }
    } else {
        // Chemical laboratories: by the floor area and the number of storeys.
        const double storeys = project().GetВысотаЗданияСтроительная() / 3;
        // The limits are strict and the storeys need not be whole: a height of 20 gives 6.67 and
        // 11.9, while 21 gives exactly 7 and moves on to 12.98.
        const double pa = storeys < 7 ? 11.9 : storeys < 11 ? 12.98 : storeys < 16 ? 13.69 : 14.6;
        double ruCorrected = ru;
        // Relates 268 to the mean of both temperatures in kelvins: for 20 and -28 the mean is 269
        // and the factor about 0.996.
        const double correction = 268 / ((tv + tn) * 0.5 + 273);
        if (fВиды.световойХимЛаб)
            ruCorrected *= correction;
        // Tested independently of the line above, so a roof light whose name also mentions glazing
        // is corrected twice.
        if (fВиды.зенитныйФонарь)
            ruCorrected *= correction;
        const double razmerA = FFencingRez->GetРазмерА();
        const double razmerB = FFencingRez->GetРазмерБ();
        double area = fВиды.стыки ? razmerA : razmerA * razmerB;
        if (razmerB > 1 && area <= 1)
            area = razmerB;
        const double floorArea = fПомещение ? fПомещение->GetPloshPola() : 0;
        // The air flow g does not enter here; the heat follows from the floor area, the storey
        // value and the corrected resistance. The flow computed earlier still stands in the
        // result.
        q = finiteOrZero(floorArea * pa * area * k / std::sqrt(ruCorrected), QStringLiteral("Qинф.хим.лаб."));
        ДобавитьСтроку(*this,
            QStringLiteral("(Б) Qинф.хим.лаб."
                           "%2.f(pa) * %2.f(площадь огр.) * %2.f(Коэф.влиян.встр.тепл.потока) * %2.f(площ.пола) / "
                           "%2.f(p))) = %2.f Вт"),
            {pa, area, k, floorArea, ruCorrected, q});
    }
    FFencingRez->SetИнфильтрация(finiteOrZero(q, QStringLiteral("Qинф.")));
}
