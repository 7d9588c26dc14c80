/*
 * Maps enumerators to the Russian texts shown to the user, one switch per enumeration. The
 * switches have no default branch, so a compiler that warns about unhandled enumerators can point
 * at a newly added one; a value without a text leaves its switch and gives a null QString.
 */
#include "model/enumerations.h"

QString TТипОгражденияИмя::Имя(TТипОграждения aТип)
{
    switch (aТип) {
    case TТипОграждения::тоСтена: return QStringLiteral("Ограждение");
    case TТипОграждения::тоОкно: return QStringLiteral("Окно");
    case TТипОграждения::тоДверь: return QStringLiteral("Дверь");
    case TТипОграждения::тоНеопределно: break;
    }
    return {};
}

QString TТипНазначениеПомещенияИмя::Имя(TТипНазначениеПомещения aТип)
{
    switch (aТип) {
    case TТипНазначениеПомещения::тнпЖилое: return QStringLiteral("Жилое");
    case TТипНазначениеПомещения::тнпОбщественное: return QStringLiteral("Общественное");
    case TТипНазначениеПомещения::тнпЛЛУ: return QStringLiteral("ЛЛУ");
    case TТипНазначениеПомещения::тнпЛКЖил: return QStringLiteral("ЛК в жилом здании");
    // Breaks out on purpose of having no text: the caller gets an empty string.
    case TТипНазначениеПомещения::тнпТехническое: break;
    }
    return {};
}

QString TТипПротоколаНаимование::Наименование(TТип aТип)
{
    switch (aТип) {
    case TТип::тпрРасчет: return QStringLiteral("Расчёт");
    case TТип::тпрПлощадьПомещ: return QStringLiteral("Площадь помещений");
    case TТип::тпрПлощадьОграж: return QStringLiteral("Площадь ограждений");
    case TТип::тпрПлощадьПроем: return QStringLiteral("Площадь проемов");
    case TТип::тпрПлощадьПола: return QStringLiteral("Площадь пола");
    case TТип::тпрИтог: return QStringLiteral("Итоги");
    case TТип::тпрРазное: return QStringLiteral("Разное");
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return {};
}
