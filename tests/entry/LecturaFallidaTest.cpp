// A read that fails is a failure its caller sees, never "no data": an
// owner's loader answers false on a file it cannot read and true on one
// that merely has no row, and a save whose checks could not read the
// history they stand on refuses, leaving nothing of itself in the file.

#include "support/FincaPrueba.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "entry/basRegistroMultiple.h"
#include "records/CAnimalRaza.h"
#include "records/CCalorServicio.h"
#include "records/CControlLechero.h"
#include "records/CListaGrupo.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CPesaje.h"
#include "records/CSalidaAnimal.h"
#include "records/CSecado.h"

#include <functional>

using namespace fincaprueba;
using registromultiple::Marco;
using registromultiple::MarcosRegistro;

namespace {

constexpr qint32 kOveja = 10;
// Later than each event that SetUp records, so the whole history lies in its past. The records
// that take their date as text receive the same day as "01/06/2022".
const QDate kHoy(2022, 6, 1);

class LecturaFallida : public FincaRegistros {
protected:
    void SetUp() override
    {
        // The base class goes first, since the helpers below write to the farm it prepares.
        FincaRegistros::SetUp();
        animal(kOveja, true);
        // The multiple-record case below passes this same name together with the animal's number.
        sql(QStringLiteral("UPDATE Animales SET Nombre = 'Oveja1' WHERE IDAnimal = ?"), {kOveja});
        parto(kOveja, 1, QDate(2022, 1, 10));
        servicio(kOveja, QDate(2022, 3, 1));
        palpacion(kOveja, QDate(2022, 4, 1), 30);
        // CControlLechero::Init is asked for this very day, 15/01/2022, so on the readable file it
        // has a row to find.
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 14, -1)"),
            {kOveja, QDate(2022, 1, 15)});
        // Installed after the seeding, so the list starts with what the test itself causes. It
        // captures this fixture, which is why TearDown removes it before the members are
        // destroyed.
        ControlErrores::setObservador([this](long, const QString& procedimiento, const QString& modulo) {
            informados << modulo + u'.' + procedimiento;
        });
    }
    void TearDown() override
    {
        ControlErrores::setObservador(nullptr);
        FincaRegistros::TearDown();
    }
    // Only the first ten characters of Fecha are compared, so a time stored after the date does
    // not hide a row. SetUp records nothing on kHoy, so any row counted here was written by the
    // save under test.
    qint64 delDia(const QString& tabla)
    {
        return cuenta(tabla, QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?"), {kOveja, db::dateText(kHoy)});
    }

    // Boxes take their default answer (go on): the reads then did not run.
    Dialogos::ScriptedDialogService dialogos;
    // Declared after the service whose address it takes, and so destroyed before it.
    Dialogos::ServicioInstalado instalado{&dialogos};
    QStringList informados;
};

TEST_F(LecturaFallida, UnCargadorDiceFalsoSiNoPudoLeerYVerdaderoSiNoHabiaFila)
{
    struct Caso {
        const char* nombre;
        const char* modulo;  // under which the failure reaches the handler
        std::function<bool(db::Connection&)> cargar;
    };
    // SetUp records a calving, a service, a palpation and a milk control, but no weighing,
    // drying-off or exit. The readable file thus covers both a row found and no row, and both must
    // answer true.
    const Caso casos[] = {
        {"CParto::BuscarUltimoParto", "CParto",
         [](db::Connection& c) { return CParto(c).BuscarUltimoParto(kOveja, kHoy); }},
        {"CPesaje::Init", "CPesaje", [](db::Connection& c) { return CPesaje(c).Init(kOveja, kHoy); }},
        {"CPalpacion::ObtenerUltimaPalpacion", "CPALPACIONES",
         [](db::Connection& c) { return CPalpacion(c).ObtenerUltimaPalpacion(kOveja, QStringLiteral("01/06/2022")); }},
        // Its first read is the last calving, under the calving record's own member.
        {"CCalorServicio::ObtenerUltimoServicio", "CParto",
         [](db::Connection& c) { return CCalorServicio(c).ObtenerUltimoServicio(kOveja, QStringLiteral("01/06/2022")); }},
        {"CControlLechero::Init", "CCONTROLLECHERO",
         [](db::Connection& c) { return CControlLechero(c).Init(kOveja, QStringLiteral("15/01/2022")); }},
        {"CSecado::Init", "CSECADO", [](db::Connection& c) { return CSecado(c).Init(kOveja, QStringLiteral("01/06/2022")); }},
        {"CSalidaAnimal::Init", "CSalidaAnimal", [](db::Connection& c) { return CSalidaAnimal(c).Init(kOveja); }},
        {"CListaGrupo::Init", "CLISTAGRUPO", [](db::Connection& c) { return CListaGrupo(c).Init(5); }},
        {"CAnimalRaza::Init", "CRAZAANIMALES", [](db::Connection& c) { return CAnimalRaza(c).Init(kOveja); }},
    };
    // A second copy of the template, opened and then closed: the connection object still exists,
    // but no query on it can succeed.
    const auto cerrada = abrir(copiarPlantilla(QStringLiteral("cerrada.fin")));
    cerrada->close();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptied for each loader, so that a report from an earlier one is not taken for its own.
        informados.clear();
        EXPECT_TRUE(c.cargar(*finca->conexion()));
        EXPECT_TRUE(informados.isEmpty()) << informados.join(u' ').toStdString();
        EXPECT_FALSE(c.cargar(*cerrada));
        // This must stop the test, because front() on an empty list is not allowed.
        ASSERT_FALSE(informados.isEmpty());
        // Only the first report is checked, as further ones may follow it. The dot ends the module
        // name, so "CParto" cannot match a longer name that starts the same way.
        EXPECT_TRUE(informados.front().startsWith(QString::fromLatin1(c.modulo) + u'.'))
            << informados.join(u' ').toStdString();
    }
}

