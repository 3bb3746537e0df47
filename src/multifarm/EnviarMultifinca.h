#pragma once

#include "core/Progreso.h"
#include "multifarm/TransporteMultifinca.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FuenteIndicadoresFinca;

namespace db {
class Connection;
}

// One upload run of the open farm to the multi-farm service: the check, the
// farm's data, the indicator run, then the uploads in their order. Every
// upload's outcome is kept: only a whole 201 counts as sent.
namespace basMultifinca {

struct ResultadoEnvio {
    long estadoComprobacion = 0;  // of GET "autenticacion"; 0 when none was read
    bool sinCodigo = false;       // a new farm whose answer gave no code
    QString errorCorrida;         // the indicator run's reason, when it failed
    QStringList enviados;
    QStringList fallidos;         // the names of the uploads that were not sent
    QStringList motivos;          // an upload's error ("name: reason"), beside the run's
    bool aceptada() const { return estadoComprobacion == 200 || estadoComprobacion == 202; }
    // The farm's data and chapters 1, 2, 3 and 5 were sent.
    bool completo() const;
    // Empty after a complete run; else the plain reason, for the farmer: the
    // uploads not sent, then why the indicators or an upload failed.
    // `rechazoDicho`: a refused check is said (the comparison command); the
    // dashboard ends without a word, the check having said what it says.
    QString Mensaje(bool rechazoDicho = true) const;
};

struct AvanceEnvio {
    Progreso corrida;                       // the indicator run's steps
    std::function<void()> alEmpezarEnvios;  // before the first upload (the progress window opens)
    std::function<void(int)> alAvanzar;     // 11 more after each upload
};

// The names of the uploads as the failure message gives them.
QString NombreDatosFinca();
QString NombreCapitulo(int capitulo);
QString NombreListado();
QString NombreIndicadores();

// Code, alias and password from DatosFinca into the transport.
void CargarCredenciales(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c);

// The indicator summary refreshes its values through `indicadores`; without
// one it is not sent (and named among the failures). A failed indicator run
// and an upload's error are written to the error log as they happen.
ResultadoEnvio EnviarMultifinca(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c, const QDate& hoy,
                                const AvanceEnvio& avance = {}, FuenteIndicadoresFinca* indicadores = nullptr);

// The result page MultifincaRest.htm: the code and the cut-off date in the
// form that posts to the portal's lista_grupos.php; every value escaped.
QString PaginaMultifincaRest(const QString& sitio, const QString& codigoWeb, const QDate& corte);

}  // namespace basMultifinca
