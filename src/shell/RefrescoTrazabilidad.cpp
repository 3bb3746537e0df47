#include "RefrescoTrazabilidad.h"

#include "core/db/Connection.h"

namespace RefrescoTrazabilidad {

QVariant ValorFinca(const std::shared_ptr<db::Connection>& c, const QString& control)
{
    auto st = c->prepare(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = ? LIMIT 1"));
    st.bindAll({control});
    if (!st.next())
        return QVariant();
    const QVariant v = st.value(0);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QVariant();
    return v.toString();
}

Resultado Ejecutar(const std::shared_ptr<db::Connection>& c, const QString& nombreArchivoFinca, const QDateTime& ahora)
{
    const QVariant nombre = ValorFinca(c, QStringLiteral("txtNomFinca"));
    const QVariant depto = ValorFinca(c, QStringLiteral("cboDepto"));
    const QVariant mpio = ValorFinca(c, QStringLiteral("cboMpio"));
    const QVariant vereda = ValorFinca(c, QStringLiteral("txtVereda"));

    Resultado r;
    db::Transaction tx(c);
    r.insertadas = c->execute(
        QStringLiteral(
            "INSERT INTO Trazabilidad (IDAnimal, NombreFinca, NombreBaseDatos, Departamento, Municipio, Vereda, "
            "FechaEntrada, FechaSalida, Creado, Modificado) "
            "SELECT a.IDAnimal, ?, ?, ?, ?, ?, "
            "(SELECT MAX(e.Fecha) FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal), NULL, ?, ? "
            "FROM Animales a WHERE a.Presente <> 0 "
            "AND NOT EXISTS (SELECT 1 FROM Trazabilidad t WHERE t.IDAnimal = a.IDAnimal AND t.FechaSalida IS NULL)"),
        {nombre, nombreArchivoFinca, depto, mpio, vereda, ahora, ahora});
    r.actualizadas = c->execute(
        QStringLiteral("UPDATE Trazabilidad SET NombreFinca = ?, NombreBaseDatos = ?, Departamento = ?, "
                       "Municipio = ?, Vereda = ?, Modificado = ? "
                       "WHERE FechaSalida IS NULL AND IDAnimal IN (SELECT IDAnimal FROM Animales WHERE Presente <> 0)"),
        {nombre, nombreArchivoFinca, depto, mpio, vereda, ahora});
    tx.commit();
    return r;
}

}  // namespace RefrescoTrazabilidad
