#include "PaginaInicio.h"

#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"

#include <QLocale>
#include <QtMath>

#include <QDir>
#include <QUrl>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

static void cargarRecursosShell()
{
    Q_INIT_RESOURCE(shell);
}

namespace PaginaInicio {

QString carpetaDashBoards()
{
    return AppPaths::programFolder() + QStringLiteral("/DashBoards");
}

QString paginaIndicadores()
{
    const QString ruta = AppPaths::programFolder() + QStringLiteral("/VeskarolGauges.html");
    if (!QFileInfo::exists(ruta)) {
        cargarRecursosShell();
        QDir().mkpath(AppPaths::programFolder());
        // Inside the program's private folder, its pages are the user's alone too.
        if (QFile::copy(QStringLiteral(":/shell/VeskarolGauges.html"), ruta))
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    }
    return ruta;
}

QString REGEXP_ARCHIVOS_DASHBOARD(bool fincaAbierta, const QString& nombreFinca)
{
    if (!fincaAbierta)
        return QString();
    return QStringLiteral("^") + QRegularExpression::escape(basFunciones::Trim(nombreFinca))
           + QStringLiteral("_\\d{8}_\\d{6}\\.htm$");
}

QFileInfo ObtenerArchivoMasRecienteEnFolder(const QString& carpeta, const QString& filtro)
{
    const QRegularExpression patron(filtro);
    QFileInfo elegido;
    if (!patron.isValid())
        return elegido;
    const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& f : archivos) {
        if (!patron.match(f.fileName()).hasMatch())
            continue;
        if (!elegido.exists() || f.lastModified() > elegido.lastModified())
            elegido = f;
    }
    return elegido;
}

namespace {

// The pattern as read: `salir` when the farmer left the routine, no
// pattern when the read failed and he went on.
struct PatronLeido {
    std::optional<QString> patron;
    bool salir = false;
};

QString elegirInicio(const std::function<PatronLeido()>& leerPatron, const QString& porDefecto)
{
    // A folder name with '#' or '%' must still give a working address.
    QString direccion = QUrl::fromLocalFile(porDefecto.isEmpty() ? paginaIndicadores() : porDefecto).toString();
    // A folder that cannot be made is told under the folder helper's name;
    // the search then finds nothing and the gauges page stays.
    if (!db::makePrivateFolder(carpetaDashBoards(), true))
        basFunciones::CrearFolderSiNoExiste(carpetaDashBoards());
    const PatronLeido leido = leerPatron();
    if (leido.salir)
        return QString();
    if (!leido.patron)
        return direccion;
    const QFileInfo f = ObtenerArchivoMasRecienteEnFolder(carpetaDashBoards(), *leido.patron);
    if (f.exists())
        direccion = QUrl::fromLocalFile(f.absoluteFilePath()).toString();
    return direccion;
}

}  // namespace

QString ObtenerArchivoInicio(const QString& patron, const QString& porDefecto)
{
    return elegirInicio([&] { return PatronLeido{patron, false}; }, porDefecto);
}

QString ObtenerArchivoInicio()
{
    return elegirInicio([] {
        if (!FarmHandles::isFarmOpen())
            return PatronLeido{QString(), false};
        // Read afresh under this routine's trap, not the shared object's.
        const CDatosFinca datos(CDatosFinca::conexionFincaAbierta(),
                                {QStringLiteral("ObtenerArchivoInicio"), QStringLiteral("frmPrincipal"), 1, {}});
        if (datos.LecturaFallida())
            return PatronLeido{std::nullopt, datos.LecturaAbandonada()};
        return PatronLeido{REGEXP_ARCHIVOS_DASHBOARD(true, datos.NombreFinca()), false};
    }, QString());
}

Indicadores LeerIndicadores(db::Connection& c, const QDate& hoy)
{
    Indicadores r;
    // The key's term lets the count come from the present animals' index
    // alone (the key is always a whole number: it leaves no row out).
    const QVariant animales = c.scalar(QStringLiteral(
        "SELECT COUNT(*) || ',' || COALESCE(SUM(Sexo <> 0), 0) FROM Animales "
        "WHERE Presente <> 0 AND typeof(IDAnimal) = 'integer' AND COALESCE(EsPajilla, 0) = 0"));
    const QStringList partes = animales.toString().split(u',');
    r.presentes = partes.value(0).toLongLong();
    r.hembras = partes.value(1).toLongLong();
    r.partos = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE Fecha >= ? AND Fecha < ?"),
                        {QDate(hoy.year(), 1, 1), hoy.addDays(1)})
                   .toLongLong();
    return r;
}

