#pragma once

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

    static QString rutaCopia(const QString& ruta);  // <folder>/BaseDeDatos_Compactada.fin

private:
    void paso(Paso p) const
    {
        if (m_sonda)
            m_sonda(p);
    }
    std::function<void(Paso)> m_sonda;
};
