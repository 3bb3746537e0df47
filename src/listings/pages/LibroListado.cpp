/*
 * Exports Personalizado to an xlsx workbook through libxlsxwriter, as blocks of rows under group
 * headings, and can also create an empty workbook. Both write a temporary file beside the target,
 * and cerrar closes it and renames it over the target, so a failed save leaves the earlier file in
 * place. Cells are written through Hoja, which remembers the first error; the export looks at it
 * once, before the save. A single row counter runs through the headings, the rows and the tables
 * below them.
 */
#include "listings/pages/LibroListado.h"

#include "core/db/Connection.h"
#include "core/db/FileMode.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/TiposColumna.h"
#include "listings/pages/CeldasListado.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cstdio>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline paginas {

namespace {

QString fecha(const QDate& d) { return db::formatDateTime(d, QTime(), u"dd-mmm-yyyy"); }

// The farm-data value of a control; nullopt when the row is missing.
std::optional<QString> datoFinca(db::Connection& c, const QString& control)
{
    std::optional<QString> r;
    db::Statement st = c.prepare(u"SELECT Valor FROM DatosFinca WHERE Control = ?"_s);
    st.bind(1, control);
    // When a control has several rows, the last one read is kept.
    while (st.next())
        r = st.value(0).toString();
    return r;
}

// Writes into a worksheet that the workbook owns. After a first failed write the later ones do
// nothing, so callers can write without checks and ask for error() at the end.
class Hoja {
public:
    explicit Hoja(lxw_worksheet* h) : m_h(h) {}
    // Rows and columns from 1, as the sheet shows them.
    void escribir(int fila, int col, const QString& texto)
    {
        const QByteArray t = texto.toUtf8();
        // The library refuses a text of more than 32767 characters or a row past 1048576, and that
        // one refusal makes the whole export fail.
        if (m_error == LXW_NO_ERROR)
            m_error = worksheet_write_string(m_h, lxw_row_t(fila - 1), lxw_col_t(col - 1), t.constData(), nullptr);
    }
    void escribir(int fila, int col, double numero)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = worksheet_write_number(m_h, lxw_row_t(fila - 1), lxw_col_t(col - 1), numero, nullptr);
    }
    lxw_error error() const { return m_error; }

private:
    lxw_worksheet* m_h;
    lxw_error m_error = LXW_NO_ERROR;
};

bool cerrar(lxw_workbook* libro, const QString& temporal, const QString& ruta, QString* error)
{
    // This writes the file and frees the workbook, also when it fails, so `libro` must not be used
    // after this call.
    const lxw_error e = workbook_close(libro);
    if (e != LXW_NO_ERROR) {
        QFile::remove(temporal);
        if (error)
            *error = u"No se pudo escribir el libro %1: %2"_s.arg(ruta, QString::fromUtf8(lxw_strerror(e)));
        return false;
    }
    if (!db::renameDurably(temporal, ruta)) {
        QFile::remove(temporal);
        if (error)
            *error = u"No se pudo reemplazar el libro %1."_s.arg(ruta);
        return false;
    }
    return true;
}

// A cell of a numeric column that is a plain number ("12", "-0.305"): the
// workbook takes it as a number, so the column can be summed there.
std::optional<double> numeroPlano(const QString& t)
{
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    bool cifras = false, punto = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch >= u'0' && ch <= u'9')
            cifras = true;
        else if (ch == u'.' && !punto)
            punto = true;
        else
            return std::nullopt;
    }
    // Stops "-" and ".", which pass the loop without a digit.
    if (!cifras)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString temporalDe(const QString& ruta)
{
    // The file stays in the target's folder, so the rename does not cross file systems:
    // /datos/lista.xlsx is first written as /datos/.lista.xlsx.tmp.
    const QFileInfo f(ruta);
    return f.absolutePath() + u"/."_s + f.fileName() + u".tmp"_s;
}

}  // namespace

