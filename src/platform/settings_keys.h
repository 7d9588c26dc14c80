#pragma once
// The settings keys of the product family and of the program, shared by every part
// of the program and by the family's shared library.

#include <QString>

// The family key: the logo file and the settlement-list file.
inline const QString kKelmarKey = QStringLiteral("\\SoftWare\\Kelmar");
// The program's own key.
inline const QString kZorvanKey = QStringLiteral("\\SoftWare\\Kelmar\\Zorvan");
// The proxy connection.
inline const QString kProxyKey = QStringLiteral("\\SoftWare\\Kelmar\\Add\\Proxi");
