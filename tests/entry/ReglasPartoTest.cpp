// The birth and the pregnancy check as named rules, without a grid: the
// records each birth writes, the checks with each window's texts, the
// newborn's rows and the calving number read from the row's own dam.

#include "FilaPrueba.h"

#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "entry/DisenosEntrada.h"
#include "entry/GuardarEntrada.h"
#include "entry/ReglasPalpacion.h"
#include "entry/ReglasParto.h"
#include "core/CDatosFinca.h"
#include "records/CAnimal.h"

#include <QRegularExpression>

using namespace entradaprueba;
using ReglasParto::Cria;

namespace {

constexpr qint32 kMadre = 100;
const QDate kDia = D("2022-05-20");

class ReglasPartoTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(kMadre, true);
        servicio(kMadre, kDia.addDays(-150));
        c = basFunciones::ConexionFinca();
    }
    void TearDown() override
    {
        c.reset();
        EntradaPrueba::TearDown();
    }
    ReglasParto::Parto nacimiento(std::optional<int> tipo, std::vector<Cria> crias, long madre = kMadre)
    {
        return ReglasParto::Parto{kDia, madre, tipo, std::move(crias)};
    }
    std::vector<long> guardar(const ReglasParto::Parto& p, const std::optional<ReglasParto::DatosAborto>& aborto = {})
    {
        db::Transaction t(c);
        auto ids = ReglasParto::Guardar(*c, p, {aborto, {}, {}});
        t.commit();
        return ids;
    }
    std::optional<QString> revisar(const ReglasParto::Parto& p, const ReglasParto::Opciones& o = {})
    {
        auto r = ReglasParto::RevisarTipo(p, o);
        if (!r)
            r = ReglasParto::RevisarNueva(*c, p, o);
        return r ? std::optional<QString>(r->mensaje) : std::nullopt;
    }
    std::vector<int> diagnosticosMadre()
    {
        std::vector<int> r;
        db::Statement st = c->prepare(QStringLiteral("SELECT IDDiagnostico FROM Curativa WHERE IDAnimal = ? ORDER BY IDDiagnostico"));
        st.bind(1, qlonglong(kMadre));
        while (st.next())
            r.push_back(st.value(0).toInt());
        return r;
    }

    std::shared_ptr<db::Connection> c;
};

TEST_F(ReglasPartoTest, EachBirthWritesItsNewbornsAndTheDamsRecords)
{
    struct Caso {
        const char* nombre;
        int tipo;
        std::vector<Cria> crias;
        std::vector<bool> vivas;         // per slot: an animal was made
        std::vector<int> diagnosticos;   // the dam's treatments, sorted
        int abortos;
    };
    const std::vector<Caso> casos{
        {"viva y mortinato", 2, {{QStringLiteral("V1"), -1, 3.0}, {QString(), 4, {}}}, {true, false}, {21}, 0},
        {"momia y no presente", 2, {{QString(), 3, {}}, {QString(), 5, {}}}, {false, false}, {20}, 0},
        {"estado sin dar", 1, {{QStringLiteral("SinEstado"), {}, {}}}, {false}, {}, 0},
        {"trillizos vivos", 8, {{QStringLiteral("T1"), 0, {}}, {QStringLiteral("T2"), -1, {}}, {QStringLiteral("T3"), 0, 2.5}},
         {true, true, true}, {}, 0},
        {"aborto", 4, {}, {}, {19}, 1},
        {"retención", 6, {}, {}, {21}, 0},
        {"tipo 7", 7, {}, {}, {22}, 0},
        {"normal sin crías", 3, {}, {}, {}, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        sql(QStringLiteral("DELETE FROM Curativa"));
        sql(QStringLiteral("DELETE FROM Abortos"));
        const qint64 antes = cuenta(QStringLiteral("Animales"));
        const auto aborto = caso.tipo == 4 ? std::optional(ReglasParto::DatosAborto{60, QStringLiteral("Feto")}) : std::nullopt;
        const std::vector<long> ids = guardar(nacimiento(caso.tipo, caso.crias), aborto);
        ASSERT_EQ(ids.size(), caso.crias.size());
        int vivas = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(ids[i] > 0, caso.vivas[i]) << i;
            if (ids[i] > 0) {
                ++vivas;
                EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {qlonglong(ids[i])}).toString(),
                          caso.crias[i].nombre);
                EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {qlonglong(ids[i])}),
                          caso.crias[i].peso ? 1 : 0);
            }
        }
        EXPECT_EQ(cuenta(QStringLiteral("Animales")), antes + vivas);
        EXPECT_EQ(diagnosticosMadre(), caso.diagnosticos);
        EXPECT_EQ(cuenta(QStringLiteral("Abortos"), QStringLiteral("IDAnimal = ? AND EdadFeto = 60 AND Sexo IS NULL"), {kMadre}),
                  caso.abortos);
    }
}

