/*
 * Holds the decisions behind the new-object dialog: the folder offered first, the check of what
 * was entered, and what is remembered afterwards. The host's path fixes the product word and the
 * extension once, in the constructor, and the folder setting is read and written only under that
 * product. The history of names needs no product, so its methods are static and work straight on
 * the numbered settings slots.
 */
#include "dravex/name_dialog_logic.h"

#include "dravex/buffer_text.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/settings_values.h"

#include <QDir>
#include <QFileInfo>

namespace dravex {

namespace {

namespace library = zorvan::settings::library;

const QString kForbidden = QStringLiteral("\"*,./:<>?\\|");

} // namespace

QString ProductOfHost(const QString& aHostPath)
{
    return aHostPath.toLower().contains(QStringLiteral("zorvan")) ? QStringLiteral("Zorvan") : QString();
}

QString ExtOfHost(const QString& aHostPath)
{
    return aHostPath.toLower().contains(QStringLiteral("zorvan")) ? QStringLiteral(".zorvan") : QString();
}

QString UserProjectFolder()
{
    QString documents = zorvan::Folder(zorvan::FolderKind::Documents);
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString folder = zorvan::WithTrailingSeparator(zorvan::JoinPath(documents, QStringLiteral("Kelmar/Zorvan")));
    QDir().mkpath(folder);
    return folder;
}

TNameDlgLogic::TNameDlgLogic(const QString& aHostPath)
    : Ext(ExtOfHost(aHostPath))
    , prg(ProductOfHost(aHostPath))
{
}

QString TNameDlgLogic::StartFolder(const QString& aCallerStart) const
{
    QString folder;
    if (HasProduct()) {
        const auto stored = library::ПапкаОбъекта(prg);
        // The user's own setting wins; an empty value counts as missing, so the machine-wide one
        // is then tried, and after it the caller's text.
        folder = stored.Find().value_or(QString());
        if (folder.isEmpty())
            folder = stored.FindIn(zorvan::RegScope::LocalMachine).value_or(QString());
    }
    if (folder.isEmpty())
        folder = aCallerStart;
    // A relative folder would put the new object wherever the program happens to run.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = UserProjectFolder();
    return folder;
}

void TNameDlgLogic::StorePathObject(const QString& aFolder) const
{
    // The folder is only offered first next time; a refusal leaves the new object named.
    if (HasProduct())
        library::ПапкаОбъекта(prg).Write(aFolder);
}

QString TNameDlgLogic::IndicatorPath(const QString& aFolder, const QString& aName) const
{
    QString folder = aFolder;
    // Both separators are accepted as an ending, so "C:\Work\" does not get a second one.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + aName + Ext;
}

bool TNameDlgLogic::FileExists(const QString& aFolder, const QString& aName) const
{
    // The test includes Ext, while JoinedPath hands the path back without it: for "/p" and "House"
    // with the Zorvan host this looks for "/p/House.zorvan".
    return QFileInfo::exists(IndicatorPath(aFolder, aName));
}

QString TNameDlgLogic::JoinedPath(const QString& aFolder, const QString& aName)
{
    return zorvan::JoinPath(aFolder, aName);
}

bool TNameDlgLogic::IsForbiddenChar(QChar c)
{
    return kForbidden.contains(c) || c.category() == QChar::Other_Control;
}

bool TNameDlgLogic::IsAcceptableInput(const QString& aText)
{
    for (const QChar c : aText)
        if (IsForbiddenChar(c))
            return false;
    return true;
}

QString TNameDlgLogic::Problem(const QString& aFolder, const QString& aName)
{
    // The checks run from the single fields to the joined path, and the first failure is the one
    // reported, so the user gets one message at a time.
    if (aName.trimmed().isEmpty())
        return QStringLiteral("Введите имя нового объекта.");
    if (!IsAcceptableInput(aName))
        return QStringLiteral("Имя не может содержать знаки \" * , . / : < > ? \\ | и управляющие символы. "
                              "Исправьте имя.");
    if (aFolder.trimmed().isEmpty() || !QDir::isAbsolutePath(aFolder))
        return QStringLiteral("Укажите папку нового объекта полным путём.");
    for (const QChar c : aFolder)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Путь к папке содержит управляющие символы. Выберите другую папку.");
    const QString path = JoinedPath(aFolder, aName);
    // This has to come before the length check, which measures the converted bytes and so needs a
    // text that converts without loss.
    if (!FitsCp1251(path))
        return QStringLiteral("Имя или путь к папке содержат знаки, которые программа не сможет принять. "
                              "Используйте русские или латинские буквы и цифры.");
    // 499 bytes still pass, because the terminating zero then fills the last place of the 500-byte
    // name buffer; one more byte would be cut off when the path is written back.
    if (zorvan::ToCp1251(path).size() > kMaxPathBytes)
        return QStringLiteral("Путь к новому объекту длиннее %1 знаков. Выберите папку ближе к корню или "
                              "сократите имя.")
            .arg(kMaxPathBytes);
    return QString();
}

QStringList TNameDlgLogic::History()
{
    QStringList names;
    for (int i = 0; i < kHistoryMax; ++i) {
        const QString name = library::ИмяНовогоОбъекта(i).Read();
        // Empty slots are skipped, so the list is dense and an index in it may differ from the
        // slot number.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

void TNameDlgLogic::AddToHistory(const QString& aName)
{
    if (aName.trimmed().isEmpty())
        return;
    QStringList names = History();
    // Every entry equal but for case goes, so the new spelling replaces the old: "house" entered
    // after "House" leaves only "house", now first.
    names.removeIf([&aName](const QString& n) { return n.compare(aName, Qt::CaseInsensitive) == 0; });
    names.prepend(aName);
    while (names.size() > kHistoryMax)
        names.removeLast();
    // The history is a convenience: a refusal leaves it as it was, the name is handed back.
    for (int i = 0; i < kHistoryMax; ++i) {
        const auto item = library::ИмяНовогоОбъекта(i);
        // Slots past the end of the list are removed, otherwise old names would show up again.
        // With slots 0, 1 and 3 filled and one of those names entered again, three names go to
        // slots 0 to 2 and slot 3 is removed. The first refusal ends the loop.
        if (i < names.size() ? !item.Write(names.at(i)) : (item.Exists() && !item.Remove()))
            return;
    }
}

} // namespace dravex
