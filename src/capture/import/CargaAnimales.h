#pragma once

// The animal imports: each row an animal made or updated through CAnimal.
// The plain one (frmCargaAnimales) names the animal and one breed; the one
// with genealogy (frmCargaAnimalesGenerica) finds the animal by registry,
// number or ear tag, writes up to four breeds and finds or makes its sire
// and dam.
//
// For an animal the farm already holds, a column the file does not carry,
// or an empty cell, changes nothing; a new animal takes what the window
// gives for it (pickers, sex and presence read from empty text, "Desconocido"
// for an unknown breed).

#include "capture/import/CargaElectronica.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class CAnimal;

namespace db {
class Connection;
}

namespace importacion {

// One row's cells, and the lines its reading writes.
struct CeldasFila;

// Sex cell: "MACHO" or "M" in any case is a male; any other text a female.
bool EsMachoTexto(const QString& sexo);
// The first breed whose short name or name is the text, case ignored; -1
// when none (empty text included).
long ObtenerIDRaza(db::Connection& c, const QString& texto);
// A breed share as a percentage: above 1 it is one already, else a fraction.
double PorcentajeDeRaza(double valor);
// "Error cargando el animal X. Revíselo, la información es erronea."
QString LineaErrorAnimal(const QString& nombre);

// ---- the plain animal import ---------------------------------------------

enum CampoAnimal {
    kaNombreAnimal, kaMicrochip, kaRegistro, kaSexo, kaRaza, kaPorcRaza, kaFechaEntradaGranja, kaColor,
    kaFechaNacimiento, kaTipoParto, kaTipoConcepcion, kaNoParto, kaFechaUltParto, kCamposAnimal
};
using ColumnasAnimal = std::array<int, kCamposAnimal>;

class CargaAnimales {
public:
    explicit CargaAnimales(std::shared_ptr<db::Connection> c);

    // The pickers: the farm entry and the birth of every new animal whose
    // column is not chosen.
    QDate fechaEntrada;
    QDate fechaNacimiento;

    // Columns from 1; 0 = not in the file.
    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, const ColumnasAnimal& columnas,
                          const Progreso& progreso = {});

    // One row, in the order of CampoAnimal; true when it wrote no line.
    bool SalvarAnimal(const QStringList& valores, Bitacora& log);

private:
    bool mapeado(int campo) const { return m_columnas[size_t(campo)] > 0; }

    std::shared_ptr<db::Connection> m_c;
    ColumnasAnimal m_columnas{};
};

// ---- the animal and genealogy import -------------------------------------

enum CampoGenealogia {
    kgIdentificacion, kgNombreAnimal, kgRegistro, kgMicrochip, kgSexo, kgPresente, kgFechaNacimiento,
    kgFechaDestete, kgTipoParto, kgTipoServicio, kgLocTatuaje, kgColor, kgPuntaje, kgSiniiga, kgCertificadoADN,
    kgPropietario, kgMotivoEntrada,
    kgRaza1, kgRaza2, kgRaza3, kgRaza4,
    kgNumRaza1, kgNumRaza2, kgNumRaza3, kgNumRaza4,
    kgDenRaza1, kgDenRaza2, kgDenRaza3, kgDenRaza4,
    kgIDPadre, kgRegistroPadre, kgNombrePadre, kgRazaPadre,
    kgIDMadre, kgRegistroMadre, kgNombreMadre, kgRazaMadre,
    kCamposGenealogia
};
using ColumnasGenealogia = std::array<int, kCamposGenealogia>;

class CargaAnimalesGenealogia {
public:
    explicit CargaAnimalesGenealogia(std::shared_ptr<db::Connection> c);

    // The pickers: the birth of every new animal when the birth column is
    // not chosen; its weaning when the weaning column is not chosen and the
    // picker is after 1970-01-01.
    QDate fechaNacimiento;
    QDate fechaDestete;

    ResultadoCarga Cargar(const ArchivoLeido& a, int filaEncabezado, const ColumnasGenealogia& columnas,
                          const Progreso& progreso = {});

    // One row, in the order of CampoGenealogia; true when it wrote no line.
    bool SalvarAnimal(const QStringList& valores, Bitacora& log);

private:
    struct Progenitor {
        int numero, registro, nombre, raza;
        bool hembra;
        const char* quien;  // "padre" / "madre"
    };
    // The parent found or made, 0 when none is linked; `registro` gets its
    // registry number.
    qint64 progenitor(const QStringList& v, const Progenitor& p, QString& registro, Bitacora& log);
    // The steps of a row: the animal's own cells, its parents, its breeds.
    // False when the row is refused.
    bool datosPropios(CeldasFila& f, CAnimal& a, bool nuevo);
    void padres(const QStringList& v, CAnimal& a, Bitacora& log);
    void razas(CeldasFila& f, qint32 id, bool nuevo);
    bool mapeado(int campo) const { return m_columnas[size_t(campo)] > 0; }

    std::shared_ptr<db::Connection> m_c;
    ColumnasGenealogia m_columnas{};
};

// The mapping check of the genealogy window over the combos' shown texts,
// in the window's visiting order: "Se repite el dato X" for the first text
// another combo repeats, "" when none does.
QString ValidarCombosRepetidos(const QStringList& textos);

}  // namespace importacion
