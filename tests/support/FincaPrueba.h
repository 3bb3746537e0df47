#pragma once

// Real farm files for the tests of every area: copies of the template the
// build makes, in a new temporary folder, opened with the farm key through
// the program's own handles. Each area takes what it needs:
//   - files and connections: nuevaRuta, copiarPlantilla, abrir, cabecera;
//   - the farm open as the program's farm: FincaAbierta (a scope), or the
//     fixtures FincaTest, FincaRegistros (a dated history laid down with
//     plain statements) and FincaAnimales (animals by name, a scripted dialog
//     service, a second farm);
//   - the entry window's dated rows on every tab: abrirConHistoriaEntrada.

#include "records/basAnimales.h"
#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

#include "support/TestEnv.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace fincaprueba {

// ---- Files ---------------------------------------------------------------

// A path named `nombre` in a new empty folder (nothing is made there).
inline QString nuevaRuta(const QString& nombre = QStringLiteral("finca.fin"))
{
    return testenv::newTempDir() + u'/' + nombre;
}

// Set by the walks' main: the farms they copy from the template carry an
// external backup made today, so that opening one through the open command
// asks for none (a farm without one is asked at every opening).
inline bool& copiasConRespaldo()
{
    static bool conRespaldo = false;
    return conRespaldo;
}

// A copy of the template in a new folder, as `nombre`, writable.
inline QString copiarPlantilla(const QString& nombre = QStringLiteral("finca.fin"))
{
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = nuevaRuta(nombre);
    EXPECT_TRUE(QFile::copy(AppPaths::templateFarmFile(), ruta)) << AppPaths::templateFarmFile().toStdString();
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    if (copiasConRespaldo()) {
        auto c = db::Connection::open(ruta, FarmHandles::farmKey());
        CParametrosVarios::Escribir(*c, ajustes::finca::FechaUltimaCopiaExterna,
                                    QDate::currentDate().toString(Qt::ISODate));
        c->close();
    }
    return ruta;
}

// A farm file opened by itself with the farm key (not as the program's farm).
inline std::shared_ptr<db::Connection> abrir(const QString& ruta)
{
    return db::Connection::open(ruta, FarmHandles::farmKey());
}

// A farm file as files were made before the 4 KiB pages: the same farm
// exported with 1 KiB cipher pages, as `nombre` beside `ruta`.
inline QString copiaConPaginasDe1KiB(const QString& ruta, const QString& nombre = QStringLiteral("antigua.fin"))
{
    const QString destino = QFileInfo(ruta).absoluteDir().filePath(nombre);
    QFile vacio(destino);
    EXPECT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    const QString clave = FarmHandles::farmKey();
    auto c = db::Connection::open(ruta, clave);
    c->execute(QStringLiteral("ATTACH DATABASE ? AS antigua KEY ?"), {destino, clave});
    c->executeScript(QStringLiteral("PRAGMA antigua.cipher_page_size = %1").arg(db::kOldFarmPageSize));
    c->scalar(QStringLiteral("SELECT sqlcipher_export('antigua')"));
    c->executeScript(QStringLiteral("PRAGMA antigua.user_version = %1")
                         .arg(c->scalar(QStringLiteral("PRAGMA user_version")).toInt()));
    c->execute(QStringLiteral("DETACH DATABASE antigua"));
    return destino;
}

// The first bytes of a file: a keyed farm never starts with SQLite's header.
inline QByteArray cabecera(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.read(16);
}

inline QDate D(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Every row a statement gives, each value with its storage class, so rows
// compared this way differ when a value's type does, not only its text.
inline QStringList filasConTipos(db::Connection& c, const QString& sql)
{
    QStringList r;
    db::Statement st = c.prepare(sql);
    while (st.next()) {
        QStringList f;
        for (int i = 0; i < st.columnCount(); ++i)
            f << st.value(i).toString() + QStringLiteral("/") + QString::number(int(st.columnType(i)));
        r << f.join(QStringLiteral(" | "));
    }
    return r;
}

// Every row of a table in the given order, its cells joined by '|' ("<null>"
// for a null), with `conNumero` its row number first; none when there is
// no such table.
inline QStringList filasDeTabla(db::Connection& c, const QString& nombre,
                                const QString& orden = QStringLiteral("rowid"), bool conNumero = false)
{
    QStringList r;
    if (!c.hasTable(nombre))
        return r;
    db::Statement st = c.prepare(QStringLiteral("SELECT %1* FROM %2 ORDER BY %3")
                                     .arg(conNumero ? QStringLiteral("rowid, ") : QString(), nombre, orden));
    while (st.next()) {
        QStringList celdas;
        for (int i = 0; i < st.columnCount(); ++i)
            celdas << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
        r << celdas.join(u'|');
    }
    return r;
}

// A table's or view's declaration as stored.
inline QString esquemaDe(db::Connection& c, const QString& nombre)
{
    return c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {nombre}).toString();
}

