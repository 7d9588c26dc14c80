/*
 * Finds the program's folders and files, and holds small helpers for rounding, stripping tags and
 * reading settings. TPathForZorvan looks a folder up on first use, from the settings or a default,
 * and keeps it in its members; its destructor writes the projects folder back to the settings.
 * File lookups walk the base folders in a fixed order, where the first match wins. The static
 * functions do the same through a short-lived object, so they carry nothing over between calls.
 */
#include "model/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include "model/exception.h"
#include "platform/folders.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"

using zorvan::JoinPath;
using zorvan::WithTrailingSeparator;

QString TAppVer::FileDate()
{
    // Takes the modification date of the running executable; when that path is no regular file the
    // text is empty, and AboutLine then leaves the date out.
    const QFileInfo file(QCoreApplication::applicationFilePath());
    if (!file.isFile())
        return {};
    return file.lastModified().date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString TAppVer::AboutLine()
{
    QString line = AppName() + QStringLiteral(" v.") + Ver();
    const QString date = FileDate();
    if (!date.isEmpty())
        line += QStringLiteral(" от ") + date;
    return line;
}

namespace {

bool isDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// mkpath creates missing parents too and accepts a folder that already exists. Its result is not
// looked at, so getting the path back does not prove that the folder is there.
QString ensureDirectory(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

int toResultInteger(long double value, double x)
{
    // The test is written as a negated "inside" so that NaN, which fails both comparisons, is
    // refused too. It must precede the cast, since converting an out-of-range value to int is
    // undefined.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        throw EZorvanException(QStringLiteral("Невозможно округлить значение %1: результат выходит за пределы "
                                              "допустимого диапазона.")
                                   .arg(zorvan::FloatToStr(x)));
    return static_cast<int>(value);
}

} // namespace

// ---- TPathForZorvan --------------------------------------------------------------

TPathForZorvan::~TPathForZorvan()
{
    // With no projects folder held there is nothing to remember, and the settings are not touched.
    if (m_object.isEmpty())
        return;
    // Remembering the projects folder is a convenience, only where the program's settings
    // already exist; a refused write is passed over. Each write saves the settings file
    // anew, so a folder already remembered is not written again.
    if (zorvan::settings::GroupExists(kZorvanKey) && zorvan::settings::program::ПапкаПроектов.Read() != m_object)
        zorvan::settings::program::ПапкаПроектов.Write(m_object);
}

QString TPathForZorvan::UserFolder()
{
    QString documents = zorvan::Folder(zorvan::FolderKind::Documents);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // Path_BaseUser appends "Base/" straight to this result and relies on the trailing separator.
    return WithTrailingSeparator(JoinPath(documents, QStringLiteral("Kelmar/Zorvan")));
}

QString TPathForZorvan::Path_BaseUser()
{
    // Tested on each call, so a folder removed while the program runs is created again.
    if (!isDirectory(m_baseUser)) {
        m_baseUser = UserFolder() + QStringLiteral("Base/");
        ensureDirectory(m_baseUser);
    }
    return m_baseUser;
}

QString TPathForZorvan::Path_BaseInstal()
{
    if (m_baseInstal.isEmpty()) {
        m_baseInstal = GetDataFroRegistry(zorvan::settings::program::ПапкаБазы.name());
        // kНетДанных marks an absent setting and must not be kept as if it were a path.
        if (m_baseInstal == kНетДанных)
            m_baseInstal = zorvan::Folder(zorvan::FolderKind::InstalledData);
    }
    return m_baseInstal;
}

QString TPathForZorvan::LogoFile()
{
    if (m_logo.isEmpty())
        m_logo = GetDataFroRegistry(kKelmarKey, zorvan::settings::family::ФайлСЛоготипом.name());
    return m_logo;
}

QString TPathForZorvan::Path_Object()
{
    if (m_object.isEmpty())
        m_object = GetDataFroRegistry(zorvan::settings::program::ПапкаПроектов.name());
    // Also covers an absent setting: kНетДанных names no folder, so the user's folder is created
    // and used. The destructor later remembers whichever folder ends up in m_object.
    if (!isDirectory(m_object))
        m_object = ensureDirectory(UserFolder());
    return WithTrailingSeparator(m_object);
}

// The order is a priority: the user's folder, then the installed one, then the program's own.
// Building the list also creates the user's folder if it is missing.
QStringList TPathForZorvan::BaseFolders()
{
    QStringList folders;
    for (const QString& folder : {Path_BaseUser(), Path_BaseInstal(), zorvan::ProgramBaseFolder()})
        if (!folder.isEmpty())
            folders.append(folder);
    return folders;
}

// A given list replaces the standard folders entirely; the two are not merged.
QStringList TPathForZorvan::TemplateFolders(const QStringList& aGiven)
{
    return aGiven.isEmpty() ? TPathForZorvan().BaseFolders() : aGiven;
}

