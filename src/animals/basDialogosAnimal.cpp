/*
 * Runs the queries, checks and file work behind the small animal dialogs, as free functions that
 * keep no state between calls. The list functions share one row reader, and the name checks meet
 * in one lookup that takes a connection, so another farm can be asked as well as the open one.
 * Newborn rows are checked against each other and the farm before the caller stores anything.
 * Photo linking and the photo page both take their path from RutaFoto, so a picture is found again
 * when farm name and list text are the same as at linking.
 */
#include "animals/basDialogosAnimal.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/LectorNumero.h"
#include "core/basDatos.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/FileMode.h"
#include "core/db/SqlFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include "core/FarmHandles.h"
#include "core/FincaActual.h"
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace basDialogosAnimal {

namespace {

// The foetal age of an abortion: a whole number.
constexpr LectorNumero::Opciones kEdadAborto{.negativos = false, .entero = true};

// Column 0 must be the key and column 1 the name. Column 2, the presence flag, is read when
// textoDeLista is true, so a two-column query has to pass false.
FilasAnimal leerFilas(const QString& sql, bool textoDeLista)
{
    FilasAnimal filas;
    auto c = basFunciones::ConexionFinca();
    db::Statement st = c->prepare(sql);
    while (st.next()) {
        const QString nombre = st.value(1).toString();
        filas << qMakePair(st.value(0).toLongLong(),
                           textoDeLista ? TextoAnimalLista(nombre, st.value(2).toBool()) : nombre);
    }
    return filas;
}

}  // namespace

// Photo paths are built from this text, so a change to the brackets or the two blanks also changes
// the file name looked for. "Luna" gives "Luna" while present and "[Luna  NP]" once gone.
QString TextoAnimalLista(const QString& nombre, bool presente)
{
    return presente ? nombre : QStringLiteral("[") + nombre + QStringLiteral("  NP]");
}

FilasAnimal AnimalesLista()
{
    FilasAnimal filas = leerFilas(QStringLiteral("SELECT IDAnimal, Nombre, Presente FROM Animales"), true);
    // Sorting happens here and not in SQL because the order follows the finished text, "["
    // included, under the db module's own comparison. Being stable, it leaves entries that compare
    // equal in the order the query gave them.
    std::stable_sort(filas.begin(), filas.end(),
                     [](const auto& a, const auto& b) { return db::compareTextNoCase(a.second, b.second) < 0; });
    return filas;
}

FilasAnimal AnimalesConEntrada()
{
    // The IN test lists an animal once however many entry rows it has; a join would repeat it.
    return leerFilas(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE IDAnimal IN "
                                    "(SELECT IDAnimal FROM EntradaAnimales) ORDER BY Nombre"),
                     false);
}

bool ExisteNombre(db::Connection& conexion, const QString& nombre)
{
    // Selecting the constant 1 means a found row can't be mistaken for none: Null comes back just
    // when no row matches.
    return !conexion.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE Nombre = ? LIMIT 1"), {nombre}).isNull();
}

bool ExisteNombre(const QString& nombre)
{
    return ExisteNombre(*basFunciones::ConexionFinca(), nombre);
}

QList<qint64> PartosDeAnimal(qint64 idAnimal)
{
    QList<qint64> partos;
    // Rows with IDParto 0 or below are left out, so an empty list means no numbered calving.
    db::Statement st = basFunciones::ConexionFinca()->prepare(
        QStringLiteral("SELECT IDParto FROM Partos WHERE IDAnimal = ? AND IDParto > 0 ORDER BY IDParto"));
    st.bindAll({idAnimal});
    while (st.next())
        partos << st.value(0).toLongLong();
    return partos;
}

bool TeclaEdadAborto(QChar c)
{
    // Filters single keystrokes and nothing more; the whole text is still judged by
    // EdadAbortoValida.
    return c == u'/' || (c >= u'0' && c <= u'9');
}

bool EdadAbortoValida(const QString& texto)
{
    return LectorNumero::Leer(texto, kEdadAborto).valida();
}

qint16 EdadAborto(const QString& texto)
{
    const auto n = LectorNumero::Numero(texto, kEdadAborto);
    // The options rule out negatives, so the upper bound of qint16 is the one left to test. "7"
    // gives 7; "40000" would not fit and gives 0, the same result as a text that is no number.
    return n && *n <= 32767 ? qint16(*n) : 0;
}

QList<QPair<int, QString>> CodigosCria()
{
    return {{0, QStringLiteral("Macho")},
            {-1, QStringLiteral("Hembra")},
            {3, QStringLiteral("Momia")},
            {4, QStringLiteral("Mortinato")},
            {5, QStringLiteral("No Presente")}};
}

QString NombrePropuesto(const QString& madre, int numeroParto, int i)
{
    // For dam "Luna", calving 3 and offspring 2 this gives "Luna.3.2".
    return madre + u'.' + QString::number(numeroParto) + u'.' + QString::number(i);
}

