#pragma once
// Folders of reference files and projects, settings accessors, the rounding of
// results and a few small text utilities.

#include <QString>
#include <QStringList>

#include "platform/program_name.h"
#include "platform/settings_keys.h"
#include "zorvan_version.h"

// What a settings read gives when nothing is found.
inline const QString kНетДанных = QStringLiteral("нет данных");

class TPathForZorvan {
public:
    TPathForZorvan() = default;
    ~TPathForZorvan();
    TPathForZorvan(const TPathForZorvan&) = delete;
    TPathForZorvan& operator=(const TPathForZorvan&) = delete;

    QString Path_BaseUser();
    void SetPath_BaseUser(const QString& aValue) { m_baseUser = aValue; }
    QString Path_BaseInstal();
    void SetPath_BaseInstal(const QString& aValue) { m_baseInstal = aValue; }
    QString LogoFile();
    QString Path_Object();
    void SetPath_Object(const QString& aValue) { m_object = aValue; }

    // The base folders a reference file or a report template is looked for in, in this
    // order: the user's, the installed one, the program's own "Base"; one not set (an
    // empty text) is left out.
    QStringList BaseFolders();
    // The folders a report's template is looked for in: aGiven when the caller names
    // any (the tests do), else BaseFolders().
    static QStringList TemplateFolders(const QStringList& aGiven);
    // The full name of a reference file: the first of BaseFolders() that holds it;
    // raises EZorvanException when none does.
    QString GetPathFileBase(const QString& FileBase);
    QString GetDataFroRegistry(const QString& aKey, const QString& aValue);
    QString GetDataFroRegistry(const QString& aValue);

    static QString ПутькБазеПользоват();
    static QString ПутькПользоватФайлам();
    static QString GetFile(const QString& aFileBase);

    // The user's folder of the program below the documents folder, with a final "/".
    static QString UserFolder();

private:
    QString m_baseUser;
    QString m_baseInstal;
    QString m_logo;
    QString m_object;
};

class TAppVer {
public:
    TAppVer() = delete;
    static QString AppName() { return zorvan::kProgramName; }
    // The version of project() in CMakeLists.txt.
    static QString Ver() { return QStringLiteral(ZORVAN_VERSION); }
    static QString Year() { return QStringLiteral("2024"); }
    // The date of the running program's file, "dd.MM.yyyy"; empty when it cannot be read.
    static QString FileDate();
    // The about box's version line: "Zorvan v.24.0 от 01.05.2024".
    static QString AboutLine();
    // The program as its reports name their producer (the PDF's creator):
    // "Zorvan 24.0 (Kelmar)".
    static QString ReportAuthor() { return AppName() + QStringLiteral(" ") + Ver() + QStringLiteral(" (Kelmar)"); }
    // The application's title.
    static QString Title() { return QStringLiteral("Расчет потерь тепла зданием"); }
};

// Up to the next ten: 0 for x not above 11, else the whole part of (x / 10 + 1) * 10.
// Raise EZorvanException when the result does not fit a 32-bit integer.
int ОкруглитьВверхДоДесятков(double x);
// To fives: 5 for x not above 6, else the whole part of (x / 5 + 0.8) * 5.
int ОкруглитьДоПятёрок(double x);
// base^exponent in single precision; 0 for a zero base, NaN for a negative one.
double Степень(double base, double exponent);
// Positions (from 1) of the first "<" and the first ">"; true when both exist in order.
bool НайтиHTMLТег(const QString& text, int& p1, int& p2);
// The text of a caption without its mark-up; "<BR>" becomes a line break.
QString УбратьHTMLТеги(const QString& text);
// Writes a text value under the user scope, creating the key; false when it cannot.
bool ЗаписатьСтрокуВРеестр(const QString& Key, const QString& Name, const QString& Value);
// Reads a text value from the system scope, then the user scope; "нет данных" otherwise.
QString ПрочитатьСтрокуИзРеестра(const QString& Key, const QString& Name);
