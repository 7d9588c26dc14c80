/*
 * Serves the energy passport by either of two norms behind one interface; a factory turns a number
 * or a norm's name into the variant. The SP 50 variant checks stored values against fresh
 * geometry, and its wizard run goes from the geometry through the user's dialog and an optional
 * change of floor heights to the calculation and the passport window. The SNiP variant hands its
 * work to an installed opener. Windows, change hook and opener sit in process-wide slots filled by
 * the setters, so a program installs them before the first call that needs them.
 */
#include "passport_sp50/passport_factory.h"

#include <any>
#include <cmath>
#include <vector>

#include "model/adapters.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/protocol.h"
#include "passport_sp50/energo_calc.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

using namespace zorvan;
using V = TValueIndex;

namespace {

// A static inside a function is created on first use, so a setter may run during the start-up of
// another source file without meeting an unconstructed slot. ChangingHook and snipOpener have the
// same form.
std::shared_ptr<IEnPaspWindows>& Windows()
{
    static std::shared_ptr<IEnPaspWindows> windows;
    return windows;
}

// Equal texts where only the case of the Latin letters A-Z may differ.
bool SameLatinText(const QString& aA, const QString& aB)
{
    if (aA.size() != aB.size())
        return false;
    for (qsizetype i = 0; i < aA.size(); ++i) {
        QChar a = aA[i];
        QChar b = aB[i];
        // Adding 32 moves 'A' (65) to 'a' (97). Letters outside A-Z stay as they are, so a
        // Cyrillic «СП» and «сп» are different texts here.
        if (a.unicode() >= 'A' && a.unicode() <= 'Z')
            a = QChar(a.unicode() + 32);
        if (b.unicode() >= 'A' && b.unicode() <= 'Z')
            b = QChar(b.unicode() + 32);
        if (a != b)
            return false;
    }
    return true;
}

// One value compared by the SP 50 check. A stored value at or below the threshold is passed over;
// the text is UTF-8 and takes two numbers, the stored one first and the recalculated one second.
struct TCheckRow {
    V field;
    double threshold;
    const char* text;
};

// The rows give the order of the reported lines. A new row needs a field that
// CalcДанныеЭнергоПаспорта fills, since the check compares it with a record that has had no other
// calculation; a field left at 0 there would be reported for a stored value above 1.
const TCheckRow kCheckRows[] = {
    {V::enОтаплОбъемЗдания, 0.1, "Отапливаемый Объем Здания было %2.1f, станет %2.1f"},
    {V::enОтаплОбъемЖилойЧасти, 0.1, "Отапливаемый Объем жилой части было %2.1f, станет %2.1f"},
    {V::enОтаплОбъемОбщестЧасти, 0.1, "Отапливаемый Объем общественной части было %2.1f, станет %2.1f"},
    {V::enОтаплОбъемТехнЧастиЛЛУ, 0.1, "Отапливаемый Объем технической части и ЛЛУ было %2.1f, станет %2.1f"},
    {V::enСуммаПлощЭтажЗдания, 0.1, "Сумма площадей этажей здания части было %2.1f, станет %2.1f"},
    {V::enПлощПолаЖилПомещ, 0.1, "Площадь пола жилых помещений было %2.1f, станет %2.1f"},
    {V::enВысотаДоВытяжнойШахты, 0.1, "Высота до вытяжной шахты было %2.1f, станет %2.1f"},
    {V::enОбщаяПлощНарОгр, 0.1, "Общая площадь наружных ограждений было %2.1f, станет %2.1f"},
    {V::enОбщаяПлощФасадов, 0.1, "Общая площадь фасадов было %2.1f, станет %2.1f"},
    {V::enОбщаяПлощНарСтенЖилПом, 0.1, "Общая площадь наружных стен жилых помещений было %2.1f, станет %2.1f"},
    {V::enОбщаяПлощНарСтенОбщПом, 0.1, "Общая площадь наружных стен общественных помещений было %2.1f, станет %2.1f"},
    {V::enОбщаяПлощНарСтенТехПомЛЛУ, 0.1, "Общая площадь наружных стен тех. помещений и ЛЛУ было %2.1f, станет %2.1f"},
    {V::enПлощадьСтенЗдания, 0.1, "Общая площадь наружных стен здания части было %2.1f, станет %2.1f"},
    {V::enПлощОстеклС, 0.1, "Площадь остекления (Север) было %2.1f, станет %2.1f"},
    {V::enПлощОстеклСВ, 0.1, "Площадь остекления (Север-Восток) было %2.1f, станет %2.1f"},
    {V::enПлощОстеклВ, 1, "Площадь остекления (Восток) было %2.1f, станет %2.1f"},
    {V::enПлощОстеклЮВ, 1, "Площадь остекления (Юго-Восток) было %2.1f, станет %2.1f"},
    {V::enПлощОстеклЮ, 1, "Площадь остекления (Юг) было %2.1f, станет %2.1f"},
    {V::enПлощОстеклЮЗ, 1, "Площадь остекления (Юго-Запад]) было %2.1f, станет %2.1f"},
    {V::enПлощОстеклЗ, 1, "Площадь остекления (Запад]]) было %2.1f, станет %2.1f"},
    {V::enПлощОстеклСЗ, 1, "Площадь остекления (Северо-Запад]]) было %2.1f, станет %2.1f"},
    {V::enПлощПокрытий, 1, "Площадь покрыйтий было %2.1f, станет %2.1f"},
    {V::enПлощВсегоОстекл, 1, "Площадь всего остекления части было %2.1f, станет %2.1f"},
    {V::enПлощЗенитнФонар, 1, "Площадь зенитных фонарей было %2.1f, станет %2.1f"},
    {V::enПлощВходДверей, 1, "Площадь входных дверей было %2.1f, станет %2.1f"},
    {V::enПлощВитражей, 1, "Площадь ветражей было %2.1f, станет %2.1f"},
    {V::enКоэфКомпактн, 1, "Коэффициент компактности было %2.1f, станет %2.1f"},
    {V::enКоэфОстекления, 0.1, "Коэффициент остеклкения было %2.1f, станет %2.1f"},
    {V::enПлощЭксплКровли, 0.1, "Площадь эксплуатируемой кровли было %2.1f, станет %2.1f"},
    {V::enПлощСовмещКровлПокр, 0.1, "Площадь совмещенного кровельного покрытия было %2.1f, станет %2.1f"},
    {V::enПлощПерекрытНадПодвал, 0.1, "Площадь перекрыт над подвалом было %2.1f, станет %2.1f"},
    {V::enПлощПерекрытНадПроезд, 0.1, "Площадь перекрытия над проездами было %2.1f, станет %2.1f"},
};

} // namespace