// ---- The program's farm --------------------------------------------------

// The open farm's file, as the DAO database and as the grids' ADO
// connection see it (one connection under both).
inline std::shared_ptr<db::Connection> conexionAbierta()
{
    return FarmHandles::database()->connection();
}
inline db::Connection& conexion()
{
    return *FarmHandles::connection()->connection();
}

// Opens the file as the program's farm (global DAO database and ADO
// connection, the error handler wired to it); the shared settings and farm
// data objects are read again from it.
inline void abrirComoFinca(const QString& ruta)
{
    FarmHandles::openFarm(ruta);
    CParametrosVarios::LiberarInstancia();
    CDatosFinca::LiberarInstancia();
}

inline void cerrarFinca()
{
    FarmHandles::closeFarm();
    CParametrosVarios::LiberarInstancia();
    CDatosFinca::LiberarInstancia();
}

// The farm open as the program's farm for the scope's lifetime.
class FincaAbierta {
public:
    explicit FincaAbierta(QString ruta = copiarPlantilla()) : m_ruta(std::move(ruta)) { abrirComoFinca(m_ruta); }
    ~FincaAbierta() { cerrarFinca(); }
    FincaAbierta(const FincaAbierta&) = delete;
    FincaAbierta& operator=(const FincaAbierta&) = delete;

    const QString& ruta() const { return m_ruta; }
    std::shared_ptr<db::Connection> conexion() const { return conexionAbierta(); }
    QVariant escalar(const QString& sql, const QVariantList& p = {}) const { return conexion()->scalar(sql, p); }
    qint64 ejecutar(const QString& sql, const QVariantList& p = {}) const { return conexion()->execute(sql, p); }
    qint64 contar(const QString& tabla, const QString& condicion = QStringLiteral("1"), const QVariantList& p = {}) const
    {
        return escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, condicion), p).toLongLong();
    }

private:
    QString m_ruta;
};

// ---- Fixtures ------------------------------------------------------------

struct Opciones {
    QDateTime reloj;                 // the clock pinned while the farm is open; invalid: the real one
    std::function<void()> limpiar;   // program-wide state cleared before the farm opens and after it closes
};

// The farm opened in SetUp and closed in TearDown.
class FincaTest : public ::testing::Test {
protected:
    explicit FincaTest(Opciones opciones = {}) : m_opciones(std::move(opciones)) {}

    void SetUp() override
    {
        if (m_opciones.limpiar)
            m_opciones.limpiar();
        if (m_opciones.reloj.isValid())
            Reloj::Fijar(m_opciones.reloj);
        finca = std::make_unique<FincaAbierta>();
    }
    void TearDown() override
    {
        finca.reset();
        if (m_opciones.reloj.isValid())
            Reloj::Liberar();
        if (m_opciones.limpiar)
            m_opciones.limpiar();
    }

    // Writes a setting row as a file would hold it (no stamps) and makes the
    // shared settings object read the table again.
    void parametro(const QString& nombre, const QString& valor)
    {
        finca->ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
        finca->ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)"), {nombre, valor});
        CParametrosVarios::LiberarInstancia();
    }
    void sinParametro(const QString& nombre)
    {
        finca->ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
        CParametrosVarios::LiberarInstancia();
    }

    std::unique_ptr<FincaAbierta> finca;

private:
    Opciones m_opciones;
};

// Records and the entry saves: the clock at 1 June 2022 and a dated history
// laid down with plain statements.
class FincaRegistros : public FincaTest {
protected:
    FincaRegistros() : FincaTest({QDateTime(QDate(2022, 6, 1), QTime(10, 0)), {}}) {}

    qint64 sql(const QString& s, const QVariantList& p = {}) { return finca->ejecutar(s, p); }
    QVariant uno(const QString& s, const QVariantList& p = {}) { return finca->escalar(s, p); }
    qint64 cuenta(const QString& tabla, const QString& donde = QStringLiteral("1"), const QVariantList& p = {})
    {
        return finca->contar(tabla, donde, p);
    }

