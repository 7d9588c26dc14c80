#pragma once
// The name of the user who runs the program (recorded as the author of files).

#include <QString>

namespace zorvan {

// True with the login name; false with an empty text when it cannot be had.
bool CurrentUserName(QString& aName);

} // namespace zorvan
