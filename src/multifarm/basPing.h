#pragma once

#include <QByteArray>
#include <QString>

// One ICMP echo to a host, for the probe before the multi-farm upload.
namespace basPing {

// Status numbers of an echo that got no reply.
inline constexpr qint32 kDestinoInalcanzable = 11003;
inline constexpr qint32 kTiempoAgotado = 11010;
inline constexpr qint32 kDestinoInvalido = 11018;

// The dotted IPv4 text as one number, its first part in the lowest byte;
// 0 for a text of fewer than four parts. A fifth part, or a part that is
// not a number, throws db::Error.
quint32 ConvertirDireccion(const QString& direccion);

// Sends one echo carrying `datos` to `direccion` and waits up to
// `milisegundos` for its reply: the round-trip time in milliseconds, or
// minus the status of the failure (negative). 0 when no echo could be sent
// at all (the system lets this program open no ICMP socket). Throws as
// ConvertirDireccion does.
qint32 Ping(const QString& direccion, const QByteArray& datos, int milisegundos = 200);

}  // namespace basPing
