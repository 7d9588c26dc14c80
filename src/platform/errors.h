#pragma once
// The general exception of the program: a message written for the user.

#include <QString>

#include <stdexcept>

namespace zorvan {

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// An index outside the range of a list.
class ArgumentOutOfRange : public Exception {
public:
    using Exception::Exception;
};

} // namespace zorvan
