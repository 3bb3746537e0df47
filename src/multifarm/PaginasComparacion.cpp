#include "multifarm/PaginasComparacion.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "multifarm/PaginasPortal.h"
#include "reports/FormatoInforme.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace PaginasComparacion {

namespace {

const QString kFin = u"\r\n"_s;

struct Titulo {
    int antes;        // before the indicator row of this place (1 = the first)
    const char* texto;
    bool vacia;       // an empty row first
    int sangria;      // non-breaking spaces
    const char* grafico = nullptr;  // chart cells' name
};

struct Descriptor {
    QString titulo;
    QString consulta;
    QStringList siempreMedianas;
    std::vector<Titulo> titulos;
    bool numeraSeguido;  // milk and meat number the written rows
    int primeraFila;     // the counter's start
    const char* tituloFinal = nullptr;
};

const QStringList kMedianasProduccion{u"dfprodtPorcentVacasProd"_s,  u"dfprodtDiasEnProduccion"_s,
                                      u"dfprodtDuracionLactancia"_s, u"dfprodtDiasSecos"_s,
                                      u"dfprodtPromedioVacaDia"_s,   u"dfprodtLeche305"_s,
                                      u"dfprodtEdadDesteteHembras"_s, u"dfprodtEdadDesteteMachos"_s};

// A family's rows are those whose name begins with its prefix, byte for
// byte: a range of the names' bytes, as substr(NomCampo, 1, n) = prefix
// reads them (a text's first n characters are those bytes; a blob or a
// null is in no range of texts) without a call of substr per row.
const Descriptor& descriptor(Familia f)
{
    static const Descriptor kPoblacion{
        u"Población"_s,
        u"SELECT NomCampo, Valor, Sumatoria, Descripcion FROM MultifincaUltimo "
        "WHERE NomCampo COLLATE BINARY >= 'dfpobt' AND NomCampo COLLATE BINARY < 'dfpobu' "
        "AND substr(NomCampo, -2) <> '_0' ORDER BY Orden, NomCampo"_s,
        {u"dfpobtRelHembraCrecimVaca"_s, u"dfpobtRelMachoCrecimVaca"_s, u"dfpobtRelVientreToro"_s},
        {{1, "Lactantes (L)", false, 2},
         {4, "Crecimiento I (C I)", false, 2},
         {7, "Crecimiento II (C II)", false, 2},
         {10, "Finalización (F)", false, 2},
         {13, "Adultos", false, 2},
         {17, "RELACIONES POBLACIONALES", true, 0}},
        false,
        0};
    static const Descriptor kReproduccion{
        u"Reproducción"_s,
        u"SELECT NomCampo, Valor, Sumatoria, Descripcion FROM MultifincaUltimo "
        "WHERE NomCampo COLLATE BINARY >= 'dfreprodt' AND NomCampo COLLATE BINARY < 'dfreprodu' "
        "AND substr(NomCampo, -2) <> '_0' ORDER BY Orden, NomCampo"_s,
        {u"dfreprodtEdad1erServicio"_s, u"dfreprodtEdadConcepcionNovillas"_s, u"dfreprodtIntervaloAptaConcep"_s,
         u"dfreprodtEdad1erParto"_s, u"dfreprodtGestacionNovilla"_s, u"dfreprodtIntervaloParto1erServ"_s,
         u"dfreprodtInterv1erServConcepcion"_s, u"dfreprodtServiciosPorConcepNovillas"_s,
         u"dfreprodtServiciosPorConcepVacas"_s, u"dfreprodtHembraCrecimientoII"_s},
        {{1, "Hembras Crecimiento", true, 2},
         {7, "Hembras Adultas", true, 2},
         {15, "Servicios por concepción", true, 2},
         {17, "Movimientos Lactantes", true, 2}},
        false,
        0,
        "Edad de apta para las Hembras Crecimiento"};
    static const Descriptor kLeche{
        u"Producción"_s,
        u"SELECT NomCampo, Valor, Sumatoria, Descripcion FROM MultifincaUltimo "
        "WHERE NomCampo COLLATE BINARY >= 'dfprodt' AND NomCampo COLLATE BINARY < 'dfprodu' "
        "AND substr(NomCampo, -2) <> '_0' AND Orden < 25 ORDER BY Orden, NomCampo"_s,
        kMedianasProduccion,
        {{1, "Lactancias Vigentes", true, 1},
         {8, "Prod. por días de lactancia (lts.)", true, 2, "LecheMes"},
         {19, "Lactancias terminadas", true, 2}},
        true,
        0};
    static const Descriptor kCarne{
        u"PRODUCCIÓN CARNE"_s,
        u"SELECT NomCampo, Valor, Sumatoria, Descripcion FROM MultifincaUltimo "
        "WHERE NomCampo COLLATE BINARY >= 'dfprodt' AND NomCampo COLLATE BINARY < 'dfprodu' "
        "AND substr(NomCampo, -2) <> '_0' AND Orden >= 25 ORDER BY Orden, NomCampo"_s,
        kMedianasProduccion,
        {{1, "Peso hembra (kgs)", true, 0},
         {3, "Curva de crecimiento", true, 0, "PesoMesHembra"},
         {30, "Peso macho (kgs)", true, 0},
         {32, "Curva de crecimiento", true, 0, "PesoMesMacho"}},
        true,
        24};
    switch (f) {
    case Familia::Poblacion: return kPoblacion;
    case Familia::Reproduccion: return kReproduccion;
    case Familia::Leche: return kLeche;
    case Familia::Carne: break;
    }
    return kCarne;
}

QString textoDe(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return FormatoInforme::TextoNumero(v.toDouble());
    return v.toString();
}

QString titulo(const Titulo& t)
{
    QString l;
    if (t.vacia)
        l += u"<TR><TD>&nbsp;</TD></TR>"_s + kFin;
    l += u"<TR><TD>"_s + u"&nbsp;"_s.repeated(t.sangria) + u"<B>"_s + QString::fromUtf8(t.texto) + u"</B></TD>"_s;
    if (t.grafico) {
        const QString nombre = QString::fromLatin1(t.grafico);
        for (int k = 1; k <= 12; ++k)
            l += u"<TD name='%1' id='%1%2'><IMG src='res/Grafico.jpg' onmouseover=\"style.cursor='hand'\"></TD>"_s
                     .arg(nombre)
                     .arg(k);
    }
    return l + u"</TR>"_s + kFin;
}

}  // namespace

