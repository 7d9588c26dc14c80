#pragma once
// Copy and paste of single floors, rooms and enclosures (with their openings) through
// the clipboard and through block files (".zorvanbox", a zlib stream of the block).
//
// A block is a small XML document: the element as the project file writes it and,
// next to it, the whole construction catalogue of the source project. Pasting reads
// the block into new elements of the target project and binds them to the target's
// catalogue: a construction of the same name with Ro and Ru within 0.01 is reused,
// anything else is added as a copy. A pasted room takes the number a new room of its
// floor would take (its own only when rooms are numbered by hand).
//
// Constructions that come with a block keep their number only when the target
// catalogue has never handed that number out (it is at or above the counter) and no
// element of the target still carries it; otherwise they take a fresh number from the
// counter. An enclosure whose construction was deleted keeps that construction's
// number, so a pasted construction must never slip into such a number and silently
// bind the orphaned enclosure.
//
// Clipboard data and block files are outside input: the clipboard payload and the
// inflated block are capped, and a paste that fails for any reason leaves the project
// as it was (the elements it had begun to create are removed again).

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/paths.h"
#include "storage/zorvan_xml.h"

namespace zorvan::storage {

// The system clipboard as the block copier sees it. SetBlock replaces the whole
// content by the block under its format together with the plain text line.
class IZorvanClipboard {
public:
    virtual ~IZorvanClipboard() = default;
    virtual void SetBlock(const QString& aFormat, const QByteArray& aData, const QString& aText) = 0;
    virtual bool HasFormat(const QString& aFormat) const = 0;
    // The bytes under the format; empty when there are none.
    virtual QByteArray Data(const QString& aFormat) const = 0;
    virtual QString Text() const = 0;
};

// The clipboard in memory: for tests and for runs without a window system.
class TMemoryClipboard : public IZorvanClipboard {
public:
    void SetBlock(const QString& aFormat, const QByteArray& aData, const QString& aText) override;
    bool HasFormat(const QString& aFormat) const override;
    QByteArray Data(const QString& aFormat) const override;
    QString Text() const override;

    // Replaces the content by raw data under one format (what another program may leave).
    void SetRaw(const QString& aFormat, const QByteArray& aData);
    void Clear();

private:
    std::map<QString, QByteArray> m_data;
    QString m_text;
};

// The file dialogs of the block files. An empty answer means the dialog was cancelled.
// aFilter is given as "description|*.ext".
class IBlockFileDialogs {
public:
    virtual ~IBlockFileDialogs() = default;
    virtual QString SaveFileName(const QString& aFolder, const QString& aFilter, const QString& aProposedName) = 0;
    virtual QString OpenFileName(const QString& aFolder, const QString& aFilter) = 0;
};

} // namespace zorvan::storage

class TClipBoardForZorvan {
public:
    // The names of the three block formats on the clipboard.
    static const QString kFormatEtaj; // "Zorvan_ET_Data"
    static const QString kFormatPomeshenie; // "Zorvan_PM_Data"
    static const QString kFormatOgragdenie; // "Zorvan_OG_Data"
    static const QString kBlockFileExt; // ".zorvanbox"
    static const QString kBlockFileFilter; // "Блок данных для Zorvan|*.zorvanbox"
    // The largest block accepted from the clipboard, and the largest a block file may
    // inflate to: far beyond any real floor, far below harm.
    static constexpr qint64 kMaxBlockSize = qint64(32) * 1024 * 1024;

    // aZorvan is not owned; the clipboard and the dialogs are shared with the window.
    TClipBoardForZorvan(TZorvan* aZorvan, std::shared_ptr<IZorvanXML> aZorvanXML,
        std::shared_ptr<zorvan::storage::IZorvanClipboard> aClipboard,
        std::shared_ptr<zorvan::storage::IBlockFileDialogs> aDialogs);
    ~TClipBoardForZorvan();
    TClipBoardForZorvan(const TClipBoardForZorvan&) = delete;
    TClipBoardForZorvan& operator=(const TClipBoardForZorvan&) = delete;

