#pragma once

// Power cuts in one folder, as the disk would hold it. While a Registro
// lives, every fsync and fdatasync of the process (the program's own, the
// engine's, Qt's) and every rename is seen: a sync of a file of the folder
// keeps what the file holds then, a sync of the folder keeps its names. A
// cut after any of those steps then rebuilds the folder with only what was
// synced: a file's bytes as its last sync left them (a new file never synced
// is empty), its names either as they stood at the cut (their entries
// reached the disk before the data, the worst case) or as the folder's last
// sync left them.

#include <QString>

namespace corte {

class Registro {
public:
    explicit Registro(const QString& carpeta);
    ~Registro();
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    // Stops recording; the destructor does it too.
    void detener();

    // The cuts there are: one before the first step and one after each.
    int cortes() const;
    // The folder after a cut at `k` (0 .. cortes() - 1) into `destino`, an
    // empty folder; `nombresSincronizados` takes the names as the folder's
    // last sync left them.
    void reconstruir(int k, bool nombresSincronizados, const QString& destino) const;
};

}  // namespace corte
