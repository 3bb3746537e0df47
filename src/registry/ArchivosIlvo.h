#pragma once

#include "registry/CSeleccionIlvo.h"
#include "registry/ProductorIlvo.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class Connection;
}

// The registry's comma-separated text files, in the registry's own form:
// Windows-1252 (a character outside it as "?"), CR LF after every line,
// fields joined by a bare comma, nothing quoted.
namespace ArchivosIlvo {

// The desktop folder's "Ilvo" (RegTool::mostrar_escritorio); "" when the
// system knows no desktop.
QString Carpeta();

// Windows-1252 bytes of a text.
QByteArray Windows1252(const QString& texto);

// A day as dd/MM/yyyy.
QString DiaTexto(const QDate& d);

// A value's plain text form: a text as it is, a date dd/MM/yyyy (with its
// time of day when that is not midnight), a number with "." and no fixed
// decimals; Null gives "".
QString TextoPlano(const QVariant& valor);

// SolReg.txt: the 37-name header, then one line per ticked row in the
// order given.
extern const char* const kCabeceraSolicitud;
QByteArray SolicitudTexto(const ProductorIlvo& p, const std::vector<CSeleccionIlvo::Fila>& filas);

// InfInv.txt: the header, then one line per row of the inventory view
// (cns_SeleccionIlvoInventario, read by position) in its order.
extern const char* const kCabeceraInventario;
QByteArray InventarioTexto(const ProductorIlvo& p, db::Connection& c);

// Writes `bytes` as `ruta` readable by the owner alone, through a temporary
// file renamed over the old one (an existing file is replaced; after a
// failure it is intact). False with `error` set after a failure.
bool EscribirReemplazando(const QString& ruta, const QByteArray& bytes, QString* error = nullptr);

}  // namespace ArchivosIlvo