namespace {

// The coloured arc of a half-circle gauge (centre 95,100, radius 80) filled
// to `parte` of `todo`; an empty path for nothing.
QString arco(qint64 parte, qint64 todo)
{
    if (todo <= 0 || parte <= 0)
        return QStringLiteral("M15 100");
    const double f = std::min(1.0, double(parte) / double(todo));
    const double angulo = M_PI * (1.0 - f);
    return QStringLiteral("M15 100 A80 80 0 0 1 %1 %2")
        .arg(95.0 + 80.0 * std::cos(angulo), 0, 'f', 1)
        .arg(100.0 - 80.0 * std::sin(angulo), 0, 'f', 1);
}

QString porcentaje(qint64 parte, qint64 todo)
{
    return todo > 0 ? QString::number(qRound(100.0 * double(parte) / double(todo))) : QStringLiteral("0");
}

}  // namespace

QString PaginaIndicadoresFinca(const QString& nombreFinca, const std::optional<Indicadores>& leidos, const QDate& hoy,
                               const QString& aviso)
{
    const Indicadores i = leidos.value_or(Indicadores{});
    const QString sinDatos = QStringLiteral("No se pudieron leer los datos de la granja");
    const auto cifra = [&leidos](qint64 n) { return leidos ? QLocale(QLocale::Spanish).toString(n) : QStringLiteral("–"); };
    cargarRecursosShell();
    QFile f(QStringLiteral(":/shell/VeskarolGaugesGranja.html"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString pagina = QString::fromUtf8(f.readAll());
    const QLocale es(QLocale::Spanish);
    const QString nombre = nombreFinca.trimmed().isEmpty() ? QStringLiteral("Granja") : nombreFinca.trimmed();
    const QList<std::pair<const char*, QString>> valores = {
        {"TITULO", nombre + QStringLiteral(" - Veskarol")},
        {"FINCA", nombre},
        {"FECHA", es.toString(hoy, QStringLiteral("d 'de' MMMM 'de' yyyy"))},
        {"PRESENTES", cifra(i.presentes)},
        {"ARCO_PRESENTES", arco(i.presentes, i.presentes)},
        {"HEMBRAS", cifra(i.hembras)},
        {"ARCO_HEMBRAS", arco(i.hembras, i.presentes)},
        {"NOTA_HEMBRAS", leidos ? porcentaje(i.hembras, i.presentes) + QStringLiteral(" % de los animales presentes")
                                : sinDatos},
        {"PARTOS", cifra(i.partos)},
        {"ARCO_PARTOS", arco(i.partos, i.hembras)},
        {"NOTA_PARTOS", leidos ? QStringLiteral("Desde el 1 de enero de %1").arg(hoy.year()) : sinDatos},
    };
    // One pass over the template: a farm name that holds "{{FECHA}}" is
    // shown as typed, not filled in by a later placeholder.
    QString lleno;
    lleno.reserve(pagina.size() + 256);
    qsizetype desde = 0;
    for (qsizetype abre = pagina.indexOf(u"{{"); abre >= 0; abre = pagina.indexOf(u"{{", desde)) {
        const qsizetype cierra = pagina.indexOf(u"}}", abre + 2);
        if (cierra < 0)
            break;
        const QStringView clave = QStringView(pagina).sliced(abre + 2, cierra - abre - 2);
        const auto it = std::find_if(valores.begin(), valores.end(),
                                     [&](const auto& v) { return clave == QLatin1String(v.first); });
        lleno += QStringView(pagina).sliced(desde, abre - desde);
        if (it != valores.end()) {
            lleno += it->second.toHtmlEscaped();
            desde = cierra + 2;
        } else {
            lleno += u"{{";
            desde = abre + 2;
        }
    }
    lleno += QStringView(pagina).sliced(desde);
    pagina = lleno;
    if (!aviso.isEmpty())
        pagina.replace(QStringLiteral("  <div class=\"ayuda\">"),
                       QStringLiteral("  <div class=\"ayuda\" id=\"aviso\">%1</div>\n  <div class=\"ayuda\">").arg(aviso.toHtmlEscaped()));
    return pagina;
}

}  // namespace PaginaInicio
