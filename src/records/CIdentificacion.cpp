#include "records/AnimalesTabla.h"
#include "records/CIdentificacion.h"

#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "records/RegistroComun.h"

#include <QStringList>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CIdentificacion");
const QStringList kIdentificadores{QStringLiteral("Nombre"),
                                   QStringLiteral("Orejera"),
                                   QStringLiteral("IdentificacionNacional"),
                                   QStringLiteral("IdentificacionSanitaria"),
                                   QStringLiteral("CertificadoADN"),
                                   QStringLiteral("Transponder"),
                                   QStringLiteral("Otra")};

bool soloDigitos(const QString& t)
{
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

}  // namespace

CIdentificacion::CIdentificacion() : BaseDeDatos(FarmHandles::database()) {}

bool CIdentificacion::EsColumnaIdentificador(const QString& columna)
{
    for (const QString& c : kIdentificadores)
        if (c.compare(columna.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant CIdentificacion::escalar(const QString& sql, const QVariantList& params, const QString& proc)
{
    QVariant v;
    Atrapar(proc, kModulo, [&] {
        // A handle closed under us binds to the open farm.
        if (!BaseDeDatos || !BaseDeDatos->isOpen())
            BaseDeDatos = FarmHandles::database();
        if (!BaseDeDatos)
            throw db::Error(91, QStringLiteral("No hay una finca abierta."));
        v = BaseDeDatos->connection()->scalar(sql, params);
    });
    return v;
}

void CIdentificacion::Init(qint32 idAnimal)
{
    IDAnimal = idAnimal;
    Atrapar(QStringLiteral("Init"), kModulo, [&] {
        if (!BaseDeDatos || !BaseDeDatos->isOpen())
            BaseDeDatos = FarmHandles::database();
        if (!BaseDeDatos)
            throw db::Error(91, QStringLiteral("No hay una finca abierta."));
        auto st = BaseDeDatos->connection()->prepare(
            QStringLiteral("SELECT IDIdentificacion, IDAnimal, Nombre, Orejera, IdentificacionNacional, "
                           "IdentificacionSanitaria, CertificadoADN, Transponder, Otra, Modificado, Creado, "
                           "GuidIdentificacion FROM Identificacion WHERE IDAnimal = ? LIMIT 1"));
        st.bindAll({idAnimal});
        if (!st.next()) {
            // An object reused for several animals never carries one animal's
            // identifiers over to the next.
            IDIdentificacion = 0;
            Nombre.clear(); Orejera.clear(); IdentificacionNacional.clear(); IdentificacionSanitaria.clear();
            CertificadoADN.clear(); Transponder.clear(); Otra.clear(); Modificado.clear(); Creado.clear();
            GuidIdentificacion.clear();
            return;
        }
        auto texto = [&](int i) {
            const QVariant v = st.value(i);
            if (v.isNull())
                return QString();
            if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            return v.toString();
        };
        IDIdentificacion = st.value(0).isNull() ? -1 : st.value(0).toInt();
        IDAnimal = st.value(1).isNull() ? -1 : st.value(1).toInt();
        Nombre = texto(2);
        Orejera = texto(3);
        IdentificacionNacional = texto(4);
        IdentificacionSanitaria = texto(5);
        CertificadoADN = texto(6);
        Transponder = texto(7);
        Otra = texto(8);
        Modificado = texto(9);
        Creado = texto(10);
        GuidIdentificacion = texto(11);
    });
}

qint32 CIdentificacion::ObtenerIDAnimalPorTransponder(const QString& transponder)
{
    // Numeric codes match whatever their leading zeros; any other code only as written.
    QVariant v;
    if (soloDigitos(transponder)) {
        v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Transponder = ? OR "
                                   "(Transponder GLOB '[0-9]*' AND NOT Transponder GLOB '*[^0-9]*' AND "
                                   "length(Transponder) <= 18 AND CAST(Transponder AS INTEGER) = ?) LIMIT 1"),
                    {transponder, transponder.toLongLong()}, QStringLiteral("ObtenerIDAnimalPorTransponder"));
    } else {
        v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Transponder = ? LIMIT 1"), {transponder},
                    QStringLiteral("ObtenerIDAnimalPorTransponder"));
    }
    return v.isNull() ? 0 : v.toInt();
}

QString CIdentificacion::ObtenerOrejeraPorIdAnimal(qint32 idAnimal)
{
    return escalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = ? LIMIT 1"), {idAnimal},
                   QStringLiteral("ObtenerOrejeraPorIdAnimal"))
        .toString();
}

QString CIdentificacion::ObtenerNombrePorIdAnimal(qint32 idAnimal)
{
    return escalar(QStringLiteral("SELECT Nombre FROM Identificacion WHERE IDAnimal = ? LIMIT 1"), {idAnimal},
                   QStringLiteral("ObtenerNombrePorIdAnimal"))
        .toString();
}

qint32 CIdentificacion::ObtenerIDAnimalPorNombre(const QString& nombre)
{
    const QVariant v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Nombre = ? LIMIT 1"), {nombre},
                               QStringLiteral("ObtenerIDAnimalPorNombre"));
    return v.isNull() ? 0 : v.toInt();
}

