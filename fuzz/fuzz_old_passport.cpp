// Old SNiP passport files ("*.en") are headerless runs of tagged sections with counted
// texts: the reader must take any bytes without crashing, reading past the end or
// throwing, refuse a damaged file whole with one protocol line, and whatever it read
// must survive the XML form of the project file.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "passport_snip/energo_pasp.h"
#include "passport_snip/passport_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ResetEnergoPaspUnitState();
    TZorvan_Enrgo_Pasp pasp(nullptr);
    TEnergoPasGridSet grids;
    pasp.Grids = &grids;
    pasp.FAdrZdan = QStringLiteral("прежний");
    const bool complete = pasp.LoadFormOldBytes(bytes);
    if (pasp.Protokol.size() != (complete ? 0 : 1))
        std::abort();
    // A refused file changes nothing of the passport.
    if (!complete && (pasp.FAdrZdan != QStringLiteral("прежний") || !pasp.MasterEn()->Zorvan_Energo_Okn_List.empty()))
        std::abort();
    // Window records come from the file: each costs at least 60 bytes after the 5 of
    // its section's tag and count.
    const size_t records = pasp.MasterEn()->Zorvan_Energo_Okn_List.size();
    if (records > 0 && records * 60 + 5 > size)
        std::abort();

    pasp.Grids = nullptr;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Zorvan");
    SaveEnergoPaspElement(root, pasp);
    const std::unique_ptr<TZorvan_Enrgo_Pasp> back = LoadEnergoPaspElement(root.first_child(), nullptr);
    if (back->FAdrZdan != pasp.FAdrZdan || back->FUkazOtvIsp != pasp.FUkazOtvIsp)
        std::abort();
    return 0;
}
