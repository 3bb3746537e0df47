// Farm-file safety on files the tests make: nothing is written into a file
// before it is known to be a farm, a damaged farm is caught and its last
// copy kept, the automatic copy holds every committed row, and every farm
// file and copy is readable by its owner only.
#include "support/FincaPrueba.h"

#include "core/CDataBaseTools.h"
#include "core/db/DbError.h"
#include "farmfile/ActualizadorFinca.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace AperturaFinca;
using CopiasSeguridad::rutaCopiaAutomatica;

namespace {

// A path that cannot be opened gives an empty array, so two failed reads compare equal. The tests
// therefore use it next to other checks, such as size or existence.
QByteArray md5(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

// Keeps only the permission bits, so a regular file's type does not disturb the comparison. A
// missing file gives 0, which matches none of the modes expected below.
unsigned modo(const QString& ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

// The program as a farmer's machine runs it: files made with umask 022.
class SeguridadArchivos : public ::testing::Test {
protected:
    // The umask call comes last and returns the mask it replaces, which is kept for TearDown.
    // Under 022 a file asked for with 0666 comes out as 0644, so a mode of 0600 in a test shows
    // that the program narrowed it itself.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        m_umask = ::umask(022);
    }
    void TearDown() override
    {
        // The open farm belongs to the whole process, not to the fixture. Closing it here also
        // covers a test that an ASSERT ended early, so the next test starts with no farm open.
        CerrarBaseDatos();
        ::umask(m_umask);
    }
    mode_t m_umask = 0;
};

// Files that are no farm: each gives its error, keeps every byte, and gets
// no automatic copy.
TEST_F(SeguridadArchivos, LoQueNoEsGranjaQuedaIntactoYSinCopia)
{
    // The QFile is a local, so it is flushed and closed when the lambda returns; the caller gets
    // the path of a complete file.
    auto escribir = [](const QString& nombre, const QByteArray& bytes) {
        const QString ruta = fincaprueba::nuevaRuta(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    };
    // A valid SQLite database that simply holds someone else's table. Its DELETE journal mode
    // keeps the set-up from making a log, so a "-wal" file found later can only come from the
    // calls under test.
    const QString plano = fincaprueba::nuevaRuta(QStringLiteral("OtroPrograma.fin"));
    db::Connection::openUnencrypted(plano)->executeScript(
        QStringLiteral("PRAGMA journal_mode = DELETE; CREATE TABLE Clientes (Nombre TEXT); INSERT INTO Clientes VALUES ('Ana');"));
    const QString carpeta = fincaprueba::nuevaRuta(QStringLiteral("Carpeta.fin"));
    ASSERT_TRUE(QDir().mkpath(carpeta));

    // Each case pairs a path with the exact error number expected, because the reasons differ:
    // text is reported as a bad password, since an encrypted file has no readable signature to
    // tell it from, while a folder counts as a file not found.
    const struct {
        QString ruta;
        long numero;
    } casos[] = {
        {escribir(QStringLiteral("Vacio.fin"), {}), db::err::kUnrecognizedFormat},
        {escribir(QStringLiteral("UnByte.fin"), "x"), db::err::kUnrecognizedFormat},
        {escribir(QStringLiteral("Texto.fin"), "IDAnimal;Nombre\r\n1;Lucera\r\n"), db::err::kBadPassword},
        {plano, db::err::kUnrecognizedFormat},
        {carpeta, db::err::kFileNotFound},
    };
    for (const auto& c : casos) {
        // Hash and size are both taken before the first call. For the folder the hash is empty on
        // both sides, so there the comparison of hashes proves nothing by itself.
        const QByteArray antes = md5(c.ruta);
        const qint64 tamano = QFileInfo(c.ruta).size();
        const Resultado r = AbrirBaseDatos(c.ruta);
        EXPECT_FALSE(r.ok) << c.ruta.toStdString();
        EXPECT_EQ(r.numero, c.numero) << c.ruta.toStdString() << " " << r.descripcion.toStdString();
        EXPECT_FALSE(r.descripcion.isEmpty());
        EXPECT_FALSE(FarmHandles::isFarmOpen());

        QString error;
        // Called straight after the failed opening, with no farm open: the copy has to refuse the
        // file by its own examination and not lean on the caller having opened it.
        EXPECT_FALSE(CopiasSeguridad::SacarCopiaSeguridad(c.ruta, &error)) << c.ruta.toStdString();
        EXPECT_FALSE(QFileInfo::exists(rutaCopiaAutomatica(c.ruta))) << c.ruta.toStdString();
        EXPECT_EQ(md5(c.ruta), antes) << c.ruta.toStdString();
        EXPECT_EQ(QFileInfo(c.ruta).size(), tamano) << c.ruta.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.ruta + QStringLiteral("-wal"))) << c.ruta.toStdString();
    }
}

// A farm damaged after its copy: the opening reports it and names the file,
// the copy is neither replaced nor changed, and it restores the farm.
TEST_F(SeguridadArchivos, GranjaDanadaTrasSuCopia)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Dañada.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        // 3000 rows of 300 characters come to about 900,000 bytes, meant to make the table fill
        // the middle of the file, where the damage is done. The connection lives only in this
        // block, so it is released before the copy is taken.
        c->executeScript(QStringLiteral(
            "INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
            " SELECT printf('%0300d', x) FROM n;"));
    }
    QString error;
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &error)) << error.toStdString();
    const QString copia = rutaCopiaAutomatica(ruta);
    // Taken while the farm is still sound; the later comparisons with this hash show that neither
    // a refused renewal nor a restore touches the copy.
    const QByteArray copiaAntes = md5(copia);

    {
        // Flipped bytes inside a page of the table, past its header.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Integer division, left to right, rounds the middle of the file down to the start of a
        // page. If pages were 4096 bytes, a file of 1,000,000 would give 500,000, then 122, then
        // 499,712.
        const qint64 pagina = f.size() / 2 / db::kFarmPageSize * db::kFarmPageSize;
        ASSERT_TRUE(f.seek(pagina + 512));
        QByteArray bytes = f.read(32);
        // Inverting every bit changes each byte whatever its value was; writing a fixed value
        // could by chance leave some bytes as they were.
        for (char& b : bytes)
            b = char(~b);
        // Reading moved the position 32 bytes on, so it has to go back for the write to land on
        // the same bytes.
        ASSERT_TRUE(f.seek(pagina + 512));
        f.write(bytes);
    }
    // Hashed after the damage, because the opening must leave even a broken file exactly as it
    // found it. The same hash later identifies the file that the restore puts aside.
    const QByteArray danadaAntes = md5(ruta);

    const Resultado r = AbrirBaseDatos(ruta);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.danada);
    EXPECT_EQ(r.numero, db::err::kCorrupt);
    EXPECT_TRUE(r.descripcion.contains(QStringLiteral("Dañada.fin"))) << r.descripcion.toStdString();
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(md5(ruta), danadaAntes) << "the damaged farm is not written into";

    // A renewal due by the date still never puts the damaged farm over the copy.
    {
        // Without the later date the copy could be refused merely because it is recent, and the
        // check would prove nothing. setFileTime needs an open file, and ReadWrite does not
        // truncate, so the bytes still match danadaAntes.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addDays(30), QFileDevice::FileModificationTime);
    }
    EXPECT_FALSE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Dañada.fin"))) << error.toStdString();
    EXPECT_EQ(md5(copia), copiaAntes);
    // The refusal must not leave the temporary file of a started copy beside the good one.
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".copiando")));

    // The ASSERT guards the next statement, which dereferences the optional.
    ASSERT_TRUE(CopiasSeguridad::FechaCopiaAutomatica(ruta).has_value());
    EXPECT_TRUE(CopiasSeguridad::PreguntaRestaurar(ruta, *CopiasSeguridad::FechaCopiaAutomatica(ruta))
                    .contains(QStringLiteral("¿Restaurar la copia del ")));
    QString apartada;
    // Fills in apartada with the path where the damaged file now lies; the restore keeps it
    // instead of overwriting it, and the copy stays in place as well.
    ASSERT_TRUE(CopiasSeguridad::RestaurarCopiaAutomatica(ruta, &error, &apartada)) << error.toStdString();
    EXPECT_EQ(md5(apartada), danadaAntes) << "the damaged file is kept aside";
    EXPECT_EQ(md5(copia), copiaAntes);
    const Resultado otra = AbrirBaseDatos(ruta);
    ASSERT_TRUE(otra.ok) << otra.descripcion.toStdString();
    // All 3000 rows were added before the copy was made, so the full count shows that the restored
    // farm has the copy's contents. The exact number relies on the template having no rows in this
    // table.
    EXPECT_EQ(fincaprueba::conexionAbierta()->scalar(QStringLiteral("SELECT count(*) FROM Anotacion")).toInt(), 3000);
    EXPECT_EQ(modo(ruta), 0600u);
}