// The grid's young take their dam's family as the family look-up gives it:
// as stored, blanks too, and the empty text when she has none.
TEST_F(ReglasPartoTest, TheGridsYoungTakeTheDamsFamilyOrTheEmptyText)
{
    struct Caso {
        qint32 madre;
        const char* familia;  // nullptr: none stored
    };
    const Caso casos[] = {{300, nullptr}, {500, "  "}, {700, "Lanas"}};  // apart: each newborn takes the next number
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.madre);
        animal(caso.madre, true);
        sql(QStringLiteral("UPDATE Animales SET Familia = ? WHERE IDAnimal = ?"),
            {caso.familia ? QVariant(QString::fromUtf8(caso.familia)) : QVariant(), caso.madre});
        const std::vector<long> ids =
            guardar(nacimiento(1, {{QStringLiteral("Hija%1").arg(caso.madre), -1, {}}}, caso.madre));
        ASSERT_EQ(ids.size(), 1u);
        const QVariant familia = uno(QStringLiteral("SELECT Familia FROM Animales WHERE IDAnimal = ?"), {qlonglong(ids[0])});
        EXPECT_FALSE(familia.isNull());
        EXPECT_EQ(familia.toString(), QString::fromUtf8(caso.familia ? caso.familia : ""));
    }
}

