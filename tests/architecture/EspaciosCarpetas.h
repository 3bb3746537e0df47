#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Namespaces follow folders in the listings areas: each header of a folder
// declares its names inside that folder's namespace (or one nested in it
// that no other folder owns). A forward declaration may name any
// namespace's class; `using namespace` at namespace scope is refused in a
// header, since it leaks into every file that includes it.
namespace arquitectura {

struct EspacioCarpeta {
    QString carpeta;  // under src/: "listings/population"
    QString espacio;  // "basListados::poblacion"
};

enum class FaltaEspacio {
    Global,             // a name declared outside every namespace
    OtraCarpeta,        // a name declared into another folder's namespace
    EspacioAjeno,       // a name declared into a namespace no folder owns
    UsingNamespace,     // `using namespace` at namespace scope
    CarpetaSinEspacio,  // a header in a folder of the areas the table does not name
};

QString NombreFalta(FaltaEspacio f);

struct NombreFuera {
    QString archivo;  // path under src/
    int linea = 0;
    FaltaEspacio falta;
    QString espacio;      // where the name is declared ("" for global)
    QString declaracion;  // its first words

    QString texto() const;
};

// The headers under the table's areas (the first folder of each row) that
// break the rule.
std::vector<NombreFuera> nombresFueraDeSuEspacio(const QString& raiz, const std::vector<EspacioCarpeta>& tabla);

// Rows of the table whose folder holds no header (gone or misspelt).
QStringList carpetasSinCabeceras(const QString& raiz, const std::vector<EspacioCarpeta>& tabla);

}  // namespace arquitectura
