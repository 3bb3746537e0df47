#include "SincronizadorTablas.h"

#include "EscritorDescarga.h"
#include "core/CDatosCentralizacion.h"
#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"

namespace MensajesSincronizacion {
QString Credenciales(const QString& tabla)
{
    return QStringLiteral("Credenciales no válidas para acceder a la tabla ") + tabla + u'.';
}
QString Salvar(const QString& tabla)
{
    return QStringLiteral("Se presentó un problema al salvar la información de la tabla ") + tabla +
           QStringLiteral(" en el servidor.");
}
QString Eliminaciones(const QString& tabla)
{
    return QStringLiteral("Se presentó un problema al enviar las eliminaciones de la tabla ") + tabla +
           QStringLiteral(" al servidor.");
}
QString Descargar(const QString& tabla)
{
    return QStringLiteral("Se presentó un problema al descargar la información de la tabla ") + tabla +
           QStringLiteral(" desde el servidor.");
}
QString Pendiente(const QString& tabla, int sinPadre)
{
    return QStringLiteral("La tabla %1 quedó pendiente: %2 registros esperan el animal u otro registro del que dependen "
                          "y se descargarán de nuevo.")
        .arg(tabla)
        .arg(sinPadre);
}
}  // namespace MensajesSincronizacion

using TablasSincronizacion::Envio;
using TablasSincronizacion::Tabla;

namespace {

// The stored "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" as the service reads it,
// straight from the text: working out a local date and time would ask the
// system for its zone file for every value. Empty when it is not such a
// date.
QString FechaDelTexto(const QString& s)
{
    const auto digitos = [&s](int desde, int n, int& valor) {
        valor = 0;
        for (int i = desde; i < desde + n; ++i) {
            if (s[i] < u'0' || s[i] > u'9')
                return false;
            valor = valor * 10 + (s[i].unicode() - u'0');
        }
        return true;
    };
    const int n = int(s.size());
    if (n != 10 && n != 16 && n != 19 && n != 23)
        return {};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!digitos(0, 4, y) || s[4] != u'-' || !digitos(5, 2, mo) || s[7] != u'-' || !digitos(8, 2, d) ||
        !QDate::isValid(y, mo, d))
        return {};
    if (n == 10)
        return s + QStringLiteral("T00:00:00 +0000");
    if ((s[10] != u' ' && s[10] != u'T') || !digitos(11, 2, h) || s[13] != u':' || !digitos(14, 2, mi) ||
        (n > 16 && (s[16] != u':' || !digitos(17, 2, se))) || (n == 23 && s[19] != u'.') || !QTime::isValid(h, mi, se))
        return {};
    return s.left(10) + u'T' + s.mid(11, 5) + u':' + (n > 16 ? s.mid(17, 2) : QStringLiteral("00")) + QStringLiteral(" +0000");
}

QString TextoValor(const db::Statement& st, int col, db::ColumnType tipo)
{
    if (tipo == db::ColumnType::DateTime) {
        const QString texto = st.text(col);
        if (const QString f = FechaDelTexto(texto.trimmed()); !f.isEmpty())
            return f;
    }
    const QVariant v = st.value(col);
    switch (tipo) {
    case db::ColumnType::DateTime: {
        const QDateTime dt = db::toDateTime(v);
        // Local time as the service has always read it; the offset is a
        // constant of the format, not a conversion.
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(" +0000") : v.toString();
    }
    case db::ColumnType::Boolean: return st.int64(col) != 0 ? QStringLiteral("true") : QStringLiteral("false");
    default: break;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(" +0000");
    default: return v.toString();
    }
}

}  // namespace

