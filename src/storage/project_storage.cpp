#include "storage/project_storage.h"

#include <QFile>
#include <QFileInfo>

#include <new>

#include "model/exception.h"
#include "platform/atomic_save.h"
#include "platform/file_read.h"
#include "platform/folders.h"
#include "platform/user_interaction.h"
#include "storage/exchange/exchange_import.h"
#include "storage/legacy/legacy_readers.h"

namespace {

const QString kTitleSuccess = QStringLiteral("Успешно!");
const QString kTitleFailure = QStringLiteral("Ошибка!");
const QString kTitleIncomplete = QStringLiteral("Внимание!");
const QString kNoProject = QStringLiteral("Ошибка открытия файла! Базовый класс Zorvan, не создан!");

struct TFormatMessages {
    QString success;
    QString failure;
};

TFormatMessages messagesOf(TProjectFileFormat aFormat)
{
    switch (aFormat) {
    case TProjectFileFormat::PRO:
        return {QStringLiteral("<img src=\"info\" align=\"middle\"/> Загружен файл в формате <B>PRO</B>"),
            QStringLiteral("<img src=\"info\" align=\"middle\"/> Не удалось загрузить файл в формате <B>PRO</B>")};
    case TProjectFileFormat::Arhiv2008:
        return {QStringLiteral("<img src=\"info\" align=\"middle\"/> Загружен файл в формате <B>предыдущих версий</B>"),
            QStringLiteral(
                "<img src=\"info\" align=\"middle\"/> Не удалось загрузить файл в формате <B>предыдущих версий</B>")};
    case TProjectFileFormat::Zorvan32:
        return {QStringLiteral("<img src=\"info\" align=\"middle\"/> Загружен файл в формате <B>прошлых версий</B>"),
            QStringLiteral(
                "<img src=\"info\" align=\"middle\"/> Не удалось загрузить файл в формате <B>прошлых версий</B>")};
    case TProjectFileFormat::TeploXML:
        return {QStringLiteral("<img src=\"info\" align=\"middle\"/> Загружен файл в формате <B>teplo</B>"),
            QStringLiteral("<img src=\"info\" align=\"middle\"/> Не удалось загрузить файл в формате <B>teplo</B>")};
    case TProjectFileFormat::Current: break;
    }
    return {QStringLiteral("<img src=\"info\" align=\"middle\"/> Файл загружен!"),
        QStringLiteral("<img src=\"info\" align=\"middle\"/> Не удалось загрузить файл")};
}

QString shown(const QString& aFileName)
{
    return QFileInfo(aFileName).fileName();
}

// The end of a failed save's message: the old file is mentioned only when there was one.
QString keptNote(const QString& aFileName)
{
    return QFileInfo::exists(aFileName) ? QStringLiteral(" Прежний файл не изменён.") : QString();
}

// A reason as the end of a message: with its full stop.
QString sentence(const QString& aReason)
{
    const QString text = aReason.trimmed();
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')))
        return text;
    return text + QLatin1Char('.');
}

} // namespace

TProjectStorage::TProjectStorage(
    TZorvan_Obj* aProject, bool /*forUndo*/, std::shared_ptr<IZorvanAddToProtocol> aZorvanAddToProtocol)
    : TStorage(aProject)
    , FZorvanAddToProtocol(std::move(aZorvanAddToProtocol))
    , FPaths(std::make_unique<TPathForZorvan>())
{
}

// The path resolver remembers the folder of the last file in the settings as it goes.
TProjectStorage::~TProjectStorage() = default;

TProjectFileFormat TProjectStorage::ЗагрузитьФайл(
    const QString& aFileName, TZorvan_Obj* aProject, std::shared_ptr<IZorvanAddToProtocol> aZorvanAddToProtocol)
{
    if (!aProject)
        throw zorvan::Exception(kNoProject);
    TProjectStorage storage(aProject, false, std::move(aZorvanAddToProtocol));
    storage.Load(aFileName);
    return storage.LastFormat();
}

// ---- Saving ------------------------------------------------------------------------

