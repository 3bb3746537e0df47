/*
 * Prepares a farm database with pinned dates and a pinned owner, and offers a fixed flock that
 * tests can compare with stored pages. Setup runs before each test and leaves the flock out, so a
 * test either calls the flock builder or enters its own animals through the same insert helper.
 * The ids of the rows are kept in members that start at 0 and mean nothing until a builder has
 * filled them. A listing writes its page to the path made in setup, and the page is then read back
 * as bytes for the comparison.
 */
#pragma once

#include "listings/FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

// A small flock for the population listings and the history page: a ram,
// two ewes (one with a twin birth, a service and a check, milk, condition
// and paddock stays), their lambs (one sold), a bought ewe, two paddocks and
// a milk sale. Rows are written as a farm file holds them.
class FincaPoblacionTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because the statements below already use the farm.
        FincaListadosTest::SetUp();
        // Fixed listing dates keep ages and periods equal on whatever day the tests run: a lamb
        // born on 2024-01-02 is 165 days old on 2024-06-15.
        basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15));
        // The template's catalogue is stamped with the day it was built.
        finca->ejecutar("UPDATE VeskObjetos SET Modificado = '2024-06-15 10:00:00'");
        // Deleting first leaves one row per control, whatever the farm held before.
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La Esperanza')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomProp0', 'Ana Pérez')");
        sinParametro("FilasPorListado");
        ruta = testenv::newTempDir() + QStringLiteral("/Informe.htm");
    }

    // Sex is 0 for a male and -1 for a female; it is a QVariant so that a test can also store
    // NULL. A parent left out is stored as 0, not as NULL.
    qint32 alta(const QString& nombre, QVariant sexo, const QString& nacimiento, qint32 madre = 0, qint32 padre = 0,
                bool presente = true)
    {
        finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento, IDMadre, IDPadre, Presente, Color) "
                        "VALUES (?, ?, ?, ?, ?, ?, 'Blanco')",
                        {nombre, sexo, nacimiento, madre, padre, presente ? -1 : 0});
        return qint32(finca->conexion()->lastInsertRowId());
    }

    // Parents are entered before their lambs, since each lamb's row needs their ids.
    void rebano()
    {
        auto e = [this](const char* sql, const QVariantList& v = {}) { finca->ejecutar(QString::fromUtf8(sql), v); };
        e("INSERT OR REPLACE INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (1, 'Sencillo'), (2, 'Doble')");
        carnero = alta("Carnero 1", 0, "2021-03-01");
        // The name holds characters that HTML must escape, so a listing that writes it raw shows
        // up in its page.
        oveja = alta("Oveja <&'", -1, "2020-02-10", 0, carnero);
        e("UPDATE Animales SET IDTipoParto = 1 WHERE IDAnimal = ?", {oveja});
        cabra = alta("Cabra Ñandú", -1, "2019-05-05");
        cordera = alta("Cordera 1", -1, "2023-01-10", oveja, carnero);
        // Entered as not present, in step with the exit date and the exit record given to this
        // lamb below.
        cordero = alta("Cordero 2", 0, "2023-01-10", oveja, carnero, false);
        cordera3 = alta("Cordera 3", -1, "2024-01-02", oveja, carnero);
        comprada = alta("Comprada", -1, "2022-01-01");
        e("UPDATE Animales SET FechaIngresoGranja = '2024-02-01', ValorIngreso = 150 WHERE IDAnimal = ?", {comprada});
        e("UPDATE Animales SET FechaDeSalida = '2024-03-15' WHERE IDAnimal = ?", {cordero});

        // The sexes and weights repeat the lambs' own rows: -1 and 4.0 for the first, 0 and 3.5
        // for the second.
        e("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, IDCria2, Sexo, SexoCria2, Peso, PesoCria2) "
          "VALUES (?, 1, '2023-01-10', ?, ?, -1, 0, 4.0, 3.5)", {oveja, cordera, cordero});
        e("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, '2023-08-01', -1, ?)",
          {oveja, carnero});
        // The 45 days of gestation are those from the service on 2023-08-01 to this check; the
        // birth below falls one day after the expected date.
        e("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) "
          "VALUES (?, '2023-09-15', 45, '2024-01-01')", {oveja});
        e("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, Sexo, Peso) VALUES (?, 2, '2024-01-02', ?, -1, 3.8)",
          {oveja, cordera3});
        e("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-02-01', 2.5), (?, '2024-03-01', 2.0)",
          {oveja, oveja});
        e("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-03-01', 3.5)", {oveja});
        e("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-03-01', 60)", {oveja});

        // This birth names no offspring, and the service that follows has neither a check nor a
        // later birth.
        e("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (?, 1, '2023-03-01')", {cabra});
        e("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, '2024-05-01', -1, ?)",
          {cabra, carnero});

        // The first weighing is the birth weight, so the gain is 36 over 508 days.
        e("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2023-01-10', 4.0), (?, '2024-06-01', 40.0)",
          {cordera, cordera});
        e("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2023-01-10', 3.5), (?, '2024-03-10', 35)",
          {cordero, cordero});
        e("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-01-02', 3.8)", {cordera3});
        e("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, Valor, Destino) "
          "VALUES (?, '2024-03-15', 1, 120, 'Feria')", {cordero});
        e("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada, Origen) "
          "VALUES (?, '2024-02-01', 1, 'Finca Vecina')", {comprada});

        e("INSERT INTO Potreros (Nombre) VALUES ('Norte')");
        // Read before the next insert, which would replace the last row id.
        norte = qint32(finca->conexion()->lastInsertRowId());
        e("INSERT INTO Potreros (Nombre) VALUES ('Sur')");
        sur = qint32(finca->conexion()->lastInsertRowId());
        // Each stay begins on the day the one before ends, and the ewe returns to the first
        // paddock; the NULL exit leaves the last stay open.
        e("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
          "(?, ?, '2023-06-01', '2024-01-05'), (?, ?, '2024-01-05', '2024-04-01'), (?, ?, '2024-04-01', NULL)",
          {sur, oveja, norte, oveja, sur, oveja});

        // A sale is listed under its buyer.
        e("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (1, 'Láctea')");
        // Fat is NULL and protein is 0, so both an absent and a zero percentage occur; the total
        // is 1000 litres at 0.5.
        e("INSERT INTO Mercado (IDMercado, IDComprador, Numero, Fecha, FechaInicio, FechaFinal, LitrosLeche, PrecioBase, "
          "PtgeGrasa, PtgeProteina, PrecioTotal) VALUES (57, 1, 'F-1', '2024-03-31', '2024-03-01', '2024-03-31', 1000, 0.5, "
          "NULL, 0, 500)");

        // These two tables get stamps of their own over the common one from setup.
        e("UPDATE VeskObjetos SET Modificado = '2024-05-20 08:00:00' WHERE Nombre = 'Animales'");
        e("UPDATE VeskObjetos SET Modificado = '2024-05-21 08:00:00' WHERE Nombre = 'Partos'");
    }

    // Compares a page with its stored file under golden/poblacion.
    static void compararConReferencia(const QString& nombre, const QByteArray& pagina)
    {
        // A mismatch fails the test without stopping it, so the checks after it still run.
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/poblacion/") + nombre, pagina));
    }

    // A file that cannot be opened gives the same empty result as an empty file.
    static QByteArray leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString ruta;
    qint32 carnero = 0, oveja = 0, cabra = 0, cordera = 0, cordero = 0, cordera3 = 0, comprada = 0, norte = 0, sur = 0;
};
