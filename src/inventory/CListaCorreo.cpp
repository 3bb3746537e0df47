/*
 * Keeps the recipient list in ListaCorreo, either one row at a time through the public fields or
 * as a single string with the whole list. Guardar writes just the address; the dates and the guid
 * are read by Init and not written back.
 */
#include "inventory/CListaCorreo.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QStringList>

namespace {
const QString kModulo = QStringLiteral("CLISTACORREO");
}

void CListaCorreo::Init(qint64 idCorreo)
{
    // Set before the read, so the ID asked for stays even when no row has it; the other fields
    // then keep their values.
    IDCorreo = idCorreo;
    AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT Correo, Creado, Modificado, GuidListaCorreo FROM ListaCorreo "
                                             "WHERE IDCorreo = ?"));
        st.bindAll({idCorreo});
        if (!st.next())
            return;
        Correo = st.value(0).toString();
        Creado = st.value(1).toString();
        Modificado = st.value(2).toString();
        GuidListaCorreo = st.value(3).toString();
    });
}

QString CListaCorreo::ObtenerCorreosEnCadena()
{
    QStringList r;
    AtraparErrores(QStringLiteral("ObtenerCorreosEnCadena"), kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT Correo FROM ListaCorreo ORDER BY IDCorreo"));
        while (st.next())
            r << st.value(0).toString();
    });
    // The separator goes between addresses, with none at the end, and an empty table gives an
    // empty string.
    return r.join(QLatin1Char(';'));
}

bool CListaCorreo::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        const EscritorTabla::Valores v{{QStringLiteral("Correo"), Correo}};
        // Zero rows updated means the ID has no row, and the address is then inserted under a new
        // one.
        if (IDCorreo > 0 && EscritorTabla::Actualizar(m_c, QStringLiteral("ListaCorreo"), v,
                                                      QStringLiteral("IDCorreo = ?"), {IDCorreo}) > 0)
            return;
        IDCorreo = EscritorTabla::Insertar(m_c, QStringLiteral("ListaCorreo"), v);
    });
}
