/*
 * Builds the registry's two text files in memory and writes finished bytes to disk. SolicitudTexto
 * works from check-list rows already read, InventarioTexto from a live query; both turn values
 * into text through TextoPlano, settle what a missing value becomes, and join the fields in linea,
 * which encodes them. Each record runs inside its own AtraparErrores, so one bad record costs its
 * line and the handler's answer decides whether the loop goes on. EscribirReemplazando is separate
 * and knows nothing of the contents.
 */
#include "registry/ArchivosIlvo.h"

#include "core/AtraparErrores.h"
#include "core/RegTool.h"
#include "core/db/Connection.h"
#include "core/db/FileMode.h"
#include "core/db/Statement.h"
#include "records/CAnimal.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace ArchivosIlvo {

// The names pair by position with the fields SolicitudTexto appends: 4 for the producer, the chip,
// 7 from columns 2 to 8, the fixed NULL, and 24 from columns 10 to 33, 37 in all. Adding or moving
// a name means changing that method too.
const char* const kCabeceraSolicitud =
    "NOMBRE DEL PRODUCTOR,FOLIO productor,CENTRO DE PRODUCCIÓN,FOLIO CENTRO PROD,"
    "CHIP,PREFIJO, AÑO DE NACIMIENTO,LETRA DE AÑO DE NACIMIENTO,IDENTIFICACIÓN,"
    "OREJA DERECHA,OREJA IZQUIERDA,COLA,NOMBRE DEL ANIMAL,SEXO,RAZA,% PUREZA,COLOR,TIPO DE PARTO,TIPO DE CONCEPCIÓN,"
    "FECHA DE NACIMIENTO,PESO AL NACIMIENTO,CIRCUNFERENCIA ESCROTAL,PESO 120 DÍAS,FECHA A 120,"
    "PESO A 150 DÍAS,FECHA A 150,PESO A 210 DÍAS (HEMBRAS),FECHA A 210,FECHA DE EVALUACIÓN,"
    "PESO A LA EVALUACIÓN,FECHA DE DESTETE,PESO AL DESTETE,TIPO DE DESTETE,AMCO FOLIO PADRE,"
    "IDENTIFICACIÓN COMPLETA PADRE,AMCO FOLIO MADRE,IDENTIFICACIÓN COMPLETA MADRE";

const char* const kCabeceraInventario =
    "NUMERO DE CHIP,NO. REGISTRO,IDENTIFICACION,SEXO,RAZA,FOLIO PRODUCTOR,PRODUCTOR,FOLIO CENTRO DE PRODUCCION,"
    "CENTRO DE PRODUCCION,FOLIO TECNICO,TECNICO,FECHA DE CAPTURA,ASOCIACION,ESTADO,NO. CHIP DE LA MADRE,"
    "REGISTRO DE LA MADRE,IDENTIFICACION DE LA MADRE,NO. CHIP DEL PADRE,REGISTRO DEL PADRE,IDENTIFICACION DEL PADRE";

namespace {

const QByteArray kFinLinea("\r\n");
const QString kNulo = u"NULL"_s;
// The text files are written by the export dialog; their failures are its.
const QString kModulo = u"frmIlvoImprimir"_s;

// Windows-1252's 0x80..0x9F; 0 where the code page has no character.
const char16_t kAltos[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                             0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                             0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// A number 0 is not empty: only Null and zero-length text count.
bool vacio(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); }

// Takes out inner spaces too: "12 345" becomes "12345".
QString sinBlancos(const QVariant& v) { return TextoPlano(v).remove(u' '); }

// "NULL" for a Null or an empty text, otherwise the value.
QString reglaNulo(const QVariant& v) { return vacio(v) ? kNulo : TextoPlano(v); }

// "NULL" only for an empty text; a Null is an empty field.
QString nuloSiTextoVacio(const QVariant& v)
{
    return !v.isNull() && v.toString().isEmpty() ? kNulo : TextoPlano(v);
}

void linea(QByteArray& salida, const QStringList& campos)
{
    salida += Windows1252(campos.join(u','));
    salida += kFinLinea;
}

}  // namespace

QString Carpeta()
{
    const QString escritorio = RegTool::mostrar_escritorio();
    return escritorio.isEmpty() ? QString() : escritorio + u"/Ilvo"_s;
}

QByteArray Windows1252(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            ++i;  // one character outside the code page
            r += '?';
        } else if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            // These ranges have the same numbers in Windows-1252 as in Unicode: ñ is 0xF1 in both.
            r += char(u);
        } else {
            // A unit found at index k of the table becomes 0x80 + k: the euro sign, at index 0,
            // gives 0x80. Lone surrogates and the control characters U+0080 to U+009F match
            // nothing and stay "?".
            char c = '?';
            for (int k = 0; k < 32; ++k)
                if (kAltos[k] != 0 && kAltos[k] == u)
                    c = char(0x80 + k);
            r += c;
        }
    }
    return r;
}

