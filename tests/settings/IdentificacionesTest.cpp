#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "animals/AdministradorIdentificaciones.h"
#include "records/CAnimal.h"
#include "records/CIdentificacion.h"
#include "core/CParametrosVarios.h"
#include "entry/GuardarEntradaCria.h"
#include "settings/TiposIdentificacion.h"

using namespace fincaprueba;

namespace {

class Identificaciones : public FincaAnimales {
protected:
    void TearDown() override
    {
        AdministradorIdentificaciones::setProveedorEleccion(nullptr);
        FincaAnimales::TearDown();
    }

    // An animal with its identification row.
    void conIdentificacion(qlonglong id, const QString& nombre, const QVariant& orejera)
    {
        animal(id, nombre, true, QDate(2020, 1, 1));
        ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (?, ?, ?)"), {id, nombre, orejera});
    }
    QString nombreDe(qlonglong id) const
    {
        return escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {id}).toString();
    }
    QString columna(const QString& col, qlonglong id) const
    {
        return escalar(QStringLiteral("SELECT \"%1\" FROM Identificacion WHERE IDAnimal = ?").arg(col), {id}).toString();
    }
    qint64 tipo(const QString& nombre) const
    {
        return escalar(QStringLiteral("SELECT IDTipoIdentificacion FROM TipoIdentificacion WHERE NombreTipoIdentificacion = ?"), {nombre})
            .toLongLong();
    }
};

// The old name of a type that cannot be read is told under the cell's
// check, nothing leaves the grid's handler and nothing is renamed.
TEST_F(Identificaciones, UnNombreAnteriorIlegibleNoRenombraNadaYVaAlManejador)
{
    const qint64 id = TiposIdentificacion::Agregar(QStringLiteral("Microchip"));
    ASSERT_GT(id, 4);
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    bool renombrado = true;
    QStringList informados;
    {
        LecturaRechazada rechazo(*con(), QStringLiteral("TipoIdentificacion"));
        EXPECT_NO_THROW(renombrado = TiposIdentificacion::Renombrar(id, QStringLiteral("Chip RFID")));
        informados = rechazo.informados;
    }
    EXPECT_FALSE(renombrado);
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmParametros.grdTipoIdentificacion_BeforeColUpdate")});
    EXPECT_TRUE(con()->columnNames(QStringLiteral("Identificacion")).contains(QStringLiteral("Microchip")));
    EXPECT_EQ(tipo(QStringLiteral("Microchip")), id);
}

TEST_F(Identificaciones, UnTipoNuevoTieneSuColumnaYAlRenombrarloConservaSusDatos)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    const qint64 id = TiposIdentificacion::Agregar(QStringLiteral("Microchip"));
    ASSERT_GT(id, 4);
    EXPECT_TRUE(con()->columnNames(QStringLiteral("Identificacion")).contains(QStringLiteral("Microchip")));
    const auto tipos = TiposIdentificacion::Listar(*con());
    ASSERT_EQ(tipos.size(), 5);
    EXPECT_EQ(tipos.last().nombre, "Microchip");
    EXPECT_FALSE(escalar(QStringLiteral("SELECT Modificado FROM TipoIdentificacion WHERE IDTipoIdentificacion = ?"), {id}).isNull());

    ejecutar(QStringLiteral("UPDATE Identificacion SET Microchip = '985000' WHERE IDAnimal = 1"));
    ASSERT_TRUE(TiposIdentificacion::Renombrar(id, QStringLiteral("Chip RFID")));
    const QStringList columnas = con()->columnNames(QStringLiteral("Identificacion"));
    EXPECT_FALSE(columnas.contains(QStringLiteral("Microchip")));
    EXPECT_EQ(columna(QStringLiteral("Chip RFID"), 1), "985000");
    EXPECT_EQ(columna(QStringLiteral("Orejera"), 1), "E-1");
    // The rebuilt table keeps its indexes and its GUID default.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Identificacion' "
                                     "AND name LIKE 'ix_Identificacion_%'")).toInt(), 5);
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal) VALUES (2)"));
    EXPECT_FALSE(escalar(QStringLiteral("SELECT GuidIdentificacion FROM Identificacion WHERE IDAnimal = 2")).isNull());
    EXPECT_TRUE(m_dialogos.mensajes().empty());
}

