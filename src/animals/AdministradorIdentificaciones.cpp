#include "animals/AdministradorIdentificaciones.h"

#include "animals/CAnimal.h"
#include "core/CParametrosVarios.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

void AdministradorIdentificaciones::Cargar()
{
    auto c = basFunciones::ConexionFinca();
    m_columnaPrincipal.clear();
    const QString ajuste = QStringLiteral("TipoIdentificacion");
    QVariant valor = CParametrosVarios::Leer(*c, ajuste);
    if (valor.isNull()) {
        // A row holding NULL is set too, not added a second time.
        CParametrosVarios::Escribir(*c, ajuste, QStringLiteral("1"));
        valor = 1;
    }
    const QString columna = c->scalar(QStringLiteral("SELECT NombreTipoIdentificacion FROM TipoIdentificacion "
                                                     "WHERE IDTipoIdentificacion = ?"),
                                      {valor.toString().trimmed().toLongLong()})
                                .toString();
    // Only a column the table really has can stand for the name.
    if (c->columnNames(QStringLiteral("Identificacion")).contains(columna))
        m_columnaPrincipal = columna;
}

std::optional<QString> AdministradorIdentificaciones::Consulta(const QString& campo) const
{
    QString sql = QStringLiteral("SELECT * FROM Identificacion");
    if (campo.isEmpty())
        return sql;
    const QStringList columnas = basFunciones::ConexionFinca()->columnNames(QStringLiteral("Identificacion"));
    for (const QString& c : columnas)
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return sql + QStringLiteral(" ORDER BY ") + db::quoteIdentifier(c);
    return std::nullopt;
}

bool AdministradorIdentificaciones::EsColumnaPrincipal(const QString& campo) const
{
    return !m_columnaPrincipal.isEmpty() && campo == m_columnaPrincipal;
}

QString AdministradorIdentificaciones::ValidarNombre(qint64 idAnimal, const QString& nombre) const
{
    if (nombre.isEmpty())
        return {};
    const QVariant otro = basFunciones::ConexionFinca()->scalar(
        QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ? AND IDAnimal <> ? LIMIT 1"), {nombre, idAnimal});
    if (otro.isNull())
        return {};
    return QStringLiteral("Ya Existe un animal con el nombre ") + nombre + QStringLiteral(" en la finca.");
}

bool AdministradorIdentificaciones::Renombrar(qint64 idAnimal, const QString& nombre) const
{
    return CAnimal::Renombrar(*basFunciones::ConexionFinca(), idAnimal, nombre);
}
