#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

// Brings a farm file made by an earlier build up to the built template.
//
// The schema version is the file's PRAGMA user_version (the template's is set
// by resources/schema/000-version.sql). A file of a newer version is refused
// unchanged; an older or equal one is levelled: a checked backup first, then
// every step in one BEGIN IMMEDIATE on one exclusive connection, checked
// against the template before COMMIT. A failure rolls everything back, so the
// file is as it was. Levelling is generic: every table, column, index, view
// and seeded row of the template reaches the file, and nothing of the farm's
// own is dropped but the rows that no longer fit (deleted, each with its
// tombstone).
class ActualizadorFinca {
public:
    struct Opciones {
        QString plantilla;     // pFinca.bkp
        QString clave;         // farm key
        QString carpetaCopias;  // BackupVesk
        // Gives an unkeyed file the farm key (in place); throws db::Error.
        std::function<void(const QString& ruta)> cifrar;
        // Called at the start of every step with its name (tests make a step
        // fail, or stop the process, through it).
        std::function<void(const QString& paso)> antesDePaso;
    };

    struct Resultado {
        bool ok = false;
        bool rechazado = false;  // newer file or cannot be opened: nothing done
        bool plantillaInvalida = false;  // the template is missing or unreadable: nothing done
        QString paso;            // the step that failed
        QString error;
        long numero = 0;         // db::Error number of the failure
        int versionAntes = 0;
        int versionDespues = 0;
        QString copia;           // backup path
        QMap<QString, int> acciones;  // "Tipo / Acción" -> count
        int apartados = 0;       // rows set aside
    };

    explicit ActualizadorFinca(Opciones opciones);

    Resultado Actualizar(const QString& ruta);

    // The template's schema version.
    static int VersionArchivo(db::Connection& c);

    // Differences of the file's schema from the template's (tables, columns,
    // indexes, views); empty when it matches. Read-only.
    static QStringList DiferenciasEsquema(db::Connection& finca, const QString& esquemaPlantilla = QStringLiteral("plantilla"));

    // Attaches the template as schema "plantilla" (outside a transaction).
    static void AdjuntarPlantilla(db::Connection& c, const QString& plantilla, const QString& clave);

    // Removes the backups a killed run left half-written in `carpetaCopias`
    // for the farm file `ruta` (a run still going keeps its own). Returns how
    // many files went.
    static int QuitarCopiasInterrumpidas(const QString& carpetaCopias, const QString& ruta);

    // Names the steps in their order.
    static const QStringList& Pasos();

    static constexpr const char* kTextoNueva = "La granja fue actualizada con una versión más reciente del programa.";
    static constexpr const char* kTituloPlantilla = "El Formato de la Plantilla no es Válido";
    static constexpr const char* kTextoPlantilla = "La plantilla de su programa no puede ser\r\n"
                                                   "reconocida.  Restaurela o comuníquese con \r\n"
                                                   "su proveedor del programa.";

private:
    Opciones m_op;
};
