/*
 * Gives a list of rooms new numbers once the user has confirmed the choices in a dialog. The
 * choices are read from the ini file, shown, written back and then used to pick one of two rule
 * objects, which builds a number from a running counter or from the room's present number. The
 * rules hold no state; the counter lives in the run and is handed to them. The caller's hook must
 * come before the first changed room, so that it still sees the old numbers.
 */
#include "shell/room_numbering.h"

#include <QDir>
#include <QFileInfo>

#include "model/elements.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

namespace {

// The separator is trimmed, so a blank one adds nothing, just like the null character: floor 2
// gives "2." with a dot and plain "2" with a space.
QString floorPrefix(int aНомерЭтажа, QChar aРазделитель)
{
    const QString separator = aРазделитель.isNull() ? QString() : zorvan::TrimText(QString(aРазделитель));
    return QString::number(aНомерЭтажа) + separator;
}

// A missing key or a text that is no integer leaves the target as the caller set it.
void readInt(const zorvan::IniFile& aIni, const char* aKey, int& aTarget)
{
    if (const auto text = aIni.Value(TStoragAutoNumPomData::kSection, QString::fromLatin1(aKey)))
        if (const auto value = zorvan::ParseInt(*text))
            aTarget = *value;
}

} // namespace

QString TNumStrategy1::НовыйНомерКомнаты(const QString&, int aПорядковыйНомерПомещения, int aНомерЭтажа,
    int aКоличЗнаков, QChar aРазделитель, bool aЕстьНомерЭтажаВНомере)
{
    const int digits = aКоличЗнаков < 1 ? 3 : aКоличЗнаков;
    const QString counter = QString::number(aПорядковыйНомерПомещения);
    // Padding only lengthens: with 3 digits counter 7 becomes "007", while 1234 stays whole; floor
    // 2 and separator "-" then give "2-007".
    const QString padded = counter.size() < digits ? QString(digits - counter.size(), u'0') + counter : counter;
    return aЕстьНомерЭтажаВНомере ? floorPrefix(aНомерЭтажа, aРазделитель) + padded : padded;
}

QString TNumStrategy2::НовыйНомерКомнаты(const QString& aСтарыйНомерПомещения, int, int aНомерЭтажа, int aКоличЗнаков,
    QChar aРазделитель, bool aЕстьНомерЭтажаВНомере)
{
    // right() returns the whole text for a negative count, hence the check. "1-205" with 3
    // characters and floor 3 becomes "3-205"; a count of 0 leaves just the floor prefix, or an
    // empty text without it.
    const QString tail = aКоличЗнаков <= 0 ? QString() : aСтарыйНомерПомещения.right(aКоличЗнаков);
    return aЕстьНомерЭтажаВНомере ? floorPrefix(aНомерЭтажа, aРазделитель) + tail : tail;
}

QString TStoragAutoNumPomData::FileName()
{
    return zorvan::Folder(zorvan::FolderKind::AppData) + QStringLiteral("/Kelmar/Zorvan/zorvan.ini");
}

void TStoragAutoNumPomData::Load(TAutoNumPomData& aData, const QString& aFileName)
{
    zorvan::IniFile ini;
    if (!ini.Load(aFileName))
        return;
    // Only the first character counts; an empty text, which Save writes for no separator, leaves
    // the field as it came in.
    if (const auto text = ini.Value(kSection, QStringLiteral("CharNum")); text && !text->isEmpty())
        aData.Разделитель = text->at(0);
    readInt(ini, "CountNum", aData.КоличЗнаков);
    readInt(ini, "StartNum", aData.НачальНомер);
    readInt(ini, "TipNum", aData.ТипНумерации);
    readInt(ini, "NumFloor", aData.НомерЭтажа);
    if (ini.Value(kSection, QStringLiteral("NEtPom")))
        aData.ЕстьНомерЭтажаВНомере = ini.Bool(kSection, QStringLiteral("NEtPom"), aData.ЕстьНомерЭтажаВНомере);
}

bool TStoragAutoNumPomData::Save(const TAutoNumPomData& aData, const QString& aFileName)
{
    if (!QDir().mkpath(QFileInfo(aFileName).absolutePath()))
        return false;
    zorvan::IniFile ini;
    ini.Load(aFileName); // a missing file starts empty; other sections are kept
    ini.SetValue(kSection, QStringLiteral("NumFloor"), QString::number(aData.НомерЭтажа));
    // No separator is written as an empty text: a null character has no place in a text file.
    ini.SetValue(
        kSection, QStringLiteral("CharNum"), aData.Разделитель.isNull() ? QString() : QString(aData.Разделитель));
    ini.SetValue(kSection, QStringLiteral("CountNum"), QString::number(aData.КоличЗнаков));
    ini.SetValue(kSection, QStringLiteral("StartNum"), QString::number(aData.НачальНомер));
    ini.SetValue(kSection, QStringLiteral("TipNum"), QString::number(aData.ТипНумерации));
    ini.SetBool(kSection, QStringLiteral("NEtPom"), aData.ЕстьНомерЭтажаВНомере);
    return ini.Save(aFileName);
}

std::unique_ptr<IStrategyNumPom> TAutoNumPom::ТипНумерации(int aТипНумерации)
{
    switch (aТипНумерации) {
    case 0: return std::make_unique<TNumStrategy1>();
    case 1: return std::make_unique<TNumStrategy2>();
    default: return nullptr;
    }
}

bool TAutoNumPom::Переномеровать(const std::vector<TPomeshenie*>& aRooms, const TDialog& aDialog,
    const std::function<void()>& aBeforeChange, const QString& aFileName)
{
    if (aRooms.empty() || !aDialog)
        return false;
    TAutoNumPomData data;
    TStoragAutoNumPomData::Load(data, aFileName);
    // Floor 0, the value of a new object, is offered as 1; the dialog's answer is not adjusted
    // again.
    if (data.НомерЭтажа == 0)
        data.НомерЭтажа = 1;
    if (!aDialog(data))
        return false;
    // The numbering goes on with the choices in hand; the user hears once in a run that
    // they are not kept for the next time.
    if (!TStoragAutoNumPomData::Save(data, aFileName))
        zorvan::WarnOnce(QStringLiteral("room-numbering:") + aFileName, zorvan::kProgramName,
            QStringLiteral("Выбор нумерации помещений не сохранён в файле «%1»: файл не удалось записать. Проверьте, "
                           "что папка доступна для записи и на диске есть место. Помещения будут перенумерованы, "
                           "а в следующий раз будут предложены прежние значения.")
                .arg(aFileName));
    // An unknown rule ends the run after the choices were stored but before the hook, so no room
    // changes; the result is still true because the dialog was confirmed.
    const auto strategy = ТипНумерации(data.ТипНумерации);
    if (!strategy)
        return true;
    if (aBeforeChange)
        aBeforeChange();
    int counter = data.НачальНомер;
    for (TPomeshenie* room : aRooms) {
        // A null entry uses up no number: with start 5, the rooms around it get 5 and 6.
        if (!room)
            continue;
        room->SetNomer(strategy->НовыйНомерКомнаты(
            room->Nomer(), counter, data.НомерЭтажа, data.КоличЗнаков, data.Разделитель, data.ЕстьНомерЭтажаВНомере));
        ++counter;
    }
    return true;
}
