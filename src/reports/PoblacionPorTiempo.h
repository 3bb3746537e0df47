#pragma once

#include "core/Progreso.h"
#include "reports/TablaIndicadores.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct ParametrosInforme;

namespace SeleccionInformes {
class MotorSeleccion;
struct SeleccionPeriodo;
}

namespace db {
class Connection;
}

// The population report by time: up to 12 periods ending on the report's
// final date, 88 indicators each (herd structure at the period's last day,
// population relations, entries, first calvings, exits and deaths by class
// and sex, average ages at exit and at death), stored in rows 1 to 88 of
// InformePorTiempo and written as the page "Población por tiempo".
namespace PoblacionPorTiempo {

inline constexpr int kFilas = 88;

// The order a column's rows are written in, by time and by calving number:
// the inventory, the entries, the first calvings, the exits then the
// deaths, the ages.
const std::vector<int>& OrdenEscritura();

// What one run did, for the benchmark: seconds per stage and rows read per
// table.
struct Medidas {
    std::vector<std::pair<QString, double>> etapas;
    std::vector<std::pair<QString, qint64>> filasLeidas;
};

// The classing of one column, shared with the population report by calving
// number: the herd structure on the column's last day, the entries, first
// calvings, exits and deaths of the column and the ages at exit and death,
// of the selected animals or, with windows, of those inside them. Built once
// per run from what the selection read.
class Clasificador {
public:
    // An entry or exit without a birth date stays counted; with
    // `procedimiento` its empty age also goes to the central handler under
    // that name (module "basInformes" with the animal; with `modulo`, that
    // module's trap with animal 0). An entry's age fails only where an age
    // classes it; with `edadDeTodaEntrada` (the population reports and the animated
    // series) it is taken
    // before the class, so an adult female's or an unsexed animal's entry
    // without a birth date fails too. The entries are the engine's read
    // (under its run's trap, when it has one).
    Clasificador(const SeleccionInformes::MotorSeleccion& motor, const ParametrosInforme& estado,
                 const QString& procedimiento = {}, const QString& modulo = {}, bool edadDeTodaEntrada = false);
    ~Clasificador();
    // Rows 1 to 88 of column `columna` for [inicio, fin].
    void Columna(TablaIndicadores& tabla, int columna, const QDate& inicio, const QDate& fin,
                 const SeleccionInformes::SeleccionPeriodo& seleccion) const;
    // Rows 1 to 88 of every column of the table for one period [inicio,
    // fin]: each animal's inventory, movements and first calvings go to the
    // column `columnaDe` gives it (0: none), as the reports by breed purity
    // share out the herd.
    void Columnas(TablaIndicadores& tabla, const std::function<int(qint32)>& columnaDe, const QDate& inicio,
                  const QDate& fin, const SeleccionInformes::SeleccionPeriodo& seleccion) const;

private:
    void calcular(TablaIndicadores& tabla, const std::function<int(qint32)>& columnaDe, int primera, int ultima,
                  const QDate& inicio, const QDate& fin, const SeleccionInformes::SeleccionPeriodo& seleccion,
                  bool porAnimal) const;
    struct Datos;
    std::unique_ptr<Datos> d;
};

// The page's rows, in order: a heading (Tit1 or Tit2), an empty row, the
// spacer row, or indicator row k with its class and label. `separador` puts
// the spacer row before the movements (the page by calving number).
struct Linea {
    enum Tipo { Titulo1, Titulo2, Vacia, Separador, Dato } tipo;
    int fila = 0;
    const char16_t* clase = u"";
    const char16_t* texto = u"";
};
std::vector<Linea> Disposicion(bool separador);

// The rows of `disposicion` as the population pages write them, closing the
// table: headings padded with `blancos` empty cells, indicator rows with the
// table's columns 1 to `columnas`, each label through `rotulo` when given.
struct EstiloFilas {
    int blancos = 12;
    QString separador;  // the spacer row's markup
    std::function<QString(const Linea&)> rotulo;
    // The trap asked for each cell of a column past the table's.
    QString procedimiento;
};
void EscribirFilas(QStringList& l, const std::vector<Linea>& disposicion, const TablaIndicadores& tabla, int columnas,
                   const EstiloFilas& estilo);

// Computes the indicators of every period (columns 1..NumeroPeriodos, the
// oldest first) into a table; fills the state's period values (column
// dates, the last period computed). Reads each source once; writes
// Incluidos, TempParto and IncluidosDinamicos (the last period computed).
// `progreso` hears each period; false from it stops the run (db::Error 3059).
// Throws db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, Medidas* medidas = nullptr);

// The page body from the table and the column dates: the title, the date
// rows and the 88 indicator rows in their sections, appended line by line
// (lines without ends), so a page left midway keeps what it wrote.
void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

// The whole computer: Calcular, the table stored in InformePorTiempo, the
// page body appended to `cuerpo`; answers the table. Its failures go to the
// central handler under "GenerarReporte": each period's entries read and
// the store alone, anything else for the whole run. A run ended there
// (left, or gone on past outside a statement) throws db::Error 3021.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
             const Progreso& progreso = {}, Medidas* medidas = nullptr);

}  // namespace PoblacionPorTiempo
