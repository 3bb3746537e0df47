#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Connection;
}

// The error log export: the whole RegistroErrores table of the open farm,
// with the farm's name and the date, written to a text file the user
// chooses (CR LF line ends, the system's encoding), so it can be passed on.
namespace ExportarRegistroErrores {

inline const QString kColumnas =
    QStringLiteral("COD.ERR    DESCRIPCION            OBJETO    PROCEDIMIENTO    PASO    IDANIMAL    FECHA-HORA");
inline const QString kSeparador = QStringLiteral(";    ");

// "Registro de Errores de Veskarol mar 5 del 2024, Granja: <nombre>".
QString LineaTitulo(const QDate& hoy, const QString& nombreFinca);

// The farm's name as the title line gives it ("" without its row).
QString NombreFinca(const std::shared_ptr<db::Connection>& c);

// The lines of the file: title and column line only when there are rows.
QStringList Lineas(const std::shared_ptr<db::Connection>& c, const QDate& hoy, int* filas = nullptr);
QStringList Lineas(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const QString& nombreFinca,
                   int* filas = nullptr);

// Writes the file in one step (an old file is replaced only by a complete
// new one). Throws db::Error on failure; answers the rows written.
int Exportar(const std::shared_ptr<db::Connection>& c, const QString& archivo, const QDate& hoy);
// The lines to the file in one step; throws db::Error when it cannot be written.
void Escribir(const QString& archivo, const QStringList& lineas);

// mnuHeRegistroErrores_Click: the explanation, the save dialog, the replace
// question, the file and the closing message. Needs an open farm.
bool mnuHeRegistroErrores_Click(const QString& carpetaInicial);

}  // namespace ExportarRegistroErrores