// The name is stored and named as typed, edge blanks and all, and the main
// identification still finds its column by it.
TEST_F(Identificaciones, UnTipoSeGuardaYNombraSuColumnaTalComoSeEscribio)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    const QString escrito = QStringLiteral(" Chip ");
    const qint64 id = TiposIdentificacion::Agregar(escrito);
    ASSERT_GT(id, 4);
    EXPECT_EQ(TiposIdentificacion::Listar(*con()).last().nombre, escrito);
    EXPECT_TRUE(con()->columnNames(QStringLiteral("Identificacion")).contains(escrito));
    EXPECT_EQ(CIdentificacion::ColumnaDeTipo(*con(), id), escrito);

    ejecutar(QStringLiteral("UPDATE Identificacion SET \" Chip \" = '985' WHERE IDAnimal = 1"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("1"));
    ASSERT_TRUE(TiposIdentificacion::Aplicar(id, QVariant()));
    EXPECT_EQ(nombreDe(1), "985");

    // A rename is stored as typed too, and the column follows with its data.
    const QString renombrado = QStringLiteral("Chip  RFID ");
    ASSERT_TRUE(TiposIdentificacion::Renombrar(id, renombrado));
    EXPECT_EQ(TiposIdentificacion::Listar(*con()).last().nombre, renombrado);
    const QStringList columnas = con()->columnNames(QStringLiteral("Identificacion"));
    EXPECT_FALSE(columnas.contains(escrito));
    EXPECT_EQ(columna(renombrado, 1), "985");
    EXPECT_TRUE(m_dialogos.mensajes().empty());
}

// Only blanks make a name empty: a tab or a no-break space is a name, its
// column is made under it and the main identification finds it.
TEST_F(Identificaciones, UnNombreDeTabuladorOEspacioDuroEsUnTipo)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    for (const QString& escrito : {QStringLiteral("\t"), QStringLiteral("\u00A0")}) {
        m_dialogos.limpiar();
        const qint64 id = TiposIdentificacion::Agregar(escrito);
        ASSERT_GT(id, 4) << m_dialogos.textosMostrados().join(u'|').toStdString();
        EXPECT_EQ(TiposIdentificacion::Listar(*con()).last().nombre, escrito);
        EXPECT_EQ(CIdentificacion::ColumnaDeTipo(*con(), id), escrito);
        EXPECT_TRUE(m_dialogos.mensajes().empty());
    }
}

TEST_F(Identificaciones, LosNombresQueNoPuedenSerColumnaSeRechazanSinEscribir)
{
    const struct {
        const char* caso;
        QString nombre;
        const char* mensaje;
    } casos[] = {
        {"en blanco", QStringLiteral("   "), "Escriba el nombre"},
        {"columna propia", QStringLiteral("IDAnimal"), "Ya existe una columna \"IDAnimal\""},
        {"otra mayuscula", QStringLiteral("transponder"), "Ya existe una columna \"Transponder\""},
        {"comillas", QStringLiteral("Chip \"A\""), "comillas dobles"},
        {"largo", QString(51, u'x'), "más de 50 caracteres"},
    };
    for (const auto& c : casos) {
        m_dialogos.limpiar();
        EXPECT_EQ(TiposIdentificacion::Agregar(c.nombre), 0) << c.caso;
        ASSERT_EQ(m_dialogos.mensajes().size(), 1u) << c.caso;
        EXPECT_TRUE(m_dialogos.textosMostrados().first().contains(QString::fromUtf8(c.mensaje))) << c.caso;
    }
    EXPECT_EQ(contar(QStringLiteral("TipoIdentificacion")), 4);

    m_dialogos.limpiar();
    EXPECT_FALSE(TiposIdentificacion::Renombrar(tipo(QStringLiteral("Orejera")), QStringLiteral("Arete")));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("Las identificaciones predefinidas no pueden modificarse.")});
    EXPECT_EQ(tipo(QStringLiteral("Orejera")), 2);
}

