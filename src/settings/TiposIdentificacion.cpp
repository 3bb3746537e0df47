#include "settings/TiposIdentificacion.h"

#include "core/basFuncionesConsultas.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "records/CAnimal.h"
#include "records/CIdentificacion.h"
#include "records/CambiosIdentificacion.h"

namespace {

const QString kModulo = QStringLiteral("frmParametros");
const QString kTabla = QStringLiteral("TipoIdentificacion");
const QStringList kPredefinidos{QStringLiteral("Nombre"), QStringLiteral("Orejera"),
                                QStringLiteral("IdentificacionNacional"), QStringLiteral("IdentificacionSanitaria")};

void avisar(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Identificaciones"));
}

// The fewest "*" after `valor` that no row holds in `columna`, "holds" as
// the farm compares texts (letter case aside).
QString valorUnico(db::Connection& c, const QString& columna, const QString& valor)
{
    QString candidato = valor;
    do
        candidato += u'*';
    while (!c.scalar(QStringLiteral("SELECT 1 FROM Identificacion WHERE %1 = ? COLLATE NOCASE_ES LIMIT 1").arg(db::quoteIdentifier(columna)),
                     {candidato})
                .isNull());
    return candidato;
}

// The per-animal form of the naming pass, run only when the engine refused
// the set-based one: each refused name is made unique with "*" and written
// back into the identification as well.
void nombrarUnoAUno(db::Connection& c, const QString& columna)
{
    struct Par {
        qint32 id;
        QString valor;
    };
    QList<Par> pares;
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT a.IDAnimal, i.%1 FROM Animales a JOIN Identificacion i ON i.IDAnimal = a.IDAnimal "
                                                    "WHERE a.Nombre IS NOT i.%1 COLLATE BINARY ORDER BY a.IDAnimal")
                                         .arg(db::quoteIdentifier(columna)));
        while (st.next())
            pares.append({qint32(st.value(0).toLongLong()), st.value(1).toString()});
    }
    for (const Par& p : pares) {
        try {
            CAnimal::Renombrar(c, p.id, p.valor);
        } catch (const db::Error&) {
            const QString unico = valorUnico(c, columna, p.valor);
            CAnimal::Renombrar(c, p.id, unico);
            CIdentificacion::Escribir(c, p.id, {{columna, unico}});
        }
    }
}

}  // namespace

QList<TiposIdentificacion::Tipo> TiposIdentificacion::Listar(db::Connection& c)
{
    QList<Tipo> tipos;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDTipoIdentificacion, NombreTipoIdentificacion FROM TipoIdentificacion ORDER BY rowid"));
    while (st.next())
        tipos.append({st.value(0).toLongLong(), st.value(1).toString()});
    return tipos;
}

bool TiposIdentificacion::EsPredefinido(const QString& nombre)
{
    return kPredefinidos.contains(nombre);
}