// The entry grid's birth and the entity's own newborn record leave the
// same rows (GUIDs and stamps aside), but for what the record's rule adds:
// the breeder, farm, place of birth and technician from the farm's data,
// the service and birth types, and the ear tag with the name. The newborn
// is named alone, so an animal of the flock left out of line stays as it
// was, and the dam's embryo transfers all go once the birth is whole.
TEST_F(ReglasPartoTest, BothBirthsShareTheirRowsAndTheRecordAddsItsOwnColumns)
{
    sql(QStringLiteral("INSERT INTO Paises (IDPais, Codigo, Nombre) VALUES (57, 'CO', 'Colombia')"));
    sql(QStringLiteral("INSERT INTO Departamentos (IDDepartamento, IDPais, NombreDepartamento) VALUES (5, 57, 'Antioquia')"));
    sql(QStringLiteral("INSERT INTO Municipios (IDMunicipio, IDDepartamento, NombreMunicipio) VALUES (615, 5, 'Rionegro')"));
    for (const auto& [control, valor] : {std::pair{"txtNomProp0", "Ana Pérez"}, std::pair{"txtNomFinca", "La Loma"},
                                         std::pair{"txtNomProp1", "Luis Gómez"}, std::pair{"cboPais", "Colombia (CO)"},
                                         std::pair{"cboDepto", "Antioquia"}, std::pair{"cboMpio", "Rionegro"}})
        CDatosFinca::Escribir(*c, QString::fromLatin1(control), QString::fromUtf8(valor));
    const QStringList propias{QStringLiteral("Criador"), QStringLiteral("FincaNacimiento"), QStringLiteral("IDPaisNacimiento"),
                              QStringLiteral("IDDepartamentoNacimiento"), QStringLiteral("IDMunicipioNacimiento"),
                              QStringLiteral("TecnicoRegistrador"), QStringLiteral("IDTipoServicio"),
                              QStringLiteral("IDTipoParto"), QStringLiteral("Orejera"),
                              // the ear tag is the farm's alternate identification here;
                              // the animal left out of line is read on its own below
                              QStringLiteral("NombreAlterno")};
    animal(101, true);  // a recipient of two transferred embryos
    animal(102, true);
    animal(103, true);
    sql(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, IDMadreGenetica, IDPadre, EdadEmbrion, Fecha, "
                       "GuidTransferenciaEmbrion) VALUES (101, 102, 900, 6, '2021-10-01', '{6F1C2A02-0000-4D31-9A40-0000000000E1}'), "
                       "(101, 103, 901, 7, '2021-12-20', '{6F1C2A02-0000-4D31-9A40-0000000000E2}')"));
    animal(104, false);  // out of line: no identification row
    sql(QStringLiteral("UPDATE Animales SET NombreAlterno = 'sin tocar' WHERE IDAnimal = 104"));
    parametro(QStringLiteral("IdentificacionAlterna"), QStringLiteral("2"));
    // Identification rows are compared apart: only the record's rule writes them.
    const QStringList tablas{QStringLiteral("Animales"), QStringLiteral("Partos"),
                             QStringLiteral("Pastoreo"), QStringLiteral("EntradaAnimales"), QStringLiteral("RazaAnimales"),
                             QStringLiteral("TransferenciaEmbriones"), QStringLiteral("RegistroEliminado"),
                             QStringLiteral("Curativa"), QStringLiteral("ParametrosVarios")};
    const auto filas = [&] {
        QString r;
        for (const QString& tabla : tablas) {
            db::Statement st = c->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabla));
            while (st.next()) {
                r += tabla;
                for (int i = 0; i < st.columnCount(); ++i) {
                    const QString col = st.columnName(i);
                    if (!col.startsWith(QLatin1String("Guid")) && col != QLatin1String("Creado") && col != QLatin1String("Modificado")
                        && !propias.contains(col))
                        r += u'|' + col + u'=' + st.value(i).toString();
                }
                r += u'\n';
            }
        }
        return r;
    };
    struct Caso {
        const char* nombre;
        long madre;
        int sexo;
    };
    const Caso casos[] = {{"hembra de madre servida", kMadre, -1}, {"macho de transferencia", 101, 0}, {"sin madre", 0, -1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString propiasDe = QStringLiteral(
            "SELECT a.Criador || '|' || a.FincaNacimiento || '|' || a.IDPaisNacimiento || '|' || a.IDDepartamentoNacimiento "
            "|| '|' || a.IDMunicipioNacimiento || '|' || a.TecnicoRegistrador || '|' || a.IDTipoServicio || '|' || a.IDTipoParto "
            "|| '|' || ifnull(i.Orejera, '-') FROM Animales a LEFT JOIN Identificacion i ON i.IDAnimal = a.IDAnimal "
            "WHERE a.Nombre = 'Cría'");
        const QString apartado = QStringLiteral("SELECT NombreAlterno FROM Animales WHERE IDAnimal = 104");
        const QString identificaciones = QStringLiteral("SELECT COUNT(*) FROM Identificacion WHERE IDAnimal IN "
                                                        "((SELECT IDAnimal FROM Animales WHERE Nombre = 'Cría'), 104)");
        QString rejilla, ventana, propiasRejilla, propiasVentana, apartadoRejilla, apartadoVentana;
        qint64 identRejilla = 0, identVentana = 0;
        {
            db::Transaction t(c);
            ReglasParto::Guardar(*c, nacimiento(1, {{QStringLiteral("Cría"), caso.sexo, {}}}, caso.madre));
            rejilla = filas();
            propiasRejilla = c->scalar(propiasDe).toString();
            apartadoRejilla = c->scalar(apartado).toString();
            identRejilla = c->scalar(identificaciones).toLongLong();
        }
        {
            db::Transaction t(c);
            QString nombre = QStringLiteral("Cría");
            long madre = caso.madre, padre = 0;
            ASSERT_GT(CAnimal().CrearFichaAnimal(nombre, caso.sexo, kDia, madre, padre, 1, 3), 0);
            ventana = filas();
            propiasVentana = c->scalar(propiasDe).toString();
            apartadoVentana = c->scalar(apartado).toString();
            identVentana = c->scalar(identificaciones).toLongLong();
        }
        EXPECT_TRUE(propiasRejilla.isEmpty()) << propiasRejilla.toStdString();  // the grid's rule writes none of them
        // Served by the straw-less sire 900 (not in the farm: present, 1); the
        // transferred embryo 3; no dam, no service: 4.
        const char* tipo = caso.madre == kMadre ? "1" : caso.madre == 101 ? "3" : "4";
        EXPECT_EQ(propiasVentana, QStringLiteral("Ana Pérez|La Loma|57|5|615|Luis Gómez|%1|3|Cría").arg(QLatin1String(tipo)));
        EXPECT_FALSE(rejilla.isEmpty());
        EXPECT_EQ(ventana, rejilla);
        // Only the record's rule writes the newborn's identification row and
        // runs the pass over the whole farm (the animal out of line gets its
        // row and its alternate name from it); the grid's writes neither.
        EXPECT_EQ(identRejilla, 0);
        EXPECT_EQ(apartadoRejilla, QStringLiteral("sin tocar"));
        EXPECT_EQ(identVentana, 2);
        EXPECT_NE(apartadoVentana, QStringLiteral("sin tocar"));
    }
}

