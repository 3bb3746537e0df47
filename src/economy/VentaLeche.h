#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The logic of the milk sales window: one invoice of milk sold to a buyer,
// as its boxes hold it; its price, its checks, its load and its save
// (through CMercado). No screen.
namespace VentaLeche {

// The window's controls: each text box as typed, the lists by their item
// data (none when nothing is chosen), the dates.
struct Controles {
    std::optional<qint64> comprador;
    QString compradorTexto;  // the edit field of the buyer list
    QString factura;
    QDate fecha, fechaInicio, fechaFinal;
    QString precioBase, litrosLeche, bonVolumen;
    QString porGrasa, bonGrasa, ufc, bonUfc, reductasa, bonReductasa;
    QString porProteinas, bonProteinas, porSolidosTot, bonSolTot;
    QString ccss, bonCcss, temperatura, bonTemperatura;
    int frecRecoleccion = 0;  // 0 "(Seleccione)", 1 to 3 days
    QString bonFrecRecol;
    std::optional<qint64> otros;  // the blank top entry is 0
    QString bonOtros;
    QString litrosCuota, precioCuota;
    QString precioPromedio, precioTotal;
    std::optional<qint64> idMercado;  // none for a sale not yet stored
};

// A number as the farmer types it: an optional sign, digits with ","
// grouping thousands, "." before the decimals. None for anything else,
// the empty text included.
std::optional<double> Numero(const QString& texto);
// A number in its plain form: "." for decimals, no grouping, no decimals
// for a whole value.
QString Texto(double valor);

// The sale's value: the litres at the base price (those above a quota at
// the quota price), plus each bonus on the litres up to the quota. Sets
// `promedio` to the average per litre ("##.###"; "0" for no litres), left
// as it was when the base price or the litres are not numbers (total 0).
// A result beyond a double's range is an overflow for the central handler
// under "CalcularPrecioTotal" (a bonus under "validarSuma"): going on leaves
// that part out; leaving gives no value, told through `sinValor`.
double CalcularPrecioTotal(const Controles& v, QString& promedio, bool* sinValor = nullptr);
// "##.###": three decimals at most, no leading 0, the point always written.
QString FormatoPromedio(double valor);

// The problems of the sale, each after a line break ("\r\n- ..."), in the
// order of the checks; empty when it may be stored. `nuevo`: the sale on
// screen is a new one that was edited. Throws db::Error when the duplicate
// look-up cannot read.
QString Validar(db::Connection& c, const Controles& v, bool nuevo, const QDate& hoy);

// Stores the sale: a new one is inserted; a stored one is updated, unless
// its invoice number and buyer were changed to a pair no sale has, which
// inserts a new sale. Returns the key of the sale written. Throws db::Error.
qint64 Guardar(db::Connection& c, const Controles& v);
// The stored sale of that key, none when no row has it. Throws db::Error.
std::optional<Controles> Cargar(db::Connection& c, qint64 idMercado);
// A buyer or a bonus reason typed into its list: a new row holding only
// the text, as typed, blanks and all. Returns the insert's key. Throws
// db::Error.
qint64 AgregarComprador(db::Connection& c, const QString& descripcion);
qint64 AgregarMotivoBonificacion(db::Connection& c, const QString& descripcion);
// Every sale's key, ascending. Throws db::Error.
QList<qint64> Claves(db::Connection& c);

// The navigation over the keys read at opening: a pointer that may stand
// before the first (-1) or past the last (size).
class Navegacion {
public:
    explicit Navegacion(QList<qint64> claves) : m_claves(std::move(claves)) {}
    // The key to load, none to show a new sale or to do nothing (`nada`).
    struct Paso {
        std::optional<qint64> cargar;
        bool nueva = false;  // blank the window
    };
    Paso Primero();
    Paso Ultimo();
    Paso Anterior(bool hayVentaCargada);
    Paso Siguiente();
    Paso Nueva();
    int Posicion() const { return m_pos; }

private:
    QList<qint64> m_claves;
    int m_pos = 0;  // the first sale, or past the end of none
};

}  // namespace VentaLeche