// A file present in both the user's and the installed folder is taken from the user's. If no
// folder has it, an exception is raised instead of an empty path returned.
QString TPathForZorvan::GetPathFileBase(const QString& FileBase)
{
    for (const QString& folder : BaseFolders()) {
        const QString file = JoinPath(folder, FileBase);
        if (QFileInfo(file).isFile())
            return file;
    }
    throw EZorvanException(QStringLiteral("Нет переменной Path_Base, не удалось загрузить ") + FileBase);
}

QString TPathForZorvan::GetDataFroRegistry(const QString& aKey, const QString& aValue)
{
    return ПрочитатьСтрокуИзРеестра(aKey, aValue);
}

QString TPathForZorvan::GetDataFroRegistry(const QString& aValue)
{
    return ПрочитатьСтрокуИзРеестра(kZorvanKey, aValue);
}

QString TPathForZorvan::ПутькБазеПользоват()
{
    TPathForZorvan paths;
    return paths.Path_BaseUser();
}

// The local object is destroyed on return, so this call may also write the projects folder to the
// settings.
QString TPathForZorvan::ПутькПользоватФайлам()
{
    TPathForZorvan paths;
    return paths.Path_Object();
}

QString TPathForZorvan::GetFile(const QString& aFileBase)
{
    TPathForZorvan paths;
    return paths.GetPathFileBase(aFileBase);
}

// ---- Utilities -------------------------------------------------------------------

int ОкруглитьВверхДоДесятков(double x)
{
    if (x <= 11)
        return 0;
    // 12 gives 1.2 + 1 = 2.2, cut to 2, so 20. An exact ten moves on to the next: 20 gives 30.
    return toResultInteger(std::trunc(static_cast<long double>(x) / 10 + 1) * 10, x);
}

int ОкруглитьДоПятёрок(double x)
{
    if (x <= 6)
        return 5;
    // Adding 0.8 leaves a value just above a multiple of five where it is and lifts the rest: 10.5
    // gives 2.9, so 10, while 12 gives 3.2, so 15.
    return toResultInteger(std::trunc(static_cast<long double>(x) / 5 + 0.8L) * 5, x);
}

double Степень(double base, double exponent)
{
    // log(0) is minus infinity, so zero is answered beforehand, with 0 for every exponent. A
    // negative base yields NaN, and the result carries float precision only.
    if (base == 0)
        return 0;
    return static_cast<float>(std::exp(exponent * std::log(base)));
}

bool НайтиHTMLТег(const QString& text, int& p1, int& p2)
{
    // Positions count from one, so 0 means not found. In "x<i>y" they are 2 and 4. The two signs
    // are sought independently, so a ">" before the first "<" gives false.
    p1 = static_cast<int>(text.indexOf(QLatin1Char('<'))) + 1;
    p2 = static_cast<int>(text.indexOf(QLatin1Char('>'))) + 1;
    return p1 > 0 && p2 > 0 && p1 < p2;
}

QString УбратьHTMLТеги(const QString& text)
{
    QString result = text;
    // Has to run before the loop, which would otherwise delete the line breaks along with the
    // other tags.
    result.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    int p1 = 0;
    int p2 = 0;
    // Each pass cuts one stretch from "<" to ">" inclusive, so the text shrinks and the loop ends.
    while (НайтиHTMLТег(result, p1, p2))
        result.remove(p1 - 1, p2 - p1 + 1);
    // What the loop cannot reach (a stray ">" before the tags) loses its commonest tags.
    if (const auto at = result.indexOf(QStringLiteral("<B>")); at >= 0)
        result.remove(at, 3);
    if (const auto at = result.indexOf(QStringLiteral("</B>")); at >= 0)
        result.remove(at, 4);
    if (const auto at = result.indexOf(QStringLiteral("</")); at >= 0)
        result.remove(at, 3);
    return result;
}

bool ЗаписатьСтрокуВРеестр(const QString& Key, const QString& Name, const QString& Value)
{
    return zorvan::settings::TextSetting(Key, Name).Write(Value);
}

QString ПрочитатьСтрокуИзРеестра(const QString& Key, const QString& Name)
{
    // A machine-wide value set up at installation wins over the user's.
    const zorvan::settings::TextSetting value(Key, Name);
    // The scope is chosen once: if the machine-wide value exists but cannot be read as text, the
    // result is kНетДанных and the user's value is not tried.
    const zorvan::RegScope scope = value.ExistsIn(zorvan::RegScope::LocalMachine) ? zorvan::RegScope::LocalMachine
                                                                                  : zorvan::RegScope::CurrentUser;
    return value.FindIn(scope).value_or(kНетДанных);
}
