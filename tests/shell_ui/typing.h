#pragma once
// Typing any text as a user does: QTest's own typing knows ASCII letters only.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace zorvan::test {

// Each character is pressed and released on aWidget, the key code the upper-case letter
// as the keyboard of a Russian layout gives it.
inline void TypeKeys(QWidget* aWidget, const QString& aText)
{
    for (const QChar c : aText)
        QTest::sendKeyEvent(
            QTest::Click, aWidget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

} // namespace zorvan::test