    // A female (hembra true) or male with a birth date; a female gets her
    // placeholder calving row.
    void animal(qint32 id, bool hembra, const QDate& nacimiento = QDate(2018, 1, 1))
    {
        sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Presente) VALUES (?, ?, ?, ?, -1)"),
            {id, QStringLiteral("A%1").arg(id), hembra, nacimiento});
        if (hembra)
            sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (?, 0, 0)"), {id});
    }
    void parto(qint32 id, qint32 numero, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 0)"), {id, numero, fecha});
    }
    void servicio(qint32 id, const QDate& fecha, bool esServicio = true, bool transferencia = false)
    {
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, EsTransferencia, IDTipoServicio, IDToro) "
                           "VALUES (?, ?, ?, ?, 1, 900)"),
            {id, fecha, esServicio, transferencia});
    }
    void palpacion(qint32 id, const QDate& fecha, int dias, const QDate& esperado = {})
    {
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES (?, ?, ?, ?)"),
            {id, fecha, dias, esperado.isValid() ? QVariant(esperado) : QVariant()});
    }
    void pesaje(qint32 id, const QDate& fecha, double peso, QVariant condicion = {})
    {
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Condicion) VALUES (?, ?, ?, ?)"),
            {id, fecha, peso, condicion});
    }
};

// The animal's state the animal windows share, emptied between tests.
inline void limpiarEstadoAnimales()
{
    basAnimales::SentenciaRazaPendiente.reset();
    basAnimales::TextoRazaActual.clear();
}

// The animal windows: the clock at 1 March 2024, a scripted dialog service,
// animals by name with their parents, and a second farm for transfers.
class FincaAnimales : public FincaTest {
protected:
    FincaAnimales() : FincaTest({QDateTime(QDate(2024, 3, 1), QTime(10, 0)), limpiarEstadoAnimales}) {}

    void SetUp() override
    {
        FincaTest::SetUp();
        m_ruta = finca->ruta();
    }

    std::shared_ptr<db::Connection> con() const { return finca->conexion(); }
    QVariant escalar(const QString& sql, const QVariantList& p = {}) const { return finca->escalar(sql, p); }
    qint64 ejecutar(const QString& sql, const QVariantList& p = {}) const { return finca->ejecutar(sql, p); }
    qint64 contar(const QString& tabla, const QString& condicion = QStringLiteral("1"), const QVariantList& p = {}) const
    {
        return finca->contar(tabla, condicion, p);
    }

    // An animal row with the columns most look-ups read.
    void animal(qlonglong id, const QString& nombre, bool hembra, const QDate& nacimiento, qlonglong padre = 0,
                qlonglong madre = 0)
    {
        ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Rep, Nacimiento, IDPadre, "
                                "IDMadre, MotivoDeIngreso, FechaIngresoGranja) VALUES (?, ?, ?, 0, -1, 0, ?, ?, ?, 1, ?)"),
                 {id, nombre, hembra ? -1 : 0, nacimiento, padre, madre, nacimiento});
    }

    // Every column of an Animales row but its stamp.
    QVariantMap filaAnimal(qlonglong id) const
    {
        QVariantMap m;
        db::Statement st = con()->prepare(QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"));
        st.bindAll({id});
        if (st.next()) {
            for (int i = 0; i < st.columnCount(); ++i)
                if (st.columnName(i) != QLatin1String("Modificado"))
                    m.insert(st.columnName(i), st.value(i));
        }
        return m;
    }

    // A second farm file from the template (a transfer's destination), open by itself.
    std::shared_ptr<db::Connection> otraFinca() const { return abrir(copiarPlantilla(QStringLiteral("destino.fin"))); }

    Dialogos::ScriptedDialogService m_dialogos;
    Dialogos::ServicioInstalado m_instalado{&m_dialogos};
    QString m_ruta;
};

// ---- The entry window's farm ---------------------------------------------

