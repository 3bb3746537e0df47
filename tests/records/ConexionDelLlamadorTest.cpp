// The owners work on the connection their caller gives them: a write made
// through an owner lands in the caller's file, inside the caller's
// transaction, so a rollback leaves nothing of it, and the open farm is
// never touched.

#include "support/FincaPrueba.h"
#include "farmfile/VolcadoFinca.h"

#include "records/CAnimal.h"
#include "records/CAnimalEntrada.h"
#include "records/CAnimalRaza.h"
#include "records/CCalorServicio.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CDestete.h"
#include "records/CGrupoAnimal.h"
#include "records/CIdentificacion.h"
#include "records/CListaGrupo.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CPesaje.h"
#include "records/CSalidaAnimal.h"
#include "records/CSecado.h"
#include "records/CTrazabilidad.h"

#include <functional>

using namespace fincaprueba;

namespace {

// Holds a second farm file beside the open one. The owners get only the second connection, so a
// look-up or a write that went to the open farm would miss the rows seeded here or change the open
// farm's dump.
class ConexionDelLlamador : public FincaRegistros {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the second connection lives
        // wholly within it.
        FincaRegistros::SetUp();
        otra = abrir(copiarPlantilla(QStringLiteral("otra.fin")));
        // A female with a calving and a check, a group of each kind, a service
        // to delete: what the owners' checks look for, in the other file only.
        for (const char* s : {
                 "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Presente) VALUES (1, 'Luna', -1, '2019-01-01', -1)",
                 "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (1, 1, '2022-01-10', 0)",
                 "INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (1, 'Luna', 'E-1')",
                 "INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (5, 'Lote')",
                 "INSERT INTO ListaGrupo (IDGrupo, Descripcion, EsGrupoMaquinaOrdeno) VALUES (6, 'Sala A', -1), (7, 'Sala B', -1)",
                 "INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, GuidGrupoAnimal) VALUES (6, 1, '2022-02-01', '{6F1C2A02-0000-4D31-9A40-0000000000C6}')",
                 "INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDTipoServicio, GuidCalorServicio) "
                 "VALUES (1, '2022-02-20', -1, 4, '{6F1C2A02-0000-4D31-9A40-0000000000C1}')",
             })
            otra->execute(QString::fromLatin1(s));
    }
    void TearDown() override
    {
        // Lets go of the second file before the base fixture is taken down.
        otra.reset();
        FincaRegistros::TearDown();
    }

    // Shared, because db::Transaction takes the pointer itself, while the owners take a plain
    // reference to the connection.
    std::shared_ptr<db::Connection> otra;
};

