/*
 * Seeds the farm that the registry tests share and gives them short helpers for changing it. SetUp
 * stores the farm data and lookup rows first, then the breed and the parents, and last Lucera, who
 * refers to them by id. The helpers write through the farm's own connection, and the ids they
 * return are kept in the fixture for the tests to use in their SQL.
 */
#pragma once

// A template farm with the registry's farm data and a small flock: Lucera
// (ticked in the files' tests), her dam Luna (born before the period) and
// her sire Rey (not present), on a clock pinned to 1 June 2024.
#include "support/FincaPrueba.h"

#include "registry/CSeleccionIlvo.h"

#include <QDateTime>

class FincaIlvo : public fincaprueba::FincaTest {
protected:
    FincaIlvo() : FincaTest({QDateTime(QDate(2024, 6, 1), QTime(10, 0)), {}}) {}

    void SetUp() override
    {
        FincaTest::SetUp();
        datosFinca({{"txtProductor", "Juan Pérez"}, {"txtFolioProd", "P-17"}, {"txtCentroProd", "La Loma"},
                    {"txtFolioCentroProd", "C-9"}, {"txtTecnico", "Ana Ruiz"}, {"txtFolioTecnico", "T-3"},
                    {"txtAsociacion", "Asociación Merino"}, {"cboDepto", "Florida"}});
        sql("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('MargenPesoAjustado', '15')");
        sql("INSERT INTO Anno (Anno, Letra) VALUES ('2021', 'L')");
        sql("INSERT OR REPLACE INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (1, 'Simple')");
        merino = raza("Merino");
        rey = animal("Rey", "2015-05-01", 0, false);
        luna = animal("Luna", "2017-02-01", -1, true);
        // The blank in the chip is deliberate: the request and the text files drop it, the
        // inventory workbook keeps it.
        lucera = animal("Lucera", "2021-03-15", -1, true, luna, rey, "982 000123456789");
        sql("UPDATE Animales SET Color = 'Blanco', IDTipoParto = 1, idTipoConcepcion = 1 WHERE IDAnimal = ?", {lucera});
        sql("INSERT INTO Identificacion (IDAnimal, Orejera) VALUES (?, '12')", {lucera});
        // One part in two of Merino, which the request shows as 50.
        pureza(lucera, merino, 1, 2);
        sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2021-03-15', 3.5), (?, '2021-07-13', 30)",
            {lucera, lucera});
    }

    void sql(const QString& s, const QVariantList& p = {}) { finca->ejecutar(s, p); }

    void datosFinca(std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        for (const auto& [control, valor] : valores) {
            // Deleting before inserting leaves one row per key, whether or not the template
            // already had it.
            sql("DELETE FROM DatosFinca WHERE Control = ?", {QString::fromUtf8(control)});
            sql("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)", {QString::fromUtf8(control), valor});
        }
    }

    qint32 raza(const QString& nombre)
    {
        // The short name is the first three letters, so Merino is stored as "Mer", the form the
        // inventory workbook shows.
        sql("INSERT INTO Razas (Nombre, NombreCorto) VALUES (?, ?)", {nombre, nombre.left(3)});
        // The id is that of the connection's latest insert, so it must be read before any other
        // INSERT runs.
        return qint32(finca->conexion()->lastInsertRowId());
    }

    void pureza(qint32 id, qint32 idRaza, double num, double den)
    {
        sql("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, ?, ?)", {id, idRaza, num, den});
    }

    // Sexo -1 female, 0 male, Null unknown.
    qint32 animal(const QString& nombre, const char* nacimiento, const QVariant& sexo, bool presente,
                  qint32 madre = 0, qint32 padre = 0, const QVariant& chip = {})
    {
        // Presence is stored as -1 or 0. An unnamed parent is stored as 0 rather than Null, while
        // a chip not given is Null, which the tests tell apart from an empty text.
        sql("INSERT INTO Animales (Nombre, Nacimiento, Sexo, Presente, EsPajilla, IDMadre, IDPadre, NumeroMicrochip) "
            "VALUES (?, ?, ?, ?, 0, ?, ?, ?)",
            {nombre, QString::fromLatin1(nacimiento), sexo, presente ? -1 : 0, madre, padre, chip});
        return qint32(finca->conexion()->lastInsertRowId());
    }

    // A new object on each call: what is filled or ticked lives in the table, so ticks made
    // through SQL show in the next read.
    CSeleccionIlvo seleccion() { return CSeleccionIlvo(finca->conexion()); }
    // The date passed is the same day the clock is pinned to.
    void llenar(int asociacion = 0) { seleccion().Llenar(asociacion, QDate(2024, 6, 1)); }

    qint32 merino = 0, rey = 0, luna = 0, lucera = 0;
};
