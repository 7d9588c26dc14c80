/*
 * Copies a floor, a room or an enclosure as an XML block to the clipboard or to a compressed file,
 * and pastes such blocks back into the project. A block carries the copied element and the
 * project's construction catalogue, because enclosures refer to constructions by number and those
 * numbers may mean something else in the receiving project. Pasting notes the target, checks and
 * parses the block, creates the elements inside a transaction, and finally moves their enclosures
 * from the block's catalogue to the project's. The target, the block's catalogue and the list of
 * created nodes are members shared by these steps, so beginPaste has to come before a paste step.
 */
#include "storage/clipboard.h"

#include <QFile>
#include <QFileInfo>

#include "model/editing.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/atomic_save.h"
#include "platform/file_dialogs.h"
#include "platform/file_read.h"
#include "platform/folders.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "platform/xml.h"
#include "platform/zlib_stream.h"
#include "storage/project_storage.h"

namespace zorvan::storage {

void TMemoryClipboard::SetBlock(const QString& aFormat, const QByteArray& aData, const QString& aText)
{
    // The old block must go first: Paste takes the first format it finds, so a floor left here
    // would win over a room copied after it.
    m_data.clear();
    m_data[aFormat] = aData;
    m_text = aText;
}

bool TMemoryClipboard::HasFormat(const QString& aFormat) const
{
    return m_data.count(aFormat) > 0;
}

QByteArray TMemoryClipboard::Data(const QString& aFormat) const
{
    const auto it = m_data.find(aFormat);
    // An absent format and a format stored with no data both give an empty array; HasFormat tells
    // them apart.
    return it == m_data.end() ? QByteArray() : it->second;
}

QString TMemoryClipboard::Text() const
{
    return m_text;
}

void TMemoryClipboard::SetRaw(const QString& aFormat, const QByteArray& aData)
{
    m_data.clear();
    m_data[aFormat] = aData;
    // Raw data comes without a description, and the text of the previous block must not be shown
    // for it.
    m_text.clear();
}

void TMemoryClipboard::Clear()
{
    m_data.clear();
    m_text.clear();
}

} // namespace zorvan::storage

// On the clipboard each kind of block has its own format name. Block files share one extension,
// and what they hold is told from the sections inside.
const QString TClipBoardForZorvan::kFormatEtaj = QStringLiteral("Zorvan_ET_Data");
const QString TClipBoardForZorvan::kFormatPomeshenie = QStringLiteral("Zorvan_PM_Data");
const QString TClipBoardForZorvan::kFormatOgragdenie = QStringLiteral("Zorvan_OG_Data");
const QString TClipBoardForZorvan::kBlockFileExt = QStringLiteral(".zorvanbox");
const QString TClipBoardForZorvan::kBlockFileFilter = zorvan::FileFilter({zorvan::FileKind::DataBlock});