TEST_F(Identificaciones, AplicarOrejeraNombraACadaAnimalPorSuArete)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    conIdentificacion(2, QStringLiteral("Sol"), QVariant());
    animal(3, QStringLiteral("Sin fila"), true, QDate(2021, 1, 1));
    conIdentificacion(4, QStringLiteral("E-4"), QStringLiteral("E-4"));
    ejecutar(QStringLiteral("UPDATE Animales SET Modificado = '2000-01-01 00:00:00'"));
    ejecutar(QStringLiteral("UPDATE Identificacion SET Modificado = '2000-01-01 00:00:00'"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("1"));

    ASSERT_TRUE(TiposIdentificacion::Aplicar(2, QStringLiteral("1")));
    // The previous main column is written into every row, an unchanged
    // name too, and each row stamped.
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("Modificado > '2000-01-01 00:00:00'")), 4);

    EXPECT_EQ(nombreDe(1), "E-1");
    EXPECT_EQ(nombreDe(2), "$$_Sol");
    EXPECT_EQ(columna(QStringLiteral("Orejera"), 2), "$$_Sol");
    // The animal without a row got one under its name first.
    EXPECT_EQ(nombreDe(3), "$$_Sin fila");
    EXPECT_EQ(columna(QStringLiteral("Nombre"), 3), "Sin fila");
    // The previous main column keeps each animal's previous name.
    EXPECT_EQ(columna(QStringLiteral("Nombre"), 1), "Luna");
    // Only renamed animals are stamped.
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Modificado > '2000-01-01 00:00:00'")), 3);
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("TipoIdentificacion")), "2");
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("IdentificacionAlterna")), "1");
}

TEST_F(Identificaciones, UnNombreQueElMotorRechazaLlevaAsteriscos)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    conIdentificacion(2, QStringLiteral("Sol"), QStringLiteral("E-1"));
    conIdentificacion(3, QStringLiteral("Nube"), QStringLiteral("E-1*"));
    // A farm whose file refuses a repeated name.
    ejecutar(QStringLiteral("CREATE UNIQUE INDEX ix_prueba_nombre ON Animales (Nombre)"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("1"));

    ASSERT_TRUE(TiposIdentificacion::Aplicar(2, QVariant()));

    EXPECT_EQ(nombreDe(1), "E-1");
    EXPECT_EQ(nombreDe(2), "E-1**");
    EXPECT_EQ(columna(QStringLiteral("Orejera"), 2), "E-1**");
    EXPECT_EQ(nombreDe(3), "E-1*");
}

// "Held" is the farm's comparison: "e-1*" already holds "E-1*", so the
// refused name takes one more "*".
TEST_F(Identificaciones, LosAsteriscosEvitanElValorQueOtraFilaTieneEnOtraCaja)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    conIdentificacion(2, QStringLiteral("Sol"), QStringLiteral("E-1"));
    conIdentificacion(3, QStringLiteral("Nube"), QStringLiteral("e-1*"));
    ejecutar(QStringLiteral("CREATE UNIQUE INDEX ix_prueba_nombre ON Animales (Nombre)"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("1"));

    ASSERT_TRUE(TiposIdentificacion::Aplicar(2, QVariant()));

    EXPECT_EQ(nombreDe(2), "E-1**");
    EXPECT_EQ(columna(QStringLiteral("Orejera"), 2), "E-1**");
    EXPECT_EQ(nombreDe(3), "e-1*");
}

