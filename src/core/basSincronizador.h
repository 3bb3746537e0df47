#pragma once

#include <QString>

// The catalogue of synchronised tables. Each number is the table's place in
// the exchange with the synchronisation service; the name is the one written
// into RegistroEliminado.NombreTabla and DatosCentralizacion.NombreTabla.
//
// Numbers the service knows but this program keeps no table for (60, 63,
// 71, 76, 77, 79, 80, 86, 103, 104, 114, 115, 117, 120) answer the empty
// text, as does any number outside 0..125. Number 59, the milk buyers, has
// its table and GUID column but no name: its download writes the table, and
// nothing of it is sent or recorded as sent. Number 81 is the one whose name
// ("ListaPotrero") differs from the table holding its rows ("Potreros").
namespace basSincronizador {

constexpr int kPrimerIndice = 0;
constexpr int kUltimoIndice = 125;

// The synchronisation name of the table, "" for none. Reads nothing.
QString NombreTablaSincronizacion(int indice);

// The local table whose rows the number stands for ("Potreros" for 81),
// "" for none.
QString TablaLocal(int indice);

// The table's GUID column ("GuidListaPotrero" for 81), "" for none.
QString ColumnaGuid(int indice);

// The number whose synchronisation name is `nombre` (case ignored); -1 when
// none.
int IndicePorNombre(const QString& nombre);

// The number whose local table is `tabla` (case ignored; 81 for "Potreros");
// -1 when the table is not synchronised.
int IndicePorTabla(const QString& tabla);

// The error trap of the download writers: a row the database refuses (a
// duplicate in a unique index 3022, a missing related row 3201, a broken
// validation rule 3317) is passed over in silence (5, nothing recorded or
// shown); any other error goes to ControlErrores::ManejoErrores with
// animal 0, and its answer is returned.
int FiltroErroresDescarga(long numero, const QString& descripcion, const QString& procedimiento,
                          const QString& modulo, int paso = 0, long idAnimal = 0);
// Whether the filter passes `numero` over in silence.
bool EsRechazoDeFila(long numero);

}  // namespace basSincronizador
