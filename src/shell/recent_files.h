#pragma once
// The project files opened last, newest first, kept per user in the settings store
// under "\SoftWare\Kelmar\Zorvan": "File0" (the newest) to "File<N>", and
// "Path_Object", the folder of the file added last (the default folder for new
// projects).

#include <QString>
#include <QStringList>

#include <memory>

namespace zorvan {
class ISettingsStore;
}

// The highest position every caller passes: the list holds at most 7 files.
inline constexpr int kHistoryFilesMaxIndex = 6;

class IHistoryFilesList {
public:
    virtual ~IHistoryFilesList() = default;
    // Appends (without clearing `aList`) the remembered files of positions 0 to `N`
    // whose files still exist, in position order.
    virtual void Load(QStringList& aList, int N) = 0;
    // Puts `aFileName` at the top (moving its entry when it is already listed), keeps at
    // most N + 1 entries and records the file's folder as "Path_Object". Paths compare
    // exactly: on a case-sensitive file system two paths differing only in letter case
    // are two files, and both stay in the list.
    virtual void Add(const QString& aFileName, int N) = 0;
    // Add of `aNewFileName`, which takes the place of `aOldFileName`: the old entry
    // leaves the list (a project saved under another name, or an imported file saved as
    // a project, is reopened from the file it went to). An empty or equal old name is a
    // plain Add.
    virtual void Replace(const QString& aOldFileName, const QString& aNewFileName, int N) = 0;
};

class THistoryFilesListStrategyReg : public IHistoryFilesList {
public:
    // The process-wide settings store unless another is given.
    explicit THistoryFilesListStrategyReg(zorvan::ISettingsStore* aStore = nullptr)
        : m_store(aStore)
    {
    }
    void Load(QStringList& aList, int N) override;
    void Add(const QString& aFileName, int N) override;
    void Replace(const QString& aOldFileName, const QString& aNewFileName, int N) override;

private:
    void store(const QString& aOldFileName, const QString& aNewFileName, int N);
    zorvan::ISettingsStore* m_store;
};

// The registry implementation over the process-wide store.
std::shared_ptr<IHistoryFilesList> MakeHistoryFilesList();
