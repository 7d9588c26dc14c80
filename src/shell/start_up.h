#pragma once
// What the program does first, decided from its command line, and the texts the
// start-up windows read from the settings store.

#include <QString>

enum class TStartCommand {
    New, // create a new project
    Open, // show the open-file dialog of the main window
    File, // open the named project file
    Welcome, // no parameter: the welcome dialog chooses
};

// The start command for the first command-line parameter. A parameter that names an
// existing file always opens that file, so a project kept below a folder such as
// "News" or "Opening" is opened rather than mistaken for a command. Otherwise "new"
// anywhere in the parameter (any case) creates a project, then "open" anywhere shows
// the open dialog; any other text is taken for a file name.
TStartCommand ClassifyCommandLine(const QString& aFirstParameter);

// The registered company shown on the splash: the text "Company" under the family
// key, from the machine-wide settings first and from the user's when that is empty.
// Empty when neither has one.
QString ReadCompanyName();