TEST_F(Identificaciones, UnNacidoSeNombraConLaEleccionSinAplicarEnLaTransaccionDeSuFicha)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = 'R-1' WHERE IDAnimal = 1"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("1"));
    // The parameters window is open with "IdentificacionNacional" chosen and not applied.
    AdministradorIdentificaciones::setProveedorEleccion([] {
        return AdministradorIdentificaciones::Eleccion{QStringLiteral("3"), QStringLiteral("2")};
    });
    QString nombre = QStringLiteral("Cría");
    long madre = 1, padre = 0;
    CAnimal a;
    const long n = a.CrearFichaAnimal(nombre, 0, QDate(2024, 2, 15), madre, padre, 1, 1);
    ASSERT_GT(n, 1);

    EXPECT_EQ(nombreDe(n), "$$_Cría");
    EXPECT_EQ(columna(QStringLiteral("IdentificacionNacional"), n), "$$_Cría");
    EXPECT_EQ(nombreDe(1), "$$_Luna");
    EXPECT_EQ(escalar(QStringLiteral("SELECT NombreAlterno FROM Animales WHERE IDAnimal = 1")).toString(), "E-1");
    EXPECT_EQ(columna(QStringLiteral("IdentificacionSanitaria"), 1), "R-1");
    EXPECT_EQ(CParametrosVarios::Texto(*con(), QStringLiteral("TipoIdentificacion")), "3");
    EXPECT_EQ(CParametrosVarios::Texto(*con(), QStringLiteral("IdentificacionAlterna")), "2");
}

// The pass stores the choice every time; an animal whose names already
// stand is not stamped again.
TEST_F(Identificaciones, ElPasoGuardaSiempreLaEleccionYNoReescribeLoQueNoCambia)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("1"));
    ejecutar(QStringLiteral("UPDATE Animales SET Modificado = '2000-01-01 00:00:00'"));
    ejecutar(QStringLiteral("UPDATE Identificacion SET Modificado = '2000-01-01 00:00:00'"));
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Modificado = '2000-01-01 00:00:00'"));
    db::Transaction t(con());
    AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(*con());
    t.commit();
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Modificado > '2000-01-01 00:00:00'")), 0);
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("Modificado > '2000-01-01 00:00:00'")), 0);
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"),
                     QStringLiteral("Nombre = 'TipoIdentificacion' AND Modificado > '2000-01-01 00:00:00'")),
              1);
}


TEST_F(Identificaciones, UnaCriaDelRegistroDePartosSeNombraDentroDeSuTransaccion)
{
    conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("2"));
    long madre = 1, padre = 0;
    db::Transaction t(con());
    const long n = GuardarEntradaCria::CrearFichaAnimal(*con(), QStringLiteral("Cría 7"), -1, QDate(2024, 2, 20), madre, padre, 1, -1L);
    ASSERT_GT(n, 1);
    // The calf has its identification row, and the ear-tag column was empty: the pass fills it with its name.
    EXPECT_EQ(columna(QStringLiteral("Nombre"), n), "Cría 7");
    EXPECT_EQ(columna(QStringLiteral("Orejera"), n), "Cría 7");
    EXPECT_EQ(nombreDe(1), "E-1");  // the pass runs over the whole farm: the dam takes her ear tag
    t.rollback();
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = ?"), {qlonglong(n)}), 0);
    EXPECT_EQ(nombreDe(1), "Luna");
}

// A lamb of the birth register runs the pass over the whole farm: an animal
// of the flock left out of line gets its row, whatever the choice, and the
// lamb's rows come out as a second pass would leave them.
TEST_F(Identificaciones, UnaCriaPasaLaIdentificacionPorTodaLaFinca)
{
    struct Caso {
        const char* nombre;
        const char* principal;
        const char* alterna;  // "" for none
        bool pendiente;       // the parameters window holds an unapplied choice
    };
    const Caso casos[] = {
        {"por_nombre", "1", "", false},
        {"por_orejera", "2", "", false},
        {"orejera_y_alterna", "2", "3", false},
        {"eleccion_pendiente", "1", "", true},
    };
    const QString fila = QStringLiteral(
        "SELECT i.Nombre || '|' || IFNULL(i.Orejera, '-') || '|' || IFNULL(i.IdentificacionNacional, '-') || '|' "
        "|| IFNULL(i.IdentificacionSanitaria, '-') || '|' || a.Nombre || '|' || IFNULL(a.NombreAlterno, '-') "
        "FROM Animales a JOIN Identificacion i ON i.IDAnimal = a.IDAnimal WHERE a.IDAnimal = ?");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        db::Transaction t(con());
        conIdentificacion(1, QStringLiteral("Luna"), QStringLiteral("E-1"));
        animal(2, QStringLiteral("Sin fila"), true, QDate(2020, 1, 1));  // out of line: no identification row
        CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QString::fromLatin1(caso.principal));
        CParametrosVarios::Escribir(*con(), QStringLiteral("IdentificacionAlterna"), QString::fromLatin1(caso.alterna));
        if (caso.pendiente)
            AdministradorIdentificaciones::setProveedorEleccion([] {
                return AdministradorIdentificaciones::Eleccion{QStringLiteral("2"), QVariant()};
            });
        long madre = 1, padre = 0;
        const long n = GuardarEntradaCria::CrearFichaAnimal(*con(), QStringLiteral("Cría 7"), -1, QDate(2024, 2, 20), madre,
                                                            padre, 1, -1L);
        ASSERT_GT(n, 2);
        const QString sola = escalar(fila, {qlonglong(n)}).toString();
        EXPECT_FALSE(sola.isEmpty());
        EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 2")), 1);
        AdministradorIdentificaciones::setProveedorEleccion(nullptr);
        AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(*con());
        EXPECT_EQ(escalar(fila, {qlonglong(n)}).toString(), sola);
        t.rollback();
    }
}