TEST_F(ConexionDelLlamador, UnaTransaccionDeshechaNoDejaNadaDeCadaPropietario)
{
    struct Caso {
        const char* nombre;
        // Returns whether the owner accepted the write, in some cases joined with a value the
        // owner had to work out. False ends the whole test, so the cases after it do not run.
        std::function<bool(db::Connection&)> escribir;
        const char* escrito;  // counts, inside the transaction, what the write left
    };
    // The cases run in this order on one file. Each one relies on the rollback before it:
    // EliminarAnimalesGrupo, for one, needs the group 6 row that GuardarMaquinaOrdeno has just
    // worked on to be back as seeded.
    const Caso casos[] = {
        {"CSecado::Guardar",
         [](db::Connection& c) {
             CSecado s(c);
             s.IDAnimal = 1;
             s.Fecha = QStringLiteral("01/05/2022");
             // ValidarSecado has to run first, as it fills DiasLactancia. From the calving on
             // 2022-01-10 to 2022-05-01 there are 21 + 28 + 31 + 30 + 1 = 111 days. That calving
             // is seeded in the second file, so the figure shows that the look-up read the
             // caller's connection.
             return s.ValidarSecado() && s.DiasLactancia == 111 && s.Guardar();
         },
         "SELECT COUNT(*) FROM Secado WHERE IDAnimal = 1 AND DiasLactancia = 111"},
        {"CCalorServicio::Guardar",
         [](db::Connection& c) {
             CCalorServicio s(c);
             s.IDAnimal = 1;
             s.Fecha = QStringLiteral("01/05/2022");
             s.EsServicio = true;
             s.IDTipoServicio = 4;
             // The count asks for the new day because the seeded service of 2022-02-20 is already
             // there for this animal. It also shows that the text date is read as day/month/year.
             return s.Guardar(false, true);
         },
         "SELECT COUNT(*) FROM CaloresServicios WHERE IDAnimal = 1 AND date(Fecha) = '2022-05-01'"},
        {"CCalorServicio::EliminarDesdeGuid",
         [](db::Connection& c) { return CCalorServicio(c).EliminarDesdeGuid(QStringLiteral("{6F1C2A02-0000-4D31-9A40-0000000000C1}")); },
         "SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'CaloresServicios'"},
        {"CGrupoAnimal::GuardarValidando",
         [](db::Connection& c) {
             CGrupoAnimal g(c);
             g.IDAnimal = 1;
             g.IDGrupo = 5;
             g.FechaEntrada = QStringLiteral("01/05/2022");
             // GuardarValidando answers with a message, and an empty one means that the row was
             // saved.
             return g.GuardarValidando().isEmpty();
         },
         "SELECT COUNT(*) FROM Grupos WHERE IDGrupo = 5"},
        {"CGrupoAnimal::GuardarMaquinaOrdeno",
         [](db::Connection& c) {
             CGrupoAnimal g(c);
             g.IDAnimal = 1;
             g.IDGrupo = 7;
             g.FechaEntrada = QStringLiteral("01/05/2022");
             // The animal is in milking group 6 with no exit date, so saving it in group 7 is a
             // move. The count takes in both traces of it: the new row in 7 and the exit date on
             // the row in 6.
             return g.GuardarMaquinaOrdeno();
         },
         "SELECT COUNT(*) FROM Grupos WHERE IDGrupo = 7 OR (IDGrupo = 6 AND FechaSalida IS NOT NULL)"},
        {"CGrupoAnimal::EliminarAnimalesGrupo",
         [](db::Connection& c) { return CGrupoAnimal(c).EliminarAnimalesGrupo(6); },
         "SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'Grupos'"},
        {"CListaGrupo::Guardar",
         [](db::Connection& c) {
             CListaGrupo g(c);
             // No IDGrupo is given here, so the count finds the new group by its description.
             g.Descripcion = QStringLiteral("Nuevo");
             return g.Guardar();
         },
         "SELECT COUNT(*) FROM ListaGrupo WHERE Descripcion = 'Nuevo'"},
        {"CListaGrupo::EliminarGrupo",
         [](db::Connection& c) { return CListaGrupo(c).EliminarGrupo(6); },
         "SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla IN ('ListaGrupo', 'Grupos')"},
        {"CPalpacion::Guardar",
         [](db::Connection& c) {
             CPalpacion p(c);
             p.IDAnimal = 1;
             p.Fecha = QStringLiteral("01/05/2022");
             p.DiasGestacion = 30;
             return p.Guardar(false);
         },
         "SELECT COUNT(*) FROM Palpaciones WHERE IDAnimal = 1"},
        {"CParto::Guardar",
         [](db::Connection& c) {
             CParto p(c);
             p.IDAnimal = 1;
             // Calving 1 is seeded, so this is the animal's next one.
             p.setNumParto(2);
             p.sFecha = QStringLiteral("20/05/2022");
             return p.Guardar();
         },
         "SELECT COUNT(*) FROM Partos WHERE IDAnimal = 1 AND IDParto = 2"},
        {"CPesaje::Guardar",
         [](db::Connection& c) {
             CPesaje p(c);
             p.IDAnimal = 1;
             p.Fecha = QStringLiteral("01/05/2022");
             p.Peso = 42.5;
             return p.Guardar();
         },
         "SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 1"},
        {"CControlLechero::Guardar",
         [](db::Connection& c) {
             CControlLechero l(c);
             l.IDAnimal = 1;
             l.Fecha = QStringLiteral("01/05/2022");
             l.Litros = 2.5;
             // EsPrimero is not set here: the owner works it out. The setup adds a calving but no
             // milk recording, so this one is the first of the lactation.
             return l.Guardar(false) && l.EsPrimero;
         },
         "SELECT COUNT(*) FROM ControlLechero WHERE IDAnimal = 1"},
        {"CCondicionCorporal::Guardar",
         [](db::Connection& c) {
             CCondicionCorporal k(c);
             k.IDAnimal = 1;
             k.Fecha = QStringLiteral("01/05/2022");
             k.Condicion = 3;
             return k.Guardar();
         },
         "SELECT COUNT(*) FROM CondicionCorporal WHERE IDAnimal = 1"},
        {"CDestete::Guardar",
         [](db::Connection& c) {
             CDestete d(c);
             d.IDAnimal = 1;
             d.Fecha = QStringLiteral("01/05/2022");
             d.idTipoDestete = 1;
             // Validar goes first, and a refusal there keeps Guardar from running.
             return d.Validar() && d.Guardar();
         },
         "SELECT COUNT(*) FROM Destetes WHERE IDAnimal = 1"},
        {"CAnimalEntrada::RegistraEntrada",
         [](db::Connection& c) { return CAnimalEntrada(c).RegistraEntrada(1, QStringLiteral("01/05/2022"), 3).isEmpty(); },
         "SELECT COUNT(*) FROM EntradaAnimales WHERE IDAnimal = 1"},
        {"CSalidaAnimal::GuardarSalidaPastoreo",
         [](db::Connection& c) {
             CSalidaAnimal s(c);
             s.IDAnimal = 1;
             s.Fecha = QStringLiteral("01/05/2022");
             s.Peso = 40;
             // The exit carries a weight, so the count adds the animal's rows in both
             // SalidaAnimales and Pesajes.
             return s.GuardarSalidaPastoreo();
         },
         "SELECT (SELECT COUNT(*) FROM SalidaAnimales WHERE IDAnimal = 1) + (SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 1)"},
        {"CIdentificacion::Guardar",
         [](db::Connection& c) {
             CIdentificacion i(c);
             // Animal 1 already has an identification row, so this case saves over an existing
             // row, and the count looks for the new transponder and not just for a row.
             i.Init(1);
             i.Transponder = QStringLiteral("985000");
             return i.Guardar();
         },
         "SELECT COUNT(*) FROM Identificacion WHERE Transponder = '985000'"},
        {"CAnimalRaza::Guardar",
         [](db::Connection& c) {
             CAnimalRaza r(c);
             r.IDAnimal = 1;
             // 1/1 in the first slot makes the animal wholly of breed 1.
             r.IDRaza[0] = 1;
             r.Num[0] = 1;
             r.Den[0] = 1;
             return r.Guardar();
         },
         "SELECT COUNT(*) FROM RazaAnimales WHERE IDAnimal = 1"},
        {"CTrazabilidad::Guardar",
         [](db::Connection& c) {
             CTrazabilidad t(c);
             t.IDAnimal = 1;
             t.NombreFinca = QStringLiteral("Otra");
             t.FechaEntrada = QStringLiteral("01/05/2022");
             return t.Guardar();
         },
         "SELECT COUNT(*) FROM Trazabilidad WHERE IDAnimal = 1"},
        {"CAnimal::AsignarGuionNombre",
         [](db::Connection& c) {
             // This one is static and its result is not checked, so the lambda returns true and
             // the count alone proves the write: 'Luna' must have become 'Luna-'.
             CAnimal::AsignarGuionNombre(c, 1);
             return true;
         },
         "SELECT COUNT(*) FROM Animales WHERE IDAnimal = 1 AND Nombre = 'Luna-'"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Both dumps are taken anew for each case, so a difference is reported under the case that
        // made it.
        const QString finca = volcado(*conexionAbierta());
        const QString antes = volcado(*otra);
        {
            // Never committed, so the end of this block rolls the write back, also when the ASSERT
            // below leaves early. The block must close before the dumps are compared.
            db::Transaction t(otra);
            ASSERT_TRUE(caso.escribir(*otra));
            // Read on the same connection, which sees its own uncommitted rows. Without this
            // check, a write that did nothing or went elsewhere could pass the comparison of this
            // file's dumps.
            EXPECT_GT(otra->scalar(QString::fromLatin1(caso.escrito)).toLongLong(), 0);
        }
        // The whole file is compared, so a row left in a table that the case does not name is
        // noticed too.
        EXPECT_EQ(volcado(*otra), antes);
        EXPECT_EQ(volcado(*conexionAbierta()), finca);
    }
}

}  // namespace
