/*
 * Takes the whole fixed block at once, then decodes each value from its own slice, so the reader
 * ends just past the block whatever the fields hold. A block cut short throws before any climate
 * field changes. Number texts go through LegacyInt and LegacyReal, which put the given default in
 * place of text that does not parse.
 */
#include "storage/legacy/climate_block.h"

#include "climate/climate_record.h"
#include "platform/text_format.h"
#include "storage/legacy/byte_reader.h"

namespace zorvan::storage::legacy {

int LegacyInt(const QString& aText, int aDefault)
{
    return ParseInt(aText).value_or(aDefault);
}

double LegacyReal(const QString& aText, double aDefault)
{
    return ParseFloat(aText, DecimalSeparators::Comma).value_or(aDefault);
}

void ReadClimateBlock(TByteReader& aReader, TFullKlimData& aClimate)
{
    const QByteArrayView block = aReader.Bytes(kClimateBlockBytes);
    // Each field: its offset and size in the block; a short string fills the size.
    const auto text = [&block](int aOffset, int aSize) {
        TByteReader field(block.sliced(aOffset, aSize));
        // One byte of each slice is the length, so the 31-byte name holds at most 30 characters.
        return field.ShortString(aSize - 1);
    };
    aClimate.НаселенныйПункт = text(0, 31);
    aClimate.БарометрическоеДавление = LegacyInt(text(31, 14), 1013);
    aClimate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = LegacyInt(text(45, 14), -22);
    aClimate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = static_cast<float>(LegacyReal(text(59, 7), 3));
    aClimate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = LegacyInt(text(66, 7), 100);
    aClimate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8
        = static_cast<float>(LegacyReal(text(73, 7), 100));
    aClimate.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца = LegacyInt(text(80, 7), 55);
    aClimate.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца = LegacyInt(text(87, 7), 55);
    // This field ends at offset 101; the remaining 59 bytes are consumed but not decoded.
    aClimate.ЛетоТемператураВоздухаОбеспеченностью099 = static_cast<float>(LegacyReal(text(94, 7), 22));
}

} // namespace zorvan::storage::legacy
