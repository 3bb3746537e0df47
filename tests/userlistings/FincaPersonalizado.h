#pragma once

#include "listings/FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "userlistings/CPersonalizado.h"
#include "utilities/basReportes.h"

#include <QList>
#include <QStringList>

// The flock every criterion is judged on, projection 2024-06-30, period
// from 2024-01-01:
//   H1 female born 2022-06-30, calved 2023-12-01, 60 days pregnant at
//      2024-04-10, 48 kg, in "Lote A" since 2024-01-01, "Ivermectina" on
//      2024-06-30;
//   H2 female born 2021-03-01, calved 2023-05-01, dried 2024-03-01, never
//      weighed, "Ivermectina" on 2024-07-01 (after the period);
//   H3 female born 2023-09-01, 30 kg on 2024-05-01 and 35 kg on 2024-07-05,
//      in "Lote A" until 2024-06-30;
//   M1 male born 2020-01-01, 80 kg on 2024-06-30;
//   M2 male born 2023-06-30, 25 kg, joined "Lote A" on 2024-06-30;
//   N  no sex, born 2023-01-01.
class FincaPersonalizadoTest : public FincaListadosTest {
public:
    struct Criterio {
        QString subsistema;
        QString item;
        int tipo;
        QString valor;
    };

protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
        h1 = animal("H1", true, QDate(2022, 6, 30));
        h2 = animal("H2", true, QDate(2021, 3, 1));
        h3 = animal("H3", true, QDate(2023, 9, 1));
        m1 = animal("M1", false, QDate(2020, 1, 1));
        m2 = animal("M2", false, QDate(2023, 6, 30));
        n = animal("N", std::nullopt, QDate(2023, 1, 1));
        parto(h1, QDate(2023, 12, 1));
        finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES (?, ?, 60, ?)",
                        {h1, QDate(2024, 4, 10), QDate(2024, 9, 10)});
        pesaje(h1, QDate(2024, 5, 1), 48);
        parto(h2, QDate(2023, 5, 1));
        finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {h2, QDate(2024, 3, 1)});
        pesaje(h3, QDate(2024, 5, 1), 30);
        pesaje(h3, QDate(2024, 7, 5), 35);
        pesaje(m1, QDate(2024, 6, 30), 80);
        pesaje(m2, QDate(2024, 5, 1), 25);
        finca->ejecutar("INSERT INTO ListaGrupo (Descripcion) VALUES ('Lote A')");
        const qint32 lote = qint32(finca->conexion()->lastInsertRowId());
        grupo(h1, lote, QDate(2024, 1, 1), {});
        grupo(h3, lote, QDate(2023, 10, 1), QDate(2024, 6, 30));
        grupo(m2, lote, QDate(2024, 6, 30), {});
        finca->ejecutar("INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES ('Ivermectina')");
        const qint32 iver = qint32(finca->conexion()->lastInsertRowId());
        finca->ejecutar("INSERT INTO Curativa (IDAnimal, Fecha, IDTratamiento) VALUES (?, ?, ?)", {h1, QDate(2024, 6, 30), iver});
        finca->ejecutar("INSERT INTO Curativa (IDAnimal, Fecha, IDTratamiento) VALUES (?, ?, ?)", {h2, QDate(2024, 7, 1), iver});
        finca->ejecutar("UPDATE Animales SET Presente = -1");
        motor = std::make_unique<personalizado::CPersonalizado>(finca->conexion());
    }

    void parto(qint32 id, QDate fecha)
    {
        finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, "
                        "(SELECT COUNT(*) + 1 FROM Partos WHERE IDAnimal = ?))",
                        {id, fecha, id});
    }
    void grupo(qint32 id, qint32 lote, QDate entrada, QDate salida)
    {
        finca->ejecutar("INSERT INTO Grupos (IDAnimal, IDGrupo, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                        {id, lote, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    }

    // Personalizado of the whole flock: Animal, Animal ID, Nombre.
    void listado()
    {
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDeCampos({{"Nombre", "a.Nombre", -1}}, true));
    }

    // The names Personalizado keeps after the criteria.
    QStringList quedan(const QList<Criterio>& criterios, bool invertir = false)
    {
        EXPECT_TRUE(basReportes::BorrarFiltro(*finca->conexion()));
        for (const Criterio& c : criterios)
            criterio(c.subsistema, c.item, c.tipo, c.valor);
        listado();
        basListados::estadoListado().bVerFiltro = true;
        basListados::estadoListado().bInvertirSeleccion = invertir;
        EXPECT_TRUE(motor->GenerarSeleccionados());
        EXPECT_TRUE(motor->FiltrarPersonalizado());
        QStringList r = columna("Personalizado", "\"Animal ID\"");
        r.sort();
        return r;
    }

    qint32 h1 = 0, h2 = 0, h3 = 0, m1 = 0, m2 = 0, n = 0;
    std::unique_ptr<personalizado::CPersonalizado> motor;
};
