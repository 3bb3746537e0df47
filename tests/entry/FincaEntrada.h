#pragma once

// A farm file made from the template, open as the program's farm, with a
// few dated rows for every tab of the entry window.
#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace fixture {

inline db::Connection& conexion()
{
    return *FarmHandles::connection()->connection();
}

inline void abrirGranja()
{
    QString error;
    if (!AppPaths::seedProgramFolder(&error))
        throw std::runtime_error(error.toStdString());
    const QString path = testenv::newTempDir() + QStringLiteral("/finca.fin");
    if (!QFile::copy(AppPaths::templateFarmFile(), path))
        throw std::runtime_error("no template farm file");
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    FarmHandles::openFarm(path);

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
        "INSERT INTO ListaCuentasKardex (IDListaCuentasKardex, Descripcion) VALUES (1, 'Sanidad'), (2, 'Ordeño')",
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
    for (const QString& sql : filas)
        conexion().execute(sql);
}

inline void cerrarGranja()
{
    FarmHandles::closeFarm();
}

}  // namespace fixture
