#include "records/CListaDestino.h"

#include "core/EscritorTabla.h"
#include "core/basFactories.h"
#include "core/db/Connection.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CLISTADESTINO");
}

void CListaDestino::cargar(const QString& condicion, const QVariant& valor)
{
    auto base = basFactories::CrearDataBase(1);
    base->OpenRecordset(QStringLiteral("SELECT * FROM ListaDestino WHERE %1 LIMIT 1").arg(condicion), {valor});
    if (!base->Eof()) {
        Cargar(base->Fields(QStringLiteral("IDDestino")), IDDestino);
        Cargar(base->Fields(QStringLiteral("Descripcion")), Descripcion);
        Cargar(base->Fields(QStringLiteral("Departamento")), Departamento);
        Cargar(base->Fields(QStringLiteral("Municipio")), Municipio);
        Cargar(base->Fields(QStringLiteral("Vereda")), Vereda);
        Cargar(base->Fields(QStringLiteral("Direccion")), Direccion);
        Cargar(base->Fields(QStringLiteral("Propietario")), Propietario);
        Cargar(base->Fields(QStringLiteral("Identificacion")), Identificacion);
        Cargar(base->Fields(QStringLiteral("Contacto")), Contacto);
        Cargar(base->Fields(QStringLiteral("Telefono")), Telefono);
        Cargar(base->Fields(QStringLiteral("Correo")), Correo);
        Cargar(base->Fields(QStringLiteral("Creado")), Creado);
        Cargar(base->Fields(QStringLiteral("Modificado")), Modificado);
        Cargar(base->Fields(QStringLiteral("GuidListaDestino")), GuidListaDestino);
    }
    base->CloseRecordset();
}

void CListaDestino::Init(qint32 idDestino)
{
    cargar(QStringLiteral("IDDestino = ?"), idDestino);
}

void CListaDestino::ObtenerPorDescripcion(const QString& descripcion)
{
    cargar(QStringLiteral("Descripcion = ?"), descripcion);
}

qint32 CListaDestino::ObtenerCrearIDDestino(const QString& descripcion)
{
    CListaDestino otro;
    otro.ObtenerPorDescripcion(descripcion);
    if (otro.IDDestino == 0) {
        otro.Descripcion = descripcion;
        if (!otro.Guardar())
            return 0;
    }
    return otro.IDDestino;
}

qint32 CListaDestino::ObtenerCrear(db::Connection& c, const QString& descripcion)
{
    const QVariant hay = c.scalar(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = ? ORDER BY IDDestino LIMIT 1"),
                                  {descripcion});
    if (!hay.isNull())
        return qint32(hay.toLongLong());
    return qint32(EscritorTabla::Insertar(c, QStringLiteral("ListaDestino"), {{QStringLiteral("Descripcion"), descripcion}}));
}

bool CListaDestino::Guardar()
{
    qint32 numero = IDDestino;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = Conexion(nullptr);
        db::Transaction t(c);
        numero = IDDestino;
        const EscritorTabla::Valores textos{
            {QStringLiteral("Descripcion"), Descripcion},   {QStringLiteral("Departamento"), Departamento},
            {QStringLiteral("Municipio"), Municipio},       {QStringLiteral("Vereda"), Vereda},
            {QStringLiteral("Direccion"), Direccion},       {QStringLiteral("Propietario"), Propietario},
            {QStringLiteral("Identificacion"), Identificacion}, {QStringLiteral("Contacto"), Contacto},
            {QStringLiteral("Telefono"), Telefono},         {QStringLiteral("Correo"), Correo}};
        if (c->scalar(QStringLiteral("SELECT 1 FROM ListaDestino WHERE Descripcion = ?"), {Descripcion}).isNull())
            numero = static_cast<qint32>(EscritorTabla::Insertar(*c, QStringLiteral("ListaDestino"), textos));
        else
            EscritorTabla::Actualizar(*c, QStringLiteral("ListaDestino"), textos, QStringLiteral("IDDestino = ?"), {numero});
        t.commit();
    });
    if (ok)
        IDDestino = numero;
    return ok;
}
