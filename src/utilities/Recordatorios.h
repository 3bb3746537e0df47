#pragma once

#include "core/PropietarioFilas.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// Dated reminders to be sent by e-mail or text message, and the addressing
// data of each kind. The program sends none itself: the multi-farm service
// and the central synchronisation carry these tables.
namespace Recordatorios {

enum class Tipo { Email, Texto };

// What differs between the two kinds.
struct Forma {
    QString tablaMensajes;      // MensajesEmail or MensajesTexto
    QString tablaDatos;         // DatosEmail or DatosCelular
    QStringList controles;      // the addressing rows, in saving order
};
const Forma& De(Tipo tipo);

// The grid's rows, newest reminder first (year, month, day descending).
QString Consulta(Tipo tipo);

// The refusal of a row without comment, empty for a good one.
QString ValidarFila(const QString& comentario);

// Value lists of the grid: days 1 to 31, months by name, the years from
// `anioActual` + 5 down to 1990.
QList<QPair<int, QString>> Dias();
QList<QPair<int, QString>> Meses();
QList<QPair<int, QString>> Anios(int anioActual);

// The addressing rows as stored ("" for a missing one), by control name.
QList<QPair<QString, QString>> LeerDatos(db::Connection& c, Tipo tipo);
// Stores the addressing values (control, value) in one transaction: the row
// of each control updated, else inserted. DatosEmail is synchronised and gets
// its GUID and stamps; DatosCelular holds Control and Valor only.
void GuardarDatos(const std::shared_ptr<db::Connection>& c, Tipo tipo, const QList<QPair<QString, QString>>& valores);

// The reminder rows a grid saves: a row needs its comment; a new e-mail
// reminder is active (the upload sends an inactive one as "false"); a
// deleted e-mail reminder leaves its tombstone first.
class Filas : public PropietarioFilas {
public:
    explicit Filas(Tipo tipo);

    qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

protected:
    void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

private:
    Tipo m_tipo;
};

}  // namespace Recordatorios
