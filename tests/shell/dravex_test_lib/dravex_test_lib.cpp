// A stand-in for the shared library Dravex for the binding's tests. It shows no
// dialog: it appends what it receives to the file named by DRAVEX_TEST_LOG, one
// record per line with tab-separated fields, and answers from the environment:
//   DRAVEX_TEST_ANSWER  NameObj confirms with this text (bytes as given, code page
//                       1251); unset, NameObj answers "cancelled"
//   DRAVEX_TEST_THROW   set: NameObj throws
// Records: "load" and "unload" when the library is mapped and unmapped,
//   "NameObj <name> <prompt> <flag> <word1> <word2> <owner>" and
//   "About <info> <product> <years> <owner>".
// Plain C facilities only, so that nothing keeps the library mapped after the
// binding unloads it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "dravex/dravex_exports.h"

namespace {

constexpr std::size_t kNameBufferSize = DRAVEX_NAME_BUFFER_SIZE;

void Record(const char* text)
{
    const char* path = std::getenv("DRAVEX_TEST_LOG");
    if (path == nullptr || *path == '\0')
        return;
    if (std::FILE* file = std::fopen(path, "ab")) {
        std::fputs(text, file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

__attribute__((constructor)) void OnLoad()
{
    Record("load");
}

__attribute__((destructor)) void OnUnload()
{
    Record("unload");
}

} // namespace

#if DRAVEX_TEST_UNRESOLVED
// Defined nowhere: the library links, but cannot be loaded with every symbol bound.
extern "C" void DravexTestFunctionDefinedNowhere();
#endif

#if DRAVEX_TEST_EXPORTS

extern "C" bool NameObj(
    char** aName, char** aPrompt, bool aFlag, std::uint32_t aWord1, std::uint32_t aWord2, std::uintptr_t aOwner)
{
#if DRAVEX_TEST_UNRESOLVED
    DravexTestFunctionDefinedNowhere();
#endif
    char record[2048];
    std::snprintf(record, sizeof record, "NameObj\t%s\t%s\t%d\t%lu\t%lu\t%llu", *aName, *aPrompt, aFlag ? 1 : 0,
        static_cast<unsigned long>(aWord1), static_cast<unsigned long>(aWord2),
        static_cast<unsigned long long>(aOwner));
    Record(record);

    if (std::getenv("DRAVEX_TEST_THROW") != nullptr)
        throw std::runtime_error("NameObj failed");
    const char* answer = std::getenv("DRAVEX_TEST_ANSWER");
    if (answer == nullptr)
        return false;
    // The caller's buffer holds 500 bytes: at most 499 of the answer and the zero.
    std::size_t length = std::strlen(answer);
    if (length > kNameBufferSize - 1)
        length = kNameBufferSize - 1;
    std::memcpy(*aName, answer, length);
    (*aName)[length] = '\0';
    return true;
}

extern "C" bool About(const char* aInfo, const char* aProduct, const char* aYears, std::uintptr_t aOwner)
{
    char record[2048];
    std::snprintf(record, sizeof record, "About\t%s\t%s\t%s\t%llu", aInfo, aProduct, aYears,
        static_cast<unsigned long long>(aOwner));
    Record(record);
    return true;
}

#else

// Something to export, so that the library is otherwise ordinary.
extern "C" int DravexTestNothing()
{
    return 0;
}

#endif
