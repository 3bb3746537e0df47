// The newborn record: the one birth path, its parents, family and steps,
// on a real farm file.
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "records/CAnimal.h"
#include "core/ControlErrores.h"
#include "core/ProgramSettings.h"
#include "core/basSincronizador.h"

#include <functional>

using fincaprueba::FincaAnimales;

// ----- newborn -------------------------------------------------------------------------------

TEST_F(FincaAnimales, FichaDeCriaConTransferenciaDeEmbriones)
{
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'Assaf', 'A'), (12, 'Lacaune', 'B')"));
    animal(1, QStringLiteral("Padre viejo"), false, QDate(2015, 1, 1));
    animal(2, QStringLiteral("Padre nuevo"), false, QDate(2016, 1, 1));
    animal(3, QStringLiteral("Genetica vieja"), true, QDate(2015, 1, 1));
    animal(4, QStringLiteral("Genetica nueva"), true, QDate(2016, 1, 1));
    animal(5, QStringLiteral("Receptora"), true, QDate(2017, 1, 1));
    animal(6, QStringLiteral("Cordero"), false, QDate(2023, 1, 1));   // a name the newborn shares
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (2, 11, 1, 1), (4, 12, 1, 1)"));
    ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, IDMadreGenetica, IDPadre, EdadEmbrion, Fecha) VALUES "
                            "(5, 3, 1, 6, '2022-01-10'), (5, 4, 2, 7, '2023-09-20')"));
    // The farm names its animals by ear tag as well; a birth runs the pass over the whole farm.
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'IdentificacionAlterna'"));
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('IdentificacionAlterna', '2')"));
    ejecutar(QStringLiteral("UPDATE Animales SET NombreAlterno = 'sin tocar' WHERE IDAnimal = 6"));
    CParametrosVarios::LiberarInstancia();
    QString nombre = QStringLiteral("Cordero");
    long madre = 5, padre = 0;
    CAnimal a;
    const long n = a.CrearFichaAnimal(nombre, 0, QDate(2024, 2, 15), madre, padre, 1, 2);
    ASSERT_GT(n, 6);
    // The record's own columns: a transferred embryo (service type 3), the
    // birth type given, the ear tag with the name.
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDTipoServicio || '/' || IDTipoParto FROM Animales WHERE IDAnimal = ?"),
                      {qlonglong(n)}).toString(), "3/2");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = ?"), {qlonglong(n)}).toString(),
              "Cordero");
    EXPECT_EQ(nombre, QString::number(n));
    EXPECT_EQ(madre, 4);
    EXPECT_EQ(padre, 2);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDMadre || '/' || IDPadre || '/' || MadreReceptora || '/' || TransferenciaEmbrion "
                                     "FROM Animales WHERE IDAnimal = ?"), {qlonglong(n)}).toString(), "4/2/5/-1");
    // The birth is whole: every transfer of the recipient goes, as the entry grid's birth does.
    EXPECT_EQ(contar(QStringLiteral("TransferenciaEmbriones")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'TransferenciaEmbriones'")), 2);
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = ? AND IDMotivoEntrada = 1 AND Origen = 'Nacimiento'"),
                     {qlonglong(n)}), 1);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND FechaEntrada = '2024-02-15'"), {qlonglong(n)}), 1);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ?"), {qlonglong(n)}), 0);  // a male
    EXPECT_EQ(basAnimales::TextoRazaActual, "50% Assaf 50% Lacaune ");
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDRaza1 || ':' || (Num1 / Den1) || '/' || IDRaza2 || ':' || (Num2 / Den2) "
                                     "FROM RazaAnimales WHERE IDAnimal = ?"), {qlonglong(n)}).toString(), "11:0.5/12:0.5");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Identificacion WHERE IDAnimal = ?"), {qlonglong(n)}).toString(), "Cordero");
    // Its ear tag is its name: the farm's alternate identification names it so.
    EXPECT_EQ(escalar(QStringLiteral("SELECT NombreAlterno FROM Animales WHERE IDAnimal = ?"), {qlonglong(n)}).toString(),
              "Cordero");
    // The animal already called Cordero is not the newborn: it keeps its
    // name. The identification pass runs over the whole farm, so it gets
    // the row it lacked and its alternate name from that row.
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 6")), 1);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT NombreAlterno FROM Animales WHERE IDAnimal = 6")).isNull());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 6")).toString(), "Cordero");
}

