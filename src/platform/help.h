#pragma once
// The program's help as every window reaches it. The help file and the way it opens
// belong to the program (the shell); a window below it asks for a topic here, and the
// program installs what opens it.

#include <QString>

#include <functional>

namespace zorvan {

// Opens the help at a topic (an anchor of the help file; empty for its beginning).
// Raises zorvan::Exception with the reason when it cannot.
using HelpHandler = std::function<void(const QString& aTopic)>;
void SetHelpHandler(HelpHandler aHandler);

// Opens the help at aTopic through the installed handler; raises zorvan::Exception
// when none is installed or it fails.
void ShowHelp(const QString& aTopic);

} // namespace zorvan
