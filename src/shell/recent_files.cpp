#include "shell/recent_files.h"

#include <QFileInfo>

#include "platform/folders.h"
#include "platform/settings_values.h"

namespace program = zorvan::settings::program;

void THistoryFilesListStrategyReg::Load(QStringList& aList, int N)
{
    for (int i = 0; i <= N; ++i) {
        // A value of another kind is no file name.
        const QString path = program::ПоследнийФайл(i).Read(m_store);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            aList.append(path);
    }
}

void THistoryFilesListStrategyReg::Add(const QString& aFileName, int N)
{
    store(QString(), aFileName, N);
}

void THistoryFilesListStrategyReg::Replace(const QString& aOldFileName, const QString& aNewFileName, int N)
{
    store(aOldFileName, aNewFileName, N);
}

void THistoryFilesListStrategyReg::store(const QString& aOldFileName, const QString& aNewFileName, int N)
{
    if (aNewFileName.isEmpty() || N < 0)
        return;
    QStringList list;
    Load(list, N);
    if (!aOldFileName.isEmpty() && aOldFileName != aNewFileName)
        list.removeAll(aOldFileName);

    const qsizetype found = list.indexOf(aNewFileName);
    if (found < 0)
        list.prepend(aNewFileName);
    else if (found > 0)
        list.move(found, 0);
    while (list.size() > N + 1)
        list.removeLast();

    // Only what differs is written: each write saves the settings file anew, and opening
    // the file that heads the list (the usual start) changes nothing.
    const QString folder = zorvan::WithTrailingSeparator(QFileInfo(aNewFileName).absolutePath());
    if (program::ПапкаПроектов.Find(m_store) != folder && !program::ПапкаПроектов.Write(folder, m_store))
        return;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto position = program::ПоследнийФайл(static_cast<int>(i));
        if (position.Find(m_store) != list.at(i))
            position.Write(list.at(i), m_store);
    }
    // Positions past the new end would otherwise bring back files skipped above.
    for (int i = static_cast<int>(list.size()); i <= N; ++i)
        if (program::ПоследнийФайл(i).Exists(m_store))
            program::ПоследнийФайл(i).Remove(m_store);
}

std::shared_ptr<IHistoryFilesList> MakeHistoryFilesList()
{
    return std::make_shared<THistoryFilesListStrategyReg>();
}