void SetEnPaspWindows(std::shared_ptr<IEnPaspWindows> aWindows)
{
    Windows() = std::move(aWindows);
}

namespace {
std::function<void(const std::shared_ptr<IДанЭнергоПаспорта>&)>& ChangingHook()
{
    static std::function<void(const std::shared_ptr<IДанЭнергоПаспорта>&)> hook;
    return hook;
}
} // namespace

void SetEnPaspChanging(std::function<void(const std::shared_ptr<IДанЭнергоПаспорта>&)> aHook)
{
    ChangingHook() = std::move(aHook);
}

void EnPaspChanging(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord)
{
    // Calling an empty std::function would throw std::bad_function_call, so a program that keeps
    // no undo step needs to install nothing.
    if (ChangingHook())
        ChangingHook()(aRecord);
}

IEnPaspWindows& EnPaspWindows()
{
    // Throwing here lets callers use the result without a null test. The reference is good while
    // the installed object stays in the slot, so it is fetched anew for each window call.
    if (!Windows())
        throw EZorvanException(QStringLiteral("Окна энергетического паспорта не подключены к программе"));
    return *Windows();
}

// ---- the factory ----

std::shared_ptr<IПаспорт> TFactoryEnPasport::CreateПаспорт(int aFrmEnPasp)
{
    if (aFrmEnPasp == 0)
        return std::make_shared<TЭнергоПаспортаСП50>();
    if (aFrmEnPasp == 1)
        return std::make_shared<TЭнергоПаспортаСНиП>();
    return nullptr;
}

