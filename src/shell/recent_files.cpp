#include "shell/recent_files.h"

#include <QFileInfo>

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/settings_keys.h"

using zorvan::RegistryError;
using zorvan::RegistryKey;
using zorvan::RegScope;

namespace {

QString positionName(int aPosition)
{
    return QStringLiteral("File%1").arg(aPosition);
}

} // namespace

void THistoryFilesListStrategyReg::Load(QStringList& aList, int N)
{
    RegistryKey key(RegScope::CurrentUser, m_store);
    if (!key.OpenKeyReadOnly(kZorvanKey))
        return;
    for (int i = 0; i <= N; ++i) {
        const QString name = positionName(i);
        QString path;
        try {
            if (!key.ValueExists(name))
                continue;
            path = key.ReadString(name);
        } catch (const RegistryError&) {
            // A value of another kind is no file name.
            continue;
        }
        if (!path.isEmpty() && QFileInfo(path).isFile())
            aList.append(path);
    }
    key.CloseKey();
}

void THistoryFilesListStrategyReg::Add(const QString& aFileName, int N)
{
    if (aFileName.isEmpty() || N < 0)
        return;
    QStringList list;
    Load(list, N);

    const qsizetype found = list.indexOf(aFileName);
    if (found < 0)
        list.prepend(aFileName);
    else if (found > 0)
        list.move(found, 0);
    while (list.size() > N + 1)
        list.removeLast();

    RegistryKey key(RegScope::CurrentUser, m_store);
    try {
        if (!key.OpenKey(kZorvanKey, true))
            return;
        key.WriteString(
            QStringLiteral("Path_Object"), zorvan::WithTrailingSeparator(QFileInfo(aFileName).absolutePath()));
        for (qsizetype i = 0; i < list.size(); ++i)
            key.WriteString(positionName(static_cast<int>(i)), list.at(i));
        // Positions past the new end would otherwise bring back files skipped above.
        for (int i = static_cast<int>(list.size()); i <= N; ++i)
            key.DeleteValue(positionName(i));
    } catch (const RegistryError&) {
    }
    key.CloseKey();
}

std::shared_ptr<IHistoryFilesList> MakeHistoryFilesList()
{
    return std::make_shared<THistoryFilesListStrategyReg>();
}
