#pragma once
// The project file: one zlib stream (level 1) of an XML document that carries the whole
// project object, and the reading of the older and foreign project inputs.
//
// Saving never destroys the previous file before the new one is complete: the document
// goes to a temporary file in the same folder that then replaces the old file. Loading
// never touches the open project before the file has been read completely: the file is
// read into a fresh project object, which hands its building over only on success. A
// file that cannot be read leaves the open project, its file name and folder as they
// were, reports the failure to the protocol and raises EZorvanException.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <memory>

#include <pugixml.hpp>

#include "model/paths.h"
#include "model/project.h"
#include "storage/format_recognition.h"
#include "storage/storage_base.h"
#include "storage/zorvan_xml.h"

class QIODevice;
class QObject;
class TAllOgragKonstr;
class TEtaj;
class TLayersB;
class TOgragdenie;
class TPomeshenie;
class TСекцияЗданияЛист;
class IДанЭнергоПаспорта;

class TProjectStorage : public TStorage<TZorvan_Obj>, public IZorvanXML {
public:
    // The version of the format this program writes.
    static constexpr int kCurrentVersion = 3;
    // The largest inflated document a project file may hold: several times a building
    // of 24 000 rooms (18 MiB), and what it unfolds into stays within memory.
    static constexpr qint64 kInflateLimit = qint64(32) * 1024 * 1024;
    // What one document (a project file, an undo snapshot, a clipboard or block payload)
    // may create, counted on the parsed document before any model object exists: beyond
    // any real building, and bounded so that a document at every bound together opens
    // within 500 MB (a room costs up to 4,3 KB with its floor zones, an enclosure or an
    // opening 0,4 KB, a construction 0,8 KB).
    static constexpr qint64 kMaxFloors = 10000;
    static constexpr qint64 kMaxRooms = 30000;
    static constexpr qint64 kMaxEnclosures = 250000; // enclosures and openings together
    static constexpr qint64 kMaxConstructions = 20000;
    // Every element and every attribute of a document, its constructions' layers
    // included, checked on the text before it is parsed at all: the parsed document
    // costs 64 bytes an element and 40 an attribute, whatever the model takes of them.
    static constexpr qint64 kMaxXmlElements = 500000;
    static constexpr qint64 kMaxXmlAttributes = 2000000;
    // The attributes of one element the reader reads: the widest the program writes (the
    // passport record) has 163; thousands on one element are no project's.
    static constexpr qint64 kMaxElementAttributes = 1000;

    // Raises EZorvanException when the floors (children of aFloors), the rooms, the
    // enclosures and openings below them, the rooms of aRooms, the enclosures of
    // aEnclosures and the constructions (children of each of aConstructions) exceed the
    // bounds above. Null nodes count nothing. A caller that knows the document holds at
    // most aAtMostElements elements (as CheckXmlElementCount tells) spares the walks for
    // the bounds that many elements cannot exceed; -1: not known.
    static void CheckElementCounts(const pugi::xml_node& aFloors, const pugi::xml_node& aRooms,
        const pugi::xml_node& aEnclosures, std::initializer_list<pugi::xml_node> aConstructions,
        qint64 aAtMostElements = -1);
    // Raises EZorvanException when a document text holds more elements or attributes
    // than any project; otherwise answers how many elements it holds at most (its "<"
    // signs). Every attribute has its "=".
    static qint64 CheckXmlElementCount(const QByteArray& aText);
    // Raises EZorvanException, naming the element, when aCount (the attributes of
    // aElement) exceeds kMaxElementAttributes.
    static void CheckAttributeCount(const pugi::xml_node& aElement, qint64 aCount);

    // forUndo is accepted and changes nothing; aZorvanAddToProtocol may be null.
    TProjectStorage(TZorvan_Obj* aProject, bool forUndo, std::shared_ptr<IZorvanAddToProtocol> aZorvanAddToProtocol);
    ~TProjectStorage() override;

    // Writes the project to the file (see the top of this file). Raises EZorvanException
    // when the file is read-only or held by another program, or cannot be written; the
    // old file then stays as it was. The project's Author becomes the current user.
    void Save(const QString& aFileName) override;
    // Reads the file into the project (see the top of this file) and reports the outcome
    // to the protocol sink. A read-only file is reported to the user and read all the same.
    void Load(const QString& aFileName) override;
    // Load without the file: aBytes as the content of a file named aFileName.
    void LoadFromBytes(const QByteArray& aBytes, const QString& aFileName);

    // Opens a file into an existing project through a storage of its own and answers the
    // format it was read from (anything but Current was imported). A null project raises
    // "Ошибка открытия файла! Базовый класс Zorvan, не создан!".
    static TProjectFileFormat ЗагрузитьФайл(
        const QString& aFileName, TZorvan_Obj* aProject, std::shared_ptr<IZorvanAddToProtocol> aZorvanAddToProtocol);

    // ---- The whole project as a text (see storage/project_text.h) ----
    // The document of a project file as uncompressed text; no file is touched.
    QString GetXML();
    // Reads such a text into a fresh project and hands the building over to the
    // storage's project only when the whole text was read; a text that is no project
    // raises EZorvanException and leaves the project as it was. Nothing goes to the
    // protocol, and the project's file name and folder stay.
    void SetXML(const QString& Xml);
    // The bytes of a project file, written into aStream from its current position.
    void SaveToStream(QIODevice& aStream);

