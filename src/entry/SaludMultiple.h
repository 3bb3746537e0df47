#pragma once

#include "core/Progreso.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class CLoginInterno;
namespace db {
class Connection;
}

// One health treatment for every animal of a selection ("Salud Múltiple"):
// a preventive row (PreventivaAplicada) or a curative one (Curativa) per
// animal, and the treatment's supplies exit per animal when the farm keeps
// supply movements. The whole selection is one transaction, written in
// chunks that report progress: a failure or a cancel leaves nothing.
namespace SaludMultiple {

enum class Pestana { Preventiva = 1, Curativa = 2 };

// The window's values; an id of 0 means nothing chosen in that list.
struct Datos {
    Pestana pestana = Pestana::Preventiva;
    QDate fecha;
    qint64 tratamientoDiagnostico = 0;  // treatment (tab 1) or diagnosis (tab 2)
    qint64 cuenta = 0;
    QString valor;                      // "Cantidad" as typed
    qint64 tratamiento = 0;             // the curative treatment (tab 2)
    QString detalle;
    QString usuario;
    QString password;
};

struct Validacion {
    QString texto;             // empty when every check passed
    bool vaciarValor = false;  // the quantity was not a number
};

// The window's checks in their order, under "Hubo errores en los
// siguientes campos:"; the login runs every time.
Validacion ValidarCampos(const Datos& d, CLoginInterno& login, const QDate& hoy);

// A diagnosis typed in the curative tab's list; answers the insert's key.
qint64 CrearDiagnostico(db::Connection& c, const QString& descripcion);

struct Resultado {
    bool escrito = false;   // the transaction committed
    QString error;          // why nothing was written
    long numero = 0;        // the engine's number of that failure
    int filas = 0;          // treatment rows
    int salidas = 0;        // supplies exits
    // One text per animal whose supplies exit was refused (short stock, a
    // closed month), in list order: its treatment row is written all the
    // same, and the window tells each once the rows are on disk.
    QStringList rechazos;
};

// Writes the treatment for `animales` (in list order), asking nothing: every
// animal's row, and its exit where the ledger takes it. Nothing is written
// for an empty selection. `usuario` is the login's, stored with each exit.
Resultado Registrar(db::Connection& c, const Datos& d, const QList<qint64>& animales, const QString& usuario,
                    const Progreso& progreso = {});

// The rows just written, for the entry grid: the statement and its
// parameters, the animals reaching it through the connection's key table.
struct Consulta {
    QString sql;
    QVariantList parametros;
};
Consulta ConsultaResultado(db::Connection& c, const Datos& d, const QList<qint64>& animales);

}  // namespace SaludMultiple