// In a test child only: the engine's files through the default VFS, except
// that the process ends after a set number of writes into the farm file
// itself, as a kill in the middle of a checkpoint would leave it.
namespace corte {

// Set by instalar() before any file is opened through xOpen, which uses it without a check.
sqlite3_vfs* g_base = nullptr;
// Armed just before the step to be cut, so that the writes of the preparation do not use it up.
int g_escrituras = -1;  // writes left; -1: no limit

// SQLite allocates one block per file and sees it only as a sqlite3_file, so base has to be the
// first member for the casts to hold. The default VFS's own file object takes the rest of the same
// block, which is why nothing is freed separately.
struct Archivo {
    sqlite3_file base;       // our methods
    sqlite3_file* interior;  // the default VFS's file, after this header
};

// Valid only for files that carry kMetodos. Those that xOpen passes straight through hold the
// default VFS's methods and never reach these functions.
sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->interior; }

int xClose(sqlite3_file* f) { return in(f)->pMethods->xClose(in(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return in(f)->pMethods->xRead(in(f), b, n, o); }
// The count is tested before it is lowered, so exactly the set number of writes reach the file.
// With 1, the first write goes through and leaves 0, and the second ends the process before
// writing. _exit skips destructors, so no connection is closed and no checkpoint is finished. Its
// code 0 tells the parent that the cut came.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (g_escrituras == 0)
        _exit(0);
    if (g_escrituras > 0)
        --g_escrituras;
    return in(f)->pMethods->xWrite(in(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return in(f)->pMethods->xTruncate(in(f), n); }
int xSync(sqlite3_file* f, int fl) { return in(f)->pMethods->xSync(in(f), fl); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return in(f)->pMethods->xFileSize(in(f), n); }
int xLock(sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); }
int xUnlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); }
int xSectorSize(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }
// The shared-memory calls must be forwarded for write-ahead logging to work on a file opened
// through this VFS.
int xShmMap(sqlite3_file* f, int i, int sz, int w, void volatile** p) { return in(f)->pMethods->xShmMap(in(f), i, sz, w, p); }
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return in(f)->pMethods->xShmLock(in(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return in(f)->pMethods->xShmUnmap(in(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return in(f)->pMethods->xFetch(in(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return in(f)->pMethods->xUnfetch(in(f), o, p); }

// Version 3 of the structure is the one that includes the shared-memory and the fetch methods. The
// entries are positional and must keep SQLite's order.
const sqlite3_io_methods kMetodos = {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
                                     xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
                                     xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};

// Only main database files are wrapped. The log and the journals go directly to the default VFS,
// so their writes are not counted and a commit to the log cannot set off the cut.
int xOpen(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida)
{
    if (!(flags & SQLITE_OPEN_MAIN_DB))
        return g_base->xOpen(g_base, nombre, f, flags, salida);
    auto* a = reinterpret_cast<Archivo*>(f);
    // One whole Archivo further on, the first byte after the header; instalar() asks for enough
    // room there.
    a->interior = reinterpret_cast<sqlite3_file*>(a + 1);
    const int rc = g_base->xOpen(g_base, nombre, a->interior, flags, salida);
    // SQLite calls xClose after a failed open when pMethods is set, so it has to be null unless
    // the inner file really opened.
    a->base.pMethods = rc == SQLITE_OK ? &kMetodos : nullptr;
    return rc;
}

// Makes the cutting VFS the default of this process.
void instalar()
{
    // Static because SQLite keeps the pointer it is given at registration and does not copy the
    // structure.
    static sqlite3_vfs vfs;
    // Looked up before the registration below; afterwards the default would be this VFS itself and
    // xOpen would call itself without end.
    g_base = sqlite3_vfs_find(nullptr);
    // The copy brings along everything that is not replaced here, such as deleting files, random
    // numbers and the clock.
    vfs = *g_base;
    vfs.zName = "vesk_corte";
    // SQLite allocates this many bytes for each file: the header plus what the default VFS needs
    // for its own object.
    vfs.szOsFile = int(sizeof(Archivo)) + g_base->szOsFile;
    vfs.xOpen = xOpen;
    // The 1 makes it the default, so connections that name no VFS pass through it. It has to run
    // before the farm is opened.
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace corte

// A process killed after 1, 10 and 40 page writes of a checkpoint: the farm
// opens and its next automatic copy holds every committed row.
TEST_F(SeguridadArchivos, CopiaTrasUnCorteEnMedioDelCheckpoint)
{
    for (const int escrituras : {1, 10, 40}) {
        SCOPED_TRACE(escrituras);
        const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Checkpoint.fin"));
        // The VFS is installed in the child alone, so the parent goes on with the default one. No
        // farm is open at this point, since SQLite connections must not be carried across a fork.
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // Nothing may leave this block by a throw or a return, or the child would go on
            // running the test suite as a second process. Each way out has its own code: 0 for the
            // cut, 2 for an exception, 3 when the checkpoint finished first.
            try {
                corte::instalar();
                auto c = fincaprueba::abrir(ruta);
                // With automatic checkpoints on, part of the rows would already be moved into the
                // farm before the counter is set, and the cut would fall somewhere else.
                c->executeScript(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
                // 600 rows of a little over 400 characters make roughly 245,000 bytes, so the
                // checkpoint has many pages to write. With 4096-byte pages that would be about 60,
                // more than the largest cut of 40.
                for (int i = 1; i <= 600; ++i)
                    c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion) VALUES (?)"),
                               {QStringLiteral("fila %1 ").arg(i) + QString(400, u'x')});
                corte::g_escrituras = escrituras;
                c->checkpoint();
                _exit(3);  // the cut never came
            } catch (...) {
                _exit(2);
            }
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        // Tells a normal exit from a death by signal; the exit code has a meaning only after this
        // holds.
        ASSERT_TRUE(WIFEXITED(estado));
        ASSERT_EQ(WEXITSTATUS(estado), 0);

        // Any earlier copy is removed, so the one examined below must come from this round.
        QFile::remove(rutaCopiaAutomatica(ruta));
        // The farm file now mixes old and new pages. The committed rows are still complete in the
        // log, which SQLite recovers when the file is opened.
        const Resultado r = AbrirBaseDatos(ruta);
        ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
        QString error;
        ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &error)) << error.toStdString();
        CerrarBaseDatos();
        auto copia = fincaprueba::abrir(rutaCopiaAutomatica(ruta));
        EXPECT_EQ(copia->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        // The pattern counts only rows the child inserted, so rows that came with the template
        // would not affect the result.
        EXPECT_EQ(copia->scalar(QStringLiteral("SELECT count(*) FROM Anotacion WHERE Descripcion LIKE 'fila %'")).toInt(),
                  600);
    }
}

// A process killed with committed rows still in the log beside the farm: the
// next automatic copy holds every one of them.
TEST_F(SeguridadArchivos, CopiaTrasUnCierreAbruptoTieneTodasLasFilas)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Cortada.fin"));
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        try {
            auto c = fincaprueba::abrir(ruta);
            // Keeps all 50 rows in the log, where a copy made from the farm file alone would miss
            // them.
            c->executeScript(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            for (int i = 1; i <= 50; ++i)
                c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion) VALUES (?)"),
                           {QStringLiteral("fila %1").arg(i)});
            // Leaving by _exit skips the destructor of c. A normal close of the last connection
            // would move the rows into the farm and delete the log.
            _exit(0);  // killed with the file open: no close, no checkpoint
        } catch (...) {
            _exit(2);
        }
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    // Guards the premise: with an empty or absent log the rest would pass without testing
    // anything.
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0) << "the rows must still be in the log";

    const Resultado r = AbrirBaseDatos(ruta);
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    QString error;
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &error)) << error.toStdString();
    CerrarBaseDatos();
    auto copia = fincaprueba::abrir(rutaCopiaAutomatica(ruta));
    EXPECT_EQ(copia->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(copia->scalar(QStringLiteral("SELECT count(*) FROM Anotacion WHERE Descripcion LIKE 'fila %'")).toInt(), 50);
}