namespace {

const char* const kRootEtaj = "KELMAR_Zorvan_FLOORS_DATA";
const char* const kRootPomeshenie = "KELMAR_Zorvan_POMESHENIE_DATA";
const char* const kRootOgragdenie = "KELMAR_Zorvan_OGRAGDENIE_DATA";
// Copying writes these section names and pasting looks them up, so both sides depend on the same
// constants. Changing one makes blocks saved earlier unreadable.
const char* const kSectionEtaj = "Floors";
const char* const kSectionPomeshenie = "Rooms";
const char* const kSectionOgragdenie = "WALLS_DOORS_WINDOWS";
const char* const kSectionOgr = "OGR";

// The longest proposed block-file name before its extension, in characters: well
// inside the 255 bytes a file name may have, Cyrillic included.
constexpr int kMaxBlockNameLength = 100;
// Floor-zone constructions live in the room's own catalogue under these numbers; a
// pasted construction never takes one of them in the project catalogue.
constexpr int kFirstFloorZoneNumber = 9001;

// Marked noreturn because callers go on to use the pointer they have just checked, with no return
// after the call.
[[noreturn]] void raiseWrongTarget()
{
    throw EZorvanException(QStringLiteral(
        "Ошибка определения объекта для вставки! Или к этому объекту нельзя добавить содержимое буфера"));
}

[[noreturn]] void raiseUnknownBlock()
{
    throw zorvan::Exception(QStringLiteral("Ошибка распознания блока для вставки!"));
}

// Adds the declaration before the root, as XML requires, and returns the section node. The
// builders reach the root again through document_element() to append the catalogue as a sibling of
// that section.
pugi::xml_node startBlock(pugi::xml_document& aDocument, const char* aRoot, const char* aSection)
{
    zorvan::xml::AddDeclaration(aDocument);
    return aDocument.append_child(aRoot).append_child(aSection);
}

// A floor-zone enclosure is bound to its room's own catalogue and stays so.
bool isFloorZone(const TOgragdenie& aOgragdenie)
{
    // The catalogues are compared by address, not by content: the enclosure has to point at the
    // very catalogue of its room's floor record. One that has an owning enclosure, such as an
    // opening, does not count as a floor zone.
    const TPomeshenie* room = aOgragdenie.Pomeshenie;
    return room && !aOgragdenie.OgragdenieOwner && room->PolRec()
        && aOgragdenie.AllOgragKonstr() == room->PolRec()->PolOgragKonstr();
}

// Whether an enclosure of the tree below aNode, other than those listed, carries aNumber
// against aCatalogue.
bool numberInUse(
    const TElement* aNode, int aNumber, const TAllOgragKonstr* aCatalogue, const std::vector<TOgragdenie*>& aExcept)
{
    // A node of another type has no children to walk, which ends the recursion on that branch. A
    // null node ends here too, as dynamic_cast gives null for it.
    const auto* tree = dynamic_cast<const TZorvanTreeElement*>(aNode);
    if (!tree)
        return false;
    for (const auto& child : tree->Children()) {
        // The number alone is not enough, since the same number in a room's floor catalogue means
        // another construction. The search also goes below each enclosure, so openings are
        // covered.
        if (TOgragdenie* enclosure = AsOgragdenie(child.get())) {
            if (enclosure->nOgr() == aNumber && enclosure->AllOgragKonstr() == aCatalogue
                && std::find(aExcept.begin(), aExcept.end(), enclosure) == aExcept.end())
                return true;
        }
        if (numberInUse(child.get(), aNumber, aCatalogue, aExcept))
            return true;
    }
    return false;
}

} // namespace

TClipBoardForZorvan::TClipBoardForZorvan(TZorvan* aZorvan, std::shared_ptr<IZorvanXML> aZorvanXML,
    std::shared_ptr<zorvan::storage::IZorvanClipboard> aClipboard,
    std::shared_ptr<zorvan::storage::IBlockFileDialogs> aDialogs)
    : FZorvanXML(std::move(aZorvanXML))
    , FZorvan_Obj(aZorvan)
    , FPaths(std::make_unique<TPathForZorvan>())
    , FClipboard(std::move(aClipboard))
    , FDialogs(std::move(aDialogs))
{
    // The members are tested, as the arguments have been moved from by now. The file dialogs may
    // be missing: copying to a file and pasting from one then do nothing.
    if (!FZorvan_Obj || !FZorvanXML || !FClipboard)
        throw EZorvanException(QStringLiteral("Буфер обмена Zorvan: не задан проект или буфер обмена."));
}

TClipBoardForZorvan::~TClipBoardForZorvan() = default;

// ---- Copying -------------------------------------------------------------------------

void TClipBoardForZorvan::Copy(TZorvanint* aObj)
{
    // An object of another type, or null, matches no branch and leaves the clipboard as it was.
    if (auto* etaj = dynamic_cast<TEtaj*>(aObj))
        CopyEtajToClipBoard(*etaj);
    else if (auto* room = dynamic_cast<TPomeshenie*>(aObj))
        CopyPomeshenieToClipBoard(*room);
    else if (auto* enclosure = dynamic_cast<TOgragdenie*>(aObj))
        CopyOgragdenieToClipBoard(*enclosure);
}

void TClipBoardForZorvan::CopyToFile(TZorvanint* aObj)
{
    if (auto* etaj = dynamic_cast<TEtaj*>(aObj))
        CopyEtajToFile(*etaj);
    else if (auto* room = dynamic_cast<TPomeshenie*>(aObj))
        CopyPomeshenieToFile(*room);
    else if (auto* enclosure = dynamic_cast<TOgragdenie*>(aObj))
        CopyOgragdenieToFile(*enclosure);
}

void TClipBoardForZorvan::buildEtajBlock(TEtaj& aEtaj, pugi::xml_document& aDocument)
{
    pugi::xml_node section = startBlock(aDocument, kRootEtaj, kSectionEtaj);
    FZorvanXML->SaveEtajToXML(section, aEtaj);
    pugi::xml_node ogr = aDocument.document_element().append_child(kSectionOgr);
    // The project's whole catalogue is passed on, not just the constructions this floor uses.
    // Pasting can then look up whatever number an enclosure of the block carries.
    FZorvanXML->SaveDataOgrToXML(ogr, *FZorvan_Obj->AllOgragKonstr());
}