// The notice keeps its wording to the letter, the two blanks after "o" included.
TEST_F(FincaAnimales, CriaSinServicioNiRazaDeLaMadreAvisaConElTextoDelAviso)
{
    animal(5, QStringLiteral("Oveja sin servicio"), true, QDate(2020, 1, 1));
    QString nombre = QStringLiteral("Cordera");
    long madre = 5, padre = 0;
    CAnimal a;
    const long n = a.CrearFichaAnimal(nombre, -1, QDate(2024, 2, 15), madre, padre, 1, 1);
    ASSERT_GT(n, 5);
    EXPECT_EQ(padre, -1);
    ASSERT_EQ(m_dialogos.textosMostrados().size(), 1);
    EXPECT_EQ(m_dialogos.textosMostrados().first(),
              QStringLiteral("No se puede definir la raza de la cría porque no se tiene dato de servicio dentro del rango "
                             "esperado (Duración de la Gestación), o  no se encontró la raza de la madre."));
}

// The record's family is the dam's as stored, or empty text when she has
// none; the parents' registry numbers are text, empty when they have none.
TEST_F(FincaAnimales, FichaDeCriaTomaFamiliaYNumerosDeLosPadresComoTexto)
{
    struct Caso {
        const char* familia;  // the dam's; nullptr for none
        const char* esperada;
    };
    const Caso casos[] = {{nullptr, ""}, {"  ", "  "}, {"Rosa", "Rosa"}};
    animal(1, QStringLiteral("Semental"), false, QDate(2018, 1, 1));
    long id = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.familia ? caso.familia : "(nula)");
        id += 100;  // clear of the number the newborn before took
        animal(id, QStringLiteral("Madre%1").arg(id), true, QDate(2019, 1, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET Familia = ?, NumAsoc = NULL WHERE IDAnimal = ?"),
                 {caso.familia ? QVariant(QString::fromUtf8(caso.familia)) : QVariant(), qlonglong(id)});
        QString nombre = QStringLiteral("Cria%1").arg(id);
        long madre = id, padre = 1;
        CAnimal a;
        const long n = a.CrearFichaAnimal(nombre, -1, QDate(2024, 2, 15), madre, padre, 2, 1);
        ASSERT_GT(n, 0);
        const QVariant familia = escalar(QStringLiteral("SELECT Familia FROM Animales WHERE IDAnimal = ?"), {qlonglong(n)});
        EXPECT_FALSE(familia.isNull());
        EXPECT_EQ(familia.toString(), QString::fromUtf8(caso.esperada));
        EXPECT_EQ(escalar(QStringLiteral("SELECT quote(NumAsocMadre) || '/' || quote(NumAsocPadre) FROM Animales WHERE IDAnimal = ?"),
                          {qlonglong(n)}).toString(),
                  "''/''");
    }
}

