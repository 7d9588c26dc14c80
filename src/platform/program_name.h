#pragma once
// The program's name, as its windows, messages and questions are titled.

#include <QString>

namespace zorvan {

inline const QString kProgramName = QStringLiteral("Zorvan");

} // namespace zorvan
