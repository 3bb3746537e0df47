/*
 * Writes two HTML pages, each by its own road. The identification page is only described here, as
 * a DescriptorListado that EscribirListado turns into the file; the traceability page is put
 * together as one string and reaches the disk in its last step. The two List functions take the
 * farm connection, write to RutaInforme() and then show the page if ventanas() gives a window
 * interface.
 */
#include "listings/population/ListadosDirectos.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/HistorialAnimal.h"

using namespace Qt::StringLiterals;

namespace basListados::poblacion {

namespace {

// The table's own first two columns, the animal and its name, are not shown;
// nor are the keys and synchronisation columns, which are no identification.
bool columnaOculta(const QString& nombre)
{
    // Whole names are compared, whatever their case. IDAnimal and Nombre are hidden only as listed
    // columns: the query still selects the first and sorts by the second.
    for (const char16_t* n : {u"IDIdentificacion", u"IDAnimal", u"Nombre", u"GuidIdentificacion", u"Creado", u"Modificado"})
        if (nombre.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

DescriptorListado DescriptorIdentificaciones(db::Connection& c)
{
    QStringList columnas;
    // Names are quoted and inner quotes doubled, so a column called a"b goes into the SQL as
    // "a""b" and one with spaces stays a single identifier.
    for (const QString& nombre : c.columnNames(u"Identificacion"_s))
        if (!columnaOculta(nombre))
            columnas << u"\""_s + QString(nombre).replace(u'"', u"\"\""_s) + u"\""_s;
    DescriptorListado d;
    d.procedimiento = u"ListIdentificaciones"_s;
    d.pasos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 17, 17, 19, 19, 19};
    d.titulo = u"<H2>Identificaciones</H2>"_s;
    d.proyeccion = false;
    // IDAnimal stands ahead of the listed columns. It also settles ties between animals of the
    // same name, and a null Presente leaves the animal out.
    d.consulta = u"SELECT IDAnimal, %1 FROM Identificacion WHERE IDAnimal IN "
                 "(SELECT IDAnimal FROM Animales WHERE Presente <> 0) ORDER BY Nombre, IDAnimal"_s.arg(columnas.join(u", "_s));
    d.cabezasPlanas = true;
    d.cabezasDeColumnas = true;
    d.anchoRepartido = true;
    d.formaPlana = u"<TH width='%1%'>%2</TH>"_s;
    d.aperturaTabla = u"<TABLE border='1' cellspacing='0' width='80%'>"_s;
    d.idTabla = false;
    d.finUltimaTabla = {u"</TABLE>"_s, u"</BODY>"_s, u"</HTML>"_s};
    d.saltoPagina = {u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.celdaNula = u"<TD><NOBR>----</NOBR></TD>"_s;
    d.sufijoCelda = u"&nbsp;"_s;
    d.totales = false;
    return d;
}

bool EscribirIdentificaciones(db::Connection& c, const QString& ruta, bool* dejada)
{
    return EscribirListado(c, DescriptorIdentificaciones(c), ruta, {}, dejada);
}

bool EscribirTrazabilidad(db::Connection& c, const QList<QPair<qint32, QString>>& animales, const QString& ruta)
{
    // The farm data: 3 its query, 4 its rows. Gone on past a failure, the
    // names read so far head the page.
    QString finca, propietario;
    // The body moves this number on as it works, and antes copies it into the trap on an error: a
    // failed prepare is reported as step 3, a failed read as step 4.
    int paso = 3;
    Trampa trampa;
    trampa.antes = [&](const db::Error&) { trampa.paso = paso; };
    if (!AtraparErrores(u"ListTrazabilidad"_s, u"basListados"_s, [&] {
            // Everything is set back at the start, so running the body again would not mix in
            // values from an earlier try.
            finca.clear();
            propietario.clear();
            paso = 3;
            db::Statement st =
                c.prepare(u"SELECT Control, Valor FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')"_s);
            paso = 4;
            while (st.next()) {
                // A null Valor gets the substitute text, but a row that is absent leaves its
                // string empty, and the heading then shows the label alone.
                if (st.value(0).toString().compare(u"txtNomFinca"_s, Qt::CaseInsensitive) == 0)
                    finca = st.value(1).isNull() ? u"Sin Nombre"_s : st.value(1).toString();
                else
                    propietario = st.value(1).isNull() ? u"No especificado"_s : st.value(1).toString();
            }
        }, trampa).siguio())
        return false;
    QString t;
    const QString mas = u"\r\n\r\n"_s, fin = u"\r\n"_s;
    t += u"<HTML><HEAD><meta charset='utf-8'><LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'></HEAD>"_s + mas;
    t += u"<BODY><H1>Granja: "_s + EscaparHtml(finca) + u"</H1>"_s + mas;
    t += u"<P>Propietario: "_s + EscaparHtml(propietario) + u"</P>"_s + mas;
    t += u"<TABLE border='0' width='85%'>"_s + mas;
    t += u"<TR valign='top'><TD width='70%'>"_s + mas;
    t += u"<TABLE border='1' width='50%'>"_s + mas;
    t += u"<TR><TH  width='50%' align='right'>Fecha de impresión :</TH>"_s + mas;
    t += u"<TD width='50%' align='right'>"_s + FechaEncabezado(Reloj::Hoy()) + u"</TD></TR>"_s + mas;
    t += u"</TABLE>"_s + fin + u"</TD>"_s + fin + u"</TR></TABLE>"_s + fin;
    t += u"<H2>Trazabilidad</H2>"_s + fin;
    // Each animal's block is step 224: gone on past a failed read, its
    // heading says the rows could not be read and the next animal follows.
    for (const auto& [id, nombre] : animales) {
        // Made outside the trapped step, so the heading is there for both the table and the
        // unreadable notice.
        const QString cabeza = u"<H1>"_s + EscaparHtml(nombre) + u"</H1>"_s + fin;
        QString bloque;
        const ResultadoPaso r = AtraparErrores(u"ListTrazabilidad"_s, u"basListados"_s, [&] {
            bloque = cabeza + TablaTrazabilidad(c, id, u"Granja"_s);
        }, 224);
        // Leaving here comes before any writing, so the file at ruta is not touched.
        if (r.fin == FinPaso::Salida)
            return false;
        if (r.fin == FinPaso::Siguiente)
            bloque = cabeza + kSeccionIlegible + fin;
        t += bloque;
    }
    // The file is the handler's too, as the page's first step.
    return AtraparErrores(u"ListTrazabilidad"_s, u"basListados"_s, [&] {
        QString error;
        // The failed write is thrown as a db::Error so that AtraparErrores handles it like a
        // failed query.
        if (!EscribirPagina(ruta, t, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado en %1: %2"_s.arg(ruta, error));
    }, 1);
}

bool ListIdentificaciones()
{
    EstadoListado& e = estadoListado();
    IVentanasListado* v = ventanas();
    if (v)
        v->Espera(true);
    auto c = basFunciones::ConexionFinca();
    bool dejada = false;
    const bool escrito = EscribirIdentificaciones(*c, RutaInforme(), &dejada);
    if (v) {
        // Left at the handler, the page stays as written, with no window;
        // gone on past, the writer goes on to show it.
        if (escrito && !dejada) {
            v->NuevaVentana(e);
            v->Titulo(e, u"Listado de Identificaciones"_s);
            v->MostrarVentana(e);
        }
        // Reached after success and failure alike; a return before it would leave the wait state
        // on.
        v->Espera(false);
    }
    return escrito && !dejada;
}

bool ListTrazabilidad(const EleccionAnimales& elegir)
{
    const auto elegidos = elegir();
    if (!elegidos)
        return false;
    auto c = basFunciones::ConexionFinca();
    QList<QPair<qint32, QString>> animales;
    // One look-up per number keeps the chosen order and any repeats. A number with no row still
    // gets its block, under an empty name.
    for (qint64 id : *elegidos) {
        db::Statement st = c->prepare(u"SELECT Nombre FROM Animales WHERE IDAnimal = ?"_s);
        st.bind(1, id);
        animales.append({qint32(id), st.next() ? st.value(0).toString() : QString()});
    }
    if (!EscribirTrazabilidad(*c, animales, RutaInforme()))
        return false;
    EstadoListado& e = estadoListado();
    if (IVentanasListado* v = ventanas()) {
        v->NuevaVentana(e);
        v->MostrarVentana(e);
    }
    return true;
}

}  // namespace basListados::poblacion