// Each statement of the newborn record reports its own step. Retry runs that
// statement again; leaving keeps nothing of the birth. Going on past the
// animal row, its identification, the dam's transfers or a row of its
// history ends the same way (the newborn would stand half made); past the
// place of birth it goes on and records the newborn without it.
TEST_F(FincaAnimales, FichaDeCriaCuentaElPasoDeCadaSentencia)
{
    animal(1, QStringLiteral("Semental"), false, QDate(2018, 1, 1));
    animal(5, QStringLiteral("Receptora"), true, QDate(2019, 1, 1));
    animal(6, QStringLiteral("Madre"), true, QDate(2019, 1, 1));
    ejecutar(QStringLiteral("DELETE FROM DatosFinca WHERE Control = 'cboPais'"));
    ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('cboPais', 'Costa Rica (CR)')"));
    struct Caso {
        const char* nombre;
        long madre;
        std::vector<int> respuestas;  // the handler's answers
        const char* oidos;  // the steps the handler heard
        bool guardada;
    };
    const auto trigger = [](const char* cuando, const char* tabla) {
        return QStringLiteral("CREATE TRIGGER falla %1 ON %2 BEGIN SELECT RAISE(ABORT, 'no'); END")
            .arg(QLatin1String(cuando), QLatin1String(tabla));
    };
    const QString sinTrigger = QStringLiteral("DROP TRIGGER falla");
    // Each case, the statement that makes its step fail and what undoes it.
    const std::vector<std::tuple<Caso, QString, QString>> casos = {
        {{"fila del animal", 6, {Dialogos::vbAbort}, "3", false}, trigger("BEFORE INSERT", "Animales"),
         sinTrigger},
        {{"fila del animal, reintentada", 6, {Dialogos::vbRetry, Dialogos::vbAbort}, "3,3", false},
         trigger("BEFORE INSERT", "Animales"), sinTrigger},
        {{"identificación, seguir", 6, {Dialogos::vbIgnore}, "5", false},
         trigger("BEFORE INSERT", "Identificacion"), sinTrigger},
        {{"transferencias, leídas", 5, {Dialogos::vbIgnore}, "7", false},
         QStringLiteral("ALTER TABLE TransferenciaEmbriones RENAME TO TransferenciaAparte"),
         QStringLiteral("ALTER TABLE TransferenciaAparte RENAME TO TransferenciaEmbriones")},
        {{"transferencias, borradas", 5, {Dialogos::vbAbort}, "7", false},
         trigger("BEFORE DELETE", "TransferenciaEmbriones"), sinTrigger},
        {{"fila de partos", 6, {Dialogos::vbIgnore}, "11", false}, trigger("BEFORE INSERT", "Partos"),
         sinTrigger},
        {{"pastoreo", 6, {Dialogos::vbAbort}, "12", false}, trigger("BEFORE INSERT", "Pastoreo"),
         sinTrigger},
        {{"entrada", 6, {Dialogos::vbIgnore}, "13", false}, trigger("BEFORE INSERT", "EntradaAnimales"),
         sinTrigger},
        {{"lugar de nacimiento, seguir", 6, {Dialogos::vbIgnore}, "2", true},
         QStringLiteral("ALTER TABLE Paises RENAME TO PaisesAparte"),
         QStringLiteral("ALTER TABLE PaisesAparte RENAME TO Paises")},
    };
    int i = 0;
    for (const auto& [caso, rompe, arregla] : casos) {
        SCOPED_TRACE(caso.nombre);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        ejecutar(QStringLiteral("DELETE FROM TransferenciaEmbriones"));
        ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, IDMadreGenetica, IDPadre, EdadEmbrion, Fecha) "
                                "VALUES (5, 6, 1, 7, '2023-09-20')"));
        const qint64 animales = contar(QStringLiteral("Animales"));
        ejecutar(rompe);
        for (const int r : caso.respuestas)
            m_dialogos.encolarRespuesta(r);
        QString nombre = QStringLiteral("Cría %1").arg(++i);
        long madre = caso.madre, padre = 1;
        CAnimal a;
        const long n = a.CrearFichaAnimal(nombre, -1, QDate(2024, 2, 15), madre, padre, 2, 1);
        ejecutar(arregla);
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento, ',') FROM RegistroErrores"))
                      .toString()
                      .split(u',')
                      .filter(QStringLiteral("CAnimal.CrearFichaAnimal"))
                      .size(),
                  qsizetype(caso.respuestas.size()));
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Paso, ',') FROM RegistroErrores WHERE Procedimiento = "
                                         "'CrearFichaAnimal'")).toString(),
                  QString::fromLatin1(caso.oidos));
        if (caso.guardada) {
            ASSERT_GT(n, 0);
            EXPECT_EQ(escalar(QStringLiteral("SELECT quote(IDPaisNacimiento) || '/' || (Criador IS NOT NULL) FROM Animales "
                                             "WHERE IDAnimal = ?"), {qlonglong(n)}).toString(), "''/1");
            EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = ?"), {qlonglong(n)}), 1);
            ejecutar(QStringLiteral("DELETE FROM Animales WHERE IDAnimal = ?"), {qlonglong(n)});
        } else {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(contar(QStringLiteral("Animales")), animales);
            EXPECT_EQ(madre, caso.madre);  // the caller's arguments stay as they were
            EXPECT_EQ(contar(QStringLiteral("TransferenciaEmbriones")), 1);
        }
        EXPECT_TRUE(m_dialogos.colasVacias());
    }
}
