#include "listings/pages/PaginaListado.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace basListados::inline paginas {

void AnadirEscapado(QString& destino, QStringView texto)
{
    // Most cells hold nothing to escape: appended whole.
    qsizetype limpio = 0;
    while (limpio < texto.size()) {
        const char16_t ch = texto[limpio].unicode();
        if (ch == u'&' || ch == u'<' || ch == u'>' || ch == u'"' || ch == u'\'')
            break;
        ++limpio;
    }
    destino += texto.first(limpio);
    for (qsizetype i = limpio; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        switch (ch.unicode()) {
        case u'&':
            if (texto.mid(i).startsWith(u"&nbsp;"))
                destino += ch;
            else
                destino += u"&amp;";
            break;
        case u'<': destino += u"&lt;"; break;
        case u'>': destino += u"&gt;"; break;
        case u'"': destino += u"&quot;"; break;
        case u'\'': destino += u"&#39;"; break;
        default: destino += ch;
        }
    }
}

void AnadirEscapadoUtf8(QByteArray& destino, QByteArrayView texto)
{
    qsizetype tramo = 0;  // start of the bytes not yet appended
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char* sustituto;
        switch (texto[i]) {
        case '&':
            if (texto.sliced(i).startsWith("&nbsp;"))
                continue;
            sustituto = "&amp;";
            break;
        case '<': sustituto = "&lt;"; break;
        case '>': sustituto = "&gt;"; break;
        case '"': sustituto = "&quot;"; break;
        case '\'': sustituto = "&#39;"; break;
        default: continue;
        }
        destino.append(texto.sliced(tramo, i - tramo));
        destino.append(sustituto);
        tramo = i + 1;
    }
    destino.append(texto.sliced(tramo));
}

QString EscaparHtml(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    AnadirEscapado(r, texto);
    return r;
}

QString FechaEncabezado(const QDate& fecha)
{
    return db::formatDateTime(fecha, QTime(), u"dd-mmm-yyyy");
}

QString RutaInforme() { return AppPaths::programFolder() + u"/Informe.htm"_s; }

namespace {

// The farm-data values of two controls, in one read: nullopt when a row is
// missing, a null QVariant when its value is. `Control = ?1` tells the
// rows apart by the column's own rule, as each control's own read would.
std::pair<std::optional<QVariant>, std::optional<QVariant>> datosFinca(db::Connection& c, const QString& primero,
                                                                     const QString& segundo)
{
    std::pair<std::optional<QVariant>, std::optional<QVariant>> r;
    db::Statement st = c.prepare(u"SELECT Control = ?1, Valor FROM DatosFinca WHERE Control = ?1 OR Control = ?2"_s);
    st.bind(1, primero);
    st.bind(2, segundo);
    while (st.next())
        (st.int64(0) != 0 ? r.first : r.second) = st.value(1);  // the last row read wins
    return r;
}

}  // namespace

namespace {
QString encabezado(db::Connection& c, const QDate& actualizacion, bool proyeccion, const QString& titulo,
                   const DatosMuestreo* muestreo, const PeriodoEncabezado* periodo = nullptr);
}

QString Encabezado(db::Connection& c, const QDate& actualizacion, const PeriodoEncabezado& periodo, const QString& titulo)
{
    return encabezado(c, actualizacion, false, titulo, nullptr, &periodo);
}

QString Encabezado(db::Connection& c, const QDate& actualizacion, bool proyeccion, const QString& titulo)
{
    return encabezado(c, actualizacion, proyeccion, titulo, nullptr);
}

QString EncabezadoTomaMuestra(db::Connection& c, const QDate& actualizacion, const DatosMuestreo& datos,
                              bool proyeccion, const QString& titulo)
{
    return encabezado(c, actualizacion, proyeccion, titulo, &datos);
}

