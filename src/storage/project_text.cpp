#include "storage/project_text.h"

#include <QIODevice>

#include <new>
#include <optional>
#include <stdexcept>

#include "model/exception.h"
#include "storage/project_storage.h"

namespace {

// A reason as the end of a message: with its full stop.
QString sentence(const QString& aReason)
{
    const QString text = aReason.trimmed();
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')))
        return text;
    return text + QLatin1Char('.');
}

// Reads the text into aProject through aStorage; the reason of a failure, nothing on
// success.
std::optional<QString> readText(TProjectStorage& aStorage, TZorvan_Obj& aProject, const QString& aText)
{
    try {
        pugi::xml_document document;
        zorvan::xml::LoadDocument(document, aText);
        aStorage.LoadFromXML(aProject, document);
        return {};
    } catch (const std::bad_alloc&) {
        return QStringLiteral("не хватает памяти.");
    } catch (const zorvan::Exception& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

[[noreturn]] void unreadable(const QString& aReason)
{
    throw EZorvanException(QStringLiteral("Не удалось прочитать проект из текста: %1").arg(sentence(aReason)));
}

class TStorageTextCodec : public IProjectTextCodec {
public:
    QString SaveAsString(TZorvan_Obj& aProject) override { return zorvan::storage::ProjectToText(aProject); }
    void RestoreFromString(TZorvan_Obj& aProject, const QString& aData) override
    {
        zorvan::storage::ReadProjectText(aProject, aData);
    }
};

} // namespace

// ---- TProjectStorage ---------------------------------------------------------------

QString TProjectStorage::GetXML()
{
    if (!FData)
        throw EZorvanException(QStringLiteral("Нет проекта для сохранения."));
    return QString::fromUtf8(SaveToText());
}

void TProjectStorage::SetXML(const QString& Xml)
{
    if (!FData)
        throw EZorvanException(QStringLiteral("Ошибка открытия файла! Базовый класс Zorvan, не создан!"));

    // The text is read into a project of its own; the storage's project is replaced
    // only once the whole text has been read.
    TZorvan_Obj fresh(nullptr, nullptr);
    fresh.СтроитьДля(*FData);
    const int previousVersion = FVer;
    if (const std::optional<QString> reason = readText(*this, fresh, Xml)) {
        FVer = previousVersion;
        unreadable(*reason);
    }

    FData->Clear();
    FData->ПринятьСодержимое(fresh);
    FData->FActiveControlName = fresh.FActiveControlName;
    FData->FActivePageIndex = fresh.FActivePageIndex;
    FData->FAllTreeViewSelectIndex = fresh.FAllTreeViewSelectIndex;
}

void TProjectStorage::SaveToStream(QIODevice& aStream)
{
    const QByteArray bytes = SaveToBytes();
    if (aStream.write(bytes) != bytes.size())
        // The device's own error text is English: the user gets what to do instead.
        throw EZorvanException(QStringLiteral("Не удалось записать проект в поток: запись прервана. Проверьте, что на "
                                              "диске есть место, и повторите."));
}

// ---- The text codec ----------------------------------------------------------------

namespace zorvan::storage {

void InstallProjectTextCodec()
{
    SetProjectTextCodec(std::make_shared<TStorageTextCodec>());
}

QString ProjectToText(TZorvan_Obj& aProject)
{
    TProjectStorage storage(&aProject, true, nullptr);
    return storage.GetXML();
}

void ReadProjectText(TZorvan_Obj& aProject, const QString& aText)
{
    TProjectStorage storage(&aProject, true, nullptr);
    if (const std::optional<QString> reason = readText(storage, aProject, aText))
        unreadable(*reason);
}

} // namespace zorvan::storage
