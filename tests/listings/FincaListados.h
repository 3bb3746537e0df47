#pragma once

#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "support/LecturaRechazada.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

// A template farm open as the program's farm, messages answered by script,
// and small writers of the rows a listing reads.
class FincaListadosTest : public fincaprueba::FincaTest {
protected:
    FincaListadosTest() : fincaprueba::FincaTest(fincaprueba::Opciones{QDateTime(QDate(2024, 6, 15), QTime(10, 0)), {}}) {}

    void SetUp() override
    {
        fincaprueba::FincaTest::SetUp();
        basListados::estadoListado() = basListados::EstadoListado{};
    }
    // A builder called alone keeps its copy as a run does: the test ends it
    // as the run would, so the threads begun on the copy are joined before
    // the farm closes, not at the process's exit.
    void TearDown() override
    {
        basListados::OlvidarCopiaEnMemoria();
        fincaprueba::FincaTest::TearDown();
    }

    qint32 animal(const QString& nombre, std::optional<bool> hembra = true, QDate nacimiento = QDate(2020, 1, 1),
                  QDate salida = {})
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaDeSalida) VALUES (?, ?, ?, ?)"),
                        {nombre, hembra ? QVariant(*hembra ? -1 : 0) : QVariant(),
                         nacimiento.isValid() ? QVariant(nacimiento) : QVariant(),
                         salida.isValid() ? QVariant(salida) : QVariant()});
        return qint32(finca->conexion()->lastInsertRowId());
    }
    void pesaje(qint32 id, QDate fecha, QVariant peso)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"), {id, fecha, peso});
    }
    void vista(const QString& nombre, const QString& select)
    {
        finca->ejecutar(QStringLiteral("DROP VIEW IF EXISTS %1").arg(nombre));
        finca->ejecutar(QStringLiteral("CREATE VIEW %1 AS %2").arg(nombre, select));
    }
    void criterio(const QString& subsistema, const QString& item, int tipo, const QString& valor)
    {
        finca->ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
        finca->ejecutar(QStringLiteral("INSERT INTO Filtro VALUES (?, ?, ?, ?)"), {subsistema, item, tipo, valor});
    }
    // One column of a work table in row order, nulls as "<null>".
    QStringList columna(const QString& tabla, const QString& col)
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(col, tabla));
        while (st.next())
            r << (st.value(0).isNull() ? QStringLiteral("<null>") : st.value(0).toString());
        return r;
    }
    // Every row of a source with each value's storage class.
    QStringList filas(const QString& fuente)
    {
        return fincaprueba::filasConTipos(*finca->conexion(), "SELECT * FROM " + fuente);
    }
    QString esquema(const QString& tabla) { return fincaprueba::esquemaDe(*finca->conexion(), tabla); }
    // The builder leaves the work tables the template view's own copy gives.
    template <class Constructor>
    void mismasTablasQueLaVista(const QString& vista, Constructor construir)
    {
        mismasTablasQue([&] { return basListados::GeneraTabla(finca->conexion(), vista); }, construir);
    }
    // The builder of a row not its code's own (its columns in another order,
    // one left out) leaves the work tables the row's copy from its source
    // gives.
    template <class Constructor>
    void mismasTablasQueLaFila(const basListados::DeclaracionListado& fila, Constructor construir)
    {
        mismasTablasQue([&] { return basListados::GeneraTablaDeclarada(finca->conexion(), fila); },
                        [&](const std::shared_ptr<db::Connection>& c) { return construir(c, fila); });
    }
    template <class Copia, class Constructor>
    void mismasTablasQue(Copia copia, Constructor construir)
    {
        ASSERT_TRUE(copia());
        const QStringList personalizado = filas("Personalizado"), totales = filas("Totales");
        const QString esquemaPersonalizado = esquema("Personalizado"), esquemaTotales = esquema("Totales");
        ASSERT_TRUE(construir(finca->conexion()));
        EXPECT_EQ(filas("Personalizado"), personalizado);
        EXPECT_EQ(filas("Totales"), totales);
        EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
        EXPECT_EQ(esquema("Totales"), esquemaTotales);
    }
    // The page (at RutaInforme()) and Totales of `escribir` after
    // `construir`, with the totals left to the page: [0] with the copy's
    // cells forgotten, which reads Personalizado back, [1] with them kept,
    // which spares the read.
    template <class Construir, class Escribir>
    void paginasSinYConCopia(Construir construir, Escribir escribir, QByteArray paginas[2], QStringList totales[2])
    {
        sqlite3* h = finca->conexion()->handle();
        for (const bool guardada : {false, true}) {
            SCOPED_TRACE(guardada);
            ASSERT_TRUE(construir());
            if (!guardada)
                basListados::OlvidarCopiaEnMemoria();
            finca->ejecutar("DELETE FROM Totales");
            bool leida = false;
            sqlite3_trace_v2(h, SQLITE_TRACE_STMT, [](unsigned, void* leyo, void* st, void*) {
                if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(st))).startsWith("SELECT * FROM Personalizado"))
                    *static_cast<bool*>(leyo) = true;
                return 0;
            }, &leida);
            basListados::estadoListado().bTotalesEnPagina = true;
            const bool escrita = escribir();
            sqlite3_trace_v2(h, 0, nullptr, nullptr);
            ASSERT_TRUE(escrita);
            EXPECT_EQ(leida, !guardada);
            QFile f(basListados::RutaInforme());
            paginas[guardada] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            totales[guardada] = filas("Totales");
        }
    }
    // A file's inode, 0 for none.
    static ino_t inodo(const QString& archivo)
    {
        struct stat s {};
        return ::stat(QFile::encodeName(archivo).constData(), &s) == 0 ? s.st_ino : ino_t(0);
    }
    // The pages this process holds open beside RutaInforme(), by inode: a
    // page's temporary file has no name until it replaces the page (or,
    // where the file system cannot make one so, the page's name and a tail).
    static std::vector<ino_t> paginasAbiertas()
    {
        const QString pagina = QFileInfo(basListados::RutaInforme()).absoluteFilePath();
        const QString sinNombre = QFileInfo(pagina).absolutePath() + QStringLiteral("/#");
        std::vector<ino_t> r;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System)) {
            const QString abierto = fd.symLinkTarget();
            if (abierto.startsWith(sinNombre) || abierto.startsWith(pagina + u'.'))
                r.push_back(inodo(fd.filePath()));
        }
        return r;
    }
    // Whether every such page is closed; an old page is closed on a thread of
    // its own, so this waits for it (bounded, not a measure of time).
    static bool sinPaginasAbiertas()
    {
        QElapsedTimer t;
        t.start();
        while (!paginasAbiertas().empty() && t.elapsed() < 60000)
            QThread::msleep(5);
        return paginasAbiertas().empty();
    }
    // After a build that began its page beside its commit (one page open):
    // [0] the page `d` writes, which must be that very file, and [1] the page
    // written again with no copy left, which reads Personalizado; each with
    // the totals it left to Totales.
    void paginaEmpezadaYLeida(const basListados::DescriptorListado& d, QByteArray paginas[2], QStringList totales[2])
    {
        const std::vector<ino_t> empezada = paginasAbiertas();
        ASSERT_EQ(empezada.size(), 1u);
        for (int i = 0; i < 2; ++i) {
            finca->ejecutar(QStringLiteral("DELETE FROM Totales"));
            basListados::estadoListado().bTotalesEnPagina = true;
            ASSERT_TRUE(basListados::EscribirListado(*finca->conexion(), d));
            QFile f(basListados::RutaInforme());
            paginas[i] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            totales[i] = filas(QStringLiteral("Totales"));
            EXPECT_EQ(inodo(basListados::RutaInforme()) == empezada.front(), i == 0);
        }
    }
    QStringList mensajes() const { return dialogos.textosMostrados(); }

    // A listing run whole through the road, then again with its writer's
    // reads of `tabla` refused and the central handler told to leave
    // ("Anular", or `respuesta`): both pages, how the second run ended and
    // who was told.
    struct CorridaDejada {
        QString entera, dejada;
        basListados::Fin fin = basListados::Fin::Fallo;
        QStringList informados;
    };
    CorridaDejada correrDejada(int codigo, const basListados::Escritor& escritor,
                               const QString& tabla = QStringLiteral("Personalizado"),
                               int respuesta = Dialogos::vbAbort)
    {
        CorridaDejada r;
        const auto leerPagina = [] {
            QFile f(basListados::RutaInforme());
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const bool conTotales = basListados::TotalesEnSuPagina(codigo);
        const auto registrar = [&](basListados::Escritor e) {
            if (conTotales)
                basListados::RegistrarEscritorConTotales(codigo, std::move(e));
            else
                basListados::RegistrarEscritor(codigo, std::move(e));
        };
        EXPECT_EQ(basListados::PasosListados(codigo), basListados::Fin::Mostrado) << codigo;
        r.entera = leerPagina();
        registrar([&](int c) {
            // The totals first, as the road's own step has them: the page's
            // read is the one refused.
            if (std::exchange(basListados::estadoListado().bTotalesEnPagina, false)) {
                EXPECT_TRUE(basListados::LlenarTotales(finca->conexion())) << codigo;
            }
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), tabla);
            const bool hecho = escritor(c);
            r.informados = rechazo.informados;
            return hecho;
        });
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        r.fin = basListados::PasosListados(codigo);
        registrar(escritor);
        r.dejada = leerPagina();
        return r;
    }
    // Left where its writer opened the work table: the whole page's head and
    // title line, nothing of its tables, nothing after.
    static void dejadaTrasSuCabeza(const CorridaDejada& r, const QString& tituloLinea, int codigo)
    {
        EXPECT_EQ(r.fin, basListados::Fin::Mostrado) << codigo;
        EXPECT_EQ(r.informados.size(), 1) << codigo;
        EXPECT_FALSE(r.dejada.isEmpty()) << codigo;
        EXPECT_TRUE(r.entera.startsWith(r.dejada)) << codigo;
        EXPECT_TRUE(r.dejada.endsWith(tituloLinea + QStringLiteral("\r\n"))) << codigo;
        EXPECT_LT(r.dejada.size(), r.entera.size()) << codigo;
    }
    // The rows the central handler recorded for that error, procedure and object.
    int registrados(long numero, const QString& procedimiento, const QString& objeto) const
    {
        return finca->escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Numero = ? AND Procedimiento = ? "
                                             "AND Objeto = ?"),
                              {qlonglong(numero), procedimiento, objeto})
            .toInt();
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
};