std::shared_ptr<IПаспорт> TFactoryEnPasport::CreateПаспорт(const QString& aFrmEnPasp)
{
    if (SameLatinText(aFrmEnPasp, QStringLiteral("СП 50.13330.2012")))
        return std::make_shared<TЭнергоПаспортаСП50>();
    if (SameLatinText(aFrmEnPasp, QStringLiteral("СНиП 23-02-2003")))
        return std::make_shared<TЭнергоПаспортаСНиП>();
    return nullptr;
}

// ---- SP 50.13330.2012 ----

std::shared_ptr<IПроверкаИмеющихсяДанныхВПаспорте> TЭнергоПаспортаСП50::ПроверитьИмеющиесяДанные(
    std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект)
{
    auto checker = std::make_shared<TПроверкаИмеющихсяДанныхВПаспорте>();
    if (!aДанные)
        return checker;
    // The fresh geometry goes into a record of its own; the caller's record is only read
    // (its total glazing included: the fresh one sums the same areas the calculation does).
    auto fresh = std::make_shared<TZorvanEnData>();
    // The geometry is worked out from the project alone, with no climate data and no protocol, so
    // the check adds nothing to a log.
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(fresh, aПроект, nullptr, nullptr);
    for (const TCheckRow& row : kCheckRows) {
        const double stored = aДанные->GetFieldValue(row.field)->AsDouble();
        // The negated form passes over a NaN as well. A stored 0.8 of north-east glazing
        // (threshold 0.1) goes on to the comparison, the same 0.8 of east glazing (threshold 1)
        // does not.
        if (!(stored > row.threshold))
            continue;
        const double recalculated = fresh->GetFieldValue(row.field)->AsDouble();
        // A difference of up to 1 is tolerated: 120 stored against 121 recalculated adds nothing,
        // 120 against 121.5 adds a line.
        if (std::fabs(stored - recalculated) > 1)
            checker->Добавить(Format(QString::fromUtf8(row.text), {stored, recalculated}));
    }
    return checker;
}