// A birth of a dam whose transfers name no genetic dam is no birth from a
// transferred embryo: the record keeps those transfers.
TEST_F(ReglasPartoTest, RecordKeepsTransfersWithoutGeneticDam)
{
    sql(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, IDMadreGenetica, IDPadre, EdadEmbrion, Fecha, "
                       "GuidTransferenciaEmbrion) VALUES (100, NULL, 900, 6, '2021-10-01', "
                       "'{6F1C2A02-0000-4D31-9A40-0000000000E3}')"));
    QString nombre = QStringLiteral("Cría");
    long madre = kMadre, padre = 0;
    ASSERT_GT(CAnimal().CrearFichaAnimal(nombre, -1, kDia, madre, padre, 1, 3), 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM TransferenciaEmbriones WHERE IDAnimal = 100")).toInt(), 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 0);
    EXPECT_EQ(madre, kMadre);
}

// In the entry grid, the chute and the multi-event window any transfer of
// the dam makes the newborn the embryo's, one that names no genetic dam
// too: the transfer's sire and age, the dam as its recipient, no dam
// known, no service searched (the dam's service sire is 900); her
// transfers go.
TEST_F(ReglasPartoTest, TransferWithoutGeneticDamIsTheEmbryosInTheEventWindows)
{
    struct Caso {
        const char* nombre;
        ReglasParto::Opciones opciones;
    };
    const Caso casos[] = {{"rejilla", {}},
                          {"manga", ReglasParto::Opciones::Captura()},
                          {"registro múltiple", ReglasParto::Opciones::RegistroMultiple()}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        db::Transaction t(c);  // each case on the same flock
        sql(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, IDMadreGenetica, IDPadre, EdadEmbrion, Fecha, "
                           "GuidTransferenciaEmbrion) VALUES (100, NULL, 901, 6, '2021-12-20', "
                           "'{6F1C2A02-0000-4D31-9A40-0000000000E4}')"));
        const auto parto = nacimiento(1, {{QStringLiteral("Cría"), -1, {}}});
        EXPECT_FALSE(ReglasParto::PadreDeServicios(*c, parto, caso.opciones).has_value());
        const auto ids = ReglasParto::Guardar(*c, parto, {}, caso.opciones);
        ASSERT_EQ(ids.size(), 1u);
        ASSERT_GT(ids[0], 0);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT TransferenciaEmbrion || '|' || MadreReceptora || '|' || EdadEmbrion || '|' "
                                           "|| IDMadre || '|' || IDPadre FROM Animales WHERE IDAnimal = ?"),
                            {qlonglong(ids[0])})
                      .toString(),
                  QStringLiteral("-1|100|6|0|901"));
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM TransferenciaEmbriones WHERE IDAnimal = 100")).toInt(), 0);
    }
}

