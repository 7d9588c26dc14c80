/*
 * Evaluates a typed formula by recursive descent over the text, computing the value while it
 * reads. Run calls expression for sums, which calls term for products, which calls factor for
 * signs, brackets and numbers, so multiplication binds tighter than addition. They all move the
 * shared position m_pos. A failure stores its message in m_error and returns an empty optional,
 * which each level passes up until Run turns it into the result.
 */
#include "shell/pages/arithmetic_expression.h"

#include <cmath>

#include "platform/text_format.h"

namespace {

constexpr int kMaxLength = 200;
// Limits the recursion: brackets and unary signs each go one level deeper, so 32 nested ones are
// accepted and the 33rd is refused.
constexpr int kMaxDepth = 32;

class TParser {
public:
    // Keeps a reference to the text, which must therefore outlive the parser.
    explicit TParser(const QString& aText)
        : m_text(aText)
    {
    }

    TArithmeticResult Run()
    {
        if (m_text.size() > kMaxLength)
            return fail(QStringLiteral("Выражение слишком длинное."));
        skip();
        if (atEnd())
            return fail(QStringLiteral("Введите число или выражение."));
        const std::optional<double> value = expression(0);
        // A stored message comes first, so the specific cause is reported rather than the general
        // one below.
        if (!m_error.isEmpty())
            return {std::nullopt, m_error};
        // expression stops at the first character it cannot use. Text left here is an error, such
        // as the second 5 in "5 5".
        skip();
        if (!atEnd())
            return fail(QStringLiteral("Лишний знак \"%1\" в выражении.").arg(m_text[m_pos]));
        if (!value || !std::isfinite(*value))
            return fail(QStringLiteral("Результат выражения не число."));
        return {value, QString()};
    }

private:
    TArithmeticResult fail(const QString& aError)
    {
        m_error = aError;
        return {std::nullopt, aError};
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    void skip()
    {
        while (!atEnd() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // The operator at the position, with the typographic minus, times and division signs.
    QChar peek()
    {
        // Spaces are skipped for good, so m_pos stands on the returned sign and a caller consumes
        // it with one increment. At the end a null character comes back, which matches no
        // operator.
        skip();
        if (atEnd())
            return {};
        const QChar c = m_text[m_pos];
        if (c == QChar(0x2212))
            return QLatin1Char('-');
        if (c == QChar(0x00D7))
            return QLatin1Char('*');
        if (c == QChar(0x00F7) || c == QChar(0x2236))
            return QLatin1Char('/');
        return c;
    }

    std::optional<double> expression(int aDepth)
    {
        // Works from left to right: 8-3-2 gives 5, then 3. For "3,5*4+2" the first term is already
        // 14, and adding 2 gives 16.
        std::optional<double> left = term(aDepth);
        while (left && m_error.isEmpty()) {
            const QChar op = peek();
            if (op != QLatin1Char('+') && op != QLatin1Char('-'))
                break;
            ++m_pos;
            const std::optional<double> right = term(aDepth);
            if (!right)
                return std::nullopt;
            left = op == QLatin1Char('+') ? *left + *right : *left - *right;
        }
        return left;
    }

    std::optional<double> term(int aDepth)
    {
        std::optional<double> left = factor(aDepth);
        while (left && m_error.isEmpty()) {
            const QChar op = peek();
            if (op != QLatin1Char('*') && op != QLatin1Char('/'))
                break;
            ++m_pos;
            const std::optional<double> right = factor(aDepth);
            if (!right)
                return std::nullopt;
            // Checked before dividing, so the user reads about the zero instead of the general
            // message in Run.
            if (op == QLatin1Char('/') && *right == 0) {
                fail(QStringLiteral("Деление на ноль."));
                return std::nullopt;
            }
            left = op == QLatin1Char('*') ? *left * *right : *left / *right;
        }
        return left;
    }

    std::optional<double> factor(int aDepth)
    {
        if (aDepth > kMaxDepth) {
            fail(QStringLiteral("Слишком много скобок в выражении."));
            return std::nullopt;
        }
        const QChar c = peek();
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            ++m_pos;
            // Calls factor again, so signs may be repeated: "2--3" is 2 minus -3, which is 5.
            const std::optional<double> value = factor(aDepth + 1);
            if (!value)
                return std::nullopt;
            return c == QLatin1Char('-') ? -*value : *value;
        }
        if (c == QLatin1Char('(')) {
            ++m_pos;
            const std::optional<double> value = expression(aDepth + 1);
            if (!value)
                return std::nullopt;
            // Anything but a closing bracket ends up here, so "(1 2)" is also reported as an
            // unclosed bracket.
            if (peek() != QLatin1Char(')')) {
                fail(QStringLiteral("Не закрыта скобка в выражении."));
                return std::nullopt;
            }
            ++m_pos;
            return value;
        }
        return number();
    }

    std::optional<double> number()
    {
        skip();
        const qsizetype start = m_pos;
        bool separator = false;
        while (!atEnd()) {
            const QChar c = m_text[m_pos];
            // isDigit also accepts digits of other scripts, hence the limit to ASCII.
            if (c.isDigit() && c.unicode() < 128) {
                ++m_pos;
            } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !separator) {
                // A second separator ends the number: "1.2.3" is read as 1.2, and Run then reports
                // the remaining point.
                separator = true;
                ++m_pos;
            } else {
                break;
            }
        }
        if (m_pos == start) {
            if (atEnd())
                fail(QStringLiteral("Выражение не закончено."));
            else
                fail(QStringLiteral("Недопустимый знак \"%1\": допускаются числа, + − * / и скобки.")
                         .arg(m_text[m_pos]));
            return std::nullopt;
        }
        const std::optional<double> value = zorvan::ParseFloat(m_text.mid(start, m_pos - start));
        if (!value) {
            fail(QStringLiteral("Неверное число \"%1\".").arg(m_text.mid(start, m_pos - start)));
            return std::nullopt;
        }
        return value;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace

TArithmeticResult EvaluateArithmetic(const QString& aText)
{
    return TParser(aText).Run();
}