bool CrearLibroVacio(const QString& ruta, QString* error)
{
    const QString temporal = temporalDe(ruta);
    lxw_workbook* libro = workbook_new(QFile::encodeName(temporal).constData());
    if (!libro || !workbook_add_worksheet(libro, "Hoja1")) {
        if (error)
            *error = u"No se pudo crear el libro %1."_s.arg(ruta);
        return false;
    }
    return cerrar(libro, temporal, ruta, error);
}

bool ExcelPersonalizado(db::Connection& c, const QString& ruta, const QStringList& grupos, const QStringList& orden,
                        const CabeceraLibro& cabecera, QString* error, int* paso)
{
    auto fallo = [error](const QString& texto) {
        if (error)
            *error = texto;
        return false;
    };
    int sinPaso = 0;
    // Steps are set through one reference, so the code below need not ask whether the caller gave
    // `paso`.
    int& enPaso = paso ? *paso : sinPaso;
    // The rows' query fails while it opens when the table or a sort column is missing.
    enPaso = 9;
    const QStringList columnas = c.columnNames(u"Personalizado"_s);
    if (columnas.isEmpty())
        return fallo(u"No hay un listado para enviar al libro."_s);
    QStringList ordenar;
    for (const QString& n : grupos + orden) {
        // A name is matched without regard to case, and the table's own spelling goes quoted into
        // the ORDER BY. An unknown name ends the export here, before any file is made.
        const auto it = std::find_if(columnas.begin(), columnas.end(),
                                     [&](const QString& x) { return x.compare(n, Qt::CaseInsensitive) == 0; });
        if (it == columnas.end())
            return fallo(u"El listado no tiene la columna %1."_s.arg(n));
        ordenar << db::quoteIdentifier(*it) + u" COLLATE NOCASE_ES"_s;
    }
    const int g = int(grupos.size());

    enPaso = 1;
    const QString temporal = temporalDe(ruta);
    lxw_workbook* libro = workbook_new(QFile::encodeName(temporal).constData());
    lxw_worksheet* h = libro ? workbook_add_worksheet(libro, "Hoja1") : nullptr;
    if (!h)
        return fallo(u"No se pudo crear el libro %1."_s.arg(ruta));
    char titulo[] = "Listado", asunto[] = "", autor[] = "Veskarol";
    lxw_doc_properties propiedades{};
    propiedades.title = titulo;
    propiedades.subject = asunto;
    propiedades.author = autor;
    // The library copies the texts, so local arrays are enough.
    workbook_set_properties(libro, &propiedades);

    Hoja hoja(h);
    hoja.escribir(1, 1, cabecera.titulo);
    enPaso = 4;
    const auto finca = datoFinca(c, u"txtNomFinca"_s);
    const auto propietario = datoFinca(c, u"txtNomProp0"_s);
    // A missing row leaves the label alone; a row with an empty value gets the default words.
    hoja.escribir(4, 1, u"Finca: "_s + (finca ? (finca->isEmpty() ? u"Sin Nombre"_s : *finca) : QString()));
    hoja.escribir(5, 1, u"Propietario: "_s +
                            (propietario ? (propietario->isEmpty() ? u"No especificado"_s : *propietario) : QString()));
    hoja.escribir(6, 1, u"Fecha de actualización : "_s + fecha(cabecera.actualizacion));
    hoja.escribir(7, 1, u"Fecha de impresión : "_s + fecha(cabecera.impresion));
    hoja.escribir(8, 1, u"Fecha de proyección : "_s + fecha(cabecera.proyeccion));

    // From here `fila` is the next row to write, counted from 1; whatever writes a full row moves
    // it on.
    int fila = 10;
    enPaso = 9;
    db::Statement st = c.prepare(u"SELECT * FROM Personalizado%1"_s.arg(
        ordenar.isEmpty() ? QString() : u" ORDER BY "_s + ordenar.join(u", "_s)));
    const int n = st.columnCount();
    std::vector<char> numerica(static_cast<size_t>(n), 0);
    for (int p = 0; p < n; ++p)
        numerica[size_t(p)] = EsTipoNumerico(TipoColumna(st.columnName(p)));
    // The last heading written for each grouping column. They start empty, so a null or empty
    // outer value in the first row writes no heading.
    std::vector<QString> recordado(static_cast<size_t>(g));
    bool primera = true;
    auto escribirNombres = [&] {
        // `p` counts query columns from 0 and sheet columns from 1. With two grouping columns the
        // first one written is query column 3, which lands in sheet column C; query column 0 is
        // left out and the grouping columns appear as headings.
        for (int p = g + 1; p < n; ++p)
            hoja.escribir(fila, p, st.columnName(p));
        ++fila;
    };
    enPaso = 10;
    while (st.next()) {
        // A block starts where a grouping value changes; no value never does.
        bool inicio = primera;
        // The first row opens a block whatever its values are. Later a null stays in the running
        // block, unless another grouping column changes.
        for (int k = 0; k < g && !inicio; ++k) {
            const QVariant v = st.value(k + 1);
            inicio = !v.isNull() && v.toString().compare(recordado[size_t(k)], Qt::CaseInsensitive) != 0;
        }
        if (inicio) {
            bool arriba = false;
            for (int k = 0; k < g; ++k) {
                const QVariant v = st.value(k + 1);
                const bool cambia = !v.isNull() && v.toString().compare(recordado[size_t(k)], Qt::CaseInsensitive) != 0;
                // Once an outer group changes, the inner ones are written again even when equal.
                // For rows (A, H), (A, M), (B, M) the second writes one heading, M, and the third
                // writes both B and M.
                if (cambia || arriba) {
                    hoja.escribir(fila++, 1, columnas.at(k + 1) + u"= "_s + TextoControl(v));
                    recordado[size_t(k)] = v.isNull() ? QString() : v.toString();
                    arriba = true;
                }
            }
            escribirNombres();
        }
        primera = false;
        for (int p = g + 1; p < n; ++p) {
            const QVariant v = st.value(p);
            if (v.isNull() || v.toString().isEmpty())
                continue;
            // A text such as "-" in a numeric column is written as text, so nothing is lost from
            // the cell.
            if (const auto x = numerica[size_t(p)] ? numeroPlano(v.toString()) : std::nullopt)
                hoja.escribir(fila, p, *x);
            else
                hoja.escribir(fila, p, v.toString());
        }
        ++fila;
    }
    // `fila` is still 10 when there were no rows, so the first table's heading falls on row 11,
    // below this notice.
    if (primera)
        hoja.escribir(10, 10, u"No hay datos para generar el listado"_s);
    for (const TablaLibro& t : cabecera.tablas) {
        // Leaves a row empty before each table: with the last row written at 20, `fila` is 21 and
        // the heading goes to 22, the names to 23 and the values from 24.
        ++fila;
        hoja.escribir(fila++, 1, t.titulo);
        for (int k = 0; k < t.columnas.size(); ++k)
            hoja.escribir(fila, k + 1, t.columnas.at(k));
        ++fila;
        for (const QVariantList& valores : t.filas) {
            for (int k = 0; k < valores.size(); ++k) {
                const QVariant& v = valores.at(k);
                if (v.isNull())
                    continue;
                // Here the value's own type decides, unlike the listing's rows: a text "12" stays
                // a text.
                if (esNumero(v))
                    hoja.escribir(fila, k + 1, v.toDouble());
                else
                    hoja.escribir(fila, k + 1, v.toString());
            }
            ++fila;
        }
    }
    enPaso = 11;
    if (hoja.error() != LXW_NO_ERROR) {
        // The workbook is closed even though its result is unwanted, since closing is what frees
        // it. Closing also writes the temporary file, so the removal has to come after.
        workbook_close(libro);
        QFile::remove(temporal);
        return fallo(u"No se pudo escribir el libro %1: %2"_s.arg(ruta, QString::fromUtf8(lxw_strerror(hoja.error()))));
    }
    return cerrar(libro, temporal, ruta, error);
}

}  // namespace basListados::paginas