// After a first pass has brought the farm in line, the pass after a new
// animal looks only at the animals written since: on a farm put out of line
// in every way an animal can be (registry number, main column null or
// empty, row deleted or moved to another animal, a name's case, an
// alternate name, an animal without row, and a row changed by another
// connection on the file), the rows it leaves are those the pass over the
// whole farm leaves, stamps included.
TEST_F(Identificaciones, ElPasoTrasUnAnimalDejaLasFilasQueDejaElPasoPorTodaLaFinca)
{
    const QStringList nombres{QStringLiteral("Luna"), QStringLiteral("Nube"), QStringLiteral("Mora"),
                              QStringLiteral("Sol"), QStringLiteral("Brisa"), QStringLiteral("Roca"),
                              QStringLiteral("Lila"), QStringLiteral("Trigo"), QStringLiteral("Zarza")};
    for (int i = 0; i < nombres.size(); ++i) {
        conIdentificacion(i + 1, nombres[i], QStringLiteral("E-%1").arg(i + 1));
        ejecutar(QStringLiteral("UPDATE Identificacion SET IdentificacionNacional = ? WHERE IDAnimal = ?"),
                 {QStringLiteral("N-%1").arg(i + 1), i + 1});
    }
    CParametrosVarios::Escribir(*con(), QStringLiteral("TipoIdentificacion"), QStringLiteral("2"));
    CParametrosVarios::Escribir(*con(), QStringLiteral("IdentificacionAlterna"), QStringLiteral("3"));
    // Old stamps, so that the rows each pass writes show (the first pass
    // writes only names).
    ejecutar(QStringLiteral("UPDATE Identificacion SET Creado = '2000-01-01 00:00:00', Modificado = '2000-01-01 00:00:00'"));
    {
        db::Transaction t(con());
        AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(*con());
        t.commit();
    }
    ASSERT_EQ(nombreDe(1), "E-1");
    for (const char* tabla : {"Animales", "ParametrosVarios"})
        ejecutar(QStringLiteral("UPDATE %1 SET Modificado = '2000-01-01 00:00:00'").arg(QLatin1String(tabla)));
    {
        auto otra = abrir(m_ruta);
        otra->execute(QStringLiteral("UPDATE Identificacion SET Orejera = NULL WHERE IDAnimal = 9"));
    }

    const QStringList lecturas{
        QStringLiteral("SELECT IDAnimal, Nombre, NombreAlterno, NumAsoc, Modificado FROM Animales ORDER BY IDAnimal"),
        QStringLiteral("SELECT IDIdentificacion, IDAnimal, Nombre, Orejera, IdentificacionNacional, IdentificacionSanitaria, "
                       "Creado, Modificado FROM Identificacion ORDER BY IDIdentificacion"),
        QStringLiteral("SELECT Nombre, Valor, Modificado FROM ParametrosVarios WHERE Nombre IN ('TipoIdentificacion', "
                       "'IdentificacionAlterna') ORDER BY Nombre")};
    auto filas = [&] {
        QStringList t;
        for (const QString& sql : lecturas) {
            db::Statement st = con()->prepare(sql);
            while (st.next()) {
                QStringList c;
                for (int i = 0; i < st.columnCount(); ++i)
                    c << (st.value(i).isNull() ? QStringLiteral("NULL") : st.value(i).toString());
                t << c.join(u'|');
            }
        }
        return t;
    };
    auto trasUnaCria = [&](bool todaLaFinca) {
        db::Transaction t(con());
        if (todaLaFinca)  // nothing known of what changed before
            ejecutar(QStringLiteral("DROP TABLE IF EXISTS temp.IdentificacionAlineada"));
        ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = 'R-1' WHERE IDAnimal = 1"));
        ejecutar(QStringLiteral("UPDATE Animales SET NombreAlterno = 'otro' WHERE IDAnimal = 1"));
        ejecutar(QStringLiteral("UPDATE Identificacion SET Orejera = NULL WHERE IDAnimal = 2"));
        ejecutar(QStringLiteral("UPDATE Identificacion SET Orejera = '' WHERE IDAnimal = 3"));
        ejecutar(QStringLiteral("DELETE FROM Identificacion WHERE IDAnimal = 4"));
        ejecutar(QStringLiteral("UPDATE Animales SET Nombre = 'e-5' WHERE IDAnimal = 5"));
        animal(20, QStringLiteral("Sin fila"), true, QDate(2020, 1, 1));
        animal(21, QStringLiteral("Recibe"), true, QDate(2020, 1, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET Modificado = '2000-01-01 00:00:00' WHERE IDAnimal >= 20"));
        ejecutar(QStringLiteral("UPDATE Identificacion SET IDAnimal = 21 WHERE IDAnimal = 6"));
        ejecutar(QStringLiteral("UPDATE Identificacion SET IdentificacionNacional = 'N-otra' WHERE IDAnimal = 7"));
        long madre = 1, padre = 0;
        const long n = GuardarEntradaCria::CrearFichaAnimal(*con(), QStringLiteral("Cría 7"), -1, QDate(2024, 2, 20), madre,
                                                            padre, 1, -1L);
        EXPECT_GT(n, 21);
        const QStringList r = filas();
        t.rollback();
        return r;
    };
    const QStringList rapido = trasUnaCria(false);
    const QStringList completo = trasUnaCria(true);
    EXPECT_EQ(rapido, completo);
    // Every kind of change was brought in line.
    const QString nuevo = QStringLiteral("2024-03-01T10:00:00.000"), viejo = QStringLiteral("2000-01-01T00:00:00.000");
    const QStringList esperadas{
        // Animales: number, name, alternate name, registry number, stamp.
        QStringLiteral("1|E-1|N-1|R-1|") + nuevo, QStringLiteral("2|E-2|N-2|NULL|") + viejo,
        QStringLiteral("3|$$_Mora|N-3|NULL|") + nuevo, QStringLiteral("4|E-4|NULL|NULL|") + nuevo,
        QStringLiteral("5|E-5|N-5|NULL|") + nuevo, QStringLiteral("6|E-6|NULL|NULL|") + nuevo,
        QStringLiteral("7|E-7|N-otra|NULL|") + nuevo, QStringLiteral("8|E-8|N-8|NULL|") + viejo,
        QStringLiteral("21|E-6|N-6|NULL|") + nuevo,
        // Identificacion: row, animal, name, ear tag, national, health, created, stamp.
        QStringLiteral("1|1|Luna|E-1|N-1|R-1|") + viejo + u'|' + nuevo,
        QStringLiteral("2|2|Nube|E-2|N-2|NULL|") + viejo + u'|' + nuevo,
        QStringLiteral("9|9|Zarza|E-9|N-9|NULL|") + viejo + u'|' + nuevo,
        QStringLiteral("11|4|NULL|E-4|NULL|NULL|") + nuevo + u'|' + nuevo,
        QStringLiteral("13|20|NULL|Sin fila|NULL|NULL|") + nuevo + u'|' + nuevo};
    for (const QString& fila : esperadas)
        EXPECT_TRUE(rapido.contains(fila)) << fila.toStdString();
}

}  // namespace
