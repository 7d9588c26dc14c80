// Clipboard blocks and block files come from outside: any bytes pasted as a floor, a
// room or an enclosure block, or as a block file, into a small project must end in a
// new element or in one of our exceptions, never in a crash.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/errors.h"
#include "storage/clipboard.h"
#include "storage/project_storage.h"

namespace {

struct SmallProject {
    SmallProject()
    {
        auto konstr = std::make_unique<TOgragKonstr>();
        konstr->Name = QStringLiteral("Стена наружная");
        konstr->SetRo(3.2);
        TOgragKonstr* wall = project.AllOgragKonstr()->AddOgr(std::move(konstr));
        etaj = project.ДобавитьЭтаж();
        room = etaj->СоздатьПомещение();
        enclosure = room->ДобавитьОграждение(wall->nOgr, project.AllOgragKonstr());
    }
    TZorvan_Obj project {nullptr, nullptr};
    TEtaj* etaj = nullptr;
    TPomeshenie* room = nullptr;
    TOgragdenie* enclosure = nullptr;
};

void pasteQuietly(const std::function<void()>& aPaste)
{
    try {
        aPaste();
    } catch (const zorvan::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& format : {TClipBoardForZorvan::kFormatEtaj, TClipBoardForZorvan::kFormatPomeshenie,
             TClipBoardForZorvan::kFormatOgragdenie}) {
        SmallProject small;
        auto clipboard = std::make_shared<zorvan::storage::TMemoryClipboard>();
        auto storage = std::make_shared<TProjectStorage>(&small.project, false, nullptr);
        TClipBoardForZorvan paster(&small.project, storage, clipboard, nullptr);
        clipboard->SetRaw(format, bytes);
        pasteQuietly([&] { paster.Paste(small.enclosure); });
        pasteQuietly([&] { paster.Paste(small.room); });
    }
    SmallProject small;
    auto storage = std::make_shared<TProjectStorage>(&small.project, false, nullptr);
    TClipBoardForZorvan paster(&small.project, storage, std::make_shared<zorvan::storage::TMemoryClipboard>(), nullptr);
    pasteQuietly([&] { paster.PasteFromFileBytes(bytes, small.enclosure); });
    return 0;
}
