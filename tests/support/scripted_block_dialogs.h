#pragma once
// Test double of the block files' file dialogs: answers from fixed texts and records
// what it was asked.

#include "storage/clipboard.h"

namespace zorvan::storage {

class TScriptedBlockFileDialogs : public IBlockFileDialogs {
public:
    QString saveAnswer;
    QString openAnswer;
    QString lastFolder;
    QString lastFilter;
    QString lastProposedName;
    int saveCalls = 0;
    int openCalls = 0;

    QString SaveFileName(const QString& aFolder, const QString& aFilter, const QString& aProposedName) override
    {
        ++saveCalls;
        lastFolder = aFolder;
        lastFilter = aFilter;
        lastProposedName = aProposedName;
        return saveAnswer;
    }
    QString OpenFileName(const QString& aFolder, const QString& aFilter) override
    {
        ++openCalls;
        lastFolder = aFolder;
        lastFilter = aFilter;
        return openAnswer;
    }
};

} // namespace zorvan::storage
