#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The farmer's saved reports: the header PersonalizadoDatos and its lines
// PersonalizadoDetalle (filter × field × operation). Writes run in one
// transaction and answer false after a failure (reported).
namespace personalizado {

class CPersonalizadoDatos {
public:
    explicit CPersonalizadoDatos(std::shared_ptr<db::Connection> c);

    qint32 IDPersonalizadoDatos = 0;
    QString Nombre;
    QString Tipo;  // "T" over time, "C" by category
    qint32 IDCampoCategorico = 0;
    int Periodos = 1;
    int Periodicidad = 1;
    int TipoPeriodo = 0;
    QDate Fecha;
    bool Temporal = false;

    // Loads the report `id`; without its row only the number changes (false).
    bool Init(qint32 id);
    // The header: inserted when it has no row (the key from the insert),
    // else updated; Modificado stamped.
    bool Guardar();
    // A line; the same filter, field and operation twice is refused with the
    // grid's message. The new key, 0 when refused or failed.
    qint32 AgregarLinea(qint32 idFiltro, qint32 idCampo, qint32 idOperacion);
    // A line takes another filter, field or operation, refused the same way.
    bool CambiarLinea(qint32 idLinea, qint32 idFiltro, qint32 idCampo, qint32 idOperacion);
    // One line, its tombstone first.
    bool QuitarLinea(qint32 idLinea);
    // The report and its lines, tombstones first.
    bool EliminarReporte(qint32 id);
    // Every working copy of a report by category, with its lines.
    // The lines of the first report without a name (with their
    // tombstones); every header stays.
    bool EliminarDetalleTemporal();
    bool EliminarCategoricosTemporales();

private:
    std::shared_ptr<db::Connection> m_c;
};

// Whether `ruta` is the file of the open farm, however written.
bool EsLaFincaAbierta(const std::shared_ptr<db::Connection>& abierta, const QString& ruta);

// Copies the saved reports of those names (the first report each name
// finds) into the farm file at `ruta`, all in one transaction there: the
// first report of the same name there is updated and its lines replaced, a
// filter of the same name takes the exported criteria, the catalogue
// numbers go as they are. The open farm is refused (copying a farm onto
// itself would empty the reports it reads); the file is closed at the end.
// The names of the reports that could not be written, in `fallidos`; false
// when one failed or the file did not open. No names writes nothing.
bool ExportarReportes(const std::shared_ptr<db::Connection>& origen, const QStringList& reportes, const QString& ruta,
                      QStringList* fallidos = nullptr);
// The same into the other farm already open on `otra`, which stays open.
bool ExportarReportes(const std::shared_ptr<db::Connection>& origen, const QStringList& reportes,
                      const std::shared_ptr<db::Connection>& otra, QStringList* fallidos = nullptr);

inline const QString kMismaFinca = QStringLiteral("No se puede transferir reportes personalizados a la misma finca.");
inline const QString kSinFincaDestino =
    QStringLiteral("Debe seleccionar una base de datos existente para exportar los reportes");

inline const QString kLineaRepetida = QStringLiteral("Este registro ya existe. No se pueden ingresar datos repetidos.");

}  // namespace personalizado
