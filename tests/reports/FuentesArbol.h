#pragma once
// An analysis tree's run with one of its sources made to fail: each read of
// the run and the store of its cells is one statement of the tree's trap,
// asked alone under the tree's name, module basInformes, step 0.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "support/TestEnv.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace informes {

struct FuenteCaida {
    const char* tabla;  // renamed away for the run; InformePorTiempo: its updates refused
    int respuesta;      // the handler's answer; a retry first puts the table back
    // Made in its place, for a table the selection engine also looks at:
    // the tree's own read fails on it, the engine's does not; its failure
    // is passed over without a box (no answer is given).
    const char* enSuLugar = nullptr;
    // Gone on past, the cells that differ from the clean table, where the
    // read gives what its table's rows alone do not (none: the table
    // computed with them gone).
    std::vector<std::pair<int, double>> cambian = {};
};

// The entry rows as the selection engine sees them (one per animal, so it
// reads none) without their day: the trees' own reads of them fail with a
// column the engine does not know (3061), which the central handler passes
// over in silence.
inline constexpr const char* kEntradasSinFecha =
    "CREATE TABLE EntradaAnimales (IDAnimal INTEGER); "
    "CREATE UNIQUE INDEX ix_EntradaAnimales_Prueba ON EntradaAnimales (IDAnimal);";

// Runs `arbol` (cells stored, page written to the path it is given) once per
// case. Tried again once the source is back, the run stores the clean
// table and writes the clean page; gone on past, it stores what `calcular`
// gives with the source's rows gone (the store gone on past: the cells stay
// as they were) and still writes its page; left, it throws with no page and
// the cells as they were. Every case asks the handler once.
inline void FuentesQueFallan(const std::shared_ptr<db::Connection>& c, const QString& procedimiento,
                             const std::vector<int>& filas, const std::function<void(const QString&)>& arbol,
                             const std::function<std::vector<double>()>& calcular,
                             const std::vector<FuenteCaida>& casos)
{
    QString enFilas;
    for (const int f : filas)
        enFilas += (enFilas.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(f);
    auto guardadas = [&] {
        std::vector<double> v;
        db::Statement st = c->prepare(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" IN (%1) "
                                                     "ORDER BY \"Número\"")
                                          .arg(enFilas));
        while (st.next())
            v.push_back(st.real(0));
        return v;
    };
    // The table computed with the rows of `tabla` gone (none: all of them).
    auto sinFilas = [&](const char* tabla) {
        db::Transaction t(c);
        if (tabla)
            c->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(tabla)));
        return calcular();
    };
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    const std::vector<double> limpia = sinFilas(nullptr);
    arbol(ruta);
    ASSERT_EQ(guardadas(), limpia);
    const QString paginaLimpia = leerPagina(ruta);

    const QString rechazo = QStringLiteral("CREATE TRIGGER RechazoPrueba BEFORE UPDATE ON InformePorTiempo "
                                           "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    const FuenteCaida* actual = nullptr;
    auto romper = [&](const QString& tabla) {
        c->execute(tabla == u"InformePorTiempo" ? rechazo
                                                : QStringLiteral("ALTER TABLE %1 RENAME TO Guardada").arg(tabla));
        if (actual->enSuLugar)
            c->executeScript(QString::fromUtf8(actual->enSuLugar));
    };
    auto reponer = [&](const QString& tabla) {
        if (actual->enSuLugar)
            c->execute(QStringLiteral("DROP TABLE %1").arg(tabla));
        c->execute(tabla == u"InformePorTiempo" ? QStringLiteral("DROP TRIGGER RechazoPrueba")
                                                : QStringLiteral("ALTER TABLE Guardada RENAME TO %1").arg(tabla));
    };
    QString restaurar;
    QStringList pasos;
    ControlErrores::setObservadorPaso([&](long n, const QString& p, const QString& m, int paso) {
        if (n == ControlErrores::Err::Registro || n == ControlErrores::Err::SinRegistroActual)
            return;
        pasos << QStringLiteral("%1 %2 %3").arg(p, m).arg(paso);
        if (!restaurar.isEmpty()) {
            reponer(restaurar);
            restaurar.clear();
        }
    });
    const QStringList unaVez{procedimiento + QStringLiteral(" basInformes 0")};
    for (const FuenteCaida& k : casos) {
        actual = &k;
        const QString tabla = QString::fromUtf8(k.tabla);
        const std::string caso = (tabla + u' ' + QString::number(k.respuesta)).toStdString();
        const bool guardada = k.respuesta == Dialogos::vbRetry ||
                              (k.respuesta == Dialogos::vbIgnore && tabla != u"InformePorTiempo");
        std::vector<double> esperada = k.respuesta == Dialogos::vbIgnore && guardada && k.cambian.empty()
                                           ? sinFilas(k.tabla)
                                           : limpia;
        for (const auto& [fila, valor] : k.cambian)
            esperada[size_t(std::find(filas.begin(), filas.end(), fila) - filas.begin())] = valor;
        if (k.respuesta == Dialogos::vbIgnore && guardada) {
            EXPECT_NE(esperada, limpia) << caso << ": the source changes nothing";
        }
        c->execute(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = -1 WHERE \"Número\" IN (%1)").arg(enFilas));
        const std::vector<double> antes = guardadas();
        ManejadorEscuchado manejador;
        if (!k.enSuLugar)
            manejador.responder(k.respuesta);
        pasos.clear();
        romper(tabla);
        if (k.respuesta == Dialogos::vbRetry)
            restaurar = tabla;
        QFile::remove(ruta);
        if (k.respuesta == Dialogos::vbAbort) {
            EXPECT_THROW(arbol(ruta), db::Error) << caso;
        } else {
            arbol(ruta);
        }
        if (k.respuesta != Dialogos::vbRetry)
            reponer(tabla);
        EXPECT_EQ(pasos, unaVez) << caso;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << caso;
        EXPECT_EQ(guardadas(), guardada ? esperada : antes) << caso;
        if (k.respuesta == Dialogos::vbAbort) {
            EXPECT_FALSE(QFile::exists(ruta)) << caso;
        } else if (k.respuesta == Dialogos::vbRetry) {
            EXPECT_EQ(leerPagina(ruta), paginaLimpia) << caso;
        } else {
            EXPECT_TRUE(QFile::exists(ruta)) << caso;
        }
    }
    ControlErrores::setObservadorPaso({});
}

// Column 1 of `filas` in a computed table.
inline std::vector<double> columnaUno(const TablaIndicadores& t, const std::vector<int>& filas)
{
    std::vector<double> v;
    for (const int f : filas)
        v.push_back(t.valor(f, 1));
    return v;
}

}  // namespace informes
