#pragma once

#include "core/Ajuste.h"
#include "core/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The stores of the small pages of the parameters window: each loads what
// its page shows and stores what the farmer typed, with its checks. Refusals
// are shown through the dialog service and answer false; database failures
// go to the central handler and answer false, nothing written.

// Names and age limits (months) of the ten animal categories (Categorias).
// Odd numbers are female, even male; only 1 to 6 have a limit here.
class ParametrosCategorias {
public:
    struct Fila {
        int id = 0;
        QString nombre;
        QString maxima;
    };
    static QList<Fila> Cargar();
    // A blank name is refused ("Nombre no válido"); the name is stored as typed.
    static bool GuardarNombre(int idCategoria, const QString& texto);
    // A blank or non-numeric age is refused ("Edad no válida").
    static bool GuardarEdad(int idCategoria, const QString& texto);
};

// The five zootechnical constants (ParametrosVarios), stored as typed
// through the shared settings object, which adds a missing row.
class ParametrosIndices {
public:
    static const QStringList& Claves();  // DiasGestacion, PesoNacimientoMachos, PesoNacimientoHembras, DiasPrimerPeso, EdadDestete
    static QString Cargar(const QString& clave);
    // A text that is no number is refused with a box naming `campo` (the
    // setting's name without one); empty clears the setting.
    static bool Guardar(const QString& clave, const QString& texto, const QString& campo = {});
};

// The seven productivity settings. Loading adds the missing ones with their
// defaults; storing writes all seven in one transaction.
class ParametrosProductividad {
public:
    // In the page's order; each missing row gets the catalogue's value for
    // a page (ajustes::finca::AlAgregar).
    static const std::array<const ajustes::Ajuste*, 7>& Claves();
    // A failed read goes to the handler as "CargarProductividad"; `leidos`
    // tells which values were read (the others' boxes stay as they stand).
    static std::array<QString, 7> Cargar(std::array<bool, 7>* leidos = nullptr);
    // Each value a number or empty; the first that is not is refused with a
    // box naming its field in `campos` (its setting's name without one),
    // and nothing is stored (`rechazado`, when given, tells this refusal
    // apart from a failed write, which the routine's own trap has told).
    static bool Grabar(const std::array<QString, 7>& valores, const std::array<QString, 7>& campos = {},
                       bool* rechazado = nullptr);
};

// "Otros parámetros" (the breed registry's e-mails) and "Contabilidad" (the
// average-cost period).
class ParametrosOtros {
public:
    // Adds the missing rows (empty); answers main and secondary addresses.
    static std::array<QString, 2> CargarOtros();
    static bool GrabarOtros(const QString& principal, const QString& secundario);
    static QString AlistarKardex();
    // Empty, or whole months above 0; the refusal names the field.
    static bool GuardarContabilidad(const QString& texto);
};

// "Puertos": the ports (numbers 1..100) and speeds of the reader and the
// scale, and the reader's idle time.
class ParametrosDispositivos {
public:
    static const QStringList& Velocidades();  // the ten speeds, "9600" at 3
    struct Estado {
        int puertoSensor = 0;  // 0 = "Seleccionar Puerto"
        int puertoBascula = 0;
        QString tiempoEspera;
        int velocidadSensor = 3;  // index in Velocidades()
        int velocidadBascula = 3;
    };
    // Adds the missing rows ("", "", "2"; the speeds "9600"). A stored port
    // the list cannot show (no number, or outside 0..100) ends the load
    // there: what was read before it comes back with the failure in `fallo`,
    // or the failure is raised when no `fallo` is given.
    static Estado Cargar(std::optional<db::Error>* fallo = nullptr);
    // Checks, stores and reports; "La configuración de puertos fue salvada
    // correctamente." only after the writes went through.
    static bool Aplicar(const Estado& e);
};