QString Celda(const QString& valor)
{
    const QString cifra = valor.trimmed();
    bool ok = false;
    const double x = FormatoInforme::LeerCifra(cifra, &ok);
    if (cifra.isEmpty() || !ok || !std::isfinite(x))
        return u"-"_s;
    const double r = FormatoInforme::Redondear(x, 1);
    const qint64 decimas = std::llround(std::fabs(r) * 10);
    const qint64 entero = decimas / 10;
    const int decimal = int(decimas % 10);
    QString t = (r < 0 && decimas != 0) ? u"-"_s : QString();
    if (entero != 0)
        t += QString::number(entero);
    t += u'.';
    if (decimal != 0)
        t += QString::number(decimal);
    return t;
}

namespace {

// The values of the first dfdfFechaCorte and dfdfNumFincas rows (none for
// a missing row), from one read that stops once it has both: the table has
// no index on the name, and a read per value went through it twice.
struct Cabecera {
    std::optional<QVariant> corte, fincas;
};

Cabecera leerCabecera(db::Connection& c)
{
    db::Statement st = c.prepare(u"SELECT NomCampo = 'dfdfFechaCorte', Valor FROM MultifincaUltimo "
                                 "WHERE NomCampo IN ('dfdfFechaCorte', 'dfdfNumFincas') ORDER BY rowid"_s);
    Cabecera r;
    while ((!r.corte || !r.fincas) && st.next()) {
        std::optional<QVariant>& v = st.value(0).toInt() != 0 ? r.corte : r.fincas;
        if (!v)
            v = st.value(1);
    }
    return r;
}

QDate fechaDe(const std::optional<QVariant>& valor, const QDate& hoy)
{
    if (valor) {
        const QString t = valor->toString().trimmed();
        for (const QString& formato : {u"yyyy-M-d"_s, u"yyyy/M/d"_s, u"d/M/yyyy"_s}) {
            const QDate d = QDate::fromString(t.left(10).trimmed(), formato);
            if (d.isValid())
                return d;
        }
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        if (dt.isValid())
            return dt.date();
    }
    return hoy;
}

}  // namespace

QDate FechaCorte(db::Connection& c, const QDate& hoy)
{
    return fechaDe(leerCabecera(c).corte, hoy);
}

