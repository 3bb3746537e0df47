#include "paddocks/CPotrero.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CPotrero");
const QString kPotreros = QStringLiteral("Potreros");

std::vector<CPotrero::Nodo> leerNodos(db::Connection& c, const QString& sql, const QVariantList& p)
{
    std::vector<CPotrero::Nodo> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}
}  // namespace

CPotrero::CPotrero(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

std::shared_ptr<db::Connection> CPotrero::conexion() const
{
    return m_conexion ? m_conexion : ConexionFinca();
}

std::vector<CPotrero::Nodo> CPotrero::GetPotreros(qint32 n)
{
    std::vector<Nodo> r;
    Atrapar(QStringLiteral("GetPotreros"), kModulo, [&] {
        r = n < 0 ? leerNodos(*conexion(), QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros"), {})
                  : leerNodos(*conexion(), QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros WHERE IDPotrero = ?"), {n});
    });
    return r;
}

std::vector<CPotrero::Nodo> CPotrero::ObtenerSubPotreros(qint32 padre)
{
    std::vector<Nodo> r;
    Atrapar(QStringLiteral("ObtenerSubPotreros"), kModulo, [&] {
        r = leerNodos(*conexion(),
                      QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros WHERE Activo <> 0 AND IDPotreroPadre = ? "
                                     "ORDER BY Nombre, IDPotrero"),
                      {padre});
    });
    return r;
}

std::vector<CPotrero::Nodo> CPotrero::ObtenerPotrerosRaiz()
{
    std::vector<Nodo> r;
    Atrapar(QStringLiteral("ObtenerPotrerosRaiz"), kModulo, [&] {
        r = leerNodos(*conexion(),
                      QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros WHERE Activo = -1 AND IDPotreroPadre IS NULL "
                                     "ORDER BY Nombre, IDPotrero"),
                      {});
    });
    return r;
}

void CPotrero::Init(qint32 n)
{
    IDPotrero = n;
    Atrapar(QStringLiteral("Init"), kModulo, [&] {
        db::Statement st = conexion()->prepare(
            QStringLiteral("SELECT IDPotrero, Nombre, Area, FuentesDeAgua, TipoPasto, Topografia, IDPastoreo, Activo, "
                           "IDPotreroPadre, TipoInstalacion, IDNombreCompuesto, TipoPiso, Modificado, Creado, "
                           "GuidListaPotrero, IDPersona, Persona, Ubicacion FROM Potreros WHERE IDPotrero = ?"));
        st.bind(1, n);
        if (!st.next())
            return;
        auto entero = [&](int i) { return st.value(i).isNull() ? -1 : st.value(i).toInt(); };
        auto texto = [&](int i) { return st.value(i).toString(); };
        IDPotrero = entero(0);
        Nombre = texto(1);
        Area = st.value(2).isNull() ? -1 : st.value(2).toDouble();
        FuentesDeAgua = texto(3);
        TipoPasto = texto(4);
        Topografia = texto(5);
        IDPastoreo = entero(6);
        Activo = st.value(7).toInt() != 0;
        IDPotreroPadre = entero(8);
        TipoInstalacion = entero(9);
        IDNombreCompuesto = texto(10);
        TipoPiso = texto(11);
        Modificado = db::dateTimeText(db::toDateTime(st.value(12)));
        Creado = db::dateTimeText(db::toDateTime(st.value(13)));
        GuidListaPotrero = texto(14);
        // Carried through load so a save keeps them.
        IDPersona = entero(15);
        Persona = texto(16);
        Ubicacion = texto(17);
    });
}

bool CPotrero::Guardar()
{
    Error.clear();
    qint32 numero = IDPotrero;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        db::Transaction t(c);
        const EscritorTabla::Valores valores{
            {QStringLiteral("Nombre"), Nombre},
            {QStringLiteral("Area"), Area},
            {QStringLiteral("FuentesDeAgua"), FuentesDeAgua},
            {QStringLiteral("TipoPasto"), TipoPasto},
            {QStringLiteral("Topografia"), Topografia},
            {QStringLiteral("IDPastoreo"), IDPastoreo},
            {QStringLiteral("Activo"), Activo},
            {QStringLiteral("IDPersona"), IDPersona},
            {QStringLiteral("Persona"), Persona},
            {QStringLiteral("Ubicacion"), Ubicacion},
            {QStringLiteral("IDPotreroPadre"), IDPotreroPadre < 0 ? QVariant() : QVariant(IDPotreroPadre)},
            {QStringLiteral("TipoInstalacion"), TipoInstalacion},
            {QStringLiteral("IDNombreCompuesto"), IDNombreCompuesto},
            {QStringLiteral("TipoPiso"), TipoPiso}};
        const bool existe = IDPotrero >= 0
                            && !c->scalar(QStringLiteral("SELECT 1 FROM Potreros WHERE IDPotrero = ?"), {IDPotrero}).isNull();
        if (existe)
            EscritorTabla::Actualizar(*c, kPotreros, valores, QStringLiteral("IDPotrero = ?"), {IDPotrero});
        else
            numero = qint32(EscritorTabla::Insertar(*c, kPotreros, valores));
        t.commit();
    });
    if (ok)
        IDPotrero = numero;
    return ok;
}

qint32 CPotrero::Crear(db::Connection& c, const QString& nombre)
{
    return qint32(EscritorTabla::Insertar(
        c, kPotreros, {{QStringLiteral("Nombre"), nombre}, {QStringLiteral("IDPotreroPadre"), 0}, {QStringLiteral("Activo"), -1}}));
}

void CPotrero::CambiarNombre(db::Connection& c, qint32 id, const QString& nombre)
{
    EscritorTabla::Actualizar(c, kPotreros, {{QStringLiteral("Nombre"), nombre}}, QStringLiteral("IDPotrero = ?"), {id});
}

void CPotrero::GuardarDescripcion(db::Connection& c, qint32 id, const Descripcion& d)
{
    EscritorTabla::Actualizar(c, kPotreros,
                              {{QStringLiteral("Area"), d.area},
                               {QStringLiteral("FuentesDeAgua"), d.fuentesDeAgua},
                               {QStringLiteral("TipoPasto"), d.tipoPasto},
                               {QStringLiteral("Topografia"), d.topografia},
                               {QStringLiteral("IDPastoreo"), d.idPastoreo}},
                              QStringLiteral("IDPotrero = ?"), {id});
}

void CPotrero::Desactivar(db::Connection& c, qint32 id)
{
    EscritorTabla::Actualizar(c, kPotreros, {{QStringLiteral("Activo"), 0}}, QStringLiteral("IDPotrero = ?"), {id});
}
