/*
 * Makes a farm's data ready for the multi-farm comparison and tells whether the run may go on.
 * Preparar writes its repairs first and then checks the data through an object built after them,
 * so its Revision judges the repaired rows. ComparacionMultifinca stops at a message and, without
 * one, goes on to VaciarCriterios and the echo probe in Alcanzable.
 */
#include "multifarm/PreparacionMultifinca.h"

#include "core/CDatosFinca.h"
#include "core/db/Connection.h"
#include "multifarm/MultifincaUltimo.h"
#include "multifarm/basPing.h"
#include "utilities/basReportes.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace PreparacionMultifinca {

Revision Preparar(const std::shared_ptr<db::Connection>& c)
{
    // The comparison pages need the template's list of names.
    MultifincaUltimo::Completar(c);
    {
        // The block ends this object's life once the repairs are written; the checks further down
        // use another, built after them.
        CDatosFinca datos(c);
        // Only the alias: a farm without the code's row comes from an older
        // version, which the check below tells the farmer.
        if (!datos.Existe(u"txtAliasFinca"_s))
            CDatosFinca::AgregarSiFalta(*c, u"txtAliasFinca"_s);
        const QVariant codigo =
            c->scalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb' ORDER BY rowid LIMIT 1"_s);
        // Whatever QString reads as a number stays, "12.5" too. Text such as "12a" or an empty
        // string does not convert and is replaced by null; a value already null is not written
        // again.
        bool numero = false;
        codigo.toString().toDouble(&numero);
        if (!codigo.isNull() && !numero)
            CDatosFinca::Escribir(*c, u"txtCodigoWeb"_s, QVariant());
    }
    CDatosFinca::LiberarInstancia();
    const CDatosFinca datos(c);

    // The order here is the order of the lines in the message. A null text marks the item that is
    // checked for its row instead of its value.
    static const std::vector<std::pair<const char*, const char*>> kItems = {
        {"cboDepto", "- Departamento en que se ubica su granja"},
        {"cboMpio", "- Municipio en que se ubica su granja"},
        {"txtHectareas", "- Número de hectarias de su granja"},
        {"cboExplotacion", "- Tipo de explotación"},
        {"txtAltura", "- Altura sobre el nivel del mar de su granja"},
        {"txtTempMax", "- Temperatura máxima de su granja"},
        {"txtTempMin", "- Temperatura mínima de su granja"},
        {"cboPais", "- País en que se ubica su granja"},
        {"txtAliasFinca", "- AliasWeb para comparación Multifica en Iternet"},
        {"txtCodigoWeb", nullptr},
        {"txtLatitud", "- Latitud (Coordenada) de su granja"},
        {"txtLongitud", "- Longitud (Coordenada) de su granja"},
    };
    Revision r;
    for (const auto& [control, linea] : kItems) {
        const QString clave = QString::fromLatin1(control);
        if (!linea) {
            // An empty code is no missing item, since TransporteMultifinca uses "0" in its place;
            // only the absence of the row is noted.
            r.sinFilaCodigo = !datos.Existe(clave);
            continue;
        }
        if (datos.Valor(clave).isEmpty())
            r.faltantes << QString::fromUtf8(linea);
    }
    r.demostracion = datos.AliasFinca() == u"Demostración"_s;

    // One message at most, the first that applies. A farm without its altitude and without the
    // code's row is told of the altitude alone; the code's row comes up on the next run, once
    // nothing is missing.
    if (!r.faltantes.isEmpty()) {
        r.titulo = u"Información Incompleta para el Análisis MultiFinca"_s;
        r.mensaje = u"Para proseguir con el análisis multifinca debe completar la información\nde su granja con los "
                    "siguientes datos:"_s;
        for (const QString& l : r.faltantes)
            r.mensaje += u'\n' + l;
        r.abrirGranja = true;
    } else if (r.sinFilaCodigo) {
        r.titulo = u"Información Desactualizada para el Análisis MultiFinca"_s;
        r.mensaje = u"La información de su granja fué ingresada en una versión anterior de Veskarol.\n\nPor favor "
                    "verifique los datos de su granja antes de continuar con la\ncomparación Multifinca."_s;
        r.abrirGranja = true;
    } else if (r.demostracion) {
        // abrirGranja stays false, as no entry in the farm window is asked for here.
        r.titulo = u"Granja de Demostración No Válida para el Análisis"_s;
        r.mensaje = u"Esta granja no puede emplearse para comparaciones Multi-Finca\npues es para fines de "
                    "Demostración únicamente."_s;
    }
    return r;
}

void VaciarCriterios(const std::shared_ptr<db::Connection>& c)
{
    basReportes::BorrarFiltro(*c);
}

bool Alcanzable(const QString& direccion)
{
    // The host is needed, not just an address that parses: "servidor/api" without a scheme is all
    // path to QUrl, so it ends here without a lookup.
    const QUrl url(direccion);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // The echo goes to the host's IPv4 address.
    addrinfo pista{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    pista.ai_family = AF_INET;
    addrinfo* lista = nullptr;
    if (::getaddrinfo(url.host().toUtf8().constData(), nullptr, &pista, &lista) != 0 || !lista)
        return false;
    // Room for the longest IPv4 text, 15 characters, and its closing null. The first address of
    // the list is copied here, so the list can be freed before the ping.
    char texto[INET_ADDRSTRLEN] = {};
    const bool leida = ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(lista->ai_addr)->sin_addr, texto,
                                   sizeof texto) != nullptr;
    ::freeaddrinfo(lista);
    // Zero counts as an answer too; a negative result alone means not reached.
    return leida && basPing::Ping(QString::fromLatin1(texto), QByteArrayLiteral("test")) >= 0;
}

QString TituloSinConexion()
{
    return u"No se Encontró Conexión a Internet"_s;
}

QString PreguntaSinConexion()
{
    return u"SINCRONIZACIÓN MULTIFINCA\n\nVerifique su conexión a internet.\n\nDebe contar con una conexión a "
           "Internet para poder realizar un \nanálisis Multifinca.  Verifique su conexión a Internet.\n\nDesea "
           "Continuar ? \n\n"_s;
}

}  // namespace PreparacionMultifinca
