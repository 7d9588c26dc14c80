#pragma once
// Installs the passport's windows for the passport variants (SetEnPaspWindows): the
// wizard runs modally over the program's active window.
void InstallEnPaspWindows();
