#pragma once

#include "sync/ServicioSincronizacion.h"
#include "sync/SincronizadorTablas.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The synchronisation window's run without its screen: the authentication,
// the 84 tables in list order (the ordinary run, or the full download of a
// farm being filled), the paddock post-processing, Pastoreo and GraviloGps
// once more, and one retry of every table whose download lags behind the
// service. A failed table is logged and the run goes on; an unreachable
// service ends it.
class CorridaSincronizacion {
public:
    struct Fila {
        int indice = 0;
        QString titulo;
        QString nuevos = QStringLiteral("0"), actualizados = QStringLiteral("0"), descargados = QStringLiteral("0"),
                eliminados = QStringLiteral("0");
    };
    struct Ganchos {
        std::function<void()> corregirPastoreos;  // before the loop (normal mode) and after it
        std::function<void()> moverAnimalesGps;
        std::function<void()> recargarPotreros;   // the paddock tree and the animal count
        std::function<void(int fila)> filaCambiada;
        std::function<void(const QString&)> registro;  // the log box
        std::function<void(int)> progreso;             // 0 .. rows
        std::function<void()> repintar;
    };
    enum class Fin { Completa, CredencialesNoValidas, ProblemaAutenticando, VersionCero, Inalcanzable };

    CorridaSincronizacion(std::shared_ptr<db::Connection> c, ServicioSincronizacion& servicio, bool descargaTotal);

    void setGanchos(Ganchos g) { m_ganchos = std::move(g); }
    const std::vector<Fila>& filas() const { return m_filas; }
    bool descargaTotal() const { return m_descargaTotal; }

    // The run; `mensaje` is what the window shows at its end.
    Fin Ejecutar(const QString& usuario, const QString& clave, QString& mensaje);

    // The row of a table index, -1 when it is not listed.
    int FilaDe(int indice) const;

private:
    // True when the table's every step succeeded.
    bool correrTabla(int fila, bool completa);
    void sincronizaTabla(int indice);
    void sincronizarTablasErroneas();
    void registrar(const QString& linea);
    void decirPendientes();

    std::shared_ptr<db::Connection> m_c;
    ServicioSincronizacion& m_servicio;
    SincronizadorTablas m_sincronizador;
    bool m_descargaTotal;
    std::vector<Fila> m_filas;
    // The rows whose table still waits for rows of a later one, with what
    // its last try said: the run says it once, when it ends.
    std::map<int, QString> m_pendientes;
    Ganchos m_ganchos;
    QString m_usuario, m_clave;
    qint32 m_version = 0;
};
