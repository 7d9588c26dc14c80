#pragma once
// The program's binding of the shared library Dravex. The program does not link the
// library: every use loads it from the program's own folder, binds one export by
// name, calls it and unloads it again, so nothing of the library stays in the process
// between uses. Main thread only (the library's dialogs are modal on its event loop).
// The library's exports are declared once, in dravex/dravex_exports.h.

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>

#include "dravex/dravex_exports.h"

class QLibrary;

// The library's file, looked up only in the program's own folder (never by a bare
// name through the system's search order or the current folder).
inline constexpr char kDravexLibraryFileName[] = "libDravex.so";

// Codes kept in `fdwErr` when the library does not load.
inline constexpr std::uint16_t kDravexErrorNotFound = 126; // no library file: silent
inline constexpr std::uint16_t kDravexErrorDamaged = 1157; // a file that does not load: told

// The exports' types, taken from their declarations.
using TDravexNameObjFunc = decltype(&NameObj);
using TDravexAboutFunc = decltype(&About);

// One object per use: the constructor loads the library (and tells the user once when
// a present file cannot be loaded), the destructor unloads it.
class TLibraryDravex {
public:
    TLibraryDravex();
    ~TLibraryDravex();
    TLibraryDravex(const TLibraryDravex&) = delete;
    TLibraryDravex& operator=(const TLibraryDravex&) = delete;

    // The address of the export `aNameFunct`, or nullptr when the library is not
    // loaded or has no such export.
    QFunctionPointer Get_FUNC(const char* aNameFunct) const;

    bool IsLoaded() const { return fhDLLInst != nullptr; }
    // 0 when the library loaded, else kDravexErrorNotFound or kDravexErrorDamaged.
    std::uint16_t ErrorCode() const { return fdwErr; }
    // The message prepared by a failed load (already shown), empty otherwise.
    const QString& Comment() const { return fComment; }

    // Asks the user for the name and folder of a new object, offering `aСтарыйПуть`
    // first. The path the user confirmed, or an empty text when the library or its
    // export is missing or the user cancelled.
    static QString ИмяНовогоОбъекта(const QString& aСтарыйПуть);
    // Shows the about box with the information line `aInfo` and the years text made
    // of `aYear` and the version identifier `aAppVerID`; without the library file, a
    // plain message box of the program's own with the same two texts.
    static void ОПрограмме(const QString& aInfo, const QString& aYear, const QString& aAppVerID);

    // The native window id of the program's main window, which owns the library's
    // dialogs (0, the default, for none). Set by the main window.
    static void SetOwnerWindow(std::uintptr_t aOwner);
    static std::uintptr_t OwnerWindow();

    // Full path of the library file in the program's folder; empty when the program's
    // folder is unknown or not absolute.
    static QString LibraryPath();

private:
    std::uint16_t fdwErr = 0;
    std::unique_ptr<QLibrary> fhDLLInst; // the loaded library, null when loading failed
    QString fComment;
};