// An unkeyed farm: keyed before anything is copied, no plain file left
// anywhere, and the farm keeps its owner-only mode.
TEST_F(SeguridadArchivos, GranjaSinClaveNuncaDejaCopiaPlana)
{
    const QString conClave = fincaprueba::copiarPlantilla(QStringLiteral("conclave.fin"));
    const QString plano = fincaprueba::nuevaRuta(QStringLiteral("Sin Clave.fin"));
    {
        auto c = fincaprueba::abrir(conClave);
        // Makes an empty file for the ATTACH; SQLite takes a file of zero length as a new, empty
        // database.
        QFile(plano).open(QIODevice::WriteOnly);
        c->execute(QStringLiteral("ATTACH DATABASE ? AS plano KEY ''"), {plano});
        // sqlcipher_export writes the schema and the rows of the main database into the attached
        // one, which gives a complete farm and not just a few tables.
        c->scalar(QStringLiteral("SELECT sqlcipher_export('plano')"));
        c->execute(QStringLiteral("DETACH DATABASE plano"));
    }
    // Confirms that the exported file really has no key, as the rest of the test depends on it.
    ASSERT_TRUE(SinClave(plano));
    // Set to 0600 beforehand, because the file was created under umask 022. The final mode then
    // shows that keying did not swap in a file with wider access.
    ASSERT_TRUE(QFile::setPermissions(plano, QFile::ReadOwner | QFile::WriteOwner));
    QFile::remove(rutaCopiaAutomatica(plano));

    const Resultado r = AbrirBaseDatos(plano);
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    EXPECT_TRUE(r.cifrado);
    QString error;
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(plano, &error)) << error.toStdString();
    CerrarBaseDatos();

    const QString copia = rutaCopiaAutomatica(plano);
    EXPECT_FALSE(SinClave(plano));
    EXPECT_FALSE(SinClave(copia));
    // Not being plain is not enough: the copy must also open with the farm key and show a farm's
    // table.
    EXPECT_TRUE(fincaprueba::abrir(copia)->hasTable(QStringLiteral("Animales")));
    EXPECT_EQ(modo(plano), 0600u);
    EXPECT_EQ(modo(copia), 0600u);
    // Goes through both folders whole, not just the two known paths, so a plain temporary file
    // left under some other name is found too.
    for (const QString& carpeta : {QFileInfo(plano).absolutePath(), AppPaths::backupFolder()})
        for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files))
            EXPECT_FALSE(SinClave(f.absoluteFilePath())) << f.absoluteFilePath().toStdString();
}

