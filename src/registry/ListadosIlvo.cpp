#include "registry/ListadosIlvo.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/basListados.h"
#include "records/CAnimal.h"
#include "registry/ArchivosIlvo.h"

#include <QDate>

#include <map>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ListadosIlvo {

namespace {

const QString kTabla = u"<TABLE border='1' cellspacing='0' width='90%'>"_s;

struct Cabeza {
    const char* texto;
    int ancho;
    bool colspan = false;
};

QString cabeza(const Cabeza& c)
{
    return u"<TH  width='%1%' %2='1'>%3</TH>"_s.arg(c.ancho)
        .arg(c.colspan ? u"colspan"_s : u"rowspan"_s, QString::fromUtf8(c.texto));
}

// Whether the text has nothing to escape, as most cells have not.
bool sinEscapar(const QString& valor)
{
    for (const QChar ch : valor)
        switch (ch.unicode()) {
        case u'&': case u'<': case u'>': case u'"': case u'\'': return false;
        default: break;
        }
    return true;
}

// Appends one cell's line to a row's text. The cells go straight into the
// row: a listing has hundreds of thousands of them.
void enCelda(QString& fila, QStringView contenido)
{
    fila += u"<TD><NOBR>";
    fila += contenido;
    fila += u"</NOBR></TD>\r\n";
}

// A value's cell: escaped, "&nbsp;" when empty.
void celda(QString& fila, const QString& valor)
{
    if (valor.isEmpty())
        enCelda(fila, u"&nbsp;");
    else if (sinEscapar(valor))
        enCelda(fila, valor);
    else
        enCelda(fila, basListados::EscaparHtml(valor));
}
// A producer's cell: empty stays empty.
void celdaProductor(QString& fila, const QString& valor)
{
    if (sinEscapar(valor))
        enCelda(fila, valor);
    else
        enCelda(fila, basListados::EscaparHtml(valor));
}

struct Fila {
    bool escrita = true;
    QString id;
    QString celdas;  // the cells' lines, each ended by CRLF
};

// The page's head and title line; `longitud` the rows per page. Each is on
// `html` as soon as made, so a failure after leaves them on the page.
void empezar(db::Connection& c, const QString& titulo, QString& html, int& longitud)
{
    html = basListados::Encabezado(c, basListados::FechaActualizacion(c, u"Animales"_s), true, QString());
    html += titulo;
    html += u"\r\n";
    longitud = basListados::LongitudPagina(c);
}

// The tables of the rows (the first 13 rows shorter, a break between two).
// Every walked row counts toward the break, written or not. `cortada`: a
// failure stopped the walk after the last of `filas`, so the last table
// stays open.
void tablas(QString& html, const QStringList& cabezas, const std::vector<Fila>& filas, int longitud, bool cortada)
{
    if (filas.empty())
        return;
    html.reserve(html.size() + qsizetype(filas.size()) * (cabezas.size() * 40 + 200));
    const auto linea = [&](const QString& t) {
        html += t;
        html += u"\r\n";
    };
    const QString atributos = basListados::AtributosFilaListado();
    const auto abrir = [&] {
        linea(kTabla);
        linea(u"<TR>"_s);
        for (const QString& h : cabezas)
            linea(h);
        linea(u"</TR>"_s);
    };
    // A page's rows while the counter is below the length: with a length
    // of 13 or less the first table holds its head alone.
    int contador = basListados::kFilasPrimeraPagina;
    size_t i = 0;
    for (;;) {
        abrir();
        for (; i < filas.size() && contador < longitud; ++i, ++contador) {
            const Fila& f = filas[i];
            if (f.escrita) {
                linea(u"<TR id='"_s + basListados::IdFila(u"Animal"_s, f.id, true) + u"'"_s + atributos + u">"_s);
                html += f.celdas;
                linea(u"</TR>"_s);
            }
        }
        if (cortada && i == filas.size())
            return;
        linea(u"</TABLE>"_s);
        if (i == filas.size())
            break;
        linea(u"<HR Class='salto'>"_s);
        contador = 0;
    }
}

void cerrar(QString& html) { html += u"</BODY>\r\n</HTML>\r\n"_s; }

// The rows of a listing, read into `filas` as they come: a failure leaves
// those read before it. Throws db::Error.
using LeerFilas = std::function<void(db::Connection&, std::vector<Fila>&)>;

// The page: head, title, the rows' tables, closing. With `antesDeLasFilas`,
// run once the title is on the page (the producer's data).
QString pagina(db::Connection& c, const QString& titulo, const QStringList& cabezas, const LeerFilas& leer,
               const std::function<void()>& antesDeLasFilas = {}, QString* parcial = nullptr)
{
    QString html;
    int longitud = 0;
    std::vector<Fila> filas;
    try {
        empezar(c, titulo, html, longitud);
        if (antesDeLasFilas)
            antesDeLasFilas();
        leer(c, filas);
    } catch (...) {
        // The page stops where the failure did: the rows read before it are
        // on it, the table they are in left open.
        if (parcial) {
            *parcial = html;
            tablas(*parcial, cabezas, filas, longitud, true);
        }
        throw;
    }
    tablas(html, cabezas, filas, longitud, false);
    cerrar(html);
    return html;
}

const Cabeza kAnimal[] = {
    {"No.Chip", 10}, {"Prefijo", 6}, {"Año Nacim.", 6}, {"Letra Año", 6}, {"Identificación", 10},
    {"Oreja Der.", 13}, {"Oreja Izq.", 13}, {"Cola", 13}, {"Nombre", 6}, {"Sexo", 10}, {"Raza", 10, true},
    {"% Raza", 10}, {"Color", 10}, {"Tipo parto", 10}, {"Tipo concep.", 10}, {"Nacimiento", 10},
    {"Peso Nacimiento", 10}, {"Circ. Escrot", 10}, {"Peso 120 días", 10}, {"Fecha 120 días", 10},
    {"Peso 150 días", 10}, {"Fecha 150 días", 10}, {"Peso 210 días (H)", 10}, {"Fecha 210 días", 10},
    {"Fecha Eval", 10}, {"Peso Eval", 10}, {"Fecha destete", 10}, {"Peso destete", 10}, {"Tipo destete", 10},
    {"Amco Fol. Padre", 10}, {"Id. Padre", 10}, {"Amco Fol. Madre", 10}, {"Id. Madre", 10}};

// The source columns of the 33 animal columns, by name.
const char* const kColumnas[] = {
    "numeromicrochip", "prefijo", "anonacimiento", "letraanno", "nombre", "orejaderecha", "orejaizquierda", "cola",
    "nombre", "genero", "raza", "porcraza", "color", "tipoparto", "tipoconcepcion", "nacimiento",
    "pesoajustadonacim", "pescrotal", "pesoajustado120", "fechaajuste120", "pesoajustado150", "fechaajuste150",
    "pesoajustado210", "fechaajuste210", "fechaajusteactual", "pesoajustadoactual", "fechadestete",
    "pesoajustadodestete", "tipodestete", "registropadre", "idpadre", "registromadre", "idmadre"};

const QString kTituloSolicitudes = u"<H2>Información para Solicitudes de Registro</H2>"_s;

QString& ordenActual()
{
    static QString o = u"nombre"_s;
    return o;
}

std::function<void()>& completarProductor()
{
    static std::function<void()> f;
    return f;
}

// Writes the page made by `hacer` (its text so far into the string it is
// given, should it fail); a failure goes to the central handler under
// `escritor` (the file as step 1; the head, the producer's data and the
// rows' source as step 2). A retry writes it again; left or gone on past,
// the page stops where the failure did and is shown as far as written.
bool escribirPagina(const std::function<QString(db::Connection&, QString*)>& hacer, const QString& escritor)
{
    const auto c = FarmHandles::farmConnection();
    if (!c)
        return false;
    const auto escribir = [&](const QString& html, QString& error) {
        return basListados::EscribirPagina(basListados::RutaInforme(), html, &error);
    };
    for (;;) {
        QString error, parcial;
        long numero = ControlErrores::Err::ErrorAccesoRuta;
        int paso = 2;
        try {
            const QString html = hacer(*c, &parcial);
            paso = 1;
            if (escribir(html, error))
                return true;
        } catch (const db::Error& e) {
            numero = e.number;
            error = e.description;
        }
        const auto accion = ControlErrores::Interpretar(
            ControlErrores::ManejoErrores(numero, error, escritor, u"basListados"_s, paso));
        if (accion == ControlErrores::Accion::Reintentar)
            continue;
        // A file that takes no page has none to show.
        if (paso == 1)
            return false;
        return AtraparErrores(escritor, u"basListados"_s, [&] {
            QString e;
            if (!escribir(parcial, e))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, e);
        }, 1);
    }
}

}  // namespace

