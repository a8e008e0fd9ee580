#pragma once

#include <QString>

#include <stdexcept>

namespace sd::data {

// Every failure of the database travels as this exception to the one application-wide
// handler. It knows whether the connection itself is gone, which is the one case the
// handler answers differently (it offers to reconnect).
class DatabaseError final : public std::runtime_error {
public:
    enum class Kind {
        ConnectFailed,  // the connection could not be opened
        ConnectionLost, // an open connection broke (server gone, network down)
        Statement,      // the server refused a statement
        Conflict,       // the row changed or vanished on another workstation since it was read
        TooLong,        // a text does not fit its column; nothing was written
        Schema,         // a result lacks a column the client needs
    };

    DatabaseError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    bool isConnectionLost() const { return m_kind == Kind::ConnectionLost || m_kind == Kind::ConnectFailed; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace sd::data
