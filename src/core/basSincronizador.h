#pragma once

#include <QString>

// The catalogue of synchronised tables. Each number is the table's place in
// the exchange with the synchronisation service; the name is the one written
// into RegistroEliminado.NombreTabla and DatosCentralizacion.NombreTabla.
//
// Numbers the service knows but this program keeps no table for (59, and
// 60, 63, 71, 76, 77, 79, 80, 86, 103, 104, 114, 115, 117, 120) answer the
// empty text, as does any number outside 0..125. Number 81 is the one whose
// name ("ListaPotrero") differs from the table holding its rows ("Potreros").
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

}  // namespace basSincronizador