QString EncabezaWebMultifin(db::Connection& c, const QString& titulo, bool medianas, const QDate& hoy, bool atrapar)
{
    // Each read is a step of its own under the central handler: going on
    // past one writes the head without its value, leaving gives no head.
    const auto paso = [&](const std::function<void()>& leer) {
        if (!atrapar) {
            leer();
            return true;
        }
        return AtraparErrores(u"EncabezaWebMultifin"_s, u"EncabezaWebMultifin"_s, leer, 1).fin != FinPaso::Salida;
    };
    QString finca;
    if (!paso([&] {
            finca = c.scalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca' ORDER BY rowid LIMIT 1"_s)
                        .toString();
        }))
        return {};
    Cabecera cabecera;
    if (!paso([&] { cabecera = leerCabecera(c); }))
        return {};
    const QDate corte = fechaDe(cabecera.corte, hoy);
    const QVariant numFincas = cabecera.fincas.value_or(QVariant());
    const QString textoFincas = numFincas.isNull() ? QString() : numFincas.toString();
    bool esNumero = false;
    const double n = textoFincas.trimmed().toDouble(&esNumero);
    // Taken as a whole number the way a conversion does: halves to even.
    const QString fincas = esNumero ? QString::number(qint64(std::nearbyint(n))) : u"1"_s;
    const bool singular = esNumero && n != 0 && !(n > 1);

    QString h = u"<HTML>"_s + kFin + u"<HEAD>"_s + kFin +
                u"<TITLE>Análisis Comparativo Multifinca Vía Web</TITLE>"_s + kFin +
                u"<META http-equiv='Content-Type' content='text/html; charset=iso-8859-1'>"_s + kFin +
                u"<LINK rel='stylesheet' href='styles/EstilosJ.css' type='text/css'>"_s + kFin + u"</HEAD>"_s +
                kFin + u"<BODY>"_s + kFin;
    h += u"<H1>"_s + PaginasPortal::Escapar(finca) + u"</H1>"_s + kFin;
    h += u"<TABLE border='1' width='50%'>"_s + kFin;
    h += u"<TR><TH align='right' width='50%'>Fecha de Corte :</TH><TD align='right' width='50%'>"_s +
         db::formatDateTime(corte, QTime(), u"dd-mmm-yyyy") + u"</TD></TR>"_s + kFin;
    h += u"<TR><TH align='right' width='50%'>Número de Granjas Comparadas :</TH><TD align='right' width='50%'>"_s +
         fincas + u"</TD></TR>"_s + kFin + u"</TABLE>"_s + kFin;
    h += u"<H2>"_s + titulo + u" - Comparación vía Web de contra "_s + PaginasPortal::Escapar(textoFincas) +
         (singular ? u" Granja a nivel Nacional"_s : u" Granjas a nivel Nacional"_s) + u"</H2>"_s + kFin;
    h += u"<H2>"_s + (medianas ? u"Medianas"_s : u"Sumatoria"_s) + u"</H2>"_s + kFin;
    h += u"<TABLE width='90%'>"_s + kFin + u"<TR id='Desde'><TH width='40%'><NOBR>Nombre Indicador</NOBR></TH>"_s;
    // Column k is the k-th month after the cut-off month: column 12 is the
    // cut-off month, the farm's own period 12.
    const int m = corte.month();
    for (int k = 1; k <= 12; ++k) {
        const int mes = (m + k - 1) % 12 + 1;
        const int anio = mes > m ? corte.year() - 1 : corte.year();
        h += u"<TH width='5%'>"_s + db::formatDateTime(QDate(anio, mes, 1), QTime(), u"mmm") + u'/' +
             QString::number(anio) + u"</TH>"_s;
    }
    h += u"</TR>"_s + kFin + u"<TR><TD><BR><BR></TD></TR>"_s + kFin;
    h += u"<TR><TD class='Tit2'>&nbsp;"_s + titulo + u"</TD>"_s;
    for (int k = 1; k <= 12; ++k)
        h += u"<TD>&nbsp;</TD>"_s;
    return h + u"</TR>"_s;
}

