#pragma once

#include <QString>

#include <functional>

namespace db {
class Connection;
}

// The producer record every registry file and listing prints: eight values
// of the farm data (DatosFinca), kept between loads; a key without a row
// leaves its value as it was.
struct ProductorIlvo {
    QString strFolProd;     // txtFolioProd
    QString strProductor;   // txtProductor
    QString strFolCenProd;  // txtFolioCentroProd
    QString strCenProd;     // txtCentroProd
    QString strFolTecn;     // txtFolioTecnico
    QString strTecnico;     // txtTecnico
    QString strAsociac;     // txtAsociacion
    QString strEstado;      // cboDepto

    static constexpr const char* kFaltanDatos = "Favor completar los datos de la reseña de la granja.";

    // Loads the eight values. When one stands without a value, `completar`
    // runs once (it tells the user and opens the farm window) and the values
    // are read again; still missing, the load goes on with what is there.
    // db::Error when the farm data cannot be read.
    void Cargar(db::Connection& c, const std::function<void()>& completar);

    // The program's one record, as the check-list window keeps it.
    static ProductorIlvo& Compartido();

    // While one lives, loads ask at most once in all (one export's several
    // files and listings).
    class UnaPregunta {
    public:
        UnaPregunta();
        ~UnaPregunta();
        UnaPregunta(const UnaPregunta&) = delete;
        UnaPregunta& operator=(const UnaPregunta&) = delete;
    };

private:
    // True when a key's row holds no value.
    bool leer(db::Connection& c);
};
