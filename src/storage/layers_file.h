#pragma once
// One enclosure composition as a file of its own (".zorvanogr", a zlib stream of a small
// XML document) and as a block on the clipboard (the same document uncompressed).
//
// The document:
//
//   <KELMAR_LAYERS_FOR_WALLS>
//     <Layers Author="…" pomVlaj="…" tipzdan="…" ИмяОграждения="…" otnvlapom="55"
//             tempRoom="20" tempOut="-26" Av="8,7" An="23" tOtPer="-3,1" OtPerSut="214"
//             tC="5" КоэфОднородн="1" ТемпОтопитПериод="-3,1">
//       <sl slName="Кирпич" slLamda="0,7" slTols="380"/>   <!-- room side first -->
//     </Layers>
//   </KELMAR_LAYERS_FOR_WALLS>
//
// Numbers are written with ","; "," and "." are both read, an empty number reads as 0. A
// number no composition can hold (no number, NaN, an infinity, a humidity outside 0 to
// 100 %, a temperature below absolute zero, a heating period outside 0 to 366 days, a
// negative coefficient, conductivity or thickness) refuses the whole document.
// Files and clipboard blocks are outside input: the file and the inflated document are
// capped, the parser expands no entities and reads no DTD, and nothing of the
// composition changes until the whole document has been read.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include "layers/layer_composition.h"
#include "storage/clipboard.h"
#include "storage/storage_base.h"

namespace zorvan {
class IFileDialogs;
}

class TStorageSloiData : public TStorage<TLayersB> {
public:
    static const QString kFileExt; // ".zorvanogr"
    static const QString kDefaultFileName; // "состав ограждения.zorvanogr"
    static const QString kFileFilter; // "Описание состава ограждения|*.zorvanogr"
    static const QString kRootName; // "KELMAR_LAYERS_FOR_WALLS"
    // The clipboard block's format and the text line that goes with it.
    static const QString kClipboardFormat; // "application/x-zorvan-layers"
    static const QString kClipboardText; // "Буфер содержит: Zorvan - Данные об ограждении"
    // The largest file and the largest document accepted: a composition is a few
    // hundred bytes, so this is far beyond any real one and far below harm.
    static constexpr qint64 kMaxSize = qint64(4) * 1024 * 1024;

    // aLayers is not owned; aDialogs (not owned) answers Save and Load, may be nullptr
    // when only the file and XML operations are used.
    explicit TStorageSloiData(TLayersB* aLayers, zorvan::IFileDialogs* aDialogs = nullptr);

    // The save dialog starting in aFilePath, proposing kDefaultFileName; on a chosen
    // name, SaveToFile. Nothing on cancel.
    void Save(const QString& aFilePath) override;
    // The open dialog starting in aFilePath; on a chosen file, LoadFromFile. Nothing on
    // cancel.
    void Load(const QString& aFilePath) override;
    // The same, telling whether a file was written or read (false: cancelled).
    bool SaveWithDialog(const QString& aFilePath);
    bool LoadWithDialog(const QString& aFilePath);

    // A chosen name keeps its extension only when it is exactly ".zorvanogr"; any other
    // name gets ".zorvanogr" appended.
    static QString WithFileExt(const QString& aFileName);

    // Writes the composition (its author becomes the current user) through the atomic
    // save; a failure raises SaveError and leaves a previous file as it was.
    void SaveToFile(const QString& aFileName);
    // Reads a file (bounded) and fills the composition. A file that is no zlib stream,
    // no XML or holds no composition raises EZorvanException with a Russian message and
    // leaves the composition as it was.
    void LoadFromFile(const QString& aFileName);
    void LoadFromFileBytes(const QByteArray& aFileBytes, const QString& aFileName = {});

    // The document of the composition.
    void ToXML(pugi::xml_document& aDocument);
    // Writes the conditions and the layers into aNode (the "Layers" element); true.
    bool SaveToXML(pugi::xml_node aNode);
    // Fills the composition from the "Layers" child of the document element: false, with
    // the composition cleared, when there is none.
    bool FromXML(const pugi::xml_document& aDocument);
    // Clears the composition and reads aNode into it; false for a null element. A number
    // no composition can hold raises EZorvanException naming it and its layer, before
    // anything of the composition changes.
    bool LoadFromXML(const pugi::xml_node& aNode);

    // The composition's document as bytes, uncompressed (the clipboard block).
    QByteArray ToBytes();

private:
    zorvan::IFileDialogs* FDialogs;
};

// Copy and paste of a composition through the clipboard (the clipboard operations of the
// heat-engineering calculation).
namespace zorvan::storage {

// Puts the composition's document under kClipboardFormat together with the text line.
void КопироватьВБуфер(TLayersB& aLayers, IZorvanClipboard& aClipboard);
// True when the clipboard holds a composition block.
bool ЕстьСоставВБуфере(const IZorvanClipboard& aClipboard);
// Replaces aLayers by the clipboard's composition and answers true; false, changing
// nothing, when the clipboard holds no composition block. A block over the size cap,
// no XML or without a composition raises EZorvanException and changes nothing.
bool ВставитьИзБуфера(TLayersB& aLayers, const IZorvanClipboard& aClipboard);

} // namespace zorvan::storage