TEST_F(ReglasPartoTest, ChecksRefuseWithTheWindowsTexts)
{
    animal(101, true);
    parto(101, 1, kDia);
    ReglasParto::Opciones otraVentana;
    otraVentana.sinTipo = QStringLiteral("Seleccione el tipo de parto.");
    struct Caso {
        const char* nombre;
        ReglasParto::Parto parto;
        ReglasParto::Opciones opciones;
        std::optional<QString> mensaje;
    };
    const std::vector<Caso> casos{
        {"sin tipo", nacimiento(std::nullopt, {}), {}, QStringLiteral("Por favor ingrese el tipo de parto")},
        {"tipo 5", nacimiento(5, {}), {}, QStringLiteral("Por favor ingrese el tipo de parto")},
        {"tipo 5, texto de otra ventana", nacimiento(5, {}), otraVentana, QStringLiteral("Seleccione el tipo de parto.")},
        {"segundo parto del día", nacimiento(1, {{QStringLiteral("Otra"), 0, {}}}, 101), {},
         QStringLiteral("Ya existe un parto registrado en esta fecha.")},
        {"viva sin nombre", nacimiento(2, {{QStringLiteral("Bien"), 0, {}}, {QString(), -1, {}}}), {}, std::nullopt},
        {"viva de nombre en blanco", nacimiento(2, {{QStringLiteral("Bien"), 0, {}}, {QStringLiteral(" \t"), -1, {}}}), {},
         std::nullopt},
        {"nombre de la finca", nacimiento(1, {{QStringLiteral("A101"), 0, {}}}), {}, QStringLiteral("Nombre de cría repetido (A101)")},
        {"nombre repetido en el parto", nacimiento(2, {{QStringLiteral("Gema"), 0, {}}, {QStringLiteral("gema"), -1, {}}}), {},
         QStringLiteral("Nombre de cría repetido (gema)")},
        {"muerta sin nombre", nacimiento(2, {{QStringLiteral("Bien"), 0, {}}, {QString(), 4, {}}}), {}, std::nullopt},
        {"aborto", nacimiento(4, {}), {}, std::nullopt},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(revisar(caso.parto, caso.opciones), caso.mensaje) << caso.nombre;
}

TEST_F(ReglasPartoTest, NewbornRows)
{
    const QVariant raza = uno(QStringLiteral("SELECT MIN(IDRaza) FROM Razas"));
    ASSERT_FALSE(raza.isNull());
    sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, 1, 1)"), {kMadre, raza});
    struct Caso {
        const char* nombre;
        int sexo;
        std::optional<double> peso;
    };
    const Caso casos[] = {{"Hembra pesada", -1, 3.5}, {"Hembra sin peso", -1, {}}, {"Macho pesado", 0, 2.75}, {"Macho sin peso", 0, {}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const long id = guardar(nacimiento(1, {{QString::fromUtf8(caso.nombre), caso.sexo, caso.peso}})).at(0);
        ASSERT_GT(id, 0);
        const QVariantList n{qlonglong(id)};
        EXPECT_EQ(uno(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), n).toBool(), caso.sexo == -1);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), n).toLongLong(), kMadre);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), n).toLongLong(), 900);
        EXPECT_FALSE(uno(QStringLiteral("SELECT GuidAnimal FROM Animales WHERE IDAnimal = ?"), n).toString().isEmpty());
        EXPECT_FALSE(uno(QStringLiteral("SELECT Creado FROM Animales WHERE IDAnimal = ?"), n).isNull());
        EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 0"), n), caso.sexo == -1 ? 1 : 0);
        EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 1 AND FechaEntrada = ?"),
                         {qlonglong(id), kDia}),
                  1);
        EXPECT_EQ(cuenta(QStringLiteral("EntradaAnimales"),
                         QStringLiteral("IDAnimal = ? AND IDMotivoEntrada = 1 AND Origen = 'Nacimiento' AND GuidAnimalEntrada IS NOT NULL"),
                         n),
                  1);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDRaza1 FROM RazaAnimales WHERE IDAnimal = ?"), n), raza);
        if (caso.peso)
            EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND GuidPesaje IS NOT NULL"), n).toDouble(),
                             *caso.peso);
        else
            EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), n), 0);
    }
}