// A farm file of the older 1 KiB pages is converted on opening, keeping its
// rows, with the progress reported.
TEST_F(SeguridadArchivos, GranjaDePaginasAntiguasSeConvierteAlAbrir)
{
    const QString actual = fincaprueba::copiarPlantilla(QStringLiteral("Actual.fin"));
    const QString antigua = fincaprueba::nuevaRuta(QStringLiteral("Antigua.fin"));
    {
        db::OpenOptions viejas;
        viejas.pageSize = db::kOldFarmPageSize;
        // Created and closed first, so the attached file already exists with the old page size
        // when the export fills it.
        db::Connection::create(antigua, FarmHandles::farmKey(), viejas)->close();
        auto c = fincaprueba::abrir(actual);
        // A marker with non-ASCII letters, looked up after the conversion to show that both the
        // row and its text encoding came through.
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('Marca', 'ñandú')"));
        c->execute(QStringLiteral("ATTACH DATABASE ? AS antigua KEY ?"), {antigua, FarmHandles::farmKey()});
        // Must come before the export first uses the attached file; SQLCipher decrypts page by
        // page and cannot read the file with the wrong size.
        c->executeScript(QStringLiteral("PRAGMA antigua.cipher_page_size = %1").arg(db::kOldFarmPageSize));
        c->scalar(QStringLiteral("SELECT sqlcipher_export('antigua')"));
        c->execute(QStringLiteral("DETACH DATABASE antigua"));
    }
    // Confirms the starting point; otherwise a farm already on the current page size would need no
    // conversion.
    ASSERT_EQ(fincaprueba::abrir(antigua)->pageSize(), db::kOldFarmPageSize);

    QList<int> avance;
    // The callback returns true to go on; returning false is how the cancelling test stops the
    // work.
    const Resultado r = AbrirBaseDatos(antigua, {}, [&](const QString&, int porcentaje) {
        avance << porcentaje;
        return true;
    });
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    EXPECT_TRUE(r.convertido);
    EXPECT_TRUE(r.aviso.isEmpty());
    // Guards back(), which is undefined on an empty list.
    ASSERT_FALSE(avance.isEmpty());
    EXPECT_EQ(avance.back(), 100);
    auto c = fincaprueba::conexionAbierta();
    EXPECT_EQ(c->pageSize(), db::kFarmPageSize);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'Marca'")).toString(),
              QStringLiteral("ñandú"));
    EXPECT_EQ(modo(antigua), 0600u);
}