void TClipBoardForZorvan::buildPomeshenieBlock(TPomeshenie& aPomeshenie, pugi::xml_document& aDocument)
{
    pugi::xml_node section = startBlock(aDocument, kRootPomeshenie, kSectionPomeshenie);
    FZorvanXML->SavePomeshenieToXML(section, aPomeshenie);
    pugi::xml_node ogr = aDocument.document_element().append_child(kSectionOgr);
    FZorvanXML->SaveDataOgrToXML(ogr, *FZorvan_Obj->AllOgragKonstr());
}

void TClipBoardForZorvan::buildOgragdenieBlock(TOgragdenie& aOgragdenie, pugi::xml_document& aDocument)
{
    pugi::xml_node section = startBlock(aDocument, kRootOgragdenie, kSectionOgragdenie);
    FZorvanXML->SaveOgragdenieToXML(section, aOgragdenie);
    pugi::xml_node ogr = aDocument.document_element().append_child(kSectionOgr);
    FZorvanXML->SaveDataOgrToXML(ogr, *FZorvan_Obj->AllOgragKonstr());
}

void TClipBoardForZorvan::CopyEtajToClipBoard(TEtaj& aEtaj)
{
    pugi::xml_document document;
    buildEtajBlock(aEtaj, document);
    const QString text = zorvan::Format(QStringLiteral("В буфере: Zorvan - данные %s %s %s %d отметка: %2.2f"),
        {"об", "этаже", ":", aEtaj.Number(), aEtaj.Otmetka()});
    // The document is built and turned into bytes before SetBlock runs, so a failure on the way
    // leaves the previous clipboard content in place.
    FClipboard->SetBlock(kFormatEtaj, zorvan::xml::SaveDocument(document), text);
}

void TClipBoardForZorvan::CopyPomeshenieToClipBoard(TPomeshenie& aPomeshenie)
{
    pugi::xml_document document;
    buildPomeshenieBlock(aPomeshenie, document);
    const QString text = zorvan::Format(
        QStringLiteral("В буфере: Zorvan - данные %s %s %s"), {"о помещении", aPomeshenie.Nomer(), aPomeshenie.name()});
    FClipboard->SetBlock(kFormatPomeshenie, zorvan::xml::SaveDocument(document), text);
}

void TClipBoardForZorvan::CopyOgragdenieToClipBoard(TOgragdenie& aOgragdenie)
{
    pugi::xml_document document;
    buildOgragdenieBlock(aOgragdenie, document);
    const QString text = zorvan::Format(QStringLiteral("В буфере: Zorvan - данные %s %s %s"),
        {"об ограждении", QString::number(aOgragdenie.nOgr()), aOgragdenie.Name()});
    FClipboard->SetBlock(kFormatOgragdenie, zorvan::xml::SaveDocument(document), text);
}

namespace {

// Block files are offered in the project's folder, the one it was last saved to; the
// program's projects folder while it has none.
QString BlockFolder(const TZorvan& aProject, TPathForZorvan& aPaths)
{
    // A relative path would be resolved against the current directory of the process, and a saved
    // folder may have been deleted or moved since. In both cases the dialog opens in the projects
    // folder instead.
    const QString folder = zorvan::TrimText(aProject.FolderPoject);
    if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
        return zorvan::WithTrailingSeparator(folder);
    return aPaths.Path_Object();
}

} // namespace

QString TClipBoardForZorvan::projectFileName() const
{
    // Only the last suffix is cut: "Дом.v2.zorvan" gives "Дом.v2". A project without a file gives
    // an empty string.
    return QFileInfo(FZorvan_Obj->FilePoject).completeBaseName();
}

void TClipBoardForZorvan::CopyEtajToFile(TEtaj& aEtaj)
{
    pugi::xml_document document;
    buildEtajBlock(aEtaj, document);
    writeBlockFile(document,
        MakeBlockFileName(
            projectFileName(), zorvan::Format(QStringLiteral("этаж %d"), {aEtaj.Number()}), aEtaj.Comment));
}