bool SincronizadorTablas::SeNombraASiMisma(const Tabla& t)
{
    const QString local = basSincronizador::TablaLocal(t.indice);
    for (const EscritorDescarga::Columna& k : EscritorDescarga::Mapa(t))
        if (k.tablaRef.compare(local, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

SincronizadorTablas::SincronizadorTablas(std::shared_ptr<db::Connection> c, ServicioSincronizacion& servicio)
    : m_c(std::move(c)), m_servicio(servicio)
{
}

void SincronizadorTablas::registrar(const QString& linea) const
{
    if (m_registro)
        m_registro(linea);
}

QByteArray SincronizadorTablas::CuerpoJson(db::Statement& st, int indice, int& cuenta, QList<qint64>* filas)
{
    cuenta = 0;
    const int primera = filas ? 1 : 0;
    const int columnas = st.columnCount();
    QStringList nombres;
    QList<bool> entidades;
    QList<db::ColumnType> tipos;  // read once: each read parses the declaration
    for (int i = 0; i < columnas; ++i) {
        nombres << JSON::EscaparTexto(st.columnName(i)) + u':';
        entidades << TablasSincronizacion::EsMemoConEntidades(indice, st.columnName(i));
        tipos << st.columnType(i);
    }
    QString cuerpo = QStringLiteral("[");
    while (st.next()) {
        if (cuenta++ > 0)
            cuerpo += u',';
        if (filas)
            filas->append(st.int64(0));
        cuerpo += u'{';
        bool primero = true;
        for (int i = primera; i < columnas; ++i) {
            if (st.isNull(i))
                continue;
            QString texto = TextoValor(st, i, tipos[i]);
            if (entidades[i]) {
                texto.replace(u'\\', QStringLiteral("&#92;"));
                texto.replace(u'{', QStringLiteral("&#123;"));
                texto.replace(u'}', QStringLiteral("&#125;"));
            }
            if (!primero)
                cuerpo += u',';
            primero = false;
            cuerpo += nombres[i];
            JSON::AnexarEscapado(cuerpo, texto);
        }
        cuerpo += u'}';
    }
    cuerpo += u']';
    return cuerpo.toUtf8();
}

QList<qint64> SincronizadorTablas::darGuids(const Tabla& t)
{
    return EscritorTabla::AsignarGuidsFaltantes(*m_c, basSincronizador::TablaLocal(t.indice));
}

long SincronizadorTablas::enviarFilas(const Tabla& t, Envio envio, const QString& usuario, const QString& clave,
                                      qint32 version, int& cuenta, const QDateTime& desde,
                                      const QList<qint64>& forzadas)
{
    cuenta = 0;
    QByteArray cuerpo;
    try {
        db::Statement st = m_c->prepare(TablasSincronizacion::ConsultaEnvio(t, envio, version, forzadas));
        if (envio != Envio::Todas)
            st.bind(1, desde);
        if (envio == Envio::Cambiadas)
            st.bind(2, desde);
        cuerpo = CuerpoJson(st, t.indice, cuenta);
    } catch (const db::Error&) {
        // A farm file older than the statements: nothing is sent.
        registrar(QStringLiteral(" - YA ESTÁ DISPONIBLE EL VESKAROL V2023 (") +
                  Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral("); INSTÁLELO Y CONVIERTA LA BASE DE DATOS A LA VERSIÓN ACTUAL.\n"));
        return 0;
    }
    const QString recurso = m_servicio.RecursoTabla(t.indice);
    QString error;
    const long estado = m_servicio.EnviarCreateUpdate(
        recurso, cuerpo, envio == Envio::Cambiadas ? ServicioSincronizacion::Metodo::Put : ServicioSincronizacion::Metodo::Post,
        usuario, clave, error);
    if (!error.isEmpty())
        registrar(recurso + QStringLiteral(" - ") + QString::number(estado) + QStringLiteral(" - Error:") + error + u'\n');
    return estado;
}

long SincronizadorTablas::enviarEliminados(const Tabla& t, const QString& usuario, const QString& clave,
                                           qint32 version, int& cuenta, QList<qint64>& filas)
{
    cuenta = 0;
    filas.clear();
    db::Statement st = m_c->prepare(
        QStringLiteral("SELECT re.rowid, Mid(re.GuidRegistro, 2, 36) AS guidRegistro, re.FechaModificacion AS "
                       "fechaActualizacion, %1 as version FROM RegistroEliminado re WHERE re.NombreTabla = ? "
                       "ORDER BY re.rowid")
            .arg(version));
    st.bind(1, basSincronizador::NombreTablaSincronizacion(t.indice));
    const QByteArray cuerpo = CuerpoJson(st, t.indice, cuenta, &filas);
    const QString recurso = m_servicio.RecursoTabla(t.indice);
    QString error;
    const long estado =
        m_servicio.EnviarCreateUpdate(recurso, cuerpo, ServicioSincronizacion::Metodo::Patch, usuario, clave, error);
    if (estado != 200 && !error.isEmpty())
        registrar(recurso + QStringLiteral(" - ") + QString::number(estado) + QStringLiteral(" - Error:") + error + u'\n');
    return estado;
}

bool SincronizadorTablas::descargar(const Tabla& t, const QString& usuario, const QString& clave, qint32 desde,
                                    qint32 version, long& estado, int& cuenta, int& sinPadre,
                                    const std::function<bool(bool)>& alTerminar)
{
    sinPadre = 0;
    db::Transaction tx(m_c);
    try {
        std::optional<JSON::JsonColeccion> datos;
        QString error;
        estado = m_servicio.EnviarSelect(m_servicio.RecursoTabla(t.indice), desde, version, usuario, clave, datos, error);
        if (estado != 200 || !datos)
            return false;
        const auto escritor = m_escritores.find(t.indice);
        // A table whose rows name others of its own (the animals' parents, a
        // paddock's parent) goes twice: a parent may come after its
        // offspring. What the last pass refused is the table's outcome.
        const bool propias = escritor != m_escritores.end() && m_ambasPasadas[t.indice];
        EscritorDescarga::Cuenta n;
        for (int vez = 0; vez < ((t.indice == 9 || SeNombraASiMisma(t)) && !propias ? 2 : 1); ++vez) {
            if (escritor != m_escritores.end())
                n = escritor->second(*m_c, t, *datos);
            else
                n = EscritorDescarga(*m_c, t).Aplicar(*datos);
        }
        sinPadre = n.sinPadre;
        if (!alTerminar(sinPadre == 0))
            return false;
        tx.commit();
        cuenta = datos->count();
        return true;
    } catch (const db::Error& e) {
        registrar(m_servicio.RecursoTabla(t.indice) + QStringLiteral(" - Error al guardar: ") + e.description + u'\n');
        return false;
    }
}

SincronizadorTablas::Resultado SincronizadorTablas::SincronizarTabla(int indice, const QString& usuario,
                                                                     const QString& clave, qint32 versionServicio)
{
    Resultado r;
    const QString nombre = basSincronizador::NombreTablaSincronizacion(indice);
    const Tabla* t = TablasSincronizacion::Descripcion(indice);
    // A table the window never runs has no upload: only what the service
    // holds comes down.
    const bool subir = TablasSincronizacion::Buscar(indice) != nullptr;
    const auto fallo = [&](long estado, QString (*mensaje)(const QString&)) {
        r.ok = false;
        r.mensaje = estado == 401 ? MensajesSincronizacion::Credenciales(nombre) : mensaje(nombre);
        return r;
    };
    if (!t || nombre.isEmpty())
        return fallo(0, MensajesSincronizacion::Salvar);

    const QDateTime inicio = Reloj::Ahora();
    CDatosCentralizacion dc(m_c);
    dc.Init(nombre);
    QList<qint64> lapidas;
    int n = 0;
    long estado = 0;
    qint32 desde = -1;
    if (!subir) {
        if (dc.Cargado()) {
            desde = dc.VersionUltimaDescarga();
        } else {
            dc.setNombreTabla(nombre);
            dc.setFechaUltimaDescarga({});
            dc.setVersionUltimaDescarga(-1);
        }
    } else if (!dc.Cargado()) {
        // A first run is a later run from nothing: the deletions go first so
        // a row deleted here cannot come back, then every row, then all the
        // service holds.
        estado = enviarEliminados(*t, usuario, clave, versionServicio, n, lapidas);
        if (estado != 200)
            return fallo(estado, MensajesSincronizacion::Eliminaciones);
        r.eliminados = n;
        estado = enviarFilas(*t, Envio::Todas, usuario, clave, versionServicio, n, {}, {});
        if (estado != 201)
            return fallo(estado, MensajesSincronizacion::Salvar);
        r.nuevos = n;
        dc.setNombreTabla(nombre);
        dc.setFechaUltimaDescarga({});
        dc.setVersionUltimaDescarga(-1);
    } else {
        const QList<qint64> sinGuid = darGuids(*t);
        const QDateTime d = dc.FechaUltimoEnvio();
        estado = enviarFilas(*t, Envio::Cambiadas, usuario, clave, versionServicio, n, d, sinGuid);
        if (estado != 201)
            return fallo(estado, MensajesSincronizacion::Salvar);
        r.actualizados = n;
        estado = enviarEliminados(*t, usuario, clave, versionServicio, n, lapidas);
        if (estado != 200)
            return fallo(estado, MensajesSincronizacion::Eliminaciones);
        r.eliminados = n;
        estado = enviarFilas(*t, Envio::Nuevas, usuario, clave, versionServicio, n, d, sinGuid);
        if (estado != 201)
            return fallo(estado, MensajesSincronizacion::Salvar);
        r.nuevos = n;
        desde = dc.VersionUltimaDescarga();
    }
    // The uploads count as done from here, whatever the download does.
    dc.setFechaUltimoEnvio(inicio);
    if (!dc.Guardar())
        return fallo(0, MensajesSincronizacion::Salvar);

    int sinPadre = 0;
    const bool ok = descargar(*t, usuario, clave, desde, versionServicio, estado, n, sinPadre, [&](bool completa) {
        // Objects still waiting for their parent keep the version where it
        // was; the deletions the service took are done either way.
        if (completa) {
            dc.setFechaUltimaDescarga(Reloj::Ahora());
            dc.setVersionUltimaDescarga(versionServicio);
            if (!dc.Guardar())
                return false;
        }
        CDatosCentralizacion::BorrarLapidas(*m_c, lapidas);
        return true;
    });
    if (!ok) {
        dc.Init(nombre);  // the version as committed
        return fallo(estado, MensajesSincronizacion::Descargar);
    }
    r.descargados = n;
    if (sinPadre > 0) {
        r.ok = false;
        r.pendiente = true;
        r.mensaje = MensajesSincronizacion::Pendiente(nombre, sinPadre);
    }
    return r;
}

SincronizadorTablas::Resultado SincronizadorTablas::DescargaCompletaTabla(int indice, const QString& usuario,
                                                                          const QString& clave, qint32 versionServicio)
{
    Resultado r;
    const QString nombre = basSincronizador::NombreTablaSincronizacion(indice);
    const Tabla* t = TablasSincronizacion::Descripcion(indice);
    if (!t || nombre.isEmpty()) {
        r.ok = false;
        r.mensaje = MensajesSincronizacion::Descargar(nombre);
        return r;
    }
    CDatosCentralizacion dc(m_c);
    dc.Init(nombre);
    if (dc.Cargado())
        return r;  // already downloaded
    long estado = 0;
    int n = 0;
    int sinPadre = 0;
    // Nothing is emptied first: the rows the template gave every farm stay
    // whatever the service holds, and keep the numbers the program knows
    // them by.
    const bool ok = descargar(*t, usuario, clave, -1, versionServicio, estado, n, sinPadre, [&](bool completa) {
        const QDateTime ahora = Reloj::Ahora();
        dc.setNombreTabla(nombre);
        dc.setFechaUltimoEnvio(ahora);
        // A table with objects still waiting for their parent is recorded
        // as sent but never downloaded: its next run, an ordinary one, asks
        // for everything again.
        dc.setFechaUltimaDescarga(completa ? QDateTime(ahora) : QDateTime());
        dc.setVersionUltimaDescarga(completa ? versionServicio : -1);
        return dc.Guardar();
    });
    if (!ok) {
        r.ok = false;
        r.mensaje = estado == 401 ? MensajesSincronizacion::Credenciales(nombre) : MensajesSincronizacion::Descargar(nombre);
        return r;
    }
    r.descargados = n;
    if (sinPadre > 0) {
        r.ok = false;
        r.pendiente = true;
        r.mensaje = MensajesSincronizacion::Pendiente(nombre, sinPadre);
    }
    return r;
}