void TProjectStorage::Save(const QString& aFileName)
{
    if (!FData)
        throw EZorvanException(QStringLiteral("Нет проекта для сохранения."));
    const QFileInfo info(aFileName);
    FPaths->SetPath_Object(info.absolutePath());
    QString user;
    if (GetCurrentUserName(user))
        FData->Author = user;

    // A read-only file or one another program holds is left alone, as it always was:
    // replacing it through a new file would be possible here, but not what the user meant.
    // A folder or a pipe under the name is refused by the save below, which says which.
    if (info.isFile() && !FileIsReady(aFileName)) {
        throw EZorvanException(QStringLiteral("Невозможно сохранить файл «%1»: файл доступен только для чтения или "
                                              "открыт другой программой. Прежний файл не изменён, используйте "
                                              "\"Сохранить как...\".")
                                   .arg(shown(aFileName)));
    }

    QByteArray bytes;
    try {
        bytes = SaveToBytes();
    } catch (const std::bad_alloc&) {
        throw EZorvanException(QStringLiteral("Не удалось сохранить файл «%1»: не хватает памяти.%2")
                                   .arg(shown(aFileName), keptNote(aFileName)));
    } catch (const zorvan::Exception& error) {
        throw EZorvanException(QStringLiteral("Не удалось сохранить файл «%1»: %2%3")
                                   .arg(shown(aFileName), sentence(error.message()), keptNote(aFileName)));
    }

    try {
        zorvan::SaveFileAtomically(aFileName, bytes);
    } catch (const zorvan::SaveError& error) {
        throw EZorvanException(QStringLiteral("Не удалось сохранить файл «%1»: %2.%3")
                                   .arg(shown(aFileName), error.Reason(), error.KeptNote()));
    }
}

// ---- Loading -----------------------------------------------------------------------