    // A floor, room, enclosure or opening onto the clipboard; nothing for anything else.
    void Copy(TZorvanint* aObj);
    // The same into a block file chosen in the save dialog; nothing on cancel.
    void CopyToFile(TZorvanint* aObj);
    // The new floor, room or enclosure, or nullptr when the clipboard holds no block.
    TZorvanint* Paste(TZorvanint* aTarget);
    // The last element pasted from the chosen block file; nullptr on cancel or when the
    // file holds no known section.
    TZorvanint* PasteFromFile(TZorvanint* aTarget);
    // The bytes of a block file (compressed) pasted as PasteFromFile pastes the file.
    TZorvanint* PasteFromFileBytes(const QByteArray& aFileBytes, TZorvanint* aTarget);
    // The clipboard's text line.
    QString GetNameDataOfClipBoard() const;

    void CopyEtajToClipBoard(TEtaj& aEtaj);
    void CopyPomeshenieToClipBoard(TPomeshenie& aPomeshenie);
    void CopyOgragdenieToClipBoard(TOgragdenie& aOgragdenie);
    void CopyEtajToFile(TEtaj& aEtaj);
    void CopyPomeshenieToFile(TPomeshenie& aPomeshenie);
    void CopyOgragdenieToFile(TOgragdenie& aOgragdenie);

    TEtaj* PasteEtajFromClipBoard();
    TPomeshenie* PastePomeshenieFromClipBoard();
    TOgragdenie* PasteOgragdenieFromClipBoard();
    // Loads the block under aFormat into aDocument; false when the clipboard has none.
    // Raises EZorvanException for a block over the size cap and the XML layer's error
    // for one that is no XML.
    bool LoadData(const QString& aFormat, pugi::xml_document& aDocument);

    // The proposed name of a block file: " a - b - c", made safe as a file name (no
    // folder separators or control characters, no leading dot), ending in ".zorvanbox".
    static QString MakeBlockFileName(const QString& aFirst, const QString& aSecond, const QString& aThird);

    template <class T> static bool IsOfType(const TZorvanint* aObj)
    {
        return aObj && dynamic_cast<const T*>(aObj) != nullptr;
    }

    // The catalogue of the block last pasted.
    TAllOgragKonstr& ScratchCatalogue() { return FAllOgragKonstr; }

private:
    TEtaj* PasteFloorBlock(const pugi::xml_node& aBlock);
    TPomeshenie* PasteRoomBlock(const pugi::xml_node& aBlock);
    TOgragdenie* PasteEnclosureBlock(const pugi::xml_node& aBlock);
    void CollectEnclosures(TZorvanint& aElement, std::vector<TOgragdenie*>& aList);
    void AttachConstructions(const std::vector<TOgragdenie*>& aList);

    void buildEtajBlock(TEtaj& aEtaj, pugi::xml_document& aDocument);
    void buildPomeshenieBlock(TPomeshenie& aPomeshenie, pugi::xml_document& aDocument);
    void buildOgragdenieBlock(TOgragdenie& aOgragdenie, pugi::xml_document& aDocument);
    void writeBlockFile(const pugi::xml_document& aDocument, const QString& aProposedName);
    QString projectFileName() const;
    void beginPaste(TZorvanint* aTarget);
    // Runs aPaste; when it raises, removes the element it had created and the
    // constructions it had added, restores the counter and raises again.
    template <class Step> auto transaction(Step&& aStep);

    std::shared_ptr<IZorvanXML> FZorvanXML;
    TZorvan* FZorvan_Obj;
    TAllOgragKonstr FAllOgragKonstr;
    std::unique_ptr<TPathForZorvan> FPaths;
    std::shared_ptr<zorvan::storage::IZorvanClipboard> FClipboard;
    std::shared_ptr<zorvan::storage::IBlockFileDialogs> FDialogs;
    TZorvanint* fDataFromPaste = nullptr;
    // The elements the paste in progress has created in the project, for the rollback.
    std::vector<TElement*> fCreatedNodes;
};
