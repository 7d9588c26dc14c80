/*
 * Keeps the texts entered in the replace dialog as named sections in a small settings file. Load
 * fills two parallel lists, section names and their items, Add changes them in memory, and Save
 * writes the whole file anew. Load has to come before Save: it brings in the earlier texts that
 * would otherwise be overwritten, and it records a read failure that makes Save refuse.
 */
#include "dravex/replace_logic.h"

#include "platform/atomic_save.h"
#include "platform/file_read.h"
#include "platform/folders.h"
#include "platform/program_name.h"
#include "platform/user_interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace dravex {

QString ReplHistoryFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return QString();
    return zorvan::JoinPath(config, QStringLiteral("Kelmar/config.ini"));
}

TReplHistory::TReplHistory(QString aFileName)
    : m_fileName(std::move(aFileName))
{
}

bool TReplHistory::Load()
{
    // The old state goes first, so a missing file yields an empty history and still counts as
    // success, as on a first run.
    m_sections.clear();
    m_items.clear();
    m_unreadable.clear();
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return true;
    // The file holds two short lists; anything far larger is not ours to read whole.
    constexpr qint64 kMaxFileSize = 1 << 20;
    const zorvan::FileRead read = zorvan::ReadRegularFile(m_fileName, kMaxFileSize);
    if (!read.Ok()) {
        switch (read.failure) {
        case zorvan::FileReadFailure::Folder:
            m_unreadable = QStringLiteral("на месте файла стоит папка; удалите или переименуйте её");
            break;
        case zorvan::FileReadFailure::NotRegular:
            m_unreadable = QStringLiteral(
                "на месте файла стоит не обычный файл (канал, устройство или сокет); удалите или переименуйте его");
            break;
        default: m_unreadable = QStringLiteral("файл не читается: %1").arg(read.reason); break;
        }
        // The reason kept in m_unreadable outlives this call: Save reports it and leaves the file
        // alone until a later Load succeeds.
        return false;
    }
    FromBytes(read.bytes);
    return true;
}

bool TReplHistory::Save() const
{
    if (m_fileName.isEmpty())
        return false;
    // The histories only offer earlier texts; the dialog's answer stands without them,
    // and the user hears once in a run that they are not kept.
    const auto tell = [this](const QString& aReason) {
        // The file name is part of the key, so the once-only rule holds for each history file
        // separately. The lambda returns false so that a failing branch can report and leave in
        // one statement.
        zorvan::WarnOnce(QStringLiteral("replace-history:") + m_fileName, zorvan::kProgramName,
            QStringLiteral("Список введённых для поиска и замены текстов не сохранён в файле «%1»: %2. Поиск и замена "
                           "выполнены; прежние тексты будут предложены, когда файл снова можно будет записать.")
                .arg(m_fileName, aReason));
        return false;
    };
    // What could not be read is not replaced by what this run entered.
    if (!m_unreadable.isEmpty())
        return tell(m_unreadable);
    if (!QDir().mkpath(QFileInfo(m_fileName).absolutePath()))
        return tell(QStringLiteral("не удалось создать папку; проверьте права на запись в папку настроек"));
    try {
        zorvan::SaveFileAtomically(m_fileName, ToBytes());
    } catch (const zorvan::SaveError& error) {
        return tell(error.Reason());
    }
    return true;
}

QStringList TReplHistory::Items(const QString& aSection) const
{
    const qsizetype index = m_sections.indexOf(aSection);
    return index < 0 ? QStringList() : m_items.at(index);
}

void TReplHistory::Add(const QString& aSection, const QString& aText)
{
    if (aText.isEmpty())
        return;
    qsizetype index = m_sections.indexOf(aSection);
    if (index < 0) {
        // Both lists grow together, because a section's items are found by the index of its name.
        m_sections.append(aSection);
        m_items.append(QStringList());
        index = m_sections.size() - 1;
    }
    QStringList& items = m_items[index];
    // Removing before appending moves a repeated text to the newest end: a, b, c with a added
    // again becomes b, c, a. The limit then drops texts from the front, the oldest.
    items.removeAll(aText);
    items.append(aText);
    while (items.size() > kMax)
        items.removeFirst();
}

QByteArray TReplHistory::ToBytes() const
{
    QByteArray bytes;
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        // Percent-encoding keeps line breaks, brackets and equals signs out of the raw text, so
        // each item stays on one line: "a=b" as the first item is written as 0=a%3Db.
        bytes += '[' + QUrl::toPercentEncoding(m_sections.at(s)) + "]\n";
        const QStringList& items = m_items.at(s);
        for (qsizetype i = 0; i < items.size(); ++i)
            bytes += QByteArray::number(i) + '=' + QUrl::toPercentEncoding(items.at(i)) + '\n';
    }
    return bytes;
}

void TReplHistory::FromBytes(const QByteArray& aBytes)
{
    m_sections.clear();
    m_items.clear();
    QString section;
    bool inSection = false;
    for (QByteArray line : aBytes.split('\n')) {
        // Trimming also removes the carriage return of a Windows line ending; spaces belonging to
        // a saved text are stored as %20 and survive.
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = QUrl::fromPercentEncoding(line.mid(1, line.size() - 2));
            inSection = true;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines before the first section, without an equals sign or with nothing before it are
        // passed over.
        if (!inSection || equals <= 0)
            continue;
        // The number before the equals sign is ignored and file order decides age. Going through
        // Add applies the duplicate and size rules to a hand-edited file too.
        Add(section, QUrl::fromPercentEncoding(line.mid(equals + 1)));
    }
}

} // namespace dravex