void TProjectStorage::Load(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    const bool exists = info.isFile();
    if (exists && !FileIsReady(aFileName)) {
        zorvan::UserInteraction().MessageBox(TAppVer::AppName(),
            QStringLiteral("Файл: ") + aFileName
                + QStringLiteral(" имеет атрибут \"только чтение\". Сохранить изменения не получится, используйте "
                                 "\"Сохранить как...\""),
            zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
    }
    const TProjectFileFormat format = exists
        ? zorvan::storage::RecognizeFormat(zorvan::storage::ReadHeaderBytes(aFileName))
        : TProjectFileFormat::Current;
    loadTransaction(format, aFileName, [&]() -> bool {
        if (!exists) {
            // Only a regular file is read: a folder or a pipe is named for what it is.
            if (info.isDir())
                throw EZorvanException(QStringLiteral("это папка, а не файл проекта. Выберите файл проекта."));
            if (info.exists() || info.isSymLink())
                throw EZorvanException(QStringLiteral(
                    "это не обычный файл (канал, устройство, сокет или битая ссылка). Выберите файл проекта."));
            throw EZorvanException(QStringLiteral("файл не найден."));
        }
        return readFormat(format, readProjectFile(aFileName));
    });
}

void TProjectStorage::LoadFromBytes(const QByteArray& aBytes, const QString& aFileName)
{
    const TProjectFileFormat format = zorvan::storage::RecognizeFormat(aBytes.left(zorvan::storage::kHeaderBytes));
    loadTransaction(format, aFileName, [&]() -> bool { return readFormat(format, aBytes); });
}

bool TProjectStorage::readFormat(TProjectFileFormat aFormat, const QByteArray& aBytes)
{
    namespace legacy = zorvan::storage::legacy;
    IZorvanAddToProtocol* const protocol = FZorvanAddToProtocol.get();
    switch (aFormat) {
    case TProjectFileFormat::PRO: return legacy::ReadProText(aBytes, *FData, protocol, FIncomplete);
    case TProjectFileFormat::Arhiv2008: return legacy::ReadArhiv2008(aBytes, *FData, protocol);
    case TProjectFileFormat::Zorvan32: return legacy::ReadZorvan32(aBytes, *FData, protocol);
    case TProjectFileFormat::TeploXML: {
        const bool read = zorvan::storage::ReadExchangeProject(aBytes, *FData, protocol);
        FVer = 1;
        return read;
    }
    case TProjectFileFormat::Current: break;
    }
    return OpenArhivXMLBytes(aBytes);
}

template <class Read>
void TProjectStorage::loadTransaction(TProjectFileFormat aFormat, const QString& aFileName, Read&& aRead)
{
    if (!FData)
        throw zorvan::Exception(kNoProject);
    const TFormatMessages messages = messagesOf(aFormat);

    // The file is read into a project of its own; the open one is not touched until
    // the whole file has been read.
    TZorvan_Obj fresh(nullptr, nullptr);
    TZorvan_Obj* const target = FData;
    fresh.СтроитьДля(*target);
    const int previousVersion = FVer;
    FIncomplete.clear();
    bool read = false;
    QString reason;
    {
        // The readers fill FData: it is the fresh project for as long as they run.
        struct TRestore {
            TZorvan_Obj*& data;
            TZorvan_Obj* value;
            ~TRestore() { data = value; }
        } restore {FData, target};
        FData = &fresh;
        try {
            read = aRead();
        } catch (const std::bad_alloc&) {
            reason = QStringLiteral("не хватает памяти.");
        } catch (const zorvan::Exception& error) {
            reason = error.message();
        } catch (const std::exception& error) {
            reason = QString::fromLocal8Bit(error.what());
        }
    }

    if (!read) {
        FVer = previousVersion;
        ReportToProtocol(messages.failure, kTitleFailure);
        if (reason.isEmpty())
            reason = QStringLiteral("данные файла не прочитаны.");
        throw EZorvanException(
            QStringLiteral("Не удалось загрузить файл «%1»: %2").arg(shown(aFileName), sentence(reason)));
    }

    const QFileInfo info(aFileName);
    target->Clear();
    target->ПринятьСодержимое(fresh);
    // The window state stored in the file is the opened project's own.
    target->FActiveControlName = fresh.FActiveControlName;
    target->FActivePageIndex = fresh.FActivePageIndex;
    target->FAllTreeViewSelectIndex = fresh.FAllTreeViewSelectIndex;
    target->FilePoject = info.completeBaseName();
    target->FolderPoject = zorvan::WithTrailingSeparator(info.absolutePath());
    FPaths->SetPath_Object(target->FolderPoject);
    FLastFormat = aFormat;
    // A file read only in part is never reported as a success: what it lacks is said.
    if (!FIncomplete.isEmpty()) {
        ReportToProtocol(messages.success + QStringLiteral(", но ") + FIncomplete.toHtmlEscaped(), kTitleIncomplete);
    } else {
        ReportToProtocol(messages.success, kTitleSuccess);
    }
}

void TProjectStorage::ReportToProtocol(const QString& aMessage, const QString& aTitle, const QString& aSubCaption)
{
    if (aMessage.isEmpty() || !FZorvanAddToProtocol)
        return;
    QString text;
    if (!aTitle.isEmpty())
        text = QStringLiteral("<b>") + aTitle + QStringLiteral("</b><br /><hr /><br />");
    if (!aSubCaption.isEmpty() && aSubCaption != QLatin1String("nonaction"))
        text += aSubCaption + QStringLiteral("<br /><br />");
    text += aMessage;
    FZorvanAddToProtocol->AddToProtocol(text);
}

QByteArray TProjectStorage::readProjectFile(const QString& aFileName)
{
    // Deflate never shrinks data below about a thousandth; a larger file cannot hold a
    // document within the limit, and no older format comes near it.
    zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kInflateLimit);
    if (read.failure == zorvan::FileReadFailure::TooLarge)
        throw EZorvanException(QStringLiteral("файл слишком велик для файла проекта."));
    if (!read.Ok())
        throw EZorvanException(read.reason + QLatin1Char('.'));
    return std::move(read.bytes);
}

bool TProjectStorage::OpenArhivXML(const QString& aFileName)
{
    if (!QFile::exists(aFileName))
        return false;
    return OpenArhivXMLBytes(readProjectFile(aFileName));
}

bool TProjectStorage::OpenArhivXMLBytes(const QByteArray& aBytes)
{
    if (const QString refusal = zorvan::storage::NotACurrentProject(aBytes); !refusal.isEmpty())
        throw EZorvanException(refusal);
    QByteArray text = zorvan::ZlibInflate(aBytes, kInflateLimit);
    const qint64 atMostElements = CheckXmlElementCount(text);
    // The text is parsed where it lies; it lives until the document has been read.
    pugi::xml_document document;
    zorvan::xml::LoadDocumentInPlace(document, text);
    return LoadFromXML(*FData, document, atMostElements);
}
