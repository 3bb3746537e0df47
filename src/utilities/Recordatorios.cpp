/*
 * Reads, checks and stores dated reminders and their addressing data for two kinds, e-mail and
 * text. De ties a kind to its tables and controls; the query, the addressing routines and the row
 * owner take table or control names from it. GuardarDatos accepts just the controls that LeerDatos
 * returns for the same kind. Filas stands between a grid and the row writer of its base class,
 * adding a default value and a comment check.
 */
#include "utilities/Recordatorios.h"

#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace Recordatorios {

const Forma& De(Tipo tipo)
{
    // Both records are built on the first call and live until the program ends, so a caller may
    // keep the reference.
    static const Forma email{QStringLiteral("MensajesEmail"), QStringLiteral("DatosEmail"),
                             {QStringLiteral("txtCorreoElectronico"), QStringLiteral("txtRemitente")}};
    static const Forma texto{QStringLiteral("MensajesTexto"), QStringLiteral("DatosCelular"),
                             {QStringLiteral("txtDominioCelular"), QStringLiteral("txtNumeroCelular"),
                              QStringLiteral("txtRemitenteCelular")}};
    return tipo == Tipo::Email ? email : texto;
}

QString Consulta(Tipo tipo)
{
    // A table name cannot be bound as a parameter, so it goes into the text; it comes from De, not
    // from input.
    return QStringLiteral("SELECT Dia, Mes, \"Año\", Comentario, Animal FROM %1 ORDER BY \"Año\" DESC, Mes DESC, Dia DESC")
        .arg(De(tipo).tablaMensajes);
}

QString ValidarFila(const QString& comentario)
{
    QString mensaje;
    // Only an empty comment: one of blanks is stored as typed.
    if (comentario.isEmpty())
        mensaje += QStringLiteral("- Debe ingresar un comentario\n");
    return mensaje;
}

QList<QPair<int, QString>> Dias()
{
    QList<QPair<int, QString>> r;
    for (int d = 1; d <= 31; ++d)
        r.append({d, QString::number(d)});
    return r;
}

QList<QPair<int, QString>> Meses()
{
    QList<QPair<int, QString>> r;
    for (int m = 1; m <= 12; ++m)
        r.append({m, basFunciones::DevolverMes(m)});
    return r;
}

QList<QPair<int, QString>> Anios(int anioActual)
{
    QList<QPair<int, QString>> r;
    // For 2024 the list runs from 2029 to 1990, 40 entries; for a year before 1985 it is empty.
    for (int a = anioActual + 5; a >= 1990; --a)
        r.append({a, QString::number(a)});
    return r;
}

QList<QPair<QString, QString>> LeerDatos(db::Connection& c, Tipo tipo)
{
    const Forma& f = De(tipo);
    QList<QPair<QString, QString>> r;
    // One statement serves all the controls, so it is reset before each new binding. If a control
    // has several rows, the one with the lowest rowid gives the value.
    auto st = c.prepare(QStringLiteral("SELECT Valor FROM %1 WHERE Control = ? ORDER BY rowid").arg(f.tablaDatos));
    for (const QString& control : f.controles) {
        st.reset();
        st.bindAll({control});
        r.append({control, st.next() ? st.value(0).toString() : QString()});
    }
    return r;
}

void GuardarDatos(const std::shared_ptr<db::Connection>& c, Tipo tipo, const QList<QPair<QString, QString>>& valores)
{
    const Forma& f = De(tipo);
    db::Transaction tx(c);
    // A control of the other kind throws here, before the commit, so the values already written in
    // this loop are not committed either.
    for (const auto& [control, valor] : valores) {
        if (!f.controles.contains(control))
            throw db::Error(db::err::kOwnerRefused, QStringLiteral("Dato de envío desconocido: %1.").arg(control));
        const EscritorTabla::Valores clave = {{QStringLiteral("Control"), control}};
        const EscritorTabla::Valores dato = {{QStringLiteral("Valor"), valor}};
        // The table by name, so each write names the table it writes.
        if (tipo == Tipo::Email)
            EscritorTabla::Guardar(*c, QStringLiteral("DatosEmail"), clave, dato, QStringLiteral("Control = ?"), {control});
        else
            EscritorTabla::Guardar(*c, QStringLiteral("DatosCelular"), clave, dato, QStringLiteral("Control = ?"), {control});
    }
    tx.commit();
}

Filas::Filas(Tipo tipo) : PropietarioFilas(De(tipo).tablaMensajes), m_tipo(tipo) {}

qint64 Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // Existing rows, text reminders and values that already carry Activa pass unchanged. Only a
    // new e-mail reminder goes on to get -1, in a copy because the caller's values are const.
    if (fila || m_tipo != Tipo::Email || Escribe(valores, QStringLiteral("Activa")))
        return PropietarioFilas::Guardar(c, fila, valores);
    Valores conActiva = valores;
    conActiva.emplace_back(QStringLiteral("Activa"), -1);
    return PropietarioFilas::Guardar(c, fila, conActiva);
}

void Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The trimming below drops the line break that ends the message.
    const QString problema = ValidarFila(ValorFinal(c, fila, valores, QStringLiteral("Comentario")).toString());
    if (!problema.isEmpty())
        Rechazar(problema.trimmed());
}

}  // namespace Recordatorios