// Stops at the first character that doesn't fit: "12.5kg" gives 12.5, "1.2.3" gives 1.2. A sign or
// a letter in front leaves nothing to convert, so "-5" and "abc" give 0. ValidarCrias uses it to
// choose between its two weight messages.
double ValorInicial(const QString& texto)
{
    // Leading blanks, then digits with at most one "." among them.
    const QString t = texto.trimmed();
    int fin = 0;
    bool punto = false;
    while (fin < t.size() && (t[fin].isDigit() || (t[fin] == u'.' && !punto))) {
        punto = punto || t[fin] == u'.';
        ++fin;
    }
    return t.left(fin).toDouble();
}

// Within a row the order is name, sex, weight, and the first failure ends the check, so the user
// is led to one cell at a time. The columns reported are 0 for the name, 1 for the code and 2 for
// the weight.
std::optional<FalloValidacion> ValidarCrias(const QList<Cria>& crias)
{
    auto c = basFunciones::ConexionFinca();
    QSet<QString> vistos;
    for (int i = 0; i < crias.size(); ++i) {
        const Cria& cria = crias[i];
        // The name as typed, blanks too: the farm tells "Copo " from "Copo".
        const QString& nombre = cria.nombre;
        // No name is asked for: each newborn's number comes from its own
        // insert. Two of one birth with one name could not be told apart
        // on read-back, so that is refused.
        const QString clave = nombre.toCaseFolded();
        // Case folding makes "Copo" and "COPO" a clash within the birth, whatever the farm's own
        // comparison would say about them.
        if (vistos.contains(clave))
            return FalloValidacion{i, 0,
                                   QStringLiteral("El nombre ") + nombre + QStringLiteral(" está repetido en este parto."),
                                   Dialogos::vbInformation};
        vistos.insert(clave);
        if (ExisteNombre(*c, nombre))
            return FalloValidacion{i, 0,
                                   QStringLiteral("Ya Existe un animal con el nombre ") + nombre + QStringLiteral(" en la finca."),
                                   Dialogos::vbInformation};
        // Code 0 is a real choice (Macho), so the test looks for Null or blank text and not for
        // zero.
        if (cria.codigo.isNull() || cria.codigo.toString().trimmed().isEmpty())
            return FalloValidacion{i, 1, QStringLiteral("Debe seleccionar el sexo del animal ") + nombre, Dialogos::SinIcono};
        // The weight is read whole, as the grid's own cells are: "3x5" is no
        // weight of 3, "0,5" is half a kilo.
        if (cria.peso.trimmed().isEmpty())
            continue;
        const LectorNumero::Lectura peso = LectorNumero::Leer(cria.peso);
        // A text that can't be read whole is judged by its leading number first. "abc" leads with
        // 0 and gets the "mayor que 0" message; "3x5" leads with 3, passes here and is stopped by
        // the next test as not numeric.
        if (!((peso ? peso.valor : ValorInicial(cria.peso)) > 0))
            return FalloValidacion{i, 2,
                                   QStringLiteral("El peso del animal ") + nombre + QStringLiteral(" debe ser mayor que 0"),
                                   Dialogos::SinIcono};
        if (!peso)
            return FalloValidacion{i, 2, QStringLiteral("Debe capturar un dato numérico"), Dialogos::SinIcono};
    }
    return std::nullopt;
}

QString ConsultaTrazabilidad()
{
    // Left joins keep a stay whose department or municipality has no match, with Null for the
    // name. The municipality is matched on department and number together, since its number alone
    // isn't taken as unique. The caller binds the animal's key to the single placeholder.
    return QStringLiteral(
        "SELECT t.IDAnimal, t.NombreFinca, t.NombreBaseDatos, d.NombreDepartamento AS Departamento, "
        "m.NombreMunicipio AS Municipio, t.Vereda, t.FechaEntrada, t.FechaSalida FROM Trazabilidad AS t "
        "LEFT JOIN Departamentos AS d ON d.IDDepartamento = t.Departamento "
        "LEFT JOIN Municipios AS m ON m.IDDepartamento = t.Departamento AND m.IDMunicipio = t.Municipio "
        "WHERE t.IDAnimal = ? ORDER BY t.FechaEntrada");
}

QString RutaFoto(const QString& nombreFinca, const QString& textoAnimal)
{
    // Farm name and animal text are cleaned separately and joined by two underscores. VincularFoto
    // writes to this path and PaginaFoto looks for it, so both must pass the same texts.
    return AppPaths::programFolder() + QStringLiteral("/Fotos/") + basDatos::strNombreFoto(nombreFinca) + QStringLiteral("__")
           + basDatos::strNombreFoto(textoAnimal) + QStringLiteral(".jpg");
}