QString FormatoPorcentaje(const QString& valor)
{
    bool ok = false;
    const double v = valor.trimmed().toDouble(&ok);
    if (!ok)
        return valor;
    // Rounded as the figure reads: 1.005 is held just below its half.
    QString t = db::formatNumber(std::abs(v), u"0.00");
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.startsWith(u"0."_s))
        t.remove(0, 1);
    return (v < 0 && t != u"."_s ? u"-"_s : QString()) + t;
}

namespace {

QStringList cabezasSolicitudes()
{
    QStringList cabezas{cabeza({"Productor", 10}), cabeza({"Fol. Product.", 6}), cabeza({"Centro Prod.", 6}),
                        cabeza({"Fol. Centr. Prod", 10})};
    for (Cabeza h : kAnimal) {
        if (QByteArray(h.texto) == "Año Nacim.")
            h.texto = "Año";
        else if (QByteArray(h.texto) == "Letra Año")
            h = {"Letra", 10};
        cabezas << cabeza(h);
    }
    return cabezas;
}

void filasSolicitudes(const ProductorIlvo& p, const std::vector<CSeleccionIlvo::Fila>& filas, std::vector<Fila>& r)
{
    // The producer's four cells are the same in every row.
    QString productor;
    celdaProductor(productor, p.strProductor);
    celdaProductor(productor, p.strFolProd);
    celdaProductor(productor, p.strCenProd);
    celdaProductor(productor, p.strFolCenProd);
    r.reserve(filas.size());
    for (const CSeleccionIlvo::Fila& f : filas) {
        Fila x;
        x.escrita = f.seleccionada();
        if (x.escrita) {
            x.id = ArchivosIlvo::TextoPlano(f.valores[CSeleccionIlvo::kColumnaAnimal]);
            x.celdas.reserve(productor.size() + 33 * 40);
            x.celdas += productor;
            celda(x.celdas, ArchivosIlvo::TextoPlano(f.valores[1]).remove(u' '));
            for (int i = 2; i <= 33; ++i)
                celda(x.celdas, ArchivosIlvo::TextoPlano(f.valores[size_t(i)]));
        }
        r.push_back(std::move(x));
    }
}

const QString kTituloInventario = u"<H2>Información Solicitada para Inventario</H2>"_s;

QStringList cabezasInventario()
{
    const Cabeza cabezas[] = {{"No.Chip", 10},       {"No.Reg", 6},        {"Id", 6},          {"Sexo", 10},
                              {"Raza", 10},          {"Fol.Prod", 13},     {"Prod.", 6},       {"Fol.Cent.Prod.", 10},
                              {"Cent.Prod", 10, true}, {"Fol.Tecn.", 10},  {"Técnico.", 10},   {"Fech.Capt.", 10},
                              {"Asoc.", 10},         {"Estado", 10},       {"No.Chip.Madre", 10}, {"Reg.Madre", 10},
                              {"Id.Madre", 10},      {"No.Chip.Padre", 10}, {"Reg.PMadre", 10}, {"Id.Padre", 10}};
    QStringList h;
    for (const Cabeza& x : cabezas)
        h << cabeza(x);
    return h;
}

void filasInventario(db::Connection& c, const ProductorIlvo& p, std::vector<Fila>& filas)
{
    CAnimal animal(c);
    auto st = animal.AnimalesInventarioIlvo();
    while (st && st->next()) {
        const auto v = [&](int i) { return ArchivosIlvo::TextoPlano(st->value(i)); };
        Fila f;
        f.id = v(19);
        celda(f.celdas, v(1).remove(u' '));
        for (int i = 2; i <= 5; ++i)
            celda(f.celdas, v(i));
        for (const QString* x : {&p.strFolProd, &p.strProductor, &p.strFolCenProd, &p.strCenProd, &p.strFolTecn,
                                 &p.strTecnico})
            celdaProductor(f.celdas, *x);
        celda(f.celdas, v(20));
        celdaProductor(f.celdas, p.strAsociac);
        celdaProductor(f.celdas, p.strEstado);
        for (int i : {13, 15, 14, 16, 18, 17})
            celda(f.celdas, v(i));
        filas.push_back(std::move(f));
    }
}

QStringList cabezasEvaluacion()
{
    QStringList h;
    for (const Cabeza& x : kAnimal)
        h << cabeza(x);
    return h;
}

void filasEvaluacion(db::Connection& c, std::vector<Fila>& filas)
{
    CAnimal animal(c);
    auto st = animal.AnimalesParaRegistroIlvo();
    if (!st)
        return;
    std::map<QString, int> posicion;
    for (int i = 0; i < st->columnCount(); ++i)
        posicion.emplace(st->columnName(i).toLower(), i);
    // Each source column's position, -1 when the read lacks it, found
    // once: the rows are many, the names few.
    const auto en = [&](const char* nombre) {
        const auto it = posicion.find(QString::fromLatin1(nombre));
        return it == posicion.end() ? -1 : it->second;
    };
    const auto leer = [&](int i) { return i < 0 ? QString() : ArchivosIlvo::TextoPlano(st->value(i)); };
    const int idAnimal = en("animal");
    std::vector<int> columnas;
    for (const char* col : kColumnas)
        columnas.push_back(en(col));
    const int porcentaje = en("porcraza");
    while (st->next()) {
        Fila f;
        f.id = leer(idAnimal);
        for (const int i : columnas) {
            const QString v = leer(i);
            celda(f.celdas, i == porcentaje && !v.isEmpty() ? FormatoPorcentaje(v) : v);
        }
        filas.push_back(std::move(f));
    }
}

}  // namespace

