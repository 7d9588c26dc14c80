#pragma once
// A simple arithmetic expression as a user types it into a number cell ("3,5*4+2"):
// numbers with "," or "." as the decimal separator, + − * /, unary signs and brackets.
// Anything else is refused with a message that says what is wrong; the text is never
// handed to a script engine.

#include <QString>

#include <optional>

struct TArithmeticResult {
    std::optional<double> value;
    // Empty with a value; else what is wrong, in Russian.
    QString error;
};

TArithmeticResult EvaluateArithmetic(const QString& aText);