void TClipBoardForZorvan::CopyPomeshenieToFile(TPomeshenie& aPomeshenie)
{
    pugi::xml_document document;
    buildPomeshenieBlock(aPomeshenie, document);
    writeBlockFile(document,
        MakeBlockFileName(projectFileName(), zorvan::Format(QStringLiteral("помещение %s"), {aPomeshenie.Nomer()}),
            aPomeshenie.name()));
}

void TClipBoardForZorvan::CopyOgragdenieToFile(TOgragdenie& aOgragdenie)
{
    pugi::xml_document document;
    buildOgragdenieBlock(aOgragdenie, document);
    writeBlockFile(document,
        MakeBlockFileName(projectFileName(), zorvan::Format(QStringLiteral("(%d)"), {aOgragdenie.nOgr()}),
            УбратьHTMLТеги(aOgragdenie.Name())));
}

void TClipBoardForZorvan::writeBlockFile(const pugi::xml_document& aDocument, const QString& aProposedName)
{
    if (!FDialogs)
        return;
    const QString fileName
        = FDialogs->SaveFileName(BlockFolder(*FZorvan_Obj, *FPaths), kBlockFileFilter, aProposedName);
    if (fileName.isEmpty())
        return;
    // Compression waits until a file has been chosen, so a cancelled dialog costs nothing more
    // than building the document.
    const QByteArray bytes
        = zorvan::ZlibCompress(zorvan::xml::SaveDocument(aDocument), zorvan::CompressionLevel::Fastest);
    // The save error is turned into the exception type the other failures of this class use,
    // keeping its reason and its note in the message.
    try {
        zorvan::SaveFileAtomically(fileName, bytes);
    } catch (const zorvan::SaveError& error) {
        throw EZorvanException(QStringLiteral("Не удалось записать блок данных в файл %1: %2.%3")
                                   .arg(fileName, error.Reason(), error.KeptNote()));
    }
}

// Joins the three parts and makes the result usable as a file name. "Дом", "этаж 2" and "1/2"
// become " Дом - этаж 2 - 1_2.zorvanbox". An empty part keeps its dashes.
QString TClipBoardForZorvan::MakeBlockFileName(const QString& aFirst, const QString& aSecond, const QString& aThird)
{
    const QString name = zorvan::Format(QStringLiteral(" %s - %s - %s"), {aFirst, aSecond, aThird});
    QString safe;
    safe.reserve(name.size());
    for (const QChar ch : name) {
        // Control characters and line or paragraph separators, which a name typed by the user may
        // contain, become spaces, while characters that Windows forbids in file names become
        // underscores. Each is replaced one for one, so the length does not change here.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.category() == QChar::Other_Control
            || ch.category() == QChar::Separator_Line || ch.category() == QChar::Separator_Paragraph)
            safe += QLatin1Char(' ');
        else if (QStringLiteral("/\\:*?\"<>|").contains(ch))
            safe += QLatin1Char('_');
        else
            safe += ch;
    }
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    // A last part that already ends in the extension would otherwise get it twice, because the
    // extension is always added at the end.
    if (safe.endsWith(kBlockFileExt, Qt::CaseInsensitive))
        safe.chop(kBlockFileExt.size());
    if (safe.size() > kMaxBlockNameLength) {
        // The length counts UTF-16 units, so the cut may fall inside a surrogate pair. If unit 100
        // is the first half of a pair, it is dropped as well and 99 units remain.
        safe.truncate(kMaxBlockNameLength);
        if (safe.at(safe.size() - 1).isHighSurrogate())
            safe.chop(1);
    }
    return safe + kBlockFileExt;
}

// ---- Pasting -------------------------------------------------------------------------

QString TClipBoardForZorvan::GetNameDataOfClipBoard() const
{
    return FClipboard->Text();
}

// Has to run before the paste steps: they read the target from the member set here. The block's
// catalogue is emptied so that a number is not matched to a construction left from the previous
// paste. The three FromClipBoard methods do not call it themselves.
void TClipBoardForZorvan::beginPaste(TZorvanint* aTarget)
{
    fDataFromPaste = aTarget;
    FAllOgragKonstr.Clear();
}

