#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// Reads a source tree (the program's src/, or a small planted one) and checks
// the two rules of docs/architecture.md: each table is written only by its
// owner, and each area uses only the areas below it. The rules themselves are
// data (Reglas): the program's are in ReglasPrograma.cpp, the planted trees
// of the checker's own test use the same.
namespace arquitectura {

// Who may write a table: files named by their path under src/ without the
// extension ("records/CPesaje" is CPesaje.h and CPesaje.cpp), or every file
// under a folder ("listings/"). `tabla` "*" stands for a table whose name is
// only known at run time.
struct Permiso {
    QString tabla;
    QStringList archivos;
    QString motivo;
};

// A struct that names the table a generic writer writes (FilaLibro::Tabla):
// each variable of the type declared with an initializer writes the table in
// field `campo` of each of its rows.
struct Descriptor {
    QString tipo;
    int campo = 0;
    // A row whose field here names another class (a text, not nullptr) only
    // describes a table that class writes: no write of this row.
    int campoDueno = -1;
};

// Files that may include the recordset shapes (the DAO and ADO classes),
// named as in Permiso, and why.
struct Lector {
    QStringList archivos;
    QString motivo;
};

struct Reglas {
    std::vector<Permiso> duenos;               // the owner table
    std::vector<Permiso> tablasDeTrabajo;      // work tables: no owner class, written where they are built
    std::vector<Permiso> excepcionesDocumentadas;
    std::vector<Permiso> excepcionesConocidas;  // bypasses still to close
    std::vector<Permiso> escritoresGenericos;  // files that write a table named at run time ("*")
    std::vector<Descriptor> descriptores;
    QStringList capas;                         // areas, bottom first
    QStringList bibliotecasDeVentanas;         // window libraries whose name does not end in _ui
    QStringList modulosDeVentanas;             // libraries a logic library never links
    std::function<QString(int)> tablaDeNumero; // the synchronisation catalogue
    QStringList cabecerasDeRecordsets;         // the headers of the recordset shapes, under src/
    std::vector<Lector> lectoresDeRecordsets;  // the adapters and the windows that bind a recordset to a grid
    std::vector<Lector> lectoresPorMover;      // readers still to move to db::Connection
};

enum class Regla {
    EscrituraAjena,     // writes a table another file owns
    TablaSinDueno,      // writes a table the rules do not know
    TablaCalculada,     // writes a table named at run time, outside the generic writers
    InclusionSuperior,  // includes a header of an area above, or a window header from logic
    EnlaceSuperior,     // links a library of an area above, or a window library from logic
    VentanasEnLogica,   // a logic library links a widgets module
    AreaSinCapa,        // a file or library of an area the layering does not place
    Ciclo,              // libraries linking each other round
    ExcepcionSinUso,    // an exception no write needs any more
    LecturaPorRecordset,  // includes a recordset shape outside the adapters and the binding windows
};

QString NombreRegla(Regla r);

struct Violacion {
    Regla regla;
    QString archivo;  // path under src/
    int linea = 0;
    QString objeto;   // the table, the header included or the library linked
    QString detalle;

    QString texto() const;
};

// One write found: which file, where, which table ("*" when computed) and how.
struct Escritura {
    QString archivo;
    int linea = 0;
    QString tabla;
    QString via;  // "INSERT", "EscritorTabla::Borrar", "EliminarConRegistro(97)", ...
};

// One include of a header of the tree, resolved to its path under src/.
struct Inclusion {
    QString archivo;
    int linea = 0;
    QString cabecera;
};

class VerificadorArquitectura {
public:
    VerificadorArquitectura(const QString& raizFuentes, Reglas reglas);

    const std::vector<Escritura>& escrituras() const { return m_escrituras; }
    // The libraries the CMake files declare.
    QStringList bibliotecas() const;

    std::vector<Violacion> violacionesDeEscritura() const;
    std::vector<Violacion> violacionesDeCapas() const;
    // Exceptions no write of the tree needs any more: a closed bypass takes
    // its row with it.
    std::vector<Violacion> excepcionesSinUso() const;
    // Every read goes through db::Connection: a file outside the adapters,
    // the windows that bind a recordset and the readers still to move that
    // includes a recordset shape.
    std::vector<Violacion> violacionesDeLectura() const;
    // Readers still to move that no longer include a recordset shape: a
    // moved reader takes its row with it.
    std::vector<Violacion> lectoresSinUso() const;

private:
    // Where a file or a library stands: its area, and the windows or the
    // logic side of it.
    struct Unidad {
        QString area;  // "" when the layering does not place it
        bool ventanas = false;
    };
    struct Biblioteca {
        QString nombre;
        QString carpeta;  // under src/
        QString cmake;    // its CMakeLists.txt, under src/
        int linea = 0;
        QStringList fuentes;  // under src/
        struct Enlace {
            QString nombre;
            QString cmake;
            int linea = 0;
        };
        std::vector<Enlace> enlaces;
        bool ejecutable = false;
    };

    void leerFuentes();
    void leerCMake(const QString& relativo);
    QString area(const QString& carpeta) const;
    Unidad unidadDeBiblioteca(const Biblioteca& b) const;
    Unidad unidadDeArchivo(const QString& archivo) const;
    bool permitido(const Unidad& de, const Unidad& a) const;
    const Permiso* permisoPara(const std::vector<Permiso>& lista, const Escritura& e) const;

    QString m_raiz;
    Reglas m_reglas;
    std::vector<Escritura> m_escrituras;
    std::vector<Inclusion> m_inclusiones;
    QStringList m_archivos;
    std::map<QString, Biblioteca> m_bibliotecas;
    std::map<QString, QString> m_bibliotecaDeArchivo;   // file -> library
    mutable std::map<QString, bool> m_cabeceraDeVentanas;  // header-only headers, memo
};

}  // namespace arquitectura
