/* The exports of the shared library Dravex: the one declaration that the library,
 * the program's binding (src/shell/dravex_binding) and the test stand-ins all
 * include, so that the three cannot drift apart.
 *
 * C linkage and the platform's default calling convention. Texts are zero-terminated
 * code page 1251 strings in buffers the program allocates and frees; the library
 * never keeps a pointer past the call. aOwner is the native window id of the
 * program's main window (0 for none); the library's dialogs are modal to it and the
 * exports run on the program's main thread.
 */
#ifndef ZORVAN_DRAVEX_EXPORTS_H
#define ZORVAN_DRAVEX_EXPORTS_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* The library marks its exports visible; everything else in it stays hidden. */
#if defined(DRAVEX_BUILDING_LIBRARY)
#define DRAVEX_API __attribute__((visibility("default")))
#else
#define DRAVEX_API
#endif

/* Sizes of the buffers the program hands over; each keeps room for the zero. */
#define DRAVEX_NAME_BUFFER_SIZE 500
#define DRAVEX_PROMPT_BUFFER_SIZE 200
#define DRAVEX_ABOUT_BUFFER_SIZE 250
#define DRAVEX_REPLS_BUFFER_SIZE 250

#ifdef __cplusplus
extern "C" {
#endif

/* Asks for the name and folder of a new object. *aName is a DRAVEX_NAME_BUFFER_SIZE
 * buffer holding the start path; on OK the library writes at most 499 bytes and a
 * zero into that same buffer and returns true; on cancel it leaves the buffer alone
 * and returns false. *aPrompt (DRAVEX_PROMPT_BUFFER_SIZE) is only read. The program
 * passes aFlag true and both words 0. */
DRAVEX_API bool NameObj(char** aName, char** aPrompt, bool aFlag, uint32_t aWord1, uint32_t aWord2, uintptr_t aOwner);

/* The about box: aInfo (the information line) and aYears ("1979-<year> (<version
 * id>)") are DRAVEX_ABOUT_BUFFER_SIZE buffers, aProduct is the product key "Zorvan";
 * all only read. */
DRAVEX_API bool About(const char* aInfo, const char* aProduct, const char* aYears, uintptr_t aOwner);

/* Every export catches whatever goes wrong inside and answers false (About: true);
 * without a QApplication on the calling thread no dialog is shown. */

/* The replace dialog. *aFind (in: the text offered first; out: the text to find) and
 * *aRepl (out: the replacement) are DRAVEX_REPLS_BUFFER_SIZE buffers: the library writes
 * at most 249 bytes and a zero into each, cutting a longer text (every code page 1251
 * character is one byte, so the cut falls on a character boundary). *aAll receives
 * whether the replacement applies to all rows. The texts and the flag are written
 * however the dialog ends; true when the user chose "Заменить". */
DRAVEX_API bool Repls(char** aFind, char** aRepl, bool* aAll);

/* The library's settlement list, opaque to the caller: valid until the next call of
 * GetKlimatDataList or Klim. KlimatDataList loads it from the user's list file (a
 * missing or damaged file is reported to the user) and hands it out; null on failure. */
typedef struct DravexKlimatList DravexKlimatList;
DRAVEX_API DravexKlimatList* KlimatDataList(void);

/* The caller's settlement list, filled through the list's own XML text form: the
 * library calls receive once with the whole list file's text (UTF-8, aSize bytes, not
 * zero-terminated, valid only during the call); the caller reads it into its own list.
 * The library never touches the caller's objects. */
typedef struct DravexKlimatListSink {
    void* context;
    void (*receive)(void* aContext, const char* aXml, size_t aSize);
} DravexKlimatListSink;
/* Loads the list, hands its text to aList and releases the library's list. */
DRAVEX_API bool GetKlimatDataList(DravexKlimatListSink* aList);

/* The settlement-list editor on the library's list, modal; releases the list afterwards.
 * True when the list was saved to a file in the editor ("Готово" or "Сохранить"). */
DRAVEX_API bool Klim(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORVAN_DRAVEX_EXPORTS_H */