// Runs a paste step and, if it throws, takes back what the step created before passing the
// exception on. It depends on steps adding each new node to fCreatedNodes right after creating it.
// Calls must not be nested, since an inner one would clear the list the outer one is filling.
template <class Step> auto TClipBoardForZorvan::transaction(Step&& aStep)
{
    TAllOgragKonstr& catalogue = *FZorvan_Obj->AllOgragKonstr();
    const int count = catalogue.Count();
    const int counter = catalogue.NOgrCount;
    fCreatedNodes.clear();
    try {
        auto result = aStep();
        fCreatedNodes.clear();
        return result;
    } catch (...) {
        // The created nodes go first, newest before oldest, because their enclosures may carry
        // numbers of the constructions removed next.
        for (auto it = fCreatedNodes.rbegin(); it != fCreatedNodes.rend(); ++it)
            TEditingZorvan::УдалитьОграждение(*it);
        fCreatedNodes.clear();
        // The catalogue is cut from its end back to the old size: with 12 constructions before and
        // 14 now, index 13 goes and then index 12. The counter is then put back, so a failed paste
        // uses up no numbers.
        while (catalogue.Count() > count)
            catalogue.Remove(catalogue.Items(catalogue.Count() - 1));
        catalogue.NOgrCount = counter;
        throw;
    }
}

