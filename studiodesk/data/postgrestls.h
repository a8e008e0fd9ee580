#pragma once

#include "studiodesk/data/connectionsettings.h"

#include <QString>

#include <optional>

// Encryption of a PostgreSQL connection: what libpq is told, and what its refusals mean
// for the administrator. A workstation never sends its role password to a server that
// does not prove itself: TLS is required and the password check must be SCRAM with
// channel binding, which ties it to the server's certificate.
namespace sd::data {

struct TlsOptions {
    // For QSqlDatabase::setConnectOptions: sslmode, sslrootcert (when set) and
    // channel_binding, each value quoted so that none can add an option of its own.
    QString options;
    // Not empty: the settings cannot be handed to libpq (the CA file is missing, or its
    // name holds a character the driver would change); do not connect.
    QString refusal;
};

// A relative CA file is taken from the working folder, where Config.ini lies.
TlsOptions postgresTlsOptions(const ConnectionSettings &settings);

enum class TlsFailure {
    NoTls,       // the server offers no TLS
    NoScram,     // the server checks the password other than by SCRAM, so no channel binding
    Certificate, // the certificate is not signed by the CA file
    HostName,    // the certificate is made out to another name
    NoCaFile,    // a verifying mode without a CA file, or one that holds no certificate
};

// What libpq's message of a failed connection says about encryption, in English or in
// libpq's Chinese; nullopt when it is about something else.
std::optional<TlsFailure> tlsFailure(const QString &libpqText);

// What happened and what the administrator does about it, in Chinese.
QString tlsAdvice(TlsFailure failure, const ConnectionSettings &settings);

} // namespace sd::data