    // ---- Writing ----
    // The bytes of a project file of the storage's project: the document is written
    // straight into the compressor, never built as a tree.
    QByteArray SaveToBytes();
    // The same document as UTF-8 text, uncompressed.
    QByteArray SaveToText();
    // Builds the whole document of a project as a tree (the same bytes once saved).
    void SaveToXML(TZorvan_Obj& aProject, pugi::xml_document& aDocument);
    // Each appends one element (with its subtree) to aNode.
    void SaveEtajToXML(pugi::xml_node& aNode, TEtaj& aEtaj) override;
    void SavePomeshenieToXML(pugi::xml_node& aNode, TPomeshenie& aPomeshenie) override;
    void SaveOgragdenieToXML(pugi::xml_node& aNode, TOgragdenie& aOgragdenie) override;
    void SaveDataOgrToXML(pugi::xml_node& aNode, TAllOgragKonstr& aAllOgragKonstr) override;
    void SaveСекцииЗданияToXML(pugi::xml_node& aNode, TСекцияЗданияЛист& aСекцияЗданияЛист);
    void SaveLayersToXML(pugi::xml_node& aNode, TLayersB& aLayers);
    // Appends "ДанныеЭнергоПаспорта" to the "ЭнергоПаспорт" element; nothing for a null record.
    void SaveДанныеЭнергоПаспортаToXML(pugi::xml_node& aNode, IДанЭнергоПаспорта* aДанныеЭнергоПаспорта) override;

    // ---- Reading ----
    // These read straight into the objects they are given; Load uses them on a fresh
    // project. A fault in the file raises (zorvan::Exception or one derived from it).
    bool OpenArhivXML(const QString& aFileName);
    bool OpenArhivXMLBytes(const QByteArray& aBytes);
    // aAtMostElements: see CheckElementCounts.
    bool LoadFromXML(TZorvan_Obj& aProject, const pugi::xml_document& aDocument, qint64 aAtMostElements = -1);
    void LoadDataOgrToXML(const pugi::xml_node& aNode, TAllOgragKonstr& aAllOgragKonstr) override;
    void LoadLayersFromXML(const pugi::xml_node& aNode, TLayersB& aLayers);
    void ЗагрузитьЭтажиИзXML(const pugi::xml_node& aNode, TZorvan& aProject) override;
    void ЗагрузитьЭтажИзXML(const pugi::xml_node& aNode, TEtaj& aEtaj, TAllOgragKonstr* aAllOgragKonstr) override;
    void LoadPomeshenieFromXML(
        const pugi::xml_node& aNode, TPomeshenie& aPomeshenie, TAllOgragKonstr* aAllOgragKonstr) override;
    // Reads the enclosure and creates its openings, nested as deep as the file has them
    // (up to a limit that only a damaged file exceeds).
    void LoadOgragdenieFromXML(const pugi::xml_node& aNode, TOgragdenie& aOgragdenie) override;
    void LoadСекцииЗданияToXML(const pugi::xml_node& aNode, TСекцияЗданияЛист& aСекцияЗданияЛист);
    // Nothing for a null element, an element without "ДанныеЭнергоПаспорта" or a null record.
    void LoadДанныеЭнергоПаспортаToXML(const pugi::xml_node& aNode, IДанЭнергоПаспорта* aДанныеЭнергоПаспорта);

    // Sends "<b>title</b><br /><hr /><br />" + sub-caption + message to the sink as one
    // text; nothing for an empty message or without a sink. The sub-caption is left out
    // when empty or "nonaction".
    void ReportToProtocol(const QString& aMessage, const QString& aTitle, const QString& aSubCaption = {});

    // The version of the document last read, or 3 after a document was built.
    int Ver() const { return FVer; }
    // The format of the file last read completely; Current before any.
    TProjectFileFormat LastFormat() const { return FLastFormat; }

    QObject* ActiveControl = nullptr; // kept for the main window; the storage does not use it

private:
    // Reads with aRead into a fresh project and, when that succeeded, hands the
    // building over to FData and records the file; reports either way.
    template <class Read> void loadTransaction(TProjectFileFormat aFormat, const QString& aFileName, Read&& aRead);
    // The reader of the format (storage/legacy for the older ones) over the whole file.
    bool readFormat(TProjectFileFormat aFormat, const QByteArray& aBytes);
    // The whole file, bounded by kInflateLimit.
    static QByteArray readProjectFile(const QString& aFileName);
    // A floor's rooms and values, its numbering settings already in place.
    void loadFloor(const pugi::xml_node& aNode, TEtaj& aEtaj, TAllOgragKonstr* aAllOgragKonstr);
    void loadPolRec(const pugi::xml_node& aNode, TPomeshenie& aPomeshenie);
    void loadOgragdenie(const pugi::xml_node& aNode, TOgragdenie& aOgragdenie, int aDepth);

    std::shared_ptr<IZorvanAddToProtocol> FZorvanAddToProtocol;
    std::unique_ptr<TPathForZorvan> FPaths;
    // The texts rooms and enclosures repeat, read once per storage and shared.
    zorvan::xml::TextCache FTexts;
    int FVer = kCurrentVersion;
    TProjectFileFormat FLastFormat = TProjectFileFormat::Current;
    // What the last file read lacked, when it was read only in part; empty otherwise.
    QString FIncomplete;
};