qint32 CIdentificacion::ObtenerIDAnimalPorOrejera(const QString& orejera)
{
    const QVariant v = escalar(QStringLiteral("SELECT IDAnimal FROM Identificacion WHERE Orejera = ? LIMIT 1"), {orejera},
                               QStringLiteral("ObtenerIDAnimalPorOrejera"));
    return v.isNull() ? 0 : v.toInt();
}

QString CIdentificacion::ValidarDatos()
{
    return IDAnimal == 0 ? QStringLiteral("El animal no existe.") + kCrLf : QString();
}

bool CIdentificacion::Guardar()
{
    Error = ValidarDatos();
    if (!Error.isEmpty())
        return false;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        if (!BaseDeDatos || !BaseDeDatos->isOpen())
            BaseDeDatos = FarmHandles::database();
        if (!BaseDeDatos)
            throw db::Error(91, QStringLiteral("No hay una finca abierta."));
        auto c = BaseDeDatos->connection();
        db::Transaction t(c);
        EscritorTabla::Guardar(*c, QStringLiteral("Identificacion"), {{QStringLiteral("IDAnimal"), IDAnimal}},
                               {{QStringLiteral("Nombre"), Nombre},
                                {QStringLiteral("Orejera"), Orejera},
                                {QStringLiteral("IdentificacionNacional"), IdentificacionNacional},
                                {QStringLiteral("IdentificacionSanitaria"), IdentificacionSanitaria},
                                {QStringLiteral("CertificadoADN"), CertificadoADN},
                                {QStringLiteral("Transponder"), Transponder},
                                {QStringLiteral("Otra"), Otra}},
                               QStringLiteral("IDAnimal = ?"), {IDAnimal});
        t.commit();
    });
    if (!ok)
        Error = QStringLiteral("Error guardando identificación") + kCrLf;
    return ok;
}

QString CIdentificacion::grabar(QString CIdentificacion::*campo, const QString& valor)
{
    Init(IDAnimal);
    this->*campo = valor;
    return Guardar() ? QString() : Error;
}

QString CIdentificacion::GrabarCertificadoADNSP() { return grabar(&CIdentificacion::CertificadoADN, QString(CertificadoADN)); }
QString CIdentificacion::GrabarCertificadoADN(const QString& v) { return grabar(&CIdentificacion::CertificadoADN, v); }
QString CIdentificacion::GrabarCertificadoADNPorId(qint32 id, const QString& v)
{
    IDAnimal = id;
    return grabar(&CIdentificacion::CertificadoADN, v);
}
QString CIdentificacion::GrabarSiniigaSP()
{
    return grabar(&CIdentificacion::IdentificacionNacional, QString(IdentificacionNacional));
}
QString CIdentificacion::GrabarSiniiga(const QString& v) { return grabar(&CIdentificacion::IdentificacionNacional, v); }
QString CIdentificacion::GrabarSiniigaPorId(qint32 id, const QString& v)
{
    IDAnimal = id;
    return grabar(&CIdentificacion::IdentificacionNacional, v);
}
QString CIdentificacion::GrabarNombreSP() { return grabar(&CIdentificacion::Nombre, QString(Nombre)); }
QString CIdentificacion::GrabarNombre(const QString& v) { return grabar(&CIdentificacion::Nombre, v); }
QString CIdentificacion::GrabarNombrePorId(qint32 id, const QString& v)
{
    IDAnimal = id;
    return grabar(&CIdentificacion::Nombre, v);
}
QString CIdentificacion::GrabarTransponderSP() { return grabar(&CIdentificacion::Transponder, QString(Transponder)); }
QString CIdentificacion::GrabarTransponder(const QString& v) { return grabar(&CIdentificacion::Transponder, v); }

void CIdentificacion::GrabarIdentificacionCompleta()
{
    Guardar();
    Atrapar(QStringLiteral("GrabarIdentificacionCompleta"), kModulo, [&] {
        auto c = Conexion(nullptr);  // settings, types and the row of the open farm
        auto columnaDe = [&](const char* ajuste) {
            const QVariant v = c->scalar(QStringLiteral("SELECT NombreTipoIdentificacion FROM TipoIdentificacion "
                                                        "WHERE IDTipoIdentificacion = CAST(? AS INTEGER) LIMIT 1"),
                                         {CParametrosVarios::Leer(*c, QString::fromLatin1(ajuste))});
            // The type's name is data: only a real identifier column may reach the statement.
            const QString nombre = v.toString().trimmed();
            for (const QString& col : kIdentificadores)
                if (col.compare(nombre, Qt::CaseInsensitive) == 0)
                    return col;
            return QString();
        };
        const QString principal = columnaDe("TipoIdentificacion");
        if (principal.isEmpty())
            return;
        const QVariant existe = c->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {IDAnimal});
        if (existe.isNull())
            return;
        const QVariant nombre =
            c->scalar(QStringLiteral("SELECT %1 FROM Identificacion WHERE IDAnimal = ? LIMIT 1").arg(principal), {IDAnimal});
        if (nombre.isNull() || nombre.toString().isEmpty())
            return;
        // The one-animal pass stores the main name only, as the name-only save does.
        AnimalesTabla::Renombrar(*c, IDAnimal, nombre.toString());
    });
}

void CIdentificacion::Escribir(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Guardar(c, QStringLiteral("Identificacion"), {{QStringLiteral("IDAnimal"), idAnimal}}, columnas,
                           QStringLiteral("IDAnimal = ?"), {idAnimal});
}
