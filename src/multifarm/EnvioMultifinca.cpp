/*
 * Builds the JSON bodies of the farm upload and hands each one to the transport the caller passes
 * in. The builders run a query and append one escaped pair at a time to a growing string, so
 * numbers and dates travel as JSON strings too. For a farm without a code, EnviarAServidor has to
 * run before the other sends, because the code it gets back is the one their bodies carry through
 * t.Codigo(). The listing and reminder sends also change shared state: they store the listing
 * period and rebuild the work table Personalizado, so each reads that table straight after its own
 * rebuild.
 */
#include "EnvioMultifinca.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/JSON.h"
#include "core/ParametrosInforme.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/pipeline/TablasListado.h"
#include "multifarm/MultifincaAciento.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace basMultifinca {

namespace {

// Appends one pair with key and value escaped but otherwise whole; parTexto is the variant that
// also strips characters from the value. The caller opens the object with "{" and closes it.
void par(QString& objeto, const QString& clave, const QString& valor)
{
    // An object that holds only its "{" has size 1, so the first pair gets no comma and later ones
    // do.
    if (objeto.size() > 1)
        objeto += u',';
    objeto += JSON::EscaparTexto(clave) + u':' + JSON::EscaparTexto(valor);
}

bool Quitado(QChar c) { return c == u'"' || c == u'\\' || c == u'\n' || c == u'\r'; }

// A text value goes without its double quotes, backslashes and line breaks,
// as the service takes it; any other control character is still escaped, so
// the body stays JSON.
void AnexarTexto(QString& cuerpo, QStringView s)
{
    // Text with nothing to strip, the usual case, is escaped straight into the body without
    // building a copy.
    if (std::none_of(s.begin(), s.end(), Quitado)) {
        JSON::AnexarEscapado(cuerpo, s);
        return;
    }
    QString limpio;
    limpio.reserve(s.size());
    for (const QChar c : s)
        if (!Quitado(c))
            limpio += c;
    JSON::AnexarEscapado(cuerpo, limpio);
}

// Tells CuerpoDatosFinca which values must keep their quotes and backslashes. Case is ignored, so
// a key stored with other capitals still counts as a credential.
bool EsCredencial(const QString& control)
{
    for (const char16_t* c : {u"txtCodigoWeb", u"txtAliasFinca", u"txtPassword"})
        if (control.compare(QStringView(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Like par, but the value goes through AnexarTexto and loses its quotes, backslashes and line
// breaks; the key is only escaped.
void parTexto(QString& objeto, const QString& clave, const QString& valor)
{
    if (objeto.size() > 1)
        objeto += u',';
    objeto += JSON::EscaparTexto(clave) + u':';
    AnexarTexto(objeto, valor);
}

// The weight fields of one sex, 29 names: four fixed ones, months 2 to 12 one by one (11), then 14
// to 40 in steps of two (14). Month 1 stands apart because its name ends in "1mes", not "meses".
QStringList Pesos(const QString& sexo)
{
    QStringList r = {u"prodtEdadDestete"_s + sexo, u"prodtPesoDestete"_s + sexo, u"prodtPesoNacimiento"_s + sexo,
                     u"prodtPeso"_s + sexo + u"1mes"_s};
    for (int m = 2; m <= 12; ++m)
        r << u"prodtPeso"_s + sexo + QString::number(m) + u"meses"_s;
    for (int m = 14; m <= 40; m += 2)
        r << u"prodtPeso"_s + sexo + QString::number(m) + u"meses"_s;
    return r;
}

// Matches the column name as the query writes it, capitals included. A renamed alias in
// ConsultaListadoWeb would drop out of the date rule and be sent as plain text, with "0" for a
// null.
bool EsColumnaFecha(const QString& nombre)
{
    static const QStringList kFechas = {u"fUltParto"_s,   u"fUltServicio"_s, u"palpacionFecha"_s,
                                        u"partoEsperado"_s, u"ultControl"_s, u"fechaSecado"_s,
                                        u"fechaUltimaCondicion"_s, u"ultPesaje"_s};
    return kFechas.contains(nombre);
}

// A stored date or date and time; invalid when the value is neither.
QDateTime ComoFecha(const QVariant& v)
{
    // Values that already have a date type skip the text formats; a date without a time becomes
    // the start of that day.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // The listing work table holds its dates as "d/MM/yyyy".
    for (const QString& formato : {u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-ddTHH:mm:ss"_s, u"yyyy-MM-dd"_s, u"d/MM/yyyy"_s}) {
        // A format has to fit the whole text, so the order only decides which is tried first.
        // "5/03/2024" fails the first three and is read by the last as 5 March.
        const QDateTime f = QDateTime::fromString(s, formato);
        if (f.isValid())
            return f;
    }
    return {};
}

// A stored date as the upload writes it, "yyyy-MM-ddTHH:mm:ss +0000", read
// without QDateTime's parser from the three texts the files and the work
// table hold; empty when the value is none of them.
QString TextoFecha(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime f = ComoFecha(v);
        // The "+0000" is fixed text: the stored clock time is written as it stands, with no time
        // zone conversion.
        return f.isValid() ? f.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u" +0000"_s : QString();
    }
    const QString s = v.toString().trimmed();
    // Reads n digits starting at desde, or gives -1 when the text ends too soon or holds another
    // character. For month, day, hour, minute and second that -1 fails the range check further
    // down.
    auto digitos = [&s](int desde, int n) {
        if (desde + n > s.size())
            return -1;
        int r = 0;
        for (int i = desde; i < desde + n; ++i) {
            if (!s[i].isDigit())
                return -1;
            r = r * 10 + s[i].digitValue();
        }
        return r;
    };
    int anio = -1, mes = -1, dia = -1, h = 0, m = 0, seg = 0;
    // Year-first text must be exactly 10 characters (date alone, time 00:00:00) or 19 with its
    // separators in place. Any other length, such as one with fractions of a second, yields the
    // empty result.
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        anio = digitos(0, 4);
        mes = digitos(5, 2);
        dia = digitos(8, 2);
        if (s.size() == 19 && (s[10] == u' ' || s[10] == u'T') && s[13] == u':' && s[16] == u':') {
            h = digitos(11, 2);
            m = digitos(14, 2);
            seg = digitos(17, 2);
        } else if (s.size() != 10) {
            return {};
        }
    } else if (const qsizetype barra = s.indexOf(u'/'); (barra == 1 || barra == 2) && s.size() == barra + 8 &&
                                                          s[barra + 3] == u'/') {
        // The day may have one or two digits, and the other positions count from the first slash.
        // In "5/03/2024" barra is 1 and the length 9 = 1 + 8, so the day is read at 0, the month
        // at 2 and the year at 5.
        dia = digitos(0, int(barra));
        mes = digitos(int(barra) + 1, 2);
        anio = digitos(int(barra) + 4, 4);
    }
    // Month and day start at -1, so text that matched neither layout is turned away here, as is an
    // impossible day such as 2023-02-30.
    if (!QDate::isValid(anio, mes, dia) || h < 0 || h > 23 || m < 0 || m > 59 || seg < 0 || seg > 59)
        return {};
    if (anio >= 1) {
        // By hand: the animal listing writes tens of thousands of dates.
        char t[] = "0000-00-00T00:00:00 +0000";
        // Writes v right to left over n places, which pads with zeros: month 3 at position 5 sets
        // t[6] to '3' and t[5] to '0'. The separators already in t stay untouched.
        const auto cifras = [&t](int desde, int n, int v) {
            for (int i = desde + n - 1; i >= desde; --i, v /= 10)
                t[i] = char('0' + v % 10);
        };
        cifras(0, 4, anio);
        cifras(5, 2, mes);
        cifras(8, 2, dia);
        cifras(11, 2, h);
        cifras(14, 2, m);
        cifras(17, 2, seg);
        // The array's size includes the closing zero byte, which must not enter the string.
        return QString::fromLatin1(t, qsizetype(sizeof t) - 1);
    }
    return u"%1-%2-%3T%4:%5:%6 +0000"_s.arg(anio, 4, 10, QChar(u'0'))
        .arg(mes, 2, 10, QChar(u'0'))
        .arg(dia, 2, 10, QChar(u'0'))
        .arg(h, 2, 10, QChar(u'0'))
        .arg(m, 2, 10, QChar(u'0'))
        .arg(seg, 2, 10, QChar(u'0'));
}

// The row-object writer: the first pair, then a pair per column by its
// type; a null date/time column gives no pair, any other null or "-" is "0".
QString ObjetoFila(const db::Statement& st, const QStringList& nombres, const QString& primera,
                   const QString& codigoWeb)
{
    QString objeto = u"{"_s;
    par(objeto, primera, codigoWeb);
    for (int i = 0; i < nombres.size(); ++i) {
        const QVariant v = st.value(i);
        // Here the column's declared type decides what is a date, whereas CuerpoConsulta goes by
        // the column's name.
        if (st.columnType(i) == db::ColumnType::DateTime) {
            if (st.isNull(i))
                continue;
            const QDateTime f = ComoFecha(v);
            // Text that does not read as a date is sent as stored rather than dropped.
            par(objeto, nombres[i], f.isValid() ? f.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u" +0000"_s : v.toString());
            continue;
        }
        parTexto(objeto, nombres[i], st.isNull(i) || v.toString() == u"-"_s ? u"0"_s : MultifincaAciento::Texto(v));
    }
    return objeto + u'}';
}

// The query's column names become the JSON keys, so an alias in the SELECT is part of what the
// service receives. A query without rows gives "[]".
QByteArray CuerpoFilas(db::Connection& c, const QString& consulta, const QString& primera, const QString& codigoWeb)
{
    db::Statement st = c.prepare(consulta);
    QStringList nombres;
    for (int i = 0; i < st.columnCount(); ++i)
        nombres << st.columnName(i);
    QString cuerpo = u"["_s;
    bool primeraFila = true;
    while (st.next()) {
        if (!primeraFila)
            cuerpo += u',';
        primeraFila = false;
        cuerpo += ObjetoFila(st, nombres, primera, codigoWeb);
    }
    return (cuerpo + u']').toUtf8();
}

}  // namespace

// Each name serves twice: with "_1" to "_12" added it is the NomCampo looked up in
// MultifincaAciento, and with "df" in front it is the key sent. Changing one here changes both.
// The order of the list does not set the order of the body, since CuerpoCapitulo reads the rows by
// rowid.
QStringList CamposCapitulo(int capitulo)
{
    switch (capitulo) {
    case 1:
        return {u"pobtNumHembrasLactantes"_s,   u"pobtNumMachosLactantes"_s,   u"pobtTotalLactantes"_s,
                u"pobtNumHembrasCrecimiento1"_s, u"pobtNumMachosCrecimiento1"_s, u"pobtTotCrecimiento1"_s,
                u"pobtNumHembrasCrecimiento2"_s, u"pobtNumMachosCrecimiento2"_s, u"pobtTotCrecimiento2"_s,
                u"pobtNumHembrasFinalizacion"_s, u"pobtNumMachosFinalizacion"_s, u"pobtTotFinalizacion"_s,
                u"pobtNumHembrasAdulto"_s,       u"pobtNumMachosAdulto"_s,       u"pobtTotAdultos"_s,
                u"pobtTotAnimales"_s,            u"pobtTotHembras"_s,            u"pobtTotMachos"_s,
                u"pobtRelHembraCrecimVaca"_s,    u"pobtRelMachoCrecimVaca"_s,    u"pobtNumVientres"_s,
                u"pobtRelVientreToro"_s};
    case 2:
        return {u"reprodtEdad1erServicio"_s,        u"reprodtEdadConcepcionNovillas"_s,
                u"reprodtIntervaloAptaConcep"_s,    u"reprodtNumPartosNovillas"_s,
                u"reprodtEdad1erParto"_s,           u"reprodtGestacionNovilla"_s,
                u"reprodtNumPrimerosServicios"_s,   u"reprodtIntervaloParto1erServ"_s,
                u"reprodtNumTotalServicios"_s,      u"reprodtInterv1erServConcepcion"_s,
                u"reprodtIntervPartoConcepcion"_s,  u"reprodtGestacionVacas"_s,
                u"reprodtNumPartosVacas"_s,         u"reprodtIntervaloEntrePartos"_s,
                u"reprodtServiciosPorConcepNovillas"_s, u"reprodtServiciosPorConcepVacas"_s,
                u"reprodtEntradasLactantes"_s,      u"reprodtSalidasLactantes"_s,
                u"reprodtMuertesLactantes"_s,       u"reprodtHembraCrecimientoII"_s};
    // 82 names in all: 7 general ones, 11 for days of lactation, 6 on finished lactations, then 29
    // weights for each sex.
    case 3: {
        QStringList r = {u"prodtInventarioVacas"_s, u"prodtVacasOrdeno"_s,     u"prodtPorcentVacasProd"_s,
                         u"prodtDiasEnProduccion"_s, u"prodtProdPromVacaDia"_s, u"prodtProduccionTotal"_s,
                         u"prodtProduccionDia"_s};
        for (int d : {1, 30, 60, 90, 120, 150, 180, 210, 240, 270, 305})
            r << u"prodtProdDiaLactancia"_s + QString::number(d);
        r << u"prodtNumLactanciasTerminadas"_s << u"prodtDuracionLactancia"_s << u"prodtDiasSecos"_s
          << u"prodtLitrosLecheLactancia"_s << u"prodtPromedioVacaDia"_s << u"prodtLeche305"_s;
        return r + Pesos(u"Hembras"_s) + Pesos(u"Machos"_s);
    }
    case 4:
        return {u"mercLecheBonifCCSS"_s,      u"mercLecheBonifFrecRecol"_s, u"mercLecheBonifGrasa"_s,
                u"mercLecheBonifOtros"_s,     u"mercLecheBonifProteina"_s,  u"mercLecheBonifReductasa"_s,
                u"mercLecheBonifSolidos"_s,   u"mercLecheBonifTemperatura"_s, u"mercLecheBonifUFC"_s,
                u"mercLecheBonifVolumen"_s,   u"mercLecheCCSS"_s,           u"mercLecheFrecRecoleccion"_s,
                u"mercLecheLitrosCuota"_s,    u"mercLecheLitrosLeche"_s,    u"mercLechePrecioBase"_s,
                u"mercLechePrecioCuota"_s,    u"mercLechePrecioTotal"_s,    u"mercLechePromedioTotal"_s,
                u"mercLechePtgeGrasa"_s,      u"mercLechePtgeProteina"_s,   u"mercLecheReductasa"_s,
                u"mercLecheSolidosTotale"_s,  u"mercLecheTemperatura"_s,    u"mercLecheUFC"_s};
    case 5:
        return {u"PraderaEnergia"_s, u"PraderaProteina"_s, u"PraderaFDN"_s, u"PraderaFDA"_s,
                u"PraderaAforo"_s, u"PraderaCapacidadCarga"_s, u"PraderaCarbono"_s,
                u"PraderaKilosCO2KiloLeche"_s, u"PraderaKilosCO2KiloCarne"_s, u"PraderaPotasio"_s,
                u"PraderaFosforo"_s, u"PraderaMagnesio"_s, u"PraderaCalcio"_s, u"PraderaCobre"_s,
                u"PraderaHierro"_s, u"PraderaZinc"_s, u"PraderaManganeso"_s, u"PraderaBoro"_s,
                u"PraderaAzufre"_s};
    default: return {};
    }
}

QByteArray CuerpoCapitulo(db::Connection& c, int capitulo, const QString& codigoWeb, const QDate& hoy)
{
    const QStringList campos = CamposCapitulo(capitulo);
    // Without the table, or for a chapter that has no fields, the twelve objects still go out,
    // holding just the code, the year and the month.
    const bool hayTabla = c.hasTable(u"MultifincaAciento"_s);
    QString cuerpo = u"["_s;
    // Period 12 is the month before hoy and period 1 the month twelve back. For 15 March 2024, p =
    // 12 steps back 1 month to February 2024 and p = 1 steps back 12 to March 2023.
    for (int p = 12; p >= 1; --p) {
        // Year and month only: a short month never shifts the sequence.
        const QDate mes = QDate(hoy.year(), hoy.month(), 1).addMonths(-(12 - p + 1));
        QString objeto = u"{"_s;
        par(objeto, u"dfdftxtCodigoWeb"_s, codigoWeb);
        // The names are compared whole, so asking for "_1" does not also bring the rows that end
        // in "_11" or "_12".
        const QString sufijo = u'_' + QString::number(p);
        if (hayTabla && !campos.isEmpty()) {
            // The period's rows as the table holds them, each named as it is
            // stored; a row without value sends no member, an empty text an
            // empty one.
            QVariantList nombres;
            QStringList marcas;
            for (const QString& campo : campos) {
                nombres << campo + sufijo;
                marcas << u"?"_s;
            }
            // Only the question marks are put into the SQL text, one per field; the names
            // themselves are bound, so marcas and nombres must stay the same length.
            db::Statement st = c.prepare(u"SELECT NomCampo, Valor FROM MultifincaAciento WHERE NomCampo IN (%1) "
                                         u"ORDER BY rowid"_s.arg(marcas.join(u", "_s)));
            st.bindAll(nombres);
            while (st.next()) {
                if (st.isNull(1))
                    continue;
                // The period's suffix comes off the end only: a field may hold "_1" inside.
                const QString nombre = QString::fromUtf8(st.utf8(0));
                // For p = 12, "pobtTotHembras_12" loses three characters and is sent as
                // "dfpobtTotHembras". The value goes through par, so its quotes and backslashes
                // are kept.
                par(objeto, u"df"_s + nombre.left(nombre.size() - sufijo.size()), QString::fromUtf8(st.utf8(1)));
            }
        }
        // Added after the fields and without padding: February is "2", not "02".
        par(objeto, u"anno"_s, QString::number(mes.year()));
        par(objeto, u"mes"_s, QString::number(mes.month()));
        if (p != 12)
            cuerpo += u',';
        cuerpo += objeto + u'}';
    }
    return (cuerpo + u']').toUtf8();
}

// The closing false is the argument that EnviarAServidor fills with existente, so a chapter goes
// out the way a new farm's data does. A database error while the body is built reaches the caller.
TransporteMultifinca::Resultado EnviarMultifincaCapitulo(TransporteMultifinca& t, db::Connection& c, int capitulo,
                                                         const QDate& hoy)
{
    return t.EnviarCreateUpdate(TransporteMultifinca::RecursoMultifinca(capitulo),
                                CuerpoCapitulo(c, capitulo, t.Codigo(), hoy), false);
}

QByteArray CuerpoConsulta(db::Connection& c, const QString& consulta, const QString& codigoWeb)
{
    return CuerpoConsulta(c, consulta, codigoWeb, {u"diasAbiertos"_s, u"diasLactancia"_s});
}

// Works out each column's rule and key before the first row, then applies them cell by cell. The
// date rule wins over the whole-number rule when a name is in both lists.
QByteArray CuerpoConsulta(db::Connection& c, const QString& consulta, const QString& codigoWeb,
                          const QStringList& enteras)
{
    db::Statement st = c.prepare(consulta);
    const int columnas = st.columnCount();
    // Each column's rule and written key, once for every row.
    enum class Regla { Fecha, Entera, Texto };
    std::vector<Regla> reglas;
    std::vector<char> fechaHora;
    QStringList claves;
    for (int i = 0; i < columnas; ++i) {
        fechaHora.push_back(st.columnType(i) == db::ColumnType::DateTime);
        const QString nombre = st.columnName(i);
        reglas.push_back(EsColumnaFecha(nombre) ? Regla::Fecha
                                                : (enteras.contains(nombre) ? Regla::Entera : Regla::Texto));
        // The key carries its own leading comma, which is right for the first column too, because
        // inicio has already written the farm's code into the object.
        claves << u',' + JSON::EscaparTexto(nombre) + u':';
    }
    // The opening of each row's object, left without its "}" until the columns have been added.
    const QString inicio = u"{"_s + JSON::EscaparTexto(u"numIdFinca"_s) + u':' + JSON::EscaparTexto(codigoWeb);
    const QString cero = JSON::EscaparTexto(u"0"_s);
    QString cuerpo = u"["_s;
    bool primera = true;
    while (st.next()) {
        if (!primera)
            cuerpo += u',';
        primera = false;
        cuerpo += inicio;
        for (int i = 0; i < columnas; ++i) {
            // A stored text outside a date-time column reads as that text:
            // taken once, without a QVariant (a listing has half a million
            // cells).
            const db::CellType almacen = st.cellType(i);
            const bool texto = almacen == db::CellType::Text && !fechaHora[size_t(i)];
            const QVariant v = texto ? QVariant() : st.value(i);
            const QString s = texto ? st.text(i) : v.toString();
            // An empty text is not counted as missing: it is sent as an empty string, while a null
            // or "-" becomes "0" or, in a date column, no pair at all.
            const bool vacio = almacen == db::CellType::Null || s == u"-"_s;
            switch (reglas[size_t(i)]) {
            case Regla::Fecha: {
                // This continue belongs to the column loop, not the switch: it moves on before the
                // key is written, so the pair is left out whole.
                if (vacio)
                    continue;
                const QString f = TextoFecha(texto ? QVariant(s) : v);
                cuerpo += claves[i];
                // Text that TextoFecha cannot read is sent as stored, so an odd date still
                // arrives.
                JSON::AnexarEscapado(cuerpo, f.isEmpty() ? s : f);
                continue;
            }
            case Regla::Entera: {
                bool numero = false;
                // A missing value leaves numero false and ends as "0" below; text that is not a
                // number also leaves the switch and is written by the text rule.
                const double d = vacio ? 0.0 : s.toDouble(&numero);
                if (numero) {
                    // The default rounding mode sends a half to the even neighbour.
                    cuerpo += claves[i];
                    // With ties going to the even side, 2.5 is sent as "2" and 3.5 as "4".
                    JSON::AnexarEscapado(cuerpo, QString::number(qint64(std::nearbyint(d))));
                    continue;
                }
                break;
            }
            case Regla::Texto:
                break;
            }
            cuerpo += claves[i];
            if (vacio)
                cuerpo += cero;
            else
                AnexarTexto(cuerpo, texto ? s : MultifincaAciento::Texto(v));
        }
        cuerpo += u'}';
    }
    return (cuerpo + u']').toUtf8();
}

// Reads Personalizado, so TablaListadoWeb has to have filled it first. The aliases matter beyond
// the upload: EsColumnaFecha and the list of whole keys match on them, so a new name must be
// changed there as well.
QString ConsultaListadoWeb()
{
    return u"SELECT Nombre AS nomAnimal, madre, padre, raza, sexo, edad, numUltimoParto, fUltParto, diasAbiertos, "
           "numUltimoServicio, fUltServicio, toroUltServicio, \"Palpación Fecha\" AS palpacionFecha, "
           "trim(\"Palpación_Hallazgo\") AS palpacionHallazgo, partoEsperado, UltCont AS ultControl, "
           "litrosUltimoCl, diasLactancia, acumuladoLeche, lactante, fechaUltimaCondicion, condicion, ultPesaje, "
           "\"Pesaje último Kgs\" AS ultPesajeKg, \"Cría\" AS ultCria FROM Personalizado"_s;
}

// The lambda supplies the animal ids for the rebuild and holds c by reference, which is valid as
// long as it is called before this function returns.
bool TablaListadoWeb(const std::shared_ptr<db::Connection>& c)
{
    // The view's rows: the present females (Sexo <> 0) and males (Sexo = 0),
    // one each.
    return basListados::GeneraTablaConRaza(c, u"vw_ListWeb"_s, [&c] {
        QList<qint64> filas;
        // The two halves on Sexo are not a condition that always holds: a null Sexo satisfies
        // neither in SQL, so such an animal stays out of the listing.
        db::Statement st = c->prepare(u"SELECT IDAnimal FROM Animales WHERE Presente <> 0 AND (Sexo <> 0 OR Sexo = 0)"_s);
        while (st.next())
            filas << st.int64(0);
        return filas;
    });
}

QByteArray CuerpoListadoWeb(db::Connection& c, const QString& codigoWeb)
{
    // The last weight goes as a whole number too; "-" stays "0".
    return CuerpoConsulta(c, ConsultaListadoWeb(), codigoWeb,
                          {u"diasAbiertos"_s, u"diasLactancia"_s, u"ultPesajeKg"_s});
}

// The three steps depend on each other: period, rebuild, body. The rebuild is not tried when the
// period could not be stored, and either failure returns a default Resultado without contacting
// the service. For 15 March 2024 the period runs from 15 March 2023 to that day.
TransporteMultifinca::Resultado EnviarMultifincaDatosListados(TransporteMultifinca& t,
                                                              const std::shared_ptr<db::Connection>& c,
                                                              const QDate& hoy, int recurso)
{
    // The period is written first: a later failure still leaves it.
    if (!basFunciones::GuardarFechasListados(hoy, hoy.addYears(-1), hoy) || !TablaListadoWeb(c))
        return {};
    return t.EnviarCreateUpdate(TransporteMultifinca::RecursoMultifinca(recurso), CuerpoListadoWeb(*c, t.Codigo()),
                                false);
}

TransporteMultifinca::Resultado EnviarMultifincaArchivo(TransporteMultifinca& t, db::Connection& c,
                                                        const QString& consulta, int recurso)
{
    // Its own trap: no failure travels on to the caller.
    TransporteMultifinca::Resultado r;
    // The body is built inside the trap as well, so a bad query is caught like a failed send. r is
    // assigned only when the send returns; after an error the caller gets it in its default state.
    AtraparErrores(u"EnviarMultifincaArchivo"_s, u"basMultifinca"_s, [&] {
        r = t.EnviarCreateUpdate(TransporteMultifinca::RecursoMultifinca(recurso),
                                 CuerpoConsulta(c, consulta, t.Codigo()), false);
    });
    return r;
}

// Besides building the body, this tells the caller through tieneCodigo whether the farm already
// has a code, and it moves the end of the shared report period. A null pointer is accepted when
// the caller does not need the answer.
QByteArray CuerpoDatosFinca(db::Connection& c, const QDate& hoy, bool* tieneCodigo)
{
    db::Statement st = c.prepare(
        u"SELECT Control, Valor FROM DatosFinca WHERE Control IN ('cboDepto', 'cboMpio', 'txtHectareas', "
        "'cboExplotacion', 'txtAltura', 'txtTempMax', 'txtTempMin', 'txtCodigoWeb', 'cboPais', 'txtPassword', "
        "'txtAliasFinca', 'txtLatitud', 'txtLongitud') ORDER BY rowid"_s);
    bool codigo = false;
    QStringList miembros;
    while (st.next()) {
        const QString control = st.text(0);
        const QString valor = st.text(1);
        // Skipped before the code check, so a txtCodigoWeb row with an empty value counts as a
        // farm without a code.
        if (valor.isEmpty())
            continue;
        if (control.compare(u"txtCodigoWeb"_s, Qt::CaseInsensitive) == 0)
            codigo = true;
        QString miembro = JSON::EscaparTexto(u"dfdf"_s + control) + u':';
        // The code, alias and password go whole: the service registers them
        // as sent and the transport authenticates with them as stored.
        if (EsCredencial(control))
            JSON::AnexarEscapado(miembro, valor);
        else
            AnexarTexto(miembro, valor);
        miembros << miembro;
    }
    if (tieneCodigo)
        *tieneCodigo = codigo;
    // One day before the first of the month, which handles month lengths and leap years: 15 March
    // 2024 gives 29 February 2024.
    const QDate corte = QDate(hoy.year(), hoy.month(), 1).addDays(-1);
    ParametrosInforme::actual().FechaFinalInforme = corte;
    miembros << JSON::EscaparTexto(u"dfdfTotalAnimales"_s) + u':' + JSON::EscaparTexto(basDatos::ContarAnimalesEnFinca());
    miembros << JSON::EscaparTexto(u"dfdfFechaCorte"_s) + u':' +
                    JSON::EscaparTexto(corte.startOfDay().toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u" +0000"_s);
    // The animal count and cut-off date are added unconditionally, so the single object has
    // members even when DatosFinca yields none.
    return (u"[{"_s + miembros.join(u", "_s) + u"}]"_s).toUtf8();
}

// Sends the farm's data and, for a farm that had no code, takes the code from the answer, stores
// it and gives it to the transport. sinCodigo is set only on that path; whether the send itself
// succeeded is read from resultado.
EnvioDatosFinca EnviarAServidor(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c, bool existente,
                                const QDate& hoy)
{
    bool tieneCodigo = false;
    const QByteArray cuerpo = CuerpoDatosFinca(*c, hoy, &tieneCodigo);
    EnvioDatosFinca envio;
    envio.resultado = t.EnviarCreateUpdate(u"multifincadatosfinca"_s, cuerpo, existente);
    // The body holds the password: its record does not outlive the send.
    QFile::remove(t.ArchivoPeticion());
    // A farm that sent its own code keeps it: the answer is not searched for another.
    if (tieneCodigo)
        return envio;
    QString codigo;
    const auto& r = envio.resultado;
    // The code is read only from a sent upload answered with exactly one object; item counts from
    // 1. Any other answer leaves codigo empty and ends as sinCodigo.
    if (r.enviado() && r.coleccion && r.coleccion->count() == 1 && r.coleccion->item(1).esObjeto())
        codigo = r.coleccion->item(1)["dfdftxtCodigoWeb"].aTexto();
    // Stored as the answer holds it; blanks alone are no code.
    if (codigo.trimmed().isEmpty()) {
        envio.sinCodigo = true;
        return envio;
    }
    CDatosFinca datos(c);
    // A code that cannot be stored is reported like one that never came, and the transport is not
    // given it.
    if (!datos.Guardar(u"txtCodigoWeb"_s, codigo)) {
        envio.sinCodigo = true;
        return envio;
    }
    // The farm's shared object reads the new code again.
    CDatosFinca::LiberarInstancia();
    // Done last, once the code is stored. The bodies built after this take it from t.Codigo().
    t.setCodigo(codigo);
    return envio;
}

// Goes through CuerpoFilas, so a null or "-" in a column that is not a date-time is sent as "0".
// The farm's code is named "fincaID" here, unlike the "numIdFinca" of the other row bodies.
QByteArray CuerpoDatosAdicionales(db::Connection& c, const QString& codigoWeb)
{
    return CuerpoFilas(c,
                       u"SELECT CodParametro AS codParametro, NomParametro AS nombreParametro, ValParametro AS valParametro "
                       "FROM DatosFincaAdicionales ORDER BY rowid"_s,
                       u"fincaID"_s, codigoWeb);
}

// The Control values themselves become the keys, so a new row in DatosEmail adds a member without
// a change here. An empty table still gives one object with the farm's code.
QByteArray CuerpoDatosEmail(db::Connection& c, const QString& codigoWeb)
{
    db::Statement st = c.prepare(u"SELECT Control, Valor FROM DatosEmail ORDER BY rowid"_s);
    QString objeto = u"{"_s;
    par(objeto, u"numIdFinca"_s, codigoWeb);
    while (st.next())
        par(objeto, st.text(0), st.text(1));
    return (u"["_s + objeto + u"}]"_s).toUtf8();
}

TransporteMultifinca::Resultado EnviarMultifincaDatosAdicionales(TransporteMultifinca& t, db::Connection& c,
                                                                 int recurso)
{
    return t.EnviarCreateUpdate(TransporteMultifinca::RecursoMultifinca(recurso),
                                CuerpoDatosAdicionales(c, t.Codigo()), false);
}

TransporteMultifinca::Resultado EnviarMultifincaDatosEmail(TransporteMultifinca& t, db::Connection& c, int recurso)
{
    return t.EnviarCreateUpdate(TransporteMultifinca::RecursoMultifinca(recurso), CuerpoDatosEmail(c, t.Codigo()),
                                false);
}

// Start and end of the listing period are both hoy, which replaces the one-year period the animal
// listing stores. The query then reads the Personalizado this rebuild made, so no other rebuild
// may come between the two.
TransporteMultifinca::Resultado EnviarMultifincaMensajesEmail(TransporteMultifinca& t,
                                                              const std::shared_ptr<db::Connection>& c,
                                                              const QDate& hoy, int recurso)
{
    if (!basFunciones::GuardarFechasListados(hoy, hoy, hoy) || !basListados::GeneraTabla(c, u"MensajesEmail"_s))
        return {};
    return t.EnviarCreateUpdate(
        TransporteMultifinca::RecursoMultifinca(recurso),
        CuerpoFilas(*c, u"SELECT Dia AS dia, Mes AS mes, \"Año\" AS anno, Comentario AS comentario, Animal AS animal, "
                             "Activa AS activa FROM Personalizado"_s,
                    u"numIdFinca"_s, t.Codigo()),
        false);
}

}  // namespace basMultifinca
