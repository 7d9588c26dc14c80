#pragma once
// Code page 1251 texts of the older files and of the shared library's buffers.

#include <QByteArray>
#include <QString>

namespace zorvan {

QByteArray ToCp1251(const QString& text);
QString FromCp1251(const QByteArray& bytes);
// Up to the first zero byte (or the whole array when there is none).
QString FromCp1251Z(const QByteArray& bytes);

} // namespace zorvan
