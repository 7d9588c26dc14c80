#pragma once
// Every value the program keeps in the settings store, declared once: its group, its
// name, its kind, its default and, for whole numbers, its limits. Code that needs a
// setting names it here and calls Read(), Find() or Write() on it (settings.h); a new
// setting is one more line in its group.
//
// Groups (keys of the store, below the user's scope; the machine-wide scope is read
// only where a value says so):
//   family   "\SoftWare\Kelmar"              shared by the family's programs: the
//                                             settlement-list file, the logo, the
//                                             company name;
//   program  "\SoftWare\Kelmar\Zorvan"       the program's own preferences, folders,
//                                             recent files and room types, the window
//                                             style, and the calculation options;
//   proxy    "\SoftWare\Kelmar\Add\Proxi"    the proxy connection (its password lives
//                                             in the secret store, never here);
//   library  the family's shared library: the product's folder of new objects and
//            window style ("\SoftWare\Kelmar\<product>"), the names of new objects
//            ("\SoftWare\Kelmar\Add\newObj");
//   window places "\SoftWare\Kelmar\Zorvan\<window name>" one per window.

#include <QString>

#include <limits>

#include "platform/settings.h"
#include "platform/settings_keys.h"

namespace zorvan::settings {

namespace family {
inline const TextSetting ФайлСБазойКлиматологии {kKelmarKey, QStringLiteral("KlimatLibFile")};
inline const TextSetting ФайлСЛоготипом {kKelmarKey, QStringLiteral("FileLogo")};
inline const TextSetting Компания {kKelmarKey, QStringLiteral("Company")};
} // namespace family

namespace program {
// Preferences of the options dialog.
inline const BoolSetting СобиратьАналитику {kZorvanKey, QStringLiteral("Analitic"), false};
inline const TextSetting МетодикаПодготовкиЭнергопаспорта {
    kZorvanKey, QStringLiteral("FrmEnPaspText"), QStringLiteral("СП 50.13330.2012")};
inline const BoolSetting АвтонумерацияПомещений {kZorvanKey, QStringLiteral("AutoNumCheck"), true};
inline const BoolSetting АвтонумПомВставНомерЭтажа {kZorvanKey, QStringLiteral("InsertEtNumCheck"), true};
// The digits of a room number; anything outside 1..10 is a damaged value.
inline const IntSetting АвтонумПомЧислоЗнаковВНомПом {kZorvanKey, QStringLiteral("KolSimNoerPomSpin"), 3, 1, 10};
inline const TextSetting АвтонумПомРаздНомЭтажаНомПом {kZorvanKey, QStringLiteral("CharacterSelector")};
inline const BoolSetting ФормироватьВыпадающийСписок {kZorvanKey, QStringLiteral("EnablePaspChk"), true};
inline const TextSetting ЯзыкИнтерфейсаПрограммы {kZorvanKey, QStringLiteral("LangStr"), QStringLiteral("Russian")};
inline const BoolSetting ПроверятьНовуюВерсию {kZorvanKey, QStringLiteral("UpDateCheck"), true};
inline const BoolSetting ДелатьРезервнКопии {kZorvanKey, QStringLiteral("TrueBackupFile"), true};
inline const TextSetting ВремяДелатьРезервнКопии {
    kZorvanKey, QStringLiteral("TimeBackupFile"), QStringLiteral("10 минут")};

// Folders: the last projects folder, the installed and the user's reference folders,
// the folder of the last report export.
inline const TextSetting ПапкаПроектов {kZorvanKey, QStringLiteral("Path_Object")};
inline const TextSetting ПапкаЭкспортаОтчётов {kZorvanKey, QStringLiteral("Path_Export")};
inline const TextSetting ПапкаБазы {kZorvanKey, QStringLiteral("Path_Base")};
inline const TextSetting ПапкаБазыПользователя {kZorvanKey, QStringLiteral("Path_BaseUser")};

// The https address of the climate database server; empty: no server.
inline const TextSetting АдресСервераКлиматологии {kZorvanKey, QStringLiteral("KlimatDataServer")};
// The https address of the folder that holds the update control file; empty: the
// program never asks for a newer version.
inline const TextSetting АдресПапкиОбновлений {kZorvanKey, QStringLiteral("WebUpdateFolder")};

// The main window.
inline const TextSetting СтильОкна {kZorvanKey, QStringLiteral("StyleFrmVCL"), QStringLiteral("Fusion")};
inline const TextSetting ШиринаПанелиДерева {kZorvanKey, QStringLiteral("TreePanelWidth")};

// The recent project files, position 0 the newest.
inline TextSetting ПоследнийФайл(int aPosition)
{
    return {kZorvanKey, QStringLiteral("File%1").arg(aPosition)};
}
// The room types last added, position 0 the newest.
inline TextSetting ПоследнийТипПомещения(int aPosition)
{
    return {kZorvanKey, QStringLiteral("Pom%1").arg(aPosition)};
}
// The group that holds the grids' stored column layouts below; the parameters dialog
// deletes it to restore the default widths.
inline const QString kGridLayoutsGroup = kZorvanKey + QStringLiteral("\\Add");
// Column widths of the construction table, "Col0".."Col7"; 0 keeps the default width.
inline IntSetting ШиринаСтолбцаКонструкций(int aColumn)
{
    return {kZorvanKey + QStringLiteral("\\add\\ogrTabl"), QStringLiteral("Col%1").arg(aColumn), 0, 0, 10000};
}
// Column widths of the room grid by column number: "GridPom" in floor mode, "GridOgr" in
// room mode.
inline IntSetting ШиринаСтолбцаСеткиПомещений(bool aFloorMode, int aColumn)
{
    return {kZorvanKey + (aFloorMode ? QStringLiteral("\\Add\\GridPom") : QStringLiteral("\\Add\\GridOgr")),
        QString::number(aColumn), 0, 1, 0x7fffffff};
}
} // namespace program

// The calculation options; their store may put them in another group (In()). The
// model maps a choice it does not know to its first one.
namespace options {
inline constexpr qint32 kAnyCount = 0x7fffffff;
inline const BoolSetting ДобОбъемКТрансПот {kZorvanKey, QStringLiteral("AddVtoTPotr")};
inline const BoolSetting ДобПотОбъемКПотИнф {kZorvanKey, QStringLiteral("AddVToInf")};
inline const BoolSetting ДобПотОбъемКПотПола {kZorvanKey, QStringLiteral("AddVToVPol")};
inline const BoolSetting ПотериОъемСПола {kZorvanKey, QStringLiteral("SchetTPotSFPola")};
inline const BoolSetting СравнВентИнфилтр {kZorvanKey, QStringLiteral("InfORVent")};
inline const BoolSetting ЖилДобПотериЗадОбъема {kZorvanKey, QStringLiteral("JilRoomAddV")};
inline const BoolSetting ЖилСравПотери {kZorvanKey, QStringLiteral("JilRoomVExInf")};
inline const BoolSetting КухДобПотериЗадОбъема {kZorvanKey, QStringLiteral("KitchenAddV")};
inline const BoolSetting КухСравПотери {kZorvanKey, QStringLiteral("KitchenVExInf")};
inline const BoolSetting СравнПотОбъемВозСПолаИнфильтр {kZorvanKey, QStringLiteral("InfORVentFloor")};
inline const BoolSetting СчитатьОбъемВозСПола {kZorvanKey, QStringLiteral("AddLossVentFloor")};
inline const BoolSetting УпрощенРасчётИнфильтр {kZorvanKey, QStringLiteral("UprRaschInf")};
inline const TextSetting ОкруглениеРезультатов {kZorvanKey, QStringLiteral("Trunc")};
// Older versions wrote this with a point on some systems; both separators read.
inline const DecimalTextSetting КоэфТеплоПотокаОбъмВозд {kZorvanKey, QStringLiteral("Vst_Z"), 1.0};
inline const IntSetting СчитатьПотериВентилПоТв {kZorvanKey, QStringLiteral("VentPlot"), 0, 0, kAnyCount};
inline const BoolSetting СчитатьВысотуДоВерха {kZorvanKey, QStringLiteral("CalcUpOgr"), false};
inline const RealSetting ВысотаОтПолаДоОкна {kZorvanKey, QStringLiteral("HightWindows"), 0.85};
inline const IntSetting СчитатьПлотностьВоздуха {kZorvanKey, QStringLiteral("VentPlotAyr"), 0, 0, kAnyCount};
} // namespace options

namespace proxy {
inline const BoolSetting ЕстьПрокси {kProxyKey, QStringLiteral("YesProxCheck"), false};
inline const BoolSetting ЕстьАутентификация {kProxyKey, QStringLiteral("AudPoxCheck"), false};
inline const TextSetting АдресСервера {kProxyKey, QStringLiteral("AdrProxEdit")};
inline const TextSetting Порт {kProxyKey, QStringLiteral("PortProxEdit")};
inline const TextSetting Имя {kProxyKey, QStringLiteral("NameProxEdit")};
// Where older settings kept the password in the clear; read once to move it into the
// secret store, then deleted.
inline const TextSetting ПарольОткрытымТекстом {kProxyKey, QStringLiteral("PasProxEdit")};
} // namespace proxy

// What the family's shared library keeps for the program that calls it.
namespace library {
// The key of a product of the family, "\SoftWare\Kelmar\<product>".
inline QString КлючПродукта(const QString& aProduct)
{
    return kKelmarKey + QLatin1Char('\\') + aProduct;
}
// The folder a new object of the product was last put in (the program's projects folder
// for this program); read from the user's scope, then from the machine-wide one.
inline TextSetting ПапкаОбъекта(const QString& aProduct)
{
    return program::ПапкаПроектов.In(КлючПродукта(aProduct));
}
// The style number of the about box: its lowest byte counts, any stored whole number is
// taken; 11 when the product's key has no value.
inline const IntSetting СтильОкнаОПрограмме {
    kZorvanKey, QStringLiteral("StyleFrm"), 11, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
// The names of new objects entered before, "Item0" the newest.
inline TextSetting ИмяНовогоОбъекта(int aPosition)
{
    return {kKelmarKey + QStringLiteral("\\Add\\newObj"), QStringLiteral("Item%1").arg(aPosition)};
}
} // namespace library

// The key of a window's place: "\\SoftWare\\Kelmar\\Zorvan\\<window name>".
inline QString КлючОкна(const QString& aWindowName)
{
    return kZorvanKey + QLatin1Char('\\') + aWindowName;
}
// A window's place and size as QWidget::saveGeometry() gives them, one per window name.
inline BytesSetting МестоОкна(const QString& aWindowName)
{
    return {КлючОкна(aWindowName), QStringLiteral("Geometry")};
}
// The same place as plain numbers, which earlier versions kept and still read first when
// the saved geometry is missing. No screen is larger than the limits; a value beyond
// them is a damaged entry.
namespace window {
constexpr qint32 kMaxExtent = 100000;
inline IntSetting Лево(const QString& aWindowName)
{
    return {КлючОкна(aWindowName), QStringLiteral("Left"), 0, -kMaxExtent, kMaxExtent};
}
inline IntSetting Верх(const QString& aWindowName)
{
    return {КлючОкна(aWindowName), QStringLiteral("Top"), 0, -kMaxExtent, kMaxExtent};
}
inline IntSetting Ширина(const QString& aWindowName)
{
    return {КлючОкна(aWindowName), QStringLiteral("Width"), 0, 1, kMaxExtent};
}
inline IntSetting Высота(const QString& aWindowName)
{
    return {КлючОкна(aWindowName), QStringLiteral("Height"), 0, 1, kMaxExtent};
}
inline BoolSetting Развёрнуто(const QString& aWindowName)
{
    return {КлючОкна(aWindowName), QStringLiteral("Maximized"), false};
}
} // namespace window

} // namespace zorvan::settings