TEST_F(LecturaFallida, UnGuardadoCuyaHistoriaNoSePudoLeerNoEscribeNada)
{
    struct Caso {
        const char* nombre;
        const char* tabla;  // the table its checks read, renamed away
        std::function<bool(db::Connection&)> guardar;
        const char* escrita;  // the table the save would have written
    };
    const Caso casos[] = {
        {"secado del registro multiple", "Partos",
         [](db::Connection& c) {
             basRegistroMultiple modulo(c.shared_from_this());
             modulo.IDAnimalActual = kOveja;
             modulo.NombreAnimalActual = QStringLiteral("Oveja1");
             modulo.RegistroPendiente = true;
             MarcosRegistro m;
             m.fecha = kHoy;
             // Drying-off is the only frame switched on, so Secado is the table to look at
             // afterwards.
             m.activar(Marco::Secado);
             m.litrosSecado = QStringLiteral("2");
             return modulo.GrabarRegistro(m);
         },
         "Secado"},
        {"CPalpacion::Guardar", "Partos",
         [](db::Connection& c) {
             CPalpacion p(c);
             p.IDAnimal = kOveja;
             p.Fecha = QStringLiteral("01/06/2022");
             p.DiasGestacion = 20;
             return p.Guardar(false);
         },
         "Palpaciones"},
        {"CCalorServicio::Guardar", "Palpaciones",
         [](db::Connection& c) {
             CCalorServicio s(c);
             s.IDAnimal = kOveja;
             s.Fecha = QStringLiteral("01/06/2022");
             s.EsServicio = true;
             s.IDTipoServicio = 4;
             return s.Guardar(false, true);
         },
         "CaloresServicios"},
        {"CControlLechero::Guardar", "Partos",
         [](db::Connection& c) {
             CControlLechero l(c);
             l.IDAnimal = kOveja;
             l.Fecha = QStringLiteral("01/06/2022");
             l.Litros = 3;
             // The result is turned round for the refusal's wording: true, which fails the test,
             // comes from a save that went through and also from a refusal whose text lacks "No se
             // pudo leer". Only a refusal with those words gives false.
             return l.Guardar(false) || !l.Error.contains(QStringLiteral("No se pudo leer"));
         },
         "ControlLechero"},
        {"CSecado::ValidarSecado", "Partos",
         [](db::Connection& c) {
             CSecado s(c);
             s.IDAnimal = kOveja;
             s.Fecha = QStringLiteral("01/06/2022");
             // The save runs only if the check passes by mistake; it would then leave a row in
             // Secado for the count below to find.
             return s.ValidarSecado() && s.Guardar();
         },
         "Secado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tabla = QString::fromLatin1(c.tabla);
        // Only the table that is read goes missing. The connection stays open and the table to be
        // written stays in place, so a save that ignored the failed read could still write its
        // row. The name is put in with arg() because SQL cannot bind a table name.
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO Apartada").arg(tabla));
        informados.clear();
        EXPECT_FALSE(c.guardar(*finca->conexion()));
        EXPECT_FALSE(informados.isEmpty()) << "the failed read reached the handler";
        EXPECT_EQ(delDia(QString::fromLatin1(c.escrita)), 0);
        // The checks above are EXPECT, so this line runs even when one fails. Without it the next
        // case would find neither its table nor the name Apartada free.
        sql(QStringLiteral("ALTER TABLE Apartada RENAME TO %1").arg(tabla));
    }
}

// A service whose checks could not read the female's calvings or pregnancy
// checks is refused in the service's own words.
TEST_F(LecturaFallida, UnServicioSinHistoriaLeidaDiceErrorValidandoServicio)
{
    // One table is hidden at a time and restored before the next, so each failed read must be
    // enough by itself to refuse the service.
    for (const char* tabla : {"Partos", "Palpaciones"}) {
        SCOPED_TRACE(tabla);
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO Apartada").arg(QLatin1String(tabla)));
        CCalorServicio s(*finca->conexion());
        s.IDAnimal = kOveja;
        s.Fecha = QStringLiteral("01/06/2022");
        s.EsServicio = true;
        s.IDTipoServicio = 4;
        // The whole text is compared: no other complaint may be joined to this one.
        EXPECT_EQ(s.ValidarServicio(false), QStringLiteral("Error validando servicio.\r\n"));
        sql(QStringLiteral("ALTER TABLE Apartada RENAME TO %1").arg(QLatin1String(tabla)));
    }
}

}  // namespace
