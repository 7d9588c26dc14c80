#include "dravex/name_dialog_logic.h"

#include "dravex/buffer_text.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>

namespace dravex {

namespace {

const QString kFamilyKey = QStringLiteral("\\SoftWare\\Kelmar\\");
const QString kHistoryKey = QStringLiteral("\\SoftWare\\Kelmar\\Add\\newObj\\");
const QString kPathObject = QStringLiteral("Path_Object");
const QString kForbidden = QStringLiteral("\"*,./:<>?\\|");

// A text value of the store, empty when the key or the value is missing or of
// another kind.
QString ReadText(zorvan::RegScope aScope, const QString& aKey, const QString& aName)
{
    zorvan::RegistryKey key(aScope);
    if (!key.OpenKeyReadOnly(aKey) || !key.ValueExists(aName))
        return QString();
    try {
        return key.ReadString(aName);
    } catch (const zorvan::RegistryError&) {
        return QString();
    }
}

QString HistoryValueName(int aIndex)
{
    return QStringLiteral("Item%1").arg(aIndex);
}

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
        folder = ReadText(zorvan::RegScope::CurrentUser, kFamilyKey + prg, kPathObject);
        if (folder.isEmpty())
            folder = ReadText(zorvan::RegScope::LocalMachine, kFamilyKey + prg, kPathObject);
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
    if (!HasProduct())
        return;
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    if (!key.OpenKey(kFamilyKey + prg, true))
        return;
    try {
        key.WriteString(kPathObject, aFolder);
    } catch (const zorvan::RegistryError&) {
        // The folder is only offered first next time; the new object is named already.
    }
}

QString TNameDlgLogic::IndicatorPath(const QString& aFolder, const QString& aName) const
{
    QString folder = aFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + aName + Ext;
}

bool TNameDlgLogic::FileExists(const QString& aFolder, const QString& aName) const
{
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
    if (!FitsCp1251(path))
        return QStringLiteral("Имя или путь к папке содержат знаки, которые программа не сможет принять. "
                              "Используйте русские или латинские буквы и цифры.");
    if (zorvan::ToCp1251(path).size() > kMaxPathBytes)
        return QStringLiteral("Путь к новому объекту длиннее %1 знаков. Выберите папку ближе к корню или "
                              "сократите имя.")
            .arg(kMaxPathBytes);
    return QString();
}

QStringList TNameDlgLogic::History()
{
    QStringList names;
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    if (!key.OpenKeyReadOnly(kHistoryKey))
        return names;
    for (int i = 0; i < kHistoryMax; ++i) {
        const QString name = ReadText(zorvan::RegScope::CurrentUser, kHistoryKey, HistoryValueName(i));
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
    names.removeIf([&aName](const QString& n) { return n.compare(aName, Qt::CaseInsensitive) == 0; });
    names.prepend(aName);
    while (names.size() > kHistoryMax)
        names.removeLast();
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    if (!key.OpenKey(kHistoryKey, true))
        return;
    try {
        for (int i = 0; i < kHistoryMax; ++i) {
            if (i < names.size())
                key.WriteString(HistoryValueName(i), names.at(i));
            else if (key.ValueExists(HistoryValueName(i)))
                key.DeleteValue(HistoryValueName(i));
        }
    } catch (const zorvan::RegistryError&) {
        // The history is a convenience; the name itself is already handed back.
    }
}

} // namespace dravex
