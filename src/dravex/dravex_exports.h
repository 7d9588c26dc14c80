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

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* Sizes of the buffers the program hands over; each keeps room for the zero. */
#define DRAVEX_NAME_BUFFER_SIZE 500
#define DRAVEX_PROMPT_BUFFER_SIZE 200
#define DRAVEX_ABOUT_BUFFER_SIZE 250

#ifdef __cplusplus
extern "C" {
#endif

/* Asks for the name and folder of a new object. *aName is a DRAVEX_NAME_BUFFER_SIZE
 * buffer holding the start path; on OK the library writes at most 499 bytes and a
 * zero into that same buffer and returns true; on cancel it leaves the buffer alone
 * and returns false. *aPrompt (DRAVEX_PROMPT_BUFFER_SIZE) is only read. The program
 * passes aFlag true and both words 0. */
bool NameObj(char** aName, char** aPrompt, bool aFlag, uint32_t aWord1, uint32_t aWord2, uintptr_t aOwner);

/* The about box: aInfo (the information line) and aYears ("1979-<year> (<version
 * id>)") are DRAVEX_ABOUT_BUFFER_SIZE buffers, aProduct is the product key "Zorvan";
 * all only read. */
bool About(const char* aInfo, const char* aProduct, const char* aYears, uintptr_t aOwner);

#ifdef __cplusplus
}
#endif

#endif /* ZORVAN_DRAVEX_EXPORTS_H */