QString DiaTexto(const QDate& d)
{
    // Written by hand: a listing has tens of thousands of dates, and the
    // formatter's own reading of the pattern costs more than the digits.
    const int a = d.year();
    // The digits below fill exactly four places for the year, so other years and invalid dates go
    // to Qt's formatter.
    if (!d.isValid() || a < 1000 || a > 9999)
        return d.toString(u"dd/MM/yyyy"_s);
    const int m = d.month(), k = d.day();
    // Integer division picks the digits: day 7 gives 0 and 7, year 2035 gives 2, 0, 3 and 5.
    const char16_t t[10] = {char16_t(u'0' + k / 10), char16_t(u'0' + k % 10), u'/', char16_t(u'0' + m / 10),
                            char16_t(u'0' + m % 10), u'/', char16_t(u'0' + a / 1000), char16_t(u'0' + a / 100 % 10),
                            char16_t(u'0' + a / 10 % 10), char16_t(u'0' + a % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

QString TextoPlano(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        QString t = DiaTexto(d.date());
        if (d.time() != QTime(0, 0))
            t += d.time().toString(u" HH:mm:ss"_s);
        return t;
    }
    case QMetaType::QDate:
        return DiaTexto(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding (0.1 + 0.2 gives "0.3") and drop
        // trailing zeros; from 1e15 up the form turns to an exponent.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? u"Verdadero"_s : u"Falso"_s;
    default:
        return v.toString();
    }
}

QByteArray SolicitudTexto(const ProductorIlvo& p, const std::vector<CSeleccionIlvo::Fila>& filas)
{
    QByteArray salida = Windows1252(QString::fromUtf8(kCabeceraSolicitud)) + kFinLinea;
    for (const CSeleccionIlvo::Fila& f : filas) {
        if (!f.seleccionada())
            continue;
        // A line is built whole or left out: a Null chip cannot be written.
        const ResultadoPaso r = AtraparErrores(u"EnviarAutomaticoIlvoSolReg"_s, kModulo, [&] {
            if (f.valores[1].isNull())
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
            QStringList c{p.strProductor, p.strFolProd, p.strCenProd, p.strFolCenProd, sinBlancos(f.valores[1])};
            for (int col = 2; col <= 8; ++col)
                c << reglaNulo(f.valores[size_t(col)]);
            c << kNulo;  // the animal's name is not sent
            // Column 9 repeats the name and 34 is the animal's number in the table; neither is
            // sent.
            for (int col = 10; col <= 33; ++col)
                c << reglaNulo(f.valores[size_t(col)]);
            linea(salida, c);
        });
        // Stopping here still returns the header and the lines built so far.
        if (!r.siguio())
            break;
    }
    return salida;
}

QByteArray InventarioTexto(const ProductorIlvo& p, db::Connection& c)
{
    QByteArray salida = Windows1252(QString::fromUtf8(kCabeceraInventario)) + kFinLinea;
    CAnimal animal(c);
    auto st = animal.AnimalesInventarioIlvo();
    if (!st)
        return salida;
    const auto chipPariente = [](const QVariant& v) { return vacio(v) ? kNulo : sinBlancos(v); };
    while (st->next()) {
        const auto v = [&](int i) { return st->value(i); };
        // An animal without chip is a conversion error, which the handler
        // passes over: its line is left out.
        const ResultadoPaso r = AtraparErrores(u"EnviarAutomaticoIlvoInfInv"_s, kModulo, [&] {
            if (v(1).isNull())
                throw db::Error(ControlErrores::Err::TiposNoCoinciden, u"No coinciden los tipos"_s);
            // Positions follow the header, not the view: 15 goes before 14 and 18 before 17. Any
            // sex other than "Macho", Null included, is written as H.
            linea(salida, {sinBlancos(v(1)), TextoPlano(v(2)), TextoPlano(v(3)),
                           v(4).toString() == u"Macho"_s ? u"M"_s : u"H"_s, TextoPlano(v(5)), p.strFolProd,
                           p.strProductor, p.strFolCenProd, p.strCenProd, p.strFolTecn, p.strTecnico, TextoPlano(v(20)),
                           p.strAsociac, p.strEstado, chipPariente(v(13)), nuloSiTextoVacio(v(15)),
                           nuloSiTextoVacio(v(14)), chipPariente(v(16)), nuloSiTextoVacio(v(18)),
                           nuloSiTextoVacio(v(17))});
        });
        if (!r.siguio())
            break;
    }
    return salida;
}

bool EscribirReemplazando(const QString& ruta, const QByteArray& bytes, QString* error)
{
    const auto fallo = [&](const QString& texto) {
        if (error)
            *error = texto;
        return false;
    };
    // The temporary file sits beside the target, so the rename stays within one folder, and a
    // leftover from an interrupted run is removed first.
    const QString temporal = ruta + u".tmp~"_s;
    QFile::remove(temporal);
    if (!db::createPrivateFile(temporal))
        return fallo(u"No se pudo crear el archivo %1."_s.arg(QDir::toNativeSeparators(ruta)));
    // Opening a file that already exists keeps its permissions, so the bytes go into the private
    // file just created.
    QFile f(temporal);
    // write() may only fill QFile's buffer; flush() brings out a failure such as a full disk while
    // the old file is still untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        QFile::remove(temporal);
        return fallo(u"No se pudo escribir el archivo %1."_s.arg(QDir::toNativeSeparators(ruta)));
    }
    // Closed before the rename, which Windows may refuse for a file still held open.
    f.close();
    // Replaced in one step, the new file's bytes on the disk first.
    if (!db::renameDurably(temporal, ruta)) {
        QFile::remove(temporal);
        return fallo(u"No se pudo reemplazar el archivo %1."_s.arg(QDir::toNativeSeparators(ruta)));
    }
    return true;
}

}  // namespace ArchivosIlvo