namespace {

QString encabezado(db::Connection& c, const QDate& actualizacion, bool proyeccion, const QString& titulo,
                   const DatosMuestreo* muestreo, const PeriodoEncabezado* periodo)
{
    QString logo = CParametrosVarios::Imagen(c);
    QString texto = CParametrosVarios::TextoTitulo(c);
    const QString ver = CParametrosVarios::VerEncabezados(c);
    if (ver == u"0") {
        logo.clear();
        texto.clear();
    } else if (ver == u"1") {
        logo.clear();
    } else if (ver == u"2") {
        texto.clear();
    }
    const QString etiquetaLogo = logo.isEmpty() ? QString() : u"<img src='"_s + EscaparHtml(logo) + u"'>"_s;

    basFunciones::FechasListados f = basFunciones::ObtenerFechasListados();
    if (periodo) {
        f.Inicial = periodo->inicial;
        f.Final = periodo->final_;
    }
    auto nombre = [](const std::optional<QVariant>& v, const QString& siNulo) {
        if (!v)
            return QString();
        return v->isNull() ? siNulo : v->toString();
    };
    const auto [datoFinca, datoPropietario] = datosFinca(c, u"txtNomFinca"_s, u"txtNomProp0"_s);
    const QString finca = nombre(datoFinca, u"Sin Nombre"_s);
    const QString propietario = nombre(datoPropietario, u"No especificado"_s);

    QStringList l;
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<meta charset='utf-8'>"_s
      << u"<LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'>"_s
      << u"<script src='js/Utils.js' type='text/javascript'></script>"_s << u"    <style type='text/css'>"_s
      << u"    .tablaListado table {"_s << u"    width: 100%;"_s << u"    }"_s << u"    </style>"_s
      << u"</HEAD>"_s << u"<BODY>"_s << u"<table width='90%' border='0'>"_s << u"<tr>"_s << u"<td>"_s
      << u"<H1>Granja: "_s + EscaparHtml(finca) + u"</H1>"_s << u"<P>"_s + EscaparHtml(propietario) + u"</P>"_s;
    const QString h1 = basFunciones::Trim(titulo).isEmpty() ? u"<H1>Sin Titulo</H1>"_s
                                                  : u"<H1>"_s + EscaparHtml(titulo) + u"</H1>"_s;
    l << h1 + u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s
      << u"<TH  width='50%' align='right'>Fecha de actualización :</TH>"_s
      << u"<TD width='50%' align='right'>"_s + FechaEncabezado(actualizacion) + u"</TD>"_s << u"</TR>"_s
      << u"<TR>"_s << u"<TH  width='50%' align='right'>Fecha de impresión :</TH>"_s
      << u"<TD width='50%' align='right'>"_s + FechaEncabezado(Reloj::Hoy()) + u"</TD>"_s << u"</TR>"_s
      << u"<TR>"_s;
    if (proyeccion) {
        l << u"<TH  width='50%' align='right'>Fecha de proyección :</TH>"_s
          << u"<TD width='50%' align='right'>"_s + FechaEncabezado(f.Proyeccion) + u"</TD>"_s;
    } else {
        l << u"<TH  width='50%' align='right'>Período de proyección :</TH>"_s
          << u"<TD width='50%' align='right'>"_s + FechaEncabezado(f.Inicial) + u"   a "_s +
                 FechaEncabezado(f.Final) + u"</TD>"_s;
    }
    l << u"</TR>"_s << u"</TABLE>"_s;
    if (muestreo) {
        auto celda = [](const QString& t, bool vacioEspacio) {
            // Blanks only, as the runtime's Trim: a tab is a typed text.
            return vacioEspacio && basFunciones::Trim(t).isEmpty() ? u"&nbsp;"_s : EscaparHtml(t);
        };
        const std::pair<const char16_t*, QString> filas[] = {
            {u"Tipo de Muestra :", celda(muestreo->tipoMuestra, false)},
            {u"Prueba a Realizar :", celda(muestreo->prueba, true)},
            {u"Realizó Toma :", celda(muestreo->realizoToma, false)},
            {u"Destino :", celda(muestreo->destino, true)},
        };
        l << u"<br>"_s << u"<TABLE border='1' width='100%'>"_s;
        for (const auto& [etiqueta, valor] : filas)
            l << u"<TR>"_s << u"<TH  width='50%' align='right'>"_s + QString::fromUtf16(etiqueta) + u"</TH>"_s
              << u"<TD width='50%' align='right'>"_s + valor + u"</TD>"_s << u"</TR>"_s;
        l << u"</TABLE>"_s;
    }
    l << u"</td>"_s << u"<td width='50%'>"_s
      << u"<table border=0 align='center' height='100%' width='90%' >"_s << u"<tr>"_s
      << u"<td width='40%' height='100%' align='right' ><div align='right'>"_s << etiquetaLogo
      << u"</div></td>"_s << u"</tr>"_s << u"<tr>"_s << u"<td width='60%' height='100%' align='right'>"_s
      << u"<div align='right'><h3>"_s + EscaparHtml(texto) + u"</h3></div></td>"_s << u"</tr></table>"_s
      << u"</td>"_s << u"</tr>"_s << u"</TABLE>"_s;
    return l.join(u"\r\n"_s) + u"\r\n"_s;
}

// A file closed on a thread of its own; one that cannot start leaves the
// close to the caller.
void cerrarAparte(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

}  // namespace

bool EscribirPagina(const QString& ruta, const QString& html, QString* error)
{
    return EscribirPaginaUtf8(ruta, html.toUtf8(), error);
}

bool EscribirPaginaUtf8(const QString& ruta, QByteArrayView bytes, QString* error)
{
    ArchivoPagina f(ruta);
    if (!f.open()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(bytes.constData(), bytes.size());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

ArchivoPagina::ArchivoPagina(const QString& ruta) : m_ruta(ruta) {}

ArchivoPagina::~ArchivoPagina() = default;  // the temporary file goes with it

bool ArchivoPagina::open()
{
    // Beside the target, on its file system: the rename replaces it at once.
    m_archivo = std::make_unique<QTemporaryFile>(m_ruta + u".XXXXXX"_s);
    if (!m_archivo->open()) {
        m_error = m_archivo->errorString();
        m_archivo.reset();
        return false;
    }
    return true;
}

void ArchivoPagina::write(const char* datos, qint64 largo)
{
    if (m_fallo || !m_archivo)
        return;
    if (m_archivo->write(datos, largo) != largo) {
        m_fallo = true;
        m_error = m_archivo->errorString();
    }
}

bool ArchivoPagina::commit()
{
    if (!m_archivo) {
        if (m_error.isEmpty())
            m_error = u"El archivo de la página no está abierto."_s;
        return false;
    }
    if (!m_fallo && !m_archivo->flush()) {
        m_fallo = true;
        m_error = m_archivo->errorString();
    }
    m_archivo->close();
    if (!m_fallo && m_archivo->error() != QFileDevice::NoError) {
        m_fallo = true;
        m_error = m_archivo->errorString();
    }
    if (m_fallo) {
        m_archivo.reset();
        return false;
    }
    // The permissions an old page had, else those of a new file.
    const QFileInfo anterior(m_ruta);
    const QFileDevice::Permissions permisos =
        anterior.exists() ? anterior.permissions()
                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    m_archivo->setPermissions(permisos);
    const QByteArray temporal = QFile::encodeName(m_archivo->fileName());
    const QByteArray destino = QFile::encodeName(m_ruta);
    // The old page, renamed over, has its blocks freed inside rename(): a
    // quarter of a second for a long listing's. Held open across it, it is
    // freed when closed instead, on a thread of its own. A pipe at the path
    // is not waited on, and a link is not followed: its target stays.
    const int vieja = ::open(destino.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    // An old page that is a file of its own is exchanged with the new one,
    // its name then removed: renamed over, ext4 first allocates the new
    // page's blocks inside rename() (10 ms for a long listing's). Where the
    // exchange cannot be made, the rename.
    struct stat enRuta;
    const bool canjeada = ::lstat(destino.constData(), &enRuta) == 0 && S_ISREG(enRuta.st_mode) &&
                          ::renameat2(AT_FDCWD, temporal.constData(), AT_FDCWD, destino.constData(), RENAME_EXCHANGE) == 0;
    if (!canjeada && std::rename(temporal.constData(), destino.constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (vieja >= 0)
            ::close(vieja);
        m_archivo.reset();
        return false;
    }
    if (canjeada)
        ::unlink(temporal.constData());  // the old page's name; its blocks go when `vieja` is closed
    cerrarAparte(vieja);
    m_archivo->setAutoRemove(false);
    m_archivo.reset();
    return true;
}

bool TramosPagina::commit(QByteArrayView resto)
{
    m_archivo.write(resto.constData(), resto.size());
    return m_archivo.commit();
}

}  // namespace basListados::paginas
