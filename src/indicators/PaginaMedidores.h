#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The open farm's start page as gauges: one per active dashboard chart,
// with its scale, colour bands, suffix and value, computed when shown.
namespace PaginaMedidores {

struct Banda {
    qint64 minimo = 0;
    qint64 maximo = 0;
    qint64 color = 0;  // Color.Color, 0xRRGGBB
};

struct Medidor {
    QString sigla;
    QString descripcion;
    qint64 inferior = 0;
    qint64 superior = 0;
    QString sufijo;
    bool mostrarValor = false;
    std::vector<Banda> bandas;  // in their order
    std::optional<double> valor;
};

// The active charts in the catalogue's order, their bands read in the same
// pass; no values yet.
std::vector<Medidor> LeerActivos(db::Connection& c);
// Each chart's value as of `hoy`, the shared figures read once.
void Calcular(db::Connection& c, std::vector<Medidor>& medidores, const QDate& hoy);

// The value as the chart writes it: the code's decimals, "." as the mark.
QString Cifra(const QString& sigla, double valor);

// The page: every text escaped.
QString Pagina(const QString& nombreFinca, const std::vector<Medidor>& medidores, const QDate& hoy);

}  // namespace PaginaMedidores
