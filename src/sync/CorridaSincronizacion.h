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
// service ends it. Any other failure of a step goes to the central handler
// under the window's name ("cmdEjecutar_Click", step 0; the second runs of
// "SincronizaTabla" and the retries of "SincronizarTablasErroneas", step 1,
// an unreachable service included): retry runs the step again, go on passes
// it, any other answer ends the routine.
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
    // Interrumpida: the handler ended the run; nothing more is said.
    enum class Fin { Completa, CredencialesNoValidas, ProblemaAutenticando, VersionCero, Inalcanzable, Interrumpida };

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
    // True when the table was run and every step succeeded.
    bool sincronizaTabla(int indice, bool completa = false);
    void sincronizarTablasErroneas();
    enum class Paso { Hecho, Siguiente, Salida };
    // One step under the window's trap; `inalcanzableSube` lets an
    // unreachable service end the run instead.
    Paso atrapar(const QString& procedimiento, int numeroPaso, bool inalcanzableSube, const std::function<void()>& paso);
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
