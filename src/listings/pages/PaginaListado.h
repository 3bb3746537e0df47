#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTemporaryFile;

namespace db {
class Connection;
}

// The page of a listing: its common head, escaping of data, and writing the
// page whole over the old one.
namespace basListados::inline paginas {

// Data for a page: "&", "<", ">", '"' and "'" escaped; "&nbsp;", the mark of
// a value that does not apply, passes as it stands.
QString EscaparHtml(const QString& texto);
// EscaparHtml's text appended to `destino`: a page's cells are written in
// place, without a string of their own.
void AnadirEscapado(QString& destino, QStringView texto);
// The same on UTF-8 bytes (only ASCII is escaped, so a well-formed text
// comes out as the above would write it).
void AnadirEscapadoUtf8(QByteArray& destino, QByteArrayView texto);

// The common head of a listing page (Encabezado): document start with its
// charset, style sheet and sorting script, then the banner with the farm,
// the owner, the title, the dates (the projection date when `proyeccion`,
// else the period) and the logo and header text as verEncabezados says.
// Lines end in CR LF; farm, owner, title and logo path are escaped.
QString Encabezado(db::Connection& c, const QDate& actualizacion, bool proyeccion, const QString& titulo);

// The common head with a period of the caller's instead of the stored one
// (a listing run by its own dialog, which leaves FechasListados alone).
struct PeriodoEncabezado {
    QDate inicial, final_;
};
QString Encabezado(db::Connection& c, const QDate& actualizacion, const PeriodoEncabezado& periodo, const QString& titulo);

// The sampling data of the sample-taking listing, in their order: sample
// type, test to perform, who took the samples, destination.
struct DatosMuestreo {
    QString tipoMuestra, prueba, realizoToma, destino;
};

// The common head with the table of the sampling data after the dates
// (EncabezadoTomaMuestra); an empty or blank test or destination shows as
// "&nbsp;". The texts are escaped like every datum.
QString EncabezadoTomaMuestra(db::Connection& c, const QDate& actualizacion, const DatosMuestreo& datos,
                              bool proyeccion, const QString& titulo);

// A date as the heads print it: "05-mar-2024".
QString FechaEncabezado(const QDate& fecha);

// Where listing pages go: <program folder>/Informe.htm.
QString RutaInforme();

// Writes the page whole through a temporary file renamed over the target, so
// a failure leaves the old page and never a half one. False with `error`
// set after a failure.
bool EscribirPagina(const QString& ruta, const QString& html, QString* error = nullptr);
// The same of a page already in UTF-8.
bool EscribirPaginaUtf8(const QString& ruta, QByteArrayView utf8, QString* error = nullptr);

// A page file written whole: into a temporary file beside the target,
// renamed over it by `commit` once every write went through; a page not
// committed leaves the old one and no temporary file. Unlike a saved farm
// file it is not synced to disk: a page is rebuilt on every run, and
// syncing a long listing's page took longer than writing it.
class ArchivoPagina {
public:
    explicit ArchivoPagina(const QString& ruta);
    ~ArchivoPagina();
    ArchivoPagina(const ArchivoPagina&) = delete;
    ArchivoPagina& operator=(const ArchivoPagina&) = delete;

    bool open();
    // A failed write fails the commit.
    void write(const char* datos, qint64 largo);
    bool commit();
    QString errorString() const { return m_error; }

private:
    QString m_ruta, m_error;
    std::unique_ptr<QTemporaryFile> m_archivo;
    bool m_fallo = false;
};

// A page file written a stretch at a time while the page is made, so a
// long page is never held whole nor written after its making. Not
// committed, it leaves the old page.
class TramosPagina {
public:
    explicit TramosPagina(const QString& ruta) : m_archivo(ruta) {}
    TramosPagina(const TramosPagina&) = delete;
    TramosPagina& operator=(const TramosPagina&) = delete;

    bool open() { return m_archivo.open(); }
    // Writes `tramo`'s first `largo` bytes to the file; `tramo` keeps its
    // buffer, for the next stretch to be made in.
    void entregar(std::string& tramo, size_t largo) { m_archivo.write(tramo.data(), qint64(largo)); }
    // Bytes too many for a stretch.
    void escribir(QByteArrayView bytes) { m_archivo.write(bytes.constData(), bytes.size()); }
    // `resto` after every stretch, then the page over the old one.
    bool commit(QByteArrayView resto);
    QString errorString() const { return m_archivo.errorString(); }

private:
    ArchivoPagina m_archivo;
};

}  // namespace basListados::paginas
