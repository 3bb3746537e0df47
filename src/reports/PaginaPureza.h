#pragma once

#include "reports/ColumnasPureza.h"

#include <QString>
#include <QStringList>

class TablaIndicadores;

namespace db {
class Connection;
}

// The frame every page by breed purity shares: the title with the breed
// names, the table with its two header rows of purity bounds ("Desde",
// "Hasta"), and the five kinds of body row (spacer, title, chart title,
// empty, value). Value rows take their cells by row number from the
// computed table, so a page never shifts onto the wrong label. Lines are
// collected without ends; breed names are escaped.
class PaginaPureza {
public:
    // Value columns: the N purity intervals and the pure breed.
    PaginaPureza(const ColumnasPureza& columnas, QStringList& lineas);

    int columnas() const { return m_c; }

    // "<H2>" + heading + main breed [+ " cruzada con " + secondary names,
    // by IDRaza, ", " between them and " y " before a fourth] + "</H2>",
    // the table start and both header rows. A main breed missing from
    // Razas leaves its name empty. Without `procedimiento` a failed read
    // throws db::Error; with it each read (the main name, the secondary
    // names) is a step of that writer's trap: gone on from, its names stay
    // empty; left, nothing is written and the answer is false.
    bool Encabezado(db::Connection& c, const QString& cabecera, const QString& procedimiento = {});

    // The breed-name part of the title (without heading and tags).
    static QString TituloRazas(db::Connection& c, const ColumnasPureza& columnas);

    // Spacer row before a section (Tit1) or a subsection (Tit2) title.
    inline static const QString kEspacioSeccion = QStringLiteral("<TD><BR><BR></TD>");
    inline static const QString kEspacioSubseccion = QStringLiteral("<TD><BR></TD>");
    void Espaciador(const QString& celda);

    // Title row: the title cell, then C filler cells (plus `extra`).
    void Titulo(const QString& celda, int extra = 0);
    // "<TD class='Tit1'>" + text + "</TD>" and the Tit2 form with "&nbsp;".
    void Seccion(const QString& texto);
    void Subseccion(const QString& texto);

    // Title row whose C cells are chart icons named `clave`, ids clave1..C.
    void TituloGrafico(const QString& celda, const QString& clave);

    // "<TR></TR>".
    void Vacia();

    // Value row "Fila" + pagina: the label cell and C cells of row `numero`
    // of the table, times `factor`, in the pattern with `decimales` places
    // ("#." for 0, "#.#" for 1, "#.##" for 2). A cell never set is empty.
    void Valor(const TablaIndicadores& tabla, int pagina, const QString& rotulo, int numero, int decimales,
               double factor = 1.0);

    // Any other line, as it stands.
    void Linea(const QString& texto);

private:
    const ColumnasPureza& m_columnas;
    QStringList& m_l;
    int m_c;
};