TZorvanint* TClipBoardForZorvan::Paste(TZorvanint* aTarget)
{
    beginPaste(aTarget);
    // The formats are tried from the largest element to the smallest, and the first one present
    // decides. A floor needs no target, as it is added to the project itself.
    if (FClipboard->HasFormat(kFormatEtaj))
        return PasteEtajFromClipBoard();
    if (FClipboard->HasFormat(kFormatPomeshenie))
        return PastePomeshenieFromClipBoard();
    if (FClipboard->HasFormat(kFormatOgragdenie)) {
        // Nothing selected is an ordinary user mistake, so it is answered with a warning and a
        // null result, not with an exception.
        if (!aTarget) {
            zorvan::UserInteraction().MessageBox(TAppVer::AppName(),
                QStringLiteral("Ограждение нельзя добавлять к пустоте, выбирите или создайте помещение."),
                zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
            return nullptr;
        }
        return PasteOgragdenieFromClipBoard();
    }
    return nullptr;
}

namespace {

// A block holds the same kinds of elements as a project, within the same bounds.
void checkBlockCounts(const pugi::xml_node& aBlock)
{
    TProjectStorage::CheckElementCounts(aBlock.child(kSectionEtaj), aBlock.child(kSectionPomeshenie),
        aBlock.child(kSectionOgragdenie), {aBlock.child(kSectionOgr)});
}

} // namespace

bool TClipBoardForZorvan::LoadData(const QString& aFormat, pugi::xml_document& aDocument)
{
    // False means only that the format is absent, which callers turn into a null result. A block
    // that is present but too large or malformed raises an exception instead.
    if (!FClipboard->HasFormat(aFormat))
        return false;
    QByteArray data = FClipboard->Data(aFormat);
    if (data.size() > kMaxBlockSize)
        throw EZorvanException(
            QStringLiteral("Данные в буфере обмена слишком велики для блока Zorvan (%1 байт).").arg(data.size()));
    // The system may hand the block over in a larger memory block; the document ends
    // at the first zero byte.
    const qsizetype end = data.indexOf('\0');
    if (end >= 0)
        data.truncate(end);
    // The elements are counted on the raw bytes, before the parser builds a tree of them in
    // memory.
    TProjectStorage::CheckXmlElementCount(data);
    zorvan::xml::LoadDocument(aDocument, data);
    checkBlockCounts(aDocument.document_element());
    return true;
}

TEtaj* TClipBoardForZorvan::PasteEtajFromClipBoard()
{
    pugi::xml_document document;
    if (!LoadData(kFormatEtaj, document))
        return nullptr;
    // The block has been parsed and checked by now, outside the transaction, so a bad one raises
    // while the project is still untouched. The room and enclosure versions follow the same order.
    return transaction([&] { return PasteFloorBlock(document.document_element()); });
}

TPomeshenie* TClipBoardForZorvan::PastePomeshenieFromClipBoard()
{
    pugi::xml_document document;
    if (!LoadData(kFormatPomeshenie, document))
        return nullptr;
    return transaction([&] { return PasteRoomBlock(document.document_element()); });
}

TOgragdenie* TClipBoardForZorvan::PasteOgragdenieFromClipBoard()
{
    pugi::xml_document document;
    if (!LoadData(kFormatOgragdenie, document))
        return nullptr;
    return transaction([&] { return PasteEnclosureBlock(document.document_element()); });
}

TZorvanint* TClipBoardForZorvan::PasteFromFile(TZorvanint* aTarget)
{
    if (!FDialogs)
        return nullptr;
    const QString fileName = FDialogs->OpenFileName(BlockFolder(*FZorvan_Obj, *FPaths), kBlockFileFilter);
    if (fileName.isEmpty())
        return nullptr;
    // The limit is handed to the reader, so an oversized file is reported as such and gets its own
    // message below.
    const zorvan::FileRead read = zorvan::ReadRegularFile(fileName, kMaxBlockSize);
    if (read.failure == zorvan::FileReadFailure::TooLarge)
        throw EZorvanException(QStringLiteral("Файл %1 слишком велик для блока данных Zorvan.").arg(fileName));
    if (!read.Ok())
        throw EZorvanException(
            QStringLiteral("Не удалось открыть файл блока данных %1: %2.").arg(fileName, read.reason));
    return PasteFromFileBytes(read.bytes, aTarget);
}

TZorvanint* TClipBoardForZorvan::PasteFromFileBytes(const QByteArray& aFileBytes, TZorvanint* aTarget)
{
    // Checked here as well because this method can be called with bytes that did not come through
    // PasteFromFile.
    if (aFileBytes.size() > kMaxBlockSize)
        throw EZorvanException(QStringLiteral("Файл слишком велик для блока данных Zorvan."));
    // A file of another kind is named for what it is, never pasted as nothing.
    const auto foreign = [](const QString& aWhy) {
        return EZorvanException(QStringLiteral("Файл не является блоком данных Zorvan: %1. Выберите файл *.zorvanbox, "
                                               "сохранённый программой.")
                                    .arg(aWhy));
    };
    QByteArray text;
    try {
        // The same limit applies to the unpacked text, which can be many times larger than the
        // file.
        text = zorvan::ZlibInflate(aFileBytes, kMaxBlockSize);
    } catch (const zorvan::ZlibError& error) {
        throw foreign(QStringLiteral("его данные не распаковываются (%1)").arg(error.message()));
    }
    TProjectStorage::CheckXmlElementCount(text);
    pugi::xml_document document;
    try {
        zorvan::xml::LoadDocument(document, text);
    } catch (const zorvan::xml::XmlError& error) {
        throw foreign(QStringLiteral("его содержимое повреждено (%1)").arg(error.message()));
    }
    const pugi::xml_node block = document.document_element();
    // A floor section is enough by itself, but the room and enclosure sections must contain an
    // element: their paste steps raise when it is missing. The same tests choose the steps below.
    if (!block.child(kSectionEtaj) && !block.child(kSectionPomeshenie).child("Pomeshenie")
        && !block.child(kSectionOgragdenie).child("Ogragdenie"))
        throw foreign(QStringLiteral("в нём нет ни этажа, ни помещения, ни ограждения"));
    checkBlockCounts(block);
    // The target and the block's catalogue are replaced only now, once the file has passed the
    // checks above.
    beginPaste(aTarget);
    // Every section of the file is pasted, or none: one transaction over them all.
    return transaction([&] {
        // The result is the element pasted last. With several sections, all steps work from the
        // same aTarget, so a room goes to the target's floor and not to a floor pasted just before
        // it.
        TZorvanint* result = nullptr;
        if (block.child(kSectionEtaj))
            result = PasteFloorBlock(block);
        if (block.child(kSectionPomeshenie).child("Pomeshenie"))
            result = PasteRoomBlock(block);
        if (block.child(kSectionOgragdenie).child("Ogragdenie"))
            result = PasteEnclosureBlock(block);
        return result;
    });
}

TEtaj* TClipBoardForZorvan::PasteFloorBlock(const pugi::xml_node& aBlock)
{
    const pugi::xml_node section = aBlock.child(kSectionEtaj);
    if (!section)
        raiseUnknownBlock();
    TEtaj* etaj = FZorvan_Obj->ДобавитьЭтаж();
    // Recorded before anything is loaded into the floor, so that a failure during loading removes
    // the half-filled floor too.
    fCreatedNodes.push_back(etaj->Element);
    for (pugi::xml_node element = section.first_child(); element; element = element.next_sibling())
        if (element.type() == pugi::node_element)
            FZorvanXML->ЗагрузитьЭтажИзXML(element, *etaj, &FAllOgragKonstr);
    // Loading the floor only ties its enclosures to the block's catalogue. The constructions have
    // to be in it before AttachConstructions looks the numbers up.
    FZorvanXML->LoadDataOgrToXML(aBlock.child(kSectionOgr), FAllOgragKonstr);
    std::vector<TOgragdenie*> list;
    CollectEnclosures(*etaj, list);
    AttachConstructions(list);
    return etaj;
}

TPomeshenie* TClipBoardForZorvan::PasteRoomBlock(const pugi::xml_node& aBlock)
{
    if (!IsOfType<TEtaj>(fDataFromPaste) && !IsOfType<TPomeshenie>(fDataFromPaste)
        && !IsOfType<TOgragdenie>(fDataFromPaste))
        raiseWrongTarget();
    // The target need not be a floor: for a room or an enclosure the floor is looked up from its
    // node, and the copy is added there.
    TEtaj* etaj = TEditingZorvan::НайтиЭтаж(fDataFromPaste->Element);
    if (!etaj)
        raiseWrongTarget();
    const pugi::xml_node element = aBlock.child(kSectionPomeshenie).child("Pomeshenie");
    if (!element)
        raiseUnknownBlock();
    TPomeshenie* room = etaj->СоздатьПомещение();
    fCreatedNodes.push_back(room->Element);
    // The copy is a new room of the floor and is numbered as one: keeping the block's
    // number would give the floor the same number twice. Without automatic numbering a
    // new room has no number, and the copy keeps the one the user gave the original.
    const QString nomer = room->Nomer();
    FZorvanXML->LoadPomeshenieFromXML(element, *room, &FAllOgragKonstr);
    // If the floor gave the new room the number 105 and the block says 102, loading overwrites it
    // with 102 and this puts 105 back.
    if (!nomer.isEmpty())
        room->SetNomer(nomer);
    FZorvanXML->LoadDataOgrToXML(aBlock.child(kSectionOgr), FAllOgragKonstr);
    std::vector<TOgragdenie*> list;
    CollectEnclosures(*room, list);
    AttachConstructions(list);
    return room;
}

TOgragdenie* TClipBoardForZorvan::PasteEnclosureBlock(const pugi::xml_node& aBlock)
{
    // The block is read first into a free-standing enclosure with a node of its own, so
    // that its openings are read as its children.
    const pugi::xml_node section = aBlock.child(kSectionOgragdenie);
    const pugi::xml_node element = section.child("Ogragdenie");
    if (!section || !element)
        raiseUnknownBlock();
    // The temporary node belongs to this function and is freed on every way out, including the
    // exceptions below. The enclosure starts out tied to the block's catalogue, where its number
    // has its original meaning.
    auto pastedNode = std::make_unique<TZorvanTreeElement>(new TOgragdenie(&FAllOgragKonstr));
    TOgragdenie& pasted = *AsOgragdenie(pastedNode.get());
    FZorvanXML->LoadOgragdenieFromXML(element, pasted);
    FZorvanXML->LoadDataOgrToXML(aBlock.child(kSectionOgr), FAllOgragKonstr);

    TAllOgragKonstr* catalogue = FZorvan_Obj->AllOgragKonstr();
    const QString P = pasted.Name();
    const bool pastedIsOpening = TEditingZorvan::ЭтоПроем(P);
    TOgragdenie* result = nullptr;
    // Stays null when an opening is pasted, and the floor synchronisation at the end is then
    // skipped.
    TPomeshenie* room = nullptr;
    // With an enclosure as target, an opening is created inside it, while any other enclosure is
    // added beside it in the same room. The refusals come before anything is created, so they
    // leave nothing to undo.
    if (auto* target = dynamic_cast<TOgragdenie*>(fDataFromPaste)) {
        const QString T = target->Name();
        const bool pastedTakesOpenings = TEditingZorvan::МожноВставитьПроемВОгражд(P);
        if (pastedIsOpening && !TEditingZorvan::МожноВставитьПроемВОгражд(T))
            throw EZorvanException(zorvan::Format(
                QStringLiteral("Ошибка! Проём находящийся в буфере (%s) нельзя добавить к этому ограждению (%s)"),
                {P, T}));
        if (pastedTakesOpenings && pastedIsOpening)
            throw EZorvanException(
                zorvan::Format(QStringLiteral("Ошибка! Проём находящийся в буфере (%s) нельзя вставить"), {P}));
        if (pastedIsOpening) {
            result = target->СоздатьПроем();
        } else {
            room = target->Pomeshenie;
            if (!room)
                raiseWrongTarget();
            result = room->ДобавитьОграждение(pasted.nOgr(), catalogue);
        }
    } else if (auto* targetRoom = dynamic_cast<TPomeshenie*>(fDataFromPaste)) {
        // A room takes no opening directly, since an opening has to sit in an enclosure.
        if (pastedIsOpening)
            throw EZorvanException(zorvan::Format(
                QStringLiteral("Ошибка! Проём находящийся в буфере (%s) нельзя вставить в помещение (%s), его можно "
                               "добавить только к ограждению"),
                {P, targetRoom->Caption()}));
        room = targetRoom;
        result = room->ДобавитьОграждение(pasted.nOgr(), catalogue);
    } else {
        raiseWrongTarget();
    }
    fCreatedNodes.push_back(result->Element);

    result->Assign(pasted);
    // Set after Assign, so that the result ends up tied to the project's catalogue whatever Assign
    // copied from the temporary enclosure.
    result->SetAllOgragKonstr(catalogue);
    // The result is listed by hand because CollectEnclosures gathers only what lies below the
    // element it is given.
    std::vector<TOgragdenie*> list {result};
    CollectEnclosures(*result, list);
    AttachConstructions(list);
    // An enclosure under a floor-zone number becomes that zone of its new room.
    if (room)
        room->СинхронизАвтоПол();
    return result;
}

// Walks the subtree depth first, listing an enclosure before the ones below it. It also ties each
// listed enclosure to the project's catalogue, so it must run before AttachConstructions, which
// sets numbers to be read against that catalogue.
void TClipBoardForZorvan::CollectEnclosures(TZorvanint& aElement, std::vector<TOgragdenie*>& aList)
{
    const auto* node = dynamic_cast<const TZorvanTreeElement*>(aElement.Element);
    if (!node)
        return;
    for (const auto& child : node->Children()) {
        TZorvanint* element = ElementOf(child.get());
        if (!element)
            continue;
        if (auto* enclosure = dynamic_cast<TOgragdenie*>(element)) {
            // Tested before the catalogue is switched, as the test compares catalogues and would
            // fail afterwards. Skipping a zone skips everything below it as well.
            if (isFloorZone(*enclosure))
                continue;
            enclosure->SetAllOgragKonstr(FZorvan_Obj->AllOgragKonstr());
            aList.push_back(enclosure);
        }
        CollectEnclosures(*element, aList);
    }
}

// Gives each listed enclosure the project number of its construction. The number is looked up in
// the block's catalogue, an equal construction is sought in the project's, and a copy is added
// only if there is none. Enclosures sharing a construction therefore add it once, and so does
// pasting the same block again.
void TClipBoardForZorvan::AttachConstructions(const std::vector<TOgragdenie*>& aList)
{
    TAllOgragKonstr& catalogue = *FZorvan_Obj->AllOgragKonstr();
    for (TOgragdenie* enclosure : aList) {
        const TOgragKonstr* source = FAllOgragKonstr.SeekOgrN(enclosure->nOgr());
        if (!source) {
            // Keeps its number, now read against the project's catalogue.
            enclosure->SetnOgr(enclosure->nOgr());
            continue;
        }
        // Equality is judged by name, Ro and Ru, not by number, because the two catalogues number
        // their constructions independently.
        TOgragKonstr* konstr = catalogue.SeekOgrRoRu(source->Name, source->Ro(), source->Ru);
        if (!konstr) {
            auto copy = std::make_unique<TOgragKonstr>();
            copy->Assign(*source);
            // The block's number is kept only when the catalogue never handed it out and
            // no enclosure of the project still carries it (see the top of the header).
            const int number = source->nOgr;
            // With the counter at 20, a free number 25 is kept, while 12 is not, even if free now,
            // as it may have been handed out before. The listed enclosures are left out of the
            // search because they already point at the project's catalogue and still carry the
            // block's numbers.
            const bool keep = number >= catalogue.NOgrCount && number < kFirstFloorZoneNumber
                && !catalogue.SeekOgrN(number) && !numberInUse(FZorvan_Obj->Floors(), number, &catalogue, aList);
            copy->nOgr = keep ? number : -1;
            konstr = catalogue.AddOgr(std::move(copy));
            // The counter moves past the kept number, so 25 makes it 26. A construction numbered
            // 22 that comes later in the same block is then below the counter and gets another
            // number.
            if (keep)
                catalogue.NOgrCount = number + 1;
        }
        // The number is read back from the catalogue entry, which may be an existing construction
        // or a copy that did not keep the block's number.
        enclosure->SetnOgr(konstr->nOgr);
    }
}