void TЭнергоПаспортаСП50::ЗапуститьМастер(std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект,
    std::shared_ptr<IКлиматология> aКлиматология, TZorvan_Obj*, const QString& aPath, bool aОставитьПрежние)
{
    if (!aДанные)
        return;
    // One protocol goes through the geometry, the wizard, the calculation and the window, so the
    // window receives the log of the whole run.
    auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    if (!aОставитьПрежние)
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(aДанные, aПроект, aКлиматология, protocol);
    // A passport that names no settlement yet takes the project's: the wizard finds it in
    // the solar base or adds it there for the user to type its values.
    const std::shared_ptr<IСолнечРад> solar = aДанные->GetСолнечРад();
    if (solar && solar->GetНаселенныйПункт().isEmpty() && aКлиматология)
        solar->SetНаселенныйПункт(TrimText(aКлиматология->GetНаселенныйПункт()));
    // A construction of the envelope whose kind is unknown has its area in no line of the
    // passport's areas by kind: the user is told which and where to set it.
    if (const QStringList безВида = TZorvanEnergoCalc::ПлощадиПоВидам(aПроект).безВида; !безВида.isEmpty())
        UserInteraction().MessageBox(QStringLiteral("Мастер энергопаспорта"),
            TZorvanEnergoCalc::СообщениеОКонструкцияхБезВида(безВида), MessageKind::Warning, {MessageAnswer::Ok});
    // Read after the geometry and before the wizard, so a difference later on means that the
    // height changed while the wizard was open.
    const double h0 = aДанные->GetFieldValue(V::enВысотаТиповогоЭтажа)->AsDouble();
    // Cancel leaves here with no calculation and no passport window, but the geometry and the
    // settlement written above stay in the record.
    if (!EnPaspWindows().ShowMaster(aДанные, protocol, aPath))
        return;

    const double height = aДанные->GetFieldValue(V::enВысотаТиповогоЭтажа)->AsDouble();
    if (height != h0 && aПроект) {
        // The typical storey height is a value of the passport; giving it to the floors
        // changes the building, which only the user may decide: the floors that would
        // change are listed and the user asked. "Нет" leaves the building as it is.
        std::vector<TEtaj*> changing;
        QString list;
        for (int i = 0; i < aПроект->GetКоличествоЭтажей(); ++i) {
            const std::shared_ptr<IЭтаж> floor = aПроект->GetЭтаж(i);
            // The interface hands out the floor as a std::any; the pointer form of any_cast gives
            // null for another type instead of throwing, and such floors are left alone.
            const std::any object = floor ? floor->GetОбъект() : std::any();
            TEtaj* const* etaj = std::any_cast<TEtaj*>(&object);
            // Floors already at the height are not listed: with 3 from the wizard and floors of 3,
            // 2.8 and 2.8 the question names two.
            if (!etaj || !*etaj || (*etaj)->Height == height)
                continue;
            // The pointer is copied out of the any, which ends with this pass of the loop; the
            // floor itself has to live on until the heights are written below.
            changing.push_back(*etaj);
            list += Format(QStringLiteral("\nЭтаж %s: %s м → %s м"),
                {floor->GetНомерЭтажа(), FormatFloat(QStringLiteral("0.##"), (*etaj)->Height),
                    FormatFloat(QStringLiteral("0.##"), height)});
        }
        bool write = false;
        // With nothing to change no question is asked and write stays false, so the volumes below
        // are still worked out from the building as it is.
        if (!changing.empty()) {
            const QString text
                = Format(QStringLiteral("Высота типового этажа в мастере %s м отличается от высоты "
                                        "этажей здания. Записать её в этажи?\n%s\n\n«Да» — высота "
                                        "этажей и объёмы помещений будут изменены; «Нет» — паспорт будет "
                                        "рассчитан по зданию без изменений."),
                    {FormatFloat(QStringLiteral("0.##"), height), list});
            write = UserInteraction().MessageBox(QStringLiteral("Мастер энергопаспорта"), text, MessageKind::Question,
                        {MessageAnswer::Yes, MessageAnswer::No})
                == MessageAnswer::Yes;
        }
        const auto misc = protocol->GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрРазное);
        if (write) {
            // The heights go in before the volumes are computed, because the volume functions are
            // given the project and not the record.
            for (TEtaj* etaj : changing)
                etaj->Height = height;
            misc->AddToProtocol(
                QStringLiteral("\r\n!!! Изменилась высота типового этажа, пересчет объёмов помещений."));
        } else {
            misc->AddToProtocol(QStringLiteral("\r\n!!! Высота типового этажа не записана в этажи здания, объёмы "
                                               "помещений по высотам этажей здания."));
        }
        // The volumes follow the building's floors, changed or not.
        aДанные->GetFieldValue(V::enОтаплОбъемЗдания)->SetDouble(TZorvanEnergoCalc::CalcОтаплОбъемаЗдан(aПроект, misc));
        aДанные->GetFieldValue(V::enОтаплОбъемЖилойЧасти)
            ->SetDouble(TZorvanEnergoCalc::CalcОбъёмЖилыхПомещ(aПроект, misc));
        aДанные->GetFieldValue(V::enОтаплОбъемОбщестЧасти)
            ->SetDouble(TZorvanEnergoCalc::CalcОбъёмОбществПомещ(aПроект, misc));
        aДанные->GetFieldValue(V::enОтаплОбъемТехнЧастиЛЛУ)
            ->SetDouble(TZorvanEnergoCalc::CalcОбъёмЛЛУПомещ(aПроект, misc));
        misc->AddToProtocol(QStringLiteral("-------\r\n"));
    }
    // The solar data is fetched from the record again, so the calculation sees what the wizard
    // left there. The summary made by GetПротокол needs the finished record and therefore comes
    // after the calculation.
    TZorvanEnergoCalc::CalcЭнергоПаспорт(aДанные, aПроект, aДанные->GetСолнечРад(), protocol);
    TZorvanEnergoCalc::GetПротокол(aДанные, protocol);
    EnPaspWindows().ShowEnPasp(aДанные, protocol, aPath);
}

