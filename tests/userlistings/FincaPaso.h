#pragma once

#include "listings/FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "userlistings/PasoCalculado.h"

#include <QStringList>

// A dated fixture farm (projection 2024-06-30, period from 2024-01-01,
// DiasGestacion 150, EdadAptaNovillas 12), its listing table built as the
// listing engine's builders build it, and the pass run over it.
class FincaPasoTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        parametro("DiasGestacion", "150");
        parametro("EdadAptaNovillas", "12");
        basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    }

    // Personalizado as a builder makes it: one row per listed animal, the
    // number as text, the name, each plain field's stored value as text and
    // "Calculado" under each computed name.
    void construir(const QStringList& calculadas, const QStringList& planas = {}, const QString& donde = "1")
    {
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        QStringList cols{"CAST(a.IDAnimal AS TEXT) AS Animal", "CAST(a.Nombre AS TEXT) AS [Animal ID]"};
        for (const QString& p : planas)
            cols << "CAST(a.[" + p + "] AS TEXT) AS [" + p + "]";
        for (const QString& c : calculadas)
            cols << "'Calculado' AS [" + c + "]";
        finca->ejecutar("CREATE TABLE Personalizado AS SELECT " + cols.join(", ") + " FROM Animales a WHERE " + donde +
                        " ORDER BY a.IDAnimal");
    }
    // A listing table written by hand: the animal first, then each column;
    // cells a row does not give hold "Calculado".
    void tabla(const QStringList& columnas, QList<QVariantList> filas)
    {
        for (QVariantList& f : filas)
            while (f.size() <= columnas.size())
                f << QStringLiteral("Calculado");
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        QStringList defs{"Animal TEXT"};
        for (const QString& c : columnas)
            defs << "[" + c + "] TEXT";
        finca->ejecutar("CREATE TABLE Personalizado (" + defs.join(", ") + ")");
        for (const QVariantList& f : filas)
            finca->ejecutar("INSERT INTO Personalizado VALUES (" + QStringList(f.size(), "?").join(", ") + ")", f);
    }
    void pasar() { personalizado::PasoCalculado().Calcular(*finca->conexion(), "Personalizado"); }
    // The cell of an animal's row.
    QString celda(qint32 animal, const QString& columna)
    {
        const QVariant v = finca->escalar("SELECT [" + columna + "] FROM Personalizado WHERE Animal = ?",
                                          {QString::number(animal)});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    void parto(qint32 madre, const QString& fecha, int numero, QVariant cria = {})
    {
        finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto, IDCria) VALUES (?, ?, ?, ?)",
                        {madre, fecha, numero, cria});
    }
    void padres(qint32 id, QVariant padre, QVariant madre)
    {
        finca->ejecutar("UPDATE Animales SET IDPadre = ?, IDMadre = ? WHERE IDAnimal = ?", {padre, madre, id});
    }
    void orejera(qint32 id, const QString& texto)
    {
        finca->ejecutar("INSERT INTO Identificacion (IDAnimal, Orejera) VALUES (?, ?)", {id, texto});
    }
};
