#pragma once
// The base of every storage that keeps one object of the program as an XML document,
// usually in a zlib-compressed file: compression of whole streams, the author's user
// name, the tolerant reading of reals written with "," or ".", and the typed
// attribute reader on the element a concrete reader is looking at.

#include <QChar>
#include <QIODevice>
#include <QString>

#include <pugixml.hpp>

#include "platform/system_user.h"
#include "platform/xml.h"
#include "platform/zlib_stream.h"

using TCompressionLevel = zorvan::CompressionLevel;

namespace zorvan::storage {

// The parts of the base that do not depend on the stored type.
void CompressStream(QIODevice& source, QIODevice& target, TCompressionLevel level);
void DecompressStream(QIODevice& source, QIODevice& target, qint64 maxSize = kDefaultInflateLimit);
double IsDouble(const QString& aValue, QChar separator);
bool FileIsReady(const QString& FileName);

} // namespace zorvan::storage

template <class T> class TStorage {
public:
    // Keeps the object without owning it; the storage's decimal separator is ",".
    explicit TStorage(T* aProject)
        : FData(aProject)
        , FS(QLatin1Char(','))
    {
    }
    virtual ~TStorage() = default;
    TStorage(const TStorage&) = delete;
    TStorage& operator=(const TStorage&) = delete;

    // A concrete storage writes FData to the file / reads the file into FData.
    virtual void Save(const QString& FileName) = 0;
    virtual void Load(const QString& aFileName) = 0;

    // The whole source, from its start, deflated onto the target at the target's
    // position; the target is left after the compressed data.
    void ComressStream(QIODevice& source, QIODevice& target, TCompressionLevel level)
    {
        zorvan::storage::CompressStream(source, target, level);
    }
    // The whole source, from its start, inflated onto the target. Raises ZlibError for
    // data that is not zlib, is truncated, or inflates past the size cap; the target
    // then receives nothing.
    void DecompressStream(QIODevice& source, QIODevice& target) { zorvan::storage::DecompressStream(source, target); }

    // The login name of the user who runs the program; false with an empty text when
    // it cannot be had.
    static bool GetCurrentUserName(QString& aName) { return zorvan::CurrentUserName(aName); }

    // A real from text: a text without the storage's separator gets every "," and "."
    // turned into it first, so "1.5" and "1,5" are 1.5 and "1.234,5" is no number.
    // 0 for anything that is no number.
    double IsDouble(const QString& aValue) const { return zorvan::storage::IsDouble(aValue, FS); }

    // True when the file exists, is writable and nobody holds a lock on it.
    static bool FileIsReady(const QString& FileName) { return zorvan::storage::FileIsReady(FileName); }

    // A real from text with "," or "."; false, never an exception, for no number.
    static bool VarIsDouble(const QString& V, double& Value) { return zorvan::xml::VarIsDouble(V, Value); }

    // The typed attribute reader: see platform/xml.h. A null element reads as absent.
    template <zorvan::xml::ReadableAttribute V>
    static zorvan::xml::ReadResult<V> ReadAttribute(
        const char* name, const pugi::xml_node& element, zorvan::xml::ReadMode mode = zorvan::xml::ReadMode::Strict)
    {
        return zorvan::xml::ReadAttribute<V>(element, name, mode);
    }
    template <zorvan::xml::ReadableAttribute V>
    static zorvan::xml::ReadResult<V> ReadAttribute(
        const QString& name, const pugi::xml_node& element, zorvan::xml::ReadMode mode = zorvan::xml::ReadMode::Strict)
    {
        return zorvan::xml::ReadAttribute<V>(element, name.toUtf8().constData(), mode);
    }
    // The same on the element the storage is reading now (FAttrNode).
    template <zorvan::xml::ReadableAttribute V>
    zorvan::xml::ReadResult<V> ReadAttr(
        const char* name, zorvan::xml::ReadMode mode = zorvan::xml::ReadMode::Strict) const
    {
        return ReadAttribute<V>(name, FAttrNode, mode);
    }

protected:
    T* FData;
    pugi::xml_node FAttrNode;

public:
    QChar FS;
};
