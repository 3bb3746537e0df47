/*
 * Exercises moving animals from the fixture's farm into a second farm file. The drop tests create
 * animals, open a copied template as the destination with AbrirDestino, then send batches through
 * Soltar and check the count, the paddock lists or the notices. A recording view takes notices and
 * progress, and name questions get a fixed answer, so no window is needed. AbrirDestino has to
 * succeed before a drop, hence the assert on its empty result. The last test needs no farm, as the
 * key parser is static.
 */
#include "farmfile/ControlTransferencia.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

using namespace basTransferenciaAnimal;
using fincaprueba::D;

namespace {

// Answers with a default-constructed reply whatever the names are, and declines to extend it to
// later animals, so a drop runs without a user.
class PreguntaMisma : public PreguntaNombres {
public:
    RespuestaNombre Preguntar(const QString&, const QString&, db::Connection&) override { return {}; }
    bool AceptarPosteriores() const override { return false; }
};

class VistaGuion : public VistaTransferencia {
public:
    QStringList avisos;
    int pitidos = 0;
    // Starting at -1 tells a Progreso that was never called from one that reported 0. Only the
    // last call is kept.
    int valor = -1, maximo = -1;
    void Advertir(const QString& texto, bool pitido) override
    {
        avisos << texto;
        pitidos += pitido ? 1 : 0;
    }
    void Progreso(int v, int m) override
    {
        valor = v;
        maximo = m;
    }
};

class ControlTransferenciaTest : public fincaprueba::FincaAnimales {
protected:
    // As a fixture member it outlives the control that each test body builds on it.
    PreguntaMisma pregunta;
};

TEST_F(ControlTransferenciaTest, UnaSoltadaConRechazosYSusTotales)
{
    for (int id = 1; id <= 5; ++id)
        animal(id, QStringLiteral("Oveja%1").arg(id), true, D("2021-01-01"));
    // The later exit stands in the animal's own row only (as an import leaves it).
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-01-20' WHERE IDAnimal = 4"));
    ControlTransferencia control(con(), pregunta);
    ASSERT_EQ(control.AbrirDestino(fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin")), FarmHandles::farmKey()), QString());
    EXPECT_EQ(control.NombreDestino(), "Norte");

    VistaGuion vista;
    const QDate fecha = D("2024-01-10");
    // With the drop dated 2024-01-10, animal 2 carries that same day, animal 4 has an exit on
    // 2024-01-20 and animal 5 carries 2024-02-01, so these three are turned away. Animals 1 and 3
    // carry earlier dates and pass.
    const int hechos = control.Soltar({{1, D("2023-01-01")}, {2, fecha}, {3, D("2023-06-01")}, {4, D("2023-01-01")}, {5, D("2024-02-01")}},
                                      ControlTransferencia::Destino::Potrero, 3, fecha, QStringLiteral("G-1"), vista);
    EXPECT_EQ(hechos, 2);
    // Progress ends at 5 of 5: rejected animals advance it too.
    EXPECT_EQ(vista.valor, 5);
    EXPECT_EQ(vista.maximo, 5);
    // Three notices but two beeps, so the view has to honour the flag given with each one.
    EXPECT_EQ(vista.pitidos, 2);
    // One notice per rejected animal, in drop order: 2, 4, 5. The texts are compared exactly, line
    // breaks included.
    EXPECT_EQ(vista.avisos,
              (QStringList{QStringLiteral("No se permite entrar y sacar un animal el mísmo día"),
                           QStringLiteral("No se permite trasladar un animal que tiene una fecha \r\nde salida superior a la fecha de "
                                          "traslado actual"),
                           QStringLiteral("No se permite trasladar un animal cuya ultima fecha \r\nde traslado es superior a la fecha de "
                                          "traslado actual")}));
    // The figure after Potreros counts animals, not paddocks: both went to paddock 3 and it still
    // reads 2.
    EXPECT_EQ(control.TextoTotales(), "Total animales transferidos: 2 - Potreros: 2 - Grupos: 0");

    // Undo one: it leaves the list and comes back.
    const QString guid = control.Potreros().at(3).front().guid;
    EXPECT_TRUE(control.Deshacer({guid}).isEmpty());
    EXPECT_EQ(control.TextoTotales(), "Total animales transferidos: 1 - Potreros: 1 - Grupos: 0");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 1")).toString(), "Oveja1");
}

// The root paddock lists every paddock's animals in the order the paddocks
// first took a drop, not by paddock number.
TEST_F(ControlTransferenciaTest, LasUbicacionesQuedanEnElOrdenDeSuPrimeraSoltada)
{
    for (int id = 1; id <= 3; ++id)
        animal(id, QStringLiteral("Oveja%1").arg(id), true, D("2021-01-01"));
    ControlTransferencia control(con(), pregunta);
    ASSERT_EQ(control.AbrirDestino(fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin")), FarmHandles::farmKey()), QString());
    VistaGuion vista;
    const QDate fecha = D("2024-01-10");
    // Three separate drops: animal 3 joins the entry that animal 1 opened for paddock 5 instead of
    // starting another.
    for (const auto& [animal, potrero] : {std::pair{1, 5}, {2, 2}, {3, 5}})
        ASSERT_EQ(control.Soltar({{animal, D("2023-01-01")}}, ControlTransferencia::Destino::Potrero, potrero, fecha, {}, vista), 1);
    std::vector<qint32> orden;
    std::vector<qint32> animales;
    for (const auto& [potrero, lista] : control.Potreros()) {
        orden.push_back(potrero);
        for (const AnimalTransferido& t : lista)
            animales.push_back(t.idOrigen);
    }
    // Sorting by paddock number would give 2, 5 and the animals 2, 1, 3.
    EXPECT_EQ(orden, (std::vector<qint32>{5, 2}));
    EXPECT_EQ(animales, (std::vector<qint32>{1, 3, 2}));
}

TEST_F(ControlTransferenciaTest, DestinosRechazadosAntesDeSoltar)
{
    ControlTransferencia control(con(), pregunta);
    // Refusals that can be foreseen come back as text to show; an empty string means the
    // destination is open.
    EXPECT_EQ(control.AbrirDestino(m_ruta, FarmHandles::farmKey()), "La finca destino es la misma finca abierta.");
    EXPECT_EQ(control.AbrirDestino(QStringLiteral("/no/existe/Sur.fin"), FarmHandles::farmKey()), "No se pudo abrir la finca destino.");
    const QString vieja = fincaprueba::copiarPlantilla(QStringLiteral("Vieja.fin"));
    fincaprueba::abrir(vieja)->execute(QStringLiteral("DROP TABLE TransferenciaFinca"));
    EXPECT_EQ(control.AbrirDestino(vieja, FarmHandles::farmKey()), "La finca destino no tiene la tabla TransferenciaFinca.");
    // A refused file must not stay behind as the destination.
    EXPECT_FALSE(control.destino());
    // A file that is there but does not open raises its reason for the caller's trap.
    const QString malo = testenv::newTempDir() + QStringLiteral("/Malo.fin");
    {
        QFile f(malo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una finca");
    }
    EXPECT_THROW(control.AbrirDestino(malo, FarmHandles::farmKey()), db::Error);
    EXPECT_FALSE(control.destino());
}

// An animal the destination refuses goes to the central handler, and the
// drop tells it no second time; one that cannot even start is still told.
TEST_F(ControlTransferenciaTest, UnFalloDelManejadorNoSeDiceOtraVez)
{
    animal(1, QStringLiteral("Oveja1"), true, D("2021-01-01"));
    animal(2, QStringLiteral("Oveja2"), true, D("2021-01-01"));
    const QString norte = fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin"));
    // The trigger refuses by name, so the failure arises inside the destination's insert for
    // animal 1 alone.
    fincaprueba::abrir(norte)->execute(QStringLiteral(
        "CREATE TRIGGER rechazo BEFORE INSERT ON Animales WHEN NEW.Nombre = 'Oveja1' "
        "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    ControlTransferencia control(con(), pregunta);
    ASSERT_EQ(control.AbrirDestino(norte, FarmHandles::farmKey()), QString());
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    VistaGuion vista;
    const QDate fecha = D("2024-01-10");
    // Animal 3 was never created. Animal 2 comes last on purpose: its success, the 1 returned,
    // shows that the batch goes on after both failures.
    EXPECT_EQ(control.Soltar({{1, D("2023-01-01")}, {3, D("2023-01-01")}, {2, D("2023-01-01")}},
                             ControlTransferencia::Destino::Potrero, 3, fecha, QString(), vista),
              1);
    // Trapped once, for animal 1; animal 3 goes to the view instead.
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("basTransferenciaAnimal.Transferencia")});
    ASSERT_EQ(vista.avisos.size(), 1);
    EXPECT_FALSE(vista.avisos[0].contains(QStringLiteral("Oveja1")));
    EXPECT_TRUE(vista.avisos[0].contains(QStringLiteral("El animal no existe en la finca origen."))) << vista.avisos[0].toStdString();
}

TEST(ControlTransferenciaClaves, TodosLosDigitos)
{
    // Everything after the leading letter is the number, whatever its length: k007 gives 7, and
    // k1234 and k99999 would expose a parser that stops at three digits.
    for (auto [clave, numero] : {std::pair{"k007", 7}, {"k1234", 1234}, {"k0", 0}, {"k99999", 99999}})
        EXPECT_EQ(ControlTransferencia::NumeroDeClave(QString::fromLatin1(clave)), numero) << clave;
}

}  // namespace