QString PaginaSolicitudes(db::Connection& c, const ProductorIlvo& p, const std::vector<CSeleccionIlvo::Fila>& filas)
{
    return pagina(c, kTituloSolicitudes, cabezasSolicitudes(),
                  [&](db::Connection&, std::vector<Fila>& r) { filasSolicitudes(p, filas, r); });
}

QString PaginaInventario(db::Connection& c, const ProductorIlvo& p)
{
    return pagina(c, kTituloInventario, cabezasInventario(),
                  [&](db::Connection& con, std::vector<Fila>& r) { filasInventario(con, p, r); });
}

QString PaginaEvaluacion(db::Connection& c)
{
    return pagina(c, kTituloSolicitudes, cabezasEvaluacion(), filasEvaluacion);
}

namespace {
// The producer's data, loaded once the page's title is written.
void cargarProductor()
{
    if (const auto c = FarmHandles::farmConnection())
        ProductorIlvo::Compartido().Cargar(*c, completarProductor());
}
}  // namespace

void FijarOrden(const QString& campo) { ordenActual() = campo; }
QString Orden() { return ordenActual(); }

void RegistrarEscritores(std::function<void()> completar)
{
    completarProductor() = std::move(completar);
    basListados::RegistrarEscritor(59, [](int) {
        return escribirPagina([](db::Connection& c, QString* parcial) {
            return pagina(c, kTituloSolicitudes, cabezasSolicitudes(), [](db::Connection&, std::vector<Fila>& r) {
                const auto con = FarmHandles::farmConnection();
                filasSolicitudes(ProductorIlvo::Compartido(), CSeleccionIlvo(con).Filas(Orden()), r);
            }, cargarProductor, parcial);
        }, u"ListSolicitudesRegistroIlvo"_s);
    });
    basListados::RegistrarEscritor(60, [](int) {
        return escribirPagina([](db::Connection& c, QString* parcial) {
            return pagina(c, kTituloInventario, cabezasInventario(), [](db::Connection& con, std::vector<Fila>& r) {
                filasInventario(con, ProductorIlvo::Compartido(), r);
            }, cargarProductor, parcial);
        }, u"ListDatosIlvoInventario"_s);
    });
    basListados::RegistrarEscritor(61, [](int) {
        return escribirPagina([](db::Connection& c, QString* parcial) {
            return pagina(c, kTituloSolicitudes, cabezasEvaluacion(), filasEvaluacion, cargarProductor, parcial);
        }, u"ListEvaluacionRegistroIlvo"_s);
    });
}

}  // namespace ListadosIlvo
