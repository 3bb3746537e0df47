#pragma once

#include "core/Progreso.h"

#include <QString>

#include <functional>

// Compacting of a farm file (command 413).
//
// The farm file is never deleted before a verified compacted copy stands in
// its place: the file is exported page by page into
// BaseDeDatos_Compactada.fin beside it (same key), the copy is opened with
// the key, must pass PRAGMA integrity_check and hold the same row count in
// every table, and only then replaces the farm file by an atomic rename. A
// failure at any step removes the copy and leaves the farm file as it was.
// The open farm is closed for the run and opened again afterwards.
//
// The copy is always written with the farm files' 4 KiB pages, so the same
// run converts a farm file of the older 1 KiB pages.
class CDataBaseTools {
public:
    enum class Paso { Abrir, Exportar, AbrirCopia, Integridad, Conteos, Reemplazar };

    // The shared object of command 413.
    static CDataBaseTools& Compartido();

    // Asks for the file ("Compactar base de datos", *.fin), compacts it and
    // shows "La base de datos se ha compactado y reparado correctamente.".
    // Errors go to the handler as "CompactAndRepairDataBase"/"CDataBaseTools",
    // step 1.
    void CompactAndRepairDataBase();

    // The work itself; throws db::Error with a clear Spanish text.
    void Compactar(const QString& ruta);

    // Called before each step (tests make a step fail through it).
    void setAntesDePaso(std::function<void(Paso)> sonda) { m_sonda = std::move(sonda); }

    // Receives the progress; cancelling is honoured up to the replacement.
    void setProgreso(Progreso progreso) { m_progreso = std::move(progreso); }

    // Why the file cannot be rewritten in place (read-only medium, folder
    // without write permission, not enough room for the copy); empty when
    // it can.
    static QString ImpedimentoReescritura(const QString& ruta);

    static QString rutaCopia(const QString& ruta);  // <folder>/BaseDeDatos_Compactada.fin

private:
    void paso(Paso p) const
    {
        if (m_sonda)
            m_sonda(p);
    }
    void avisar(const QString& texto, int porcentaje) const;
    std::function<void(Paso)> m_sonda;
    Progreso m_progreso;
};
