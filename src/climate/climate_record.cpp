#include "climate/climate_record.h"

#include "platform/errors.h"

void TFullKlimData::Assign(const TFullKlimData&)
{
    throw zorvan::Exception(QStringLiteral("Копирование климатических данных в этой версии недоступно."));
}