namespace {

QString procedimiento(Familia familia);

// The page into `h`, as far as it gets: a failure leaves what was written.
void escribirPagina(db::Connection& c, Familia familia, bool medianas, const QDate& hoy, QString& h,
                    bool atrapar)
{
    const Descriptor& d = descriptor(familia);
    h = EncabezaWebMultifin(c, d.titulo, medianas, hoy, atrapar);
    h += kFin;
    std::array<QString, 13> celdas;  // 1 to 12
    QString previo;
    QString etiqueta;
    int contadorTitulos = 1;
    int numero = d.primeraFila;

    const auto escribir = [&](bool ultima) {
        if (!ultima) {
            for (const Titulo& t : d.titulos)
                if (t.antes == contadorTitulos)
                    h += titulo(t);
            ++contadorTitulos;
        }
        if (d.numeraSeguido)
            ++numero;
        h += u"<TR class='Normal' id='Fila"_s;
        h += QString::number(numero);
        h += u"' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
             u"onmouseout=\"style.color='black'\"><TD class='Elem'>&nbsp;&nbsp;"_s;
        h += PaginasPortal::Escapar(etiqueta);
        h += u"</TD>"_s;
        for (int k = 1; k <= 12; ++k) {
            h += u"<TD>"_s;
            h += celdas[k] == u"-"_s ? celdas[k] : Celda(celdas[k]);
            h += u"</TD>"_s;
            celdas[k].clear();
        }
        h += u"</TR>"_s;
        h += kFin;
    };

    db::Statement st = c.prepare(d.consulta);
    // A name or a label stored as text is read as it stands: the typed
    // reading gives the same text, at a cost per row.
    const std::array<bool, 4> fecha{st.columnType(0) == db::ColumnType::DateTime, false, false,
                                    st.columnType(3) == db::ColumnType::DateTime};
    const auto texto = [&](int i) {
        return st.cellType(i) == db::CellType::Text && !fecha[size_t(i)] ? st.text(i) : st.value(i).toString();
    };
    bool mediana = medianas;
    while (st.next()) {
        if (!d.numeraSeguido)
            ++numero;
        const QString nombre = texto(0);
        const qsizetype guion = nombre.indexOf(u'_');
        const QStringView indicador = guion < 0 ? QStringView(nombre) : QStringView(nombre).left(guion);
        bool ok = false;
        const int periodo = guion < 0 ? 0 : QStringView(nombre).mid(guion + 1).toInt(&ok);
        // An indicator's rows come together: its rule is looked up once. The
        // same bytes are the same name whatever the case (folding each
        // character cost more than the row's other work).
        const bool otro = previo.isEmpty()
                          || (previo != indicador && previo.compare(indicador, Qt::CaseInsensitive) != 0);
        if (!previo.isEmpty() && otro)
            escribir(false);
        if (otro) {
            mediana = medianas || d.siempreMedianas.contains(indicador, Qt::CaseInsensitive);
            previo = indicador.toString();
        }
        const QString valor = textoDe(mediana ? st.value(1) : st.value(2));
        if (ok && (periodo < 1 || periodo > 12)) {
            // A period outside the year has no column: a subscript error for
            // the handler under the page's own name. Going on drops that
            // value; leaving ends the page with what it has written.
            const auto sinColumna = [] {
                throw db::Error(ControlErrores::Err::SubindiceFueraDeRango, u"Subíndice fuera del intervalo"_s);
            };
            if (!atrapar)
                sinColumna();
            const QString nombre = procedimiento(familia);
            if (AtraparErrores(nombre, nombre, sinColumna, 1).fin == FinPaso::Salida)
                return;
        } else if (ok) {
            celdas[size_t(periodo)] = valor.isEmpty() ? u"-"_s : valor;
        }
        etiqueta = texto(3);
    }
    if (!previo.isEmpty()) {
        if (d.tituloFinal)
            h += titulo({0, d.tituloFinal, true, 2});
        escribir(true);
    }
    h += u"</BODY>"_s + kFin + u"</HTML>"_s + kFin;
}

QString procedimiento(Familia familia)
{
    switch (familia) {
    case Familia::Poblacion: return u"GeneraWebTiempoPob"_s;
    case Familia::Reproduccion: return u"GeneraWebTiempoRep"_s;
    case Familia::Leche: return u"GeneraWebTiempoProdLeche"_s;
    case Familia::Carne: return u"GeneraWebTiempoProd"_s;
    }
    return {};
}

}  // namespace

QString Pagina(db::Connection& c, Familia familia, bool medianas, const QDate& hoy)
{
    QString h;
    escribirPagina(c, familia, medianas, hoy, h, false);
    return h;
}

bool Generar(db::Connection& c, Familia familia, bool medianas, const QDate& hoy, const QString& ruta, QString* error)
{
    // A failure goes to the central handler under the family's own name;
    // after leaving, the page holds what was written and is still shown.
    QString pagina;
    const QString nombre = procedimiento(familia);
    AtraparErrores(nombre, nombre, [&] { escribirPagina(c, familia, medianas, hoy, pagina, true); }, 1);
    // Latin-1 bytes, as the page declares.
    return PaginasPortal::Escribir(ruta, pagina, error);
}

}  // namespace PaginasComparacion