// Twins share their dam's service: the sire is asked about once per young,
// before the birth writes anything, and each answer holds for its young.
TEST_F(ReglasPartoTest, SireOffTheExpectedDateIsAskedOncePerYoung)
{
    const QString pregunta = QStringLiteral(
        "La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho del último servicio como Padre?");
    sql(QStringLiteral("DELETE FROM CaloresServicios"));
    servicio(kMadre, kDia.addDays(-170));
    dialogos.limpiar();
    responder(Dialogos::vbYes);
    responder(Dialogos::vbNo);
    FilaMemoria f(QStringLiteral("Partos"), 24);
    f.setValorCampo(QStringLiteral("Fecha"), kDia);
    f.setValorCampo(QStringLiteral("IDAnimal"), kMadre);
    f.setValorCampo(QStringLiteral("IDObservacion"), 2);
    for (int k = 1; k <= 2; ++k) {
        f.setValorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::Nombre, k), QStringLiteral("P-%1").arg(k));
        f.setValorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::Sexo, k), k == 1 ? -1 : 0);
    }
    ASSERT_FALSE(GuardarEntrada::AntesDeActualizar(f, vars));
    EXPECT_EQ(mensajes().count(pregunta), 2);
    const QVariant padres[] = {QVariant(900), QVariant(0)};
    for (int k = 1; k <= 2; ++k) {
        const QVariant id = f.valorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::ID, k));
        const QVariant sire = uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {id});
        // No sire is 0, never Null: a Null is no value to load the newborn with.
        EXPECT_EQ(sire.isNull() ? QVariant() : QVariant(sire.toInt()), padres[k - 1]) << k;
    }
}

// Without a gestation length the search counts it as 0 days: the dam's
// latest service before the birth (and 15 days on) is asked about, and Yes
// makes its male the sire.
TEST_F(ReglasPartoTest, WithoutAGestationLengthTheLatestServiceIsAskedAbout)
{
    const QString pregunta = QStringLiteral(
        "La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho del último servicio como Padre?");
    sql(QStringLiteral("DELETE FROM CaloresServicios"));
    sql(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    servicio(kMadre, kDia.addDays(-150));
    dialogos.limpiar();
    responder(Dialogos::vbYes);
    FilaMemoria f(QStringLiteral("Partos"), 24);
    f.setValorCampo(QStringLiteral("Fecha"), kDia);
    f.setValorCampo(QStringLiteral("IDAnimal"), kMadre);
    f.setValorCampo(QStringLiteral("IDObservacion"), 1);
    f.setValorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::Nombre, 1), QStringLiteral("P-1"));
    f.setValorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::Sexo, 1), -1);
    ASSERT_FALSE(GuardarEntrada::AntesDeActualizar(f, vars));
    EXPECT_EQ(mensajes().count(pregunta), 1) << mensajes().join(QStringLiteral(" | ")).toStdString();
    const QVariant id = f.valorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::ID, 1));
    EXPECT_EQ(uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {id}).toInt(), 900);
}

// A gestation length of 151.5 days: the search stops at G - 15 = 136.5
// taken to the even 136 days before the birth, so a service 137 days before
// is found; it lies within 15 days of the stored length, so no question.
TEST_F(ReglasPartoTest, AFractionalGestationLengthRoundsItsSearchHalfToEven)
{
    const QString pregunta = QStringLiteral(
        "La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho del último servicio como Padre?");
    sql(QStringLiteral("DELETE FROM CaloresServicios"));
    sql(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    sql(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '151.5')"));
    servicio(kMadre, kDia.addDays(-137));
    dialogos.limpiar();
    FilaMemoria f(QStringLiteral("Partos"), 24);
    f.setValorCampo(QStringLiteral("Fecha"), kDia);
    f.setValorCampo(QStringLiteral("IDAnimal"), kMadre);
    f.setValorCampo(QStringLiteral("IDObservacion"), 1);
    f.setValorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::Nombre, 1), QStringLiteral("P-1"));
    f.setValorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::Sexo, 1), -1);
    ASSERT_FALSE(GuardarEntrada::AntesDeActualizar(f, vars));
    EXPECT_EQ(mensajes().count(pregunta), 0) << mensajes().join(QStringLiteral(" | ")).toStdString();
    const QVariant id = f.valorCampo(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::ID, 1));
    EXPECT_EQ(uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {id}).toInt(), 900);
}