QString TiposIdentificacion::ValidarNombre(db::Connection& c, const QString& nombre, const QString& actual)
{
    // Checked as typed: the name is stored and becomes the column as it stands.
    const QString& n = nombre;
    if (basFunciones::Trim(n).isEmpty())
        return QStringLiteral("Escriba el nombre de la identificación.");
    if (n.size() > 50)
        return QStringLiteral("El nombre de la identificación no puede tener más de 50 caracteres.");
    if (n.contains(u'"'))
        return QStringLiteral("El nombre de la identificación no puede llevar comillas dobles.");
    for (const QString& col : c.columnNames(QStringLiteral("Identificacion"))) {
        // A rename may change only the case of its own name.
        if (!actual.isEmpty() && col.compare(actual, Qt::CaseInsensitive) == 0)
            continue;
        if (col.compare(n, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Ya existe una columna \"%1\" en las identificaciones: escoja otro nombre.").arg(col);
    }
    return {};
}

qint64 TiposIdentificacion::Agregar(const QString& nombre)
{
    auto c = basFunciones::ConexionFinca();
    // A check that could not run adds nothing, whatever the handler answers
    // past a retry.
    QString motivo;
    if (!AtraparErrores(QStringLiteral("grdTipoIdentificacion_AfterUpdate"), kModulo,
                        [&] { motivo = ValidarNombre(*c, nombre); }))
        return 0;
    if (!motivo.isEmpty()) {
        avisar(motivo);
        return 0;
    }
    qint64 id = 0;
    AtraparErrores(QStringLiteral("grdTipoIdentificacion_AfterUpdate"), kModulo, [&] {
        db::Transaction t(c);
        const qint64 nuevo = EscritorTabla::Insertar(*c, kTabla, {{QStringLiteral("NombreTipoIdentificacion"), nombre}});
        CIdentificacion::AgregarColumna(*c, nombre);
        t.commit();
        id = nuevo;
    });
    return id;
}

bool TiposIdentificacion::Renombrar(qint64 id, const QString& nuevo)
{
    auto c = basFunciones::ConexionFinca();
    // The name the row had is read under the cell's check: unread, nothing is
    // renamed (a predefined type would go unguarded), whatever the handler
    // answers past a retry.
    QString actual;
    if (!AtraparErrores(QStringLiteral("grdTipoIdentificacion_BeforeColUpdate"), kModulo, [&] {
            actual = basFunciones::NombreDeCodigo(*c, QStringLiteral("TipoIdentificacion"),
                                                  QStringLiteral("IDTipoIdentificacion"),
                                                  QStringLiteral("NombreTipoIdentificacion"), id)
                         .toString();
        }))
        return false;
    if (EsPredefinido(actual)) {
        Dialogos::MsgBox(QStringLiteral("Las identificaciones predefinidas no pueden modificarse."), Dialogos::vbOKOnly);
        return false;
    }
    if (nuevo == actual)
        return true;
    QString motivo;
    if (!AtraparErrores(QStringLiteral("grdTipoIdentificacion_AfterUpdate"), kModulo,
                        [&] { motivo = ValidarNombre(*c, nuevo, actual); }))
        return false;
    if (!motivo.isEmpty()) {
        avisar(motivo);
        return false;
    }
    return AtraparErrores(QStringLiteral("grdTipoIdentificacion_AfterUpdate"), kModulo, [&] {
        db::Transaction t(c);
        EscritorTabla::Actualizar(*c, kTabla, {{QStringLiteral("NombreTipoIdentificacion"), nuevo}},
                                  QStringLiteral("IDTipoIdentificacion = ?"), {id});
        // The column still bears the old name (the type row already has the new one).
        const QString vieja = CIdentificacion::ColumnaDeNombre(*c, actual);
        if (vieja.isEmpty())
            CIdentificacion::AgregarColumna(*c, nuevo);
        else
            CIdentificacion::RenombrarColumna(*c, vieja, nuevo);
        t.commit();
    });
}

bool TiposIdentificacion::Aplicar(qint64 principal, const QVariant& alterna)
{
    const ajustes::Ajuste& kPrincipal = ajustes::finca::TipoIdentificacion;
    const ajustes::Ajuste& kAlterna = ajustes::finca::IdentificacionAlterna;
    auto c = basFunciones::ConexionFinca();
    QString textoAlterna;
    const bool ok = AtraparErrores(QStringLiteral("GrabarTipoIdentificacion"), kModulo, [&] {
        db::Transaction t(c);
        const QString nueva = CIdentificacion::ColumnaDeTipo(*c, principal);
        if (nueva.isEmpty())
            throw db::Error(db::err::kEngine, QStringLiteral("La identificación principal escogida no tiene columna en Identificacion."));
        // It renames the flock: the next pass after a new animal covers the
        // whole farm anyway, and noting every animal would only slow this one.
        CambiosIdentificacion::Olvidar(*c);
        CIdentificacion::CrearFilasFaltantes(*c);
        const QString anterior = CIdentificacion::ColumnaDeTipo(*c, CParametrosVarios::Leer(*c, kPrincipal));
        if (!anterior.isEmpty())
            CIdentificacion::CopiarNombreAnimal(*c, anterior, false);
        CParametrosVarios::Escribir(*c, kPrincipal, QString::number(principal));
        textoAlterna = alterna.isNull() ? QString() : alterna.toString().trimmed();
        if (!textoAlterna.isEmpty())
            CParametrosVarios::Escribir(*c, kAlterna, textoAlterna);
        CIdentificacion::CompletarConNombre(*c, nueva, false);
        // The set-based pass first; a name the engine refuses sends the pass one animal at a time.
        c->execute(QStringLiteral("SAVEPOINT nombrar"));
        try {
            CAnimal::NombrarPorIdentificacion(*c, nueva);
            c->execute(QStringLiteral("RELEASE nombrar"));
        } catch (const db::Error&) {
            c->execute(QStringLiteral("ROLLBACK TO nombrar"));
            c->execute(QStringLiteral("RELEASE nombrar"));
            nombrarUnoAUno(*c, nueva);
        }
        t.commit();
    });
    if (ok) {
        CParametrosVarios::Instancia().Refrescar(kPrincipal, QString::number(principal));
        if (!textoAlterna.isEmpty())
            CParametrosVarios::Instancia().Refrescar(kAlterna, textoAlterna);
    }
    return ok;
}