// Cancelling a copy or the keying leaves nothing behind and every file as it was.
TEST_F(SeguridadArchivos, CancelarNoDejaNada)
{
    // Refuses at the first progress report, so the work is stopped as soon as it asks.
    const auto cancelar = [](const QString&, int) { return false; };
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Cancelada.fin"));
    // The farm has to be open first, because CopiarFincaAbierta receives only the target and
    // copies whatever farm is open.
    ASSERT_TRUE(AbrirBaseDatos(ruta).ok);
    const QString externa = fincaprueba::nuevaRuta(QStringLiteral("Externa.fin"));
    try {
        CopiasSeguridad::CopiarFincaAbierta(externa, cancelar);
        // Without this line a copy that ignored the callback would throw nothing and skip the
        // check in the catch.
        ADD_FAILURE() << "the copy ran to the end";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kCancelled);
    }
    EXPECT_FALSE(QFileInfo::exists(externa));
    EXPECT_FALSE(QFileInfo::exists(externa + QStringLiteral(".copiando")));
    // Closed before the same file is opened again as the source of the unkeyed farm.
    CerrarBaseDatos();

    const QString plano = fincaprueba::nuevaRuta(QStringLiteral("Plana.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        QFile(plano).open(QIODevice::WriteOnly);
        c->execute(QStringLiteral("ATTACH DATABASE ? AS plano KEY ''"), {plano});
        c->scalar(QStringLiteral("SELECT sqlcipher_export('plano')"));
        c->execute(QStringLiteral("DETACH DATABASE plano"));
    }
    const QByteArray antes = md5(plano);
    // Here the cancellation comes back as a number in the result, whereas the external copy above
    // throws it as an error.
    const Resultado r = AbrirBaseDatos(plano, {}, cancelar);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.numero, db::err::kCancelled);
    EXPECT_EQ(md5(plano), antes);
    EXPECT_FALSE(QFileInfo::exists(plano + QStringLiteral(".cifrando")));
}