// A few dated rows for every tab of the entry window, with their lists.
inline void llenarHistoriaEntrada(db::Connection& c)
{
    const QStringList filas = {
        // Animals: 1-3 females (3 has left), 4 a breeding male, 5 a straw,
        // 6 a male to castrate that has left, 7 a castrated male, 8 a weaned
        // female, 9 a female born after the recording dates.
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento, FechaDeSalida,"
        " FechaDestete, FechaCastracion) VALUES"
        " (1, 'Canela', -1, -1, -1, 0, '2020-03-01', NULL, NULL, NULL),"
        " (2, 'Aurora', -1, -1, -1, 0, '2021-04-01', NULL, NULL, NULL),"
        " (3, 'Brisa', -1, 0, -1, 0, '2019-05-01', '2024-01-20', NULL, NULL),"
        " (4, 'Trueno', 0, -1, -1, 0, '2019-01-01', NULL, NULL, NULL),"
        " (5, 'Pajilla Sol', 0, 0, 0, -1, NULL, NULL, NULL, NULL),"
        " (6, 'Zorro', 0, 0, 0, 0, '2023-01-01', '2024-02-01', NULL, NULL),"
        " (7, 'Capón', 0, -1, 0, 0, '2023-01-01', NULL, NULL, '2023-06-01'),"
        " (8, 'Lucero', -1, -1, 0, 0, '2023-02-01', NULL, '2023-06-01', NULL),"
        " (9, 'Nieve', -1, -1, 0, 0, '2024-06-01', NULL, NULL, NULL)",
        // Calvings: Canela on 2024-02-10, Brisa (gone) on 2023-12-01, Aurora
        // only after the test date.
        "INSERT INTO Partos (IDParto, IDAnimal, Fecha, IDCria) VALUES (1, 1, '2024-02-10', 0),"
        " (1, 3, '2023-12-01', 0), (1, 2, '2024-05-20', 0)",
        "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (1, '2024-03-01', 2.5)",
        "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, '2024-03-01', 40)",
        "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2024-03-05', 40)",
        "INSERT INTO Lana (IDAnimal, Fecha, LanaKilos) VALUES (1, '2024-03-05', 3)",
        "INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (1, '2024-03-05', 3)",
        "INSERT INTO Destetes (IDAnimal, Fecha, idTipoDestete) VALUES (8, '2023-06-01', 1)",
        "INSERT INTO Secado (IDAnimal, Fecha, DiasLactancia) VALUES (1, '2024-08-01', 170)",
        "INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (1, '2024-03-05', 1, 2)",
        "INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (1, '2024-03-05', 19)",
        "INSERT INTO ControlMastitis (IDAnimal, Fecha, Izquierdo, Derecho) VALUES (1, '2024-03-05', '2', '3')",
        "INSERT INTO MedicionUltrasonido (IDAnimal, Fecha, AreaLomo) VALUES (1, '2024-03-05', 12)",
        "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2024-03-05', 4, -1),"
        " (2, '2024-03-05', 4, -1), (2, '2024-03-06', 4, -1), (8, '2024-03-07', 4, -1)",
        // Lists.
        "INSERT INTO ListaHallazgos (IDHallazgo, Descripcion, Parte) VALUES (1, 'Quiste', 0), (2, 'Cuerpo lúteo', 0),"
        " (3, 'Metritis', 1), (4, 'Purulenta', 2)",
        "INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES"
        " (1, 'Vacuna aftosa', -1), (2, 'Desparasitación', 0)",
        "INSERT OR REPLACE INTO ListaCuentasKardex (IDListaCuentasKardex, Descripcion) VALUES (1, 'Sanidad'), (2, 'Ordeño')",
        "INSERT INTO TipoDispositivo (IDTipoDispositivo, Descripcion) VALUES (5, 'Collar'), (6, 'Bolo')",
        "INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (2, 'Norte', -1, 0)",
        // Maintenance tables.
        "INSERT INTO Proveedores (Nombre, Telefono) VALUES ('Agro Sur', '555-1'), ('Forrajes Ñuble', '555-2')",
        "INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor) VALUES (0, 2024, 3, 1500), (1, 2024, 1, 800)",
        "INSERT INTO AnimalValorizacion (IDAnimal, Edad, IDCategoria, Anio, Mes, ValorAnterior, Valor, Proceso)"
        " VALUES (1, 12, 1, 2024, 1, 100, 112.5, 'C')",
        "INSERT INTO ListaElementos (Descripcion) VALUES ('Sal mineral'), ('Heno'), ('Avena')",
        "INSERT INTO GraviloImei (TipoDispositivo, Imei, NombreAnimalGravilo, IDAnimal) VALUES (5, '3566', 'C-1', 1)",
        "INSERT INTO GraviloDispositivo (Imei, TipoDispositivo) VALUES ('3566', 6), ('3577', 6)",
        "INSERT INTO ProgramacionToros (IDHembra, IDToro1, IDToro2) VALUES (1, 4, 4)",
        "INSERT INTO HistoricoDron (Fecha, IDPotrero, Proteina, Aforo, Potasio) VALUES"
        " ('2024-03-01', 1, 12, 0, 0), ('2024-03-02', 1, 0, 2500, 0), ('2024-03-03', 1, 0, 0, 1.5),"
        " ('2024-03-04', 1, 0, 0, 0)",
        "INSERT INTO Carbono (Fecha, IDPotrero, Carbono) VALUES ('2024-03-01', 2, 3.5)",
    };
    for (const QString& s : filas)
        c.execute(s);
}

// A template farm open as the program's farm with the entry window's rows;
// cerrarFinca() closes it.
inline void abrirConHistoriaEntrada()
{
    abrirComoFinca(copiarPlantilla());
    llenarHistoriaEntrada(conexion());
}

}  // namespace fincaprueba