TEST_F(ReglasPartoTest, CalvingNumberIsTheDamsLatestPlusOne)
{
    animal(201, true);
    parto(201, 1, D("2020-03-01"));
    parto(201, 2, D("2021-03-01"));
    animal(202, false);  // no calving row at all
    animal(203, true);
    parto(203, -3, D("2021-01-01"));  // a damaged number
    // Bought with three calvings of unknown dates: her record's one row.
    animal(204, true);
    sql(QStringLiteral("UPDATE Partos SET IDParto = 3 WHERE IDAnimal = 204"));
    // ... and her first calving here since.
    animal(205, true);
    sql(QStringLiteral("UPDATE Partos SET IDParto = 3 WHERE IDAnimal = 205"));
    parto(205, 4, D("2021-03-01"));
    struct Caso {
        const char* nombre;
        long madre;
        int numero;
    };
    for (const Caso& caso : {Caso{"solo la fila 0", kMadre, 1}, Caso{"dos partos", 201, 3}, Caso{"sin filas", 202, 1},
                             Caso{"número dañado", 203, 1}, Caso{"comprada con tres partos sin fecha", 204, 4},
                             Caso{"y uno fechado después", 205, 5}})
        EXPECT_EQ(ReglasParto::NumeroParto(*c, caso.madre), caso.numero) << caso.nombre;

    // The reader and multi-event windows number from the latest birth by
    // date: of two at one moment, the first row the file returns newest
    // first (its index by animal, date and number read backwards), the
    // higher number, so the new one repeats neither.
    animal(206, true);
    parto(206, 3, D("2021-03-01"));
    parto(206, 2, D("2021-03-01"));
    ASSERT_EQ(uno(QStringLiteral("SELECT IDParto FROM Partos WHERE IDAnimal = 206 ORDER BY Fecha DESC")).toInt(), 3);
    for (const auto& [opciones, nombre] : {std::pair{ReglasParto::Opciones::Captura(), "lector"},
                                           std::pair{ReglasParto::Opciones::RegistroMultiple(), "registro múltiple"}})
        EXPECT_EQ(ReglasParto::NumeroParto(*c, 206, opciones), 4) << nombre;
}

// The shared number follows the latest dam picked: a row of another dam
// committed afterwards still takes its own dam's number.
TEST_F(ReglasPartoTest, TwoDamsPickedBeforeTheFirstRowCommits)
{
    animal(201, true);
    parto(201, 1, D("2021-01-01"));
    animal(202, true);
    for (int n = 1; n <= 4; ++n)
        parto(202, n, D("2017-01-01").addYears(n));
    EstadoEntrada::iNumeroParto = 5;  // 202 picked last
    const auto fila = [](long madre) {
        FilaMemoria f(QStringLiteral("Partos"), 24);
        f.setValorCampo(QStringLiteral("Fecha"), kDia);
        f.setValorCampo(QStringLiteral("IDAnimal"), qlonglong(madre));
        f.setValorCampo(QStringLiteral("IDObservacion"), 3);
        return f;
    };
    FilaMemoria primera = fila(201), segunda = fila(202);
    ASSERT_FALSE(GuardarEntrada::AntesDeActualizar(primera, vars));
    ASSERT_FALSE(GuardarEntrada::AntesDeActualizar(segunda, vars));
    EXPECT_EQ(primera.valorCampo(QStringLiteral("IDParto")).toInt(), 2);
    EXPECT_EQ(segunda.valorCampo(QStringLiteral("IDParto")).toInt(), 5);
}

