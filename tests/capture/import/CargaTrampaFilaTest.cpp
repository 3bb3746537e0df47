// A statement of a row routine that the engine refuses, being no repeated
// event, goes to the handler under that routine: retry writes the row,
// going on or leaving leaves it not stored and the run ends with errors;
// the next rows load either way.

#include "capture/import/CargaControlLechero.h"
#include "capture/import/CargaDestete.h"
#include "capture/import/CargaPalpacion.h"
#include "capture/import/CargaServicio.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <functional>

using namespace importacion;
using namespace Qt::StringLiterals;

namespace {

class CargaTrampaFilaTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(u"INSERT INTO Animales (IDAnimal, Nombre, Presente, Sexo) VALUES "
                        "(1, 'Lola', -1, -1), (2, 'Nube', -1, -1), (20, 'Toro', -1, 0)"_s);
        finca->ejecutar(u"INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'), (2, 1, '2024-01-01')"_s);
        finca->ejecutar(u"DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"_s);
        finca->ejecutar(u"INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"_s);
    }
};

}  // namespace

TEST_F(CargaTrampaFilaTest, UnaSentenciaRechazadaVaAlManejadorDeSuRutina)
{
    using Cargar = std::function<ResultadoCarga(const ArchivoLeido&)>;
    struct Importacion {
        const char* tabla;
        QString rutina;
        QByteArray archivo;
        Cargar cargar;
    };
    const auto con = [] { return fincaprueba::conexionAbierta(); };
    const Importacion importaciones[] = {
        {"ControlLechero", u"frmCargaControlLechero.SalvarControlLechero"_s,
         "Nombre,Chip,Litros,Fecha\nLola,,2.5,01/03/2024\nNube,,3,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaControlLechero(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"Destetes", u"frmCargaDestete.SalvarDestete"_s,
         "Nombre,Chip,Fecha,Peso,Secar,Tipo\nLola,,01/03/2024,0,No,Natural\nNube,,01/03/2024,0,No,Natural\n",
         [&](const ArchivoLeido& a) { return CargaDestete(con()).Cargar(a, 0, {1, 2, 3, 4, 5, 6}, QDate()); }},
        {"Palpaciones", u"frmCargaPalpacion.SalvarPalpacion"_s,
         "Nombre,Chip,Dias,Fecha\nLola,,60,01/03/2024\nNube,,60,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaPalpacion(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"CaloresServicios", u"frmCargaServicio.SalvarServicio"_s,
         "Nombre,Chip,Toro,Fecha\nLola,,Toro,01/03/2024\nNube,,Toro,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaServicio(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
    };
    struct Respuesta {
        int respuesta;
        QString animales;  // whose rows were stored
        QString mensaje;
    };
    const Respuesta respuestas[] = {
        {ControlErrores::Reintentar, u"1,2"_s, kMensajeExito},
        {ControlErrores::Continuar, u"2"_s, kMensajeConErrores},
        {ControlErrores::Salir, u"2"_s, kMensajeConErrores},
    };
    for (const Importacion& imp : importaciones) {
        const QString tabla = QString::fromLatin1(imp.tabla);
        const ArchivoLeido a = LeerTexto(imp.archivo, u"fila.csv"_s);
        for (const Respuesta& r : respuestas) {
            SCOPED_TRACE(imp.tabla + std::to_string(r.respuesta));
            finca->ejecutar(u"DELETE FROM "_s + tabla);
            // The engine refuses the file's first write only (FAIL keeps the count).
            finca->ejecutar(u"CREATE TEMP TABLE Cuenta (n INTEGER)"_s);
            finca->ejecutar(u"INSERT INTO Cuenta VALUES (0)"_s);
            finca->ejecutar(u"CREATE TEMP TRIGGER Falla BEFORE INSERT ON main."_s + tabla +
                            u" BEGIN UPDATE Cuenta SET n = n + 1; "
                            "SELECT RAISE(FAIL, 'fallo inyectado') WHERE (SELECT n FROM Cuenta) = 1; END"_s);
            TrampaEscuchada trampa{r.respuesta};
            const ResultadoCarga res = imp.cargar(a);
            EXPECT_EQ(trampa.atrapados, QStringList{imp.rutina});
            EXPECT_TRUE(res.completa);
            EXPECT_EQ(res.mensaje, r.mensaje);
            EXPECT_TRUE(res.lineas.isEmpty()) << res.lineas.join(u'|').toStdString();
            EXPECT_EQ(finca->escalar(u"SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM "_s + tabla +
                                     u" ORDER BY IDAnimal)"_s)
                          .toString(),
                      r.animales);
            finca->ejecutar(u"DROP TRIGGER temp.Falla"_s);
            finca->ejecutar(u"DROP TABLE temp.Cuenta"_s);
        }
    }
}