QString PaginaFoto(const QString& nombreFinca, const QString& textoAnimal)
{
    const QString ruta = RutaFoto(nombreFinca, textoAnimal);
    QString html = QStringLiteral("<HTML><HEAD><LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'>\n<TITLE>Foto Animal: ")
                   + textoAnimal.toHtmlEscaped() + QStringLiteral("</TITLE></HEAD>\n");
    // The path is percent-encoded as a URL first and then escaped for HTML, because it stands
    // inside a quoted attribute: blanks need the first step, "&" the second.
    if (QFileInfo::exists(ruta))
        html += QStringLiteral("<BODY><IMG src=\"") + QUrl::fromLocalFile(ruta).toString(QUrl::FullyEncoded).toHtmlEscaped()
                + QStringLiteral("\" alt=\"\" align=\"Center\" valign=\"Center\" border=\"0\">\n");
    else
        html += QStringLiteral("<BODY><table><tr><td><h2>No existe una foto vinculada a este animal. Para vincular la foto, "
                               "puede ir al menú Heramientas - Vincular Foto...<h2></td></tr></table>\n");
    html += QStringLiteral("</BODY>\n");
    return html;
}

QString EscribirPaginaFoto(const QString& nombreFinca, const QString& textoAnimal)
{
    const QString ruta = AppPaths::programFolder() + QStringLiteral("/Foto.htm");
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return {};
    const QByteArray datos = PaginaFoto(nombreFinca, textoAnimal).toUtf8();
    // QFile buffers its writes, so a full disk may show up only at the flush; both results are
    // tested before the path is returned.
    if (f.write(datos) != datos.size() || !f.flush())
        return {};
    return ruta;
}

QString NombreFincaAbierta()
{
    const auto c = FarmHandles::farmConnection();
    // With no farm open the name is empty.
    if (!c)
        return QString();
    // The farm's display name as its opening set it ("Mi.granja" of
    // "Mi.granja.fin"); from the file name by the same rule otherwise.
    if (!FincaActual::m_sNomFinca().isEmpty()
        && QFileInfo(FincaActual::g_RutaGranja()).absoluteFilePath() == QFileInfo(c->path()).absoluteFilePath())
        return FincaActual::m_sNomFinca();
    // Cuts at the first ".fin", so "Mi.granja.fin" gives "Mi.granja". A name without it is cut at
    // its first full stop: "Lote.db" gives "Lote".
    const QString t = QFileInfo(c->path()).fileName();
    const qsizetype fin = t.indexOf(QStringLiteral(".fin"));
    return fin >= 0 ? t.left(fin) : t.section(u'.', 0, 0);
}

// Every question and check comes before the copy, so a refusal on the way leaves the existing
// photo as it was. The file errors are thrown inside the guarded step, which reports them and
// makes the result false.
bool VincularFoto(const QString& origen, qint64 idAnimal, const QString& textoAnimal, const QString& nombreFinca)
{
    const QString titulo = QStringLiteral("Vinculada Foto al Animal");
    if (idAnimal == 0) {
        Dialogos::MsgBox(QStringLiteral("Se debe Seleccionar un Animal"), Dialogos::vbOKOnly | Dialogos::vbInformation, titulo);
        return false;
    }
    const QString destino = RutaFoto(nombreFinca, textoAnimal);
    const QString carpeta = AppPaths::programFolder() + QStringLiteral("/Fotos");
    if (!QDir(carpeta).exists())
        QDir().mkpath(carpeta);
    // The folder is looked for again instead of relying on what mkpath returned, so one that
    // exists by now is enough to go on.
    if (!QDir(carpeta).exists()) {
        Dialogos::MsgBox(QStringLiteral("Error creando subdirectorio: \r\n") + AppPaths::programFolder()
                             + QStringLiteral("/Fotos/.\r\nPor favor creelo manualmente."),
                         Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Imposible Crear Directorio de Fotos"));
        return false;
    }
    if (QFileInfo::exists(destino)
        && Dialogos::MsgBox(QStringLiteral("Desea sobre-escribir el archivo?"), Dialogos::vbOKCancel | Dialogos::vbQuestion,
                            QStringLiteral("Existe una Foto para el Animal"))
               == Dialogos::vbCancel)
        return false;
    // The copy (step 6): no file chosen, or one that cannot be copied, goes
    // to the central handler. Copied beside the destination first, so a
    // failed copy keeps the old photo; only a done copy is told as linked.
    const bool copiada = AtraparErrores(QStringLiteral("cmdVincular_Click"), QStringLiteral("frmVincuFoto"), [&] {
        if (origen.isEmpty() || !QFileInfo(origen).isFile())
            throw db::Error(ControlErrores::Err::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo: ") + origen);
        const QString temporal = destino + QStringLiteral(".nuevo");
        // QFile::copy refuses to overwrite, so a temporary file left by an earlier interrupted run
        // would make each later attempt fail.
        QFile::remove(temporal);
        if (!QFile::copy(origen, temporal) || !db::renameDurably(temporal, destino)) {
            QFile::remove(temporal);
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, QStringLiteral("No se pudo copiar la foto en ") + destino);
        }
    }, 6);
    if (!copiada)
        return false;
    Dialogos::MsgBox(QStringLiteral("La fotografía se vinculó con exito"), Dialogos::vbOKOnly | Dialogos::vbInformation, titulo);
    return true;
}

bool NombreLibre(db::Connection& finca, const QString& nombre)
{
    // Blanks only come off, as the runtime's Trim: a tab is part of the name.
    return !ExisteNombre(finca, basFunciones::Trim(nombre));
}

}  // namespace basDialogosAnimal
