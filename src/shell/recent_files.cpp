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

    if (!program::ПапкаПроектов.Write(zorvan::WithTrailingSeparator(QFileInfo(aFileName).absolutePath()), m_store))
        return;
    for (qsizetype i = 0; i < list.size(); ++i)
        program::ПоследнийФайл(static_cast<int>(i)).Write(list.at(i), m_store);
    // Positions past the new end would otherwise bring back files skipped above.
    for (int i = static_cast<int>(list.size()); i <= N; ++i)
        program::ПоследнийФайл(i).Remove(m_store);
}

std::shared_ptr<IHistoryFilesList> MakeHistoryFilesList()
{
    return std::make_shared<THistoryFilesListStrategyReg>();
}