TEST_F(ReglasPartoTest, PregnancyCheckAgainstThePreviousOne)
{
    using ReglasPalpacion::Aviso;
    animal(300, true);
    parto(300, 1, D("2021-06-01"));
    palpacion(300, D("2022-03-01"), 40);  // 40 days on 1 March
    struct Caso {
        const char* nombre;
        std::optional<int> metodo;
        int dias;
        QDate fecha;
        std::optional<int> gestacion;
        std::optional<QString> rechazo;
        Aviso aviso;
    };
    const std::vector<Caso> casos{
        {"método inválido", 3, 0, kDia, 150, QStringLiteral("Debe seleccionar el método para estimar los días de gestación."), Aviso::Ninguno},
        {"concepción antes del parto", -1, 400, kDia, 150,
         QStringLiteral("Hay un error en los días de control reproductivo, la concepcion calculada queda antes de la fecha del ultimo "
                        "parto"),
         Aviso::Ninguno},
        {"vacía a los 100 días", -1, 0, D("2022-04-30"), 150, {}, Aviso::PreguntarMuerteEmbrionaria},
        {"vacía a los 101 días", -1, 0, D("2022-05-01"), 150, {}, Aviso::PosibleAborto},
        {"vacía pasada la gestación", -1, 0, D("2022-07-20"), 150, {}, Aviso::Ninguno},
        {"sin gestación de la finca", -1, 0, D("2022-07-20"), {}, {}, Aviso::PosibleAborto},
        {"preñada", -1, 60, kDia, 150, {}, Aviso::Ninguno},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto r = ReglasPalpacion::Revisar(*c, {caso.fecha, 300, caso.metodo, double(caso.dias), true}, caso.gestacion);
        EXPECT_EQ(r.rechazo ? std::optional(r.rechazo->mensaje) : std::nullopt, caso.rechazo);
        EXPECT_EQ(r.aviso, caso.aviso);
    }
    // A stored row edited is asked about as a new one is.
    EXPECT_EQ(ReglasPalpacion::Revisar(*c, {D("2022-04-30"), 300, -1, 0, false}, 150).aviso, Aviso::PreguntarMuerteEmbrionaria);
    EXPECT_EQ(ReglasPalpacion::Revisar(*c, {D("2022-05-01"), 300, -1, 0, false}, 150).aviso, Aviso::PosibleAborto);
}

// A farm as the template makes it, with no setting written by hand: a
// service and, a gestation later, twins that get their sire and a breed
// from both parents, with no message.
class PartoFincaNueva : public fincaprueba::FincaRegistros {
protected:
    void SetUp() override
    {
        FincaRegistros::SetUp();
        Dialogos::instalar(&dialogos);
    }
    void TearDown() override
    {
        Dialogos::instalar(nullptr);
        FincaRegistros::TearDown();
    }
    Dialogos::ScriptedDialogService dialogos;
};

TEST_F(PartoFincaNueva, AServiceAndAGestationLaterTwinsGetTheirSireAndBreed)
{
    sql(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto) VALUES ('Pelibuey', 'PEL'), ('Dorper', 'DOR')"));
    const QVariant pelibuey = uno(QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = 'Pelibuey'"));
    const QVariant dorper = uno(QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = 'Dorper'"));
    animal(kMadre, true);
    animal(900, false);
    sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, 1, 1), (900, ?, 1, 1)"),
        {kMadre, pelibuey, dorper});
    servicio(kMadre, kDia.addDays(-150));

    auto c = basFunciones::ConexionFinca();
    db::Transaction t(c);
    const std::vector<long> ids = ReglasParto::Guardar(
        *c, ReglasParto::Parto{kDia, kMadre, 2, {{QStringLiteral("Gema"), -1, 3.1}, {QStringLiteral("Gemelo"), 0, 3.4}}},
        {std::nullopt, {}, {}});
    t.commit();

    ASSERT_EQ(ids.size(), 2u);
    for (long id : ids) {
        SCOPED_TRACE(id);
        ASSERT_GT(id, 0);
        const QVariantList n{qlonglong(id)};
        EXPECT_EQ(uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), n).toLongLong(), 900);
        // Half of each breed, in either order.
        EXPECT_EQ(cuenta(QStringLiteral("RazaAnimales"),
                         QStringLiteral("IDAnimal = ? AND ((IDRaza1 = ? AND IDRaza2 = ?) OR (IDRaza1 = ? AND IDRaza2 = ?)) "
                                        "AND Num1 * 2 = Den1 AND Num2 * 2 = Den2"),
                         {qlonglong(id), pelibuey, dorper, dorper, pelibuey}),
                  1);
    }
    EXPECT_EQ(dialogos.textosMostrados(), QStringList());
}

}  // namespace

