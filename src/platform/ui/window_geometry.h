#pragma once
// Windows keep their size and position per user in the settings store, each under a
// subkey of the program's key named after the window ("MainForm", "HlpDlg"): Qt's saved
// geometry ("Geometry"), and the same place as the integer values "Left", "Top",
// "Width", "Height" and "Maximized", which are read when the saved geometry is missing.

#include <QString>

class QWidget;

// The settings key of a window's entry: "\SoftWare\Kelmar\Zorvan\<name>".
QString WindowGeometryKey(const QString& aName);

// Applies the stored size, position and maximized state before the window is shown.
// A missing or damaged size leaves the window's own; a stored position from which the
// window would be out of reach on every present screen leaves the window's own
// position; a size larger than the screen shrinks to it.
void RestoreWindowGeometry(QWidget* aWidget, const QString& aName);
// Stores the window's size and position (for a maximized window, the ones it returns
// to) and whether it is maximized. A store that refuses the write is ignored.
void SaveWindowGeometry(const QWidget* aWidget, const QString& aName);
