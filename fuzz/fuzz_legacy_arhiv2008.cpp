// The binary format of the "2008" versions, read by its own reader: any bytes are read
// or refused with our exception, and what was read survives the current project file.
#include <cstddef>
#include <cstdint>

#include "legacy_project_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zorvan::fuzz::InitLegacyFuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorvan::fuzz::FuzzLegacyReader(&zorvan::storage::legacy::ReadArhiv2008, data, size);
    return 0;
}