bool TЭнергоПаспортаСП50::Рассчитан(IДанЭнергоПаспорта& aДанные)
{
    // Only the calculation writes the degree-days, and the window keeps them at 1 or more.
    return aДанные.GetFieldValue(V::enГСОП)->AsDouble() > 0;
}

QString TЭнергоПаспортаСП50::NotCalculatedText()
{
    return QStringLiteral("Энергетический паспорт здания ещё не рассчитан. Чтобы подготовить его, выберите "
                          "«Мастер подготовки Энергопаспорта» в меню «Инструменты» или «Мастер Энергопаспорта» в "
                          "меню кнопки расчёта.");
}

void TЭнергоПаспортаСП50::ПоказатьПаспорт(std::shared_ptr<IПроект> aПроект, std::shared_ptr<IДанЭнергоПаспорта> aДанные,
    TZorvan_Obj* aProjectObj, const QString& aPath)
{
    if (!aДанные || !Рассчитан(*aДанные)) {
        UserInteraction().MessageBox(
            zorvan::kProgramName, NotCalculatedText(), MessageKind::Information, {MessageAnswer::Ok});
        return;
    }
    // Without a project the stored values are shown as they are. With one, the constructions are
    // put into the record first, so the restoring step gets a record that already has them.
    if (aПроект) {
        aДанные->SetВсеКонструкции(aПроект->GetКонструкции());
        // A passport read from the file prints as it printed before the save: what the
        // file keeps rounded or not at all is worked out again from the project.
        TZorvanEnergoCalc::ВосстановитьРасчёт(aДанные, aПроект, aProjectObj ? aProjectObj->GetСlimatology() : nullptr);
    }
    EnPaspWindows().ShowEnPasp(aДанные, nullptr, aPath);
}

// ---- SNiP 23-02-2003 ----

QString TЭнергоПаспортаСНиП::NotAvailableText()
{
    return QStringLiteral("Энергетический паспорт по СНиП 23-02-2003 пока недоступен. Выберите в параметрах "
                          "программы методику СП 50.13330.2012.");
}

std::shared_ptr<IПроверкаИмеющихсяДанныхВПаспорте> TЭнергоПаспортаСНиП::ПроверитьИмеющиесяДанные(
    std::shared_ptr<IДанЭнергоПаспорта>, std::shared_ptr<IПроект>)
{
    return std::make_shared<TПроверкаИмеющихсяДанныхВПаспорте>();
}

namespace {
TSnipPassportOpener& snipOpener()
{
    static TSnipPassportOpener opener;
    return opener;
}

void openSnipPassport(TZorvan_Obj* aProject, bool aRunWizard)
{
    // Both are needed: the opener works from the project object, so without one there is nothing
    // to hand over and the user gets the message.
    if (snipOpener() && aProject) {
        snipOpener()(aProject, aRunWizard);
        return;
    }
    UserInteraction().MessageBox(
        zorvan::kProgramName, TЭнергоПаспортаСНиП::NotAvailableText(), MessageKind::Information, {MessageAnswer::Ok});
}
} // namespace

void SetSnipPassportOpener(TSnipPassportOpener aOpener)
{
    // An empty function takes the opener out again and brings back the message that the passport
    // is not available.
    snipOpener() = std::move(aOpener);
}

void TЭнергоПаспортаСНиП::ЗапуститьМастер(std::shared_ptr<IДанЭнергоПаспорта>, std::shared_ptr<IПроект>,
    std::shared_ptr<IКлиматология>, TZorvan_Obj* aProjectObj, const QString&, bool)
{
    openSnipPassport(aProjectObj, true);
}

void TЭнергоПаспортаСНиП::ПоказатьПаспорт(
    std::shared_ptr<IПроект>, std::shared_ptr<IДанЭнергоПаспорта>, TZorvan_Obj* aProjectObj, const QString&)
{
    openSnipPassport(aProjectObj, false);
}