// Every file the program makes from a farm is 0600 under umask 022, or the
// farm's own mode when that is stricter.
TEST_F(SeguridadArchivos, PermisosDeCadaArchivoDeGranja)
{
    const QString nueva = fincaprueba::nuevaRuta(QStringLiteral("Nueva.fin"));
    ASSERT_TRUE(CopiarPlantilla(nueva));
    EXPECT_EQ(modo(nueva), 0600u) << "new farm";

    const QString creada = fincaprueba::nuevaRuta(QStringLiteral("Creada.fin"));
    db::Connection::create(creada, FarmHandles::farmKey())->close();
    EXPECT_EQ(modo(creada), 0600u) << "file made by the engine";

    // Widened to 0644 on purpose: the 0600 found afterwards is then the work of the compaction and
    // not left over from the creation.
    ASSERT_TRUE(QFile::setPermissions(nueva, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                 | QFile::ReadOther));
    CDataBaseTools().Compactar(nueva);
    EXPECT_EQ(modo(nueva), 0600u) << "compacted";

    ASSERT_TRUE(AbrirBaseDatos(nueva).ok);
    QString error;
    // Removed first so that the mode read below belongs to a file created by this call.
    QFile::remove(rutaCopiaAutomatica(nueva));
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(nueva, &error)) << error.toStdString();
    EXPECT_EQ(modo(rutaCopiaAutomatica(nueva)), 0600u) << "automatic copy";
    const QString externa = fincaprueba::nuevaRuta(QStringLiteral("Externa.fin"));
    CopiasSeguridad::CopiarFincaAbierta(externa);
    EXPECT_EQ(modo(externa), 0600u) << "external copy";
    CerrarBaseDatos();

    // A read-only farm gives read-only copies.
    ASSERT_TRUE(QFile::setPermissions(externa, QFile::ReadOwner));
    const QString deSoloLectura = rutaCopiaAutomatica(externa);
    QFile::remove(deSoloLectura);
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(externa, &error)) << error.toStdString();
    // 0400 shows that the copy takes the farm's stricter mode; a fixed 0600 would give the owner a
    // write permission the farm itself lacks.
    EXPECT_EQ(modo(deSoloLectura), 0400u) << "copy of a read-only farm";
    // Gives back the write permission, so the copy does not stay read-only in the backup folder
    // after the test.
    QFile::setPermissions(deSoloLectura, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

namespace {

// An update stopped in the middle of writing its backup leaves a temporary
// copy; the next opening of the farm removes it, and only it.
TEST_F(SeguridadArchivos, LaCopiaDeUnaActualizacionCortadaSeQuitaAlAbrir)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Cortada en copia.fin"));
    const QString copias = AppPaths::backupFolder();
    ASSERT_TRUE(QDir().mkpath(copias));
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        try {
            // Installed before the update opens anything, so that the backup file also passes
            // through the counting xWrite.
            corte::instalar();
            ActualizadorFinca::Opciones o;
            o.plantilla = AppPaths::templateFarmFile();
            o.clave = FarmHandles::farmKey();
            o.carpetaCopias = copias;
            // Runs before each step with its name. Arming the counter only at the backup step
            // leaves earlier writes uncounted; from there three writes get through and the fourth
            // ends the process.
            o.antesDePaso = [](const QString& paso) {
                if (paso == QLatin1String("Copia de seguridad"))
                    corte::g_escrituras = 3;  // the process ends inside the backup's pages
            };
            ActualizadorFinca(o).Actualizar(ruta);
            _exit(3);  // the cut never came
        } catch (...) {
            _exit(2);
        }
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    ASSERT_EQ(WEXITSTATUS(estado), 0);
    // Lists the folder afresh at each call, so the same lambda serves before and after the
    // opening. The trailing * also catches side files of a temporary copy, such as its journal.
    const auto temporales = [&] {
        return QDir(copias).entryList({QStringLiteral("Cortada en copia-v*.tmp*")}, QDir::Files | QDir::Hidden);
    };
    ASSERT_FALSE(temporales().isEmpty()) << "the stop must leave the half-written backup";

    // A copy another process is still writing, and another farm's, stay.
    const QString ajena = copias + QStringLiteral("/Otra-v3-20240101-101010.fin.tmp");
    // Has this farm's name, so it fits the pattern of temporales(), and only the rest of the name
    // can save it from removal.
    const QString enCurso = copias + QStringLiteral("/Cortada en copia-v3-20240101-101010.fin.1.tmp");
    for (const QString& f : {ajena, enCurso})
        QFile(f).open(QIODevice::WriteOnly);

    const Resultado r = AbrirBaseDatos(ruta);
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    // Equality with a list of one checks both halves: the half-written backup is gone and the copy
    // in progress is still there. The other farm's file does not fit the pattern and is checked
    // separately.
    EXPECT_EQ(temporales(), QStringList{QFileInfo(enCurso).fileName()});
    EXPECT_TRUE(QFileInfo::exists(ajena));
    // Nothing else deletes these two, so they are removed here to leave the backup folder clear
    // for other tests.
    for (const QString& f : {ajena, enCurso})
        QFile::remove(f);
}

}  // namespace
