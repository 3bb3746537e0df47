// "Registrar Partos" at the chute: the dam by her tag, the kind of birth
// picked in the grid, the birth written with its young when the row is left.

#include "CapturaGridPrueba.h"

#include "capture/frmMicrochipPartos.h"
#include "support/LecturaRechazada.h"
#include "core/ControlErrores.h"
#include "records/basAnimales.h"

#include <sqlite3.h>

using namespace capturagrid;

namespace {

constexpr int kTipo = 3;

class CapturaPartosTest : public CapturaGridTest {
protected:
    // Lucera's tag read with the clock on `hoy`.
    frmMicrochipPartos* leerLucera(const QDate& hoy = QDate(2024, 7, 28))
    {
        Reloj::Fijar(QDateTime(hoy, QTime(10, 0)));
        frmMicrochipPartos* w = abrir<frmMicrochipPartos>();
        sim.Enviar("982000000000001\r\n");
        return w;
    }
    // Kind `tipo` picked in the current row, the dialog answering `crias`; the row then left.
    bool parto(frmMicrochipPartos* w, int tipo, std::vector<CriaDetalle> crias = {})
    {
        if (!crias.empty())
            partos.detalles.push_back(crias);
        if (!elegir(w, kTipo, tipo))
            return false;
        return w->grdDatos()->Update();
    }
    QString filaLucera()
    {
        return uno("SELECT IDParto || '/' || IDObservacion || '/' || IFNULL(IDCria3, 'null') || IFNULL(IDCria4, 'null')"
                   " || IFNULL(IDCria5, 'null') FROM Partos WHERE IDAnimal = 30 AND IDParto > 2")
            .toString();
    }
};

TEST_F(CapturaPartosTest, ElIntervaloDe200DiasAvisaYElMismoDiaOAntesSeRechaza)
{
    struct Caso {
        QDate hoy;
        int filas;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {QDate(2024, 7, 27), 1, QStringLiteral("Intervalo entre partos menor a 200 días")},
        {QDate(2024, 7, 28), 1, {}},
        {QDate(2024, 1, 10), 0, QStringLiteral("El animal Lucera tiene otro parto registrado en la fecha seleccionada.")},
        {QDate(2024, 1, 9), 0,
         QStringLiteral("Existe un parto registrado posterior a la fecha. Es recomendable verificar y/o redigitar.")},
    };
    const qint64 antes = escritos();
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        frmMicrochipPartos* w = leerLucera(c.hoy);
        EXPECT_EQ(filas(w), c.filas) << c.hoy.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(mostrados(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje})
            << c.hoy.toString(Qt::ISODate).toStdString();
        if (c.filas == 1) {
            EXPECT_EQ(celda(w, 0, 2).toDate(), c.hoy);
        }
        delete w;
    }
    EXPECT_EQ(escritos(), antes);
}

// A dam picked in the list and refused: the cell goes to the chip column.
TEST_F(CapturaPartosTest, UnaMadreRechazadaEnLaListaLlevaLaCeldaAlMicrochip)
{
    Reloj::Fijar(QDateTime(QDate(2024, 1, 9), QTime(10, 0)));
    auto* w = abrir<frmMicrochipPartos>();
    DataGrid& g = *w->grdDatos();
    EXPECT_EQ(g.Columns()[1].Width(), 1500);  // the chip column
    ASSERT_TRUE(g.addNew());
    g.setCellValue(g.Row(), 2, QDate(2024, 1, 9));
    m_dialogos.limpiar();
    elegir(w, 0, 30);
    EXPECT_EQ(mostrados(),
              QStringList{QStringLiteral("Existe un parto registrado posterior a la fecha. Es recomendable verificar y/o redigitar.")});
    EXPECT_EQ(g.Col(), 1);
}

// The `n`-th statement that reads `tabla` is refused by the engine, once: a
// later read (a retry) is let through.
class EnesimaLecturaRechazada {
public:
    EnesimaLecturaRechazada(db::Connection& c, QString tabla, int n) : m_c(c), m_tabla(std::move(tabla)), m_n(n)
    {
        sqlite3_set_authorizer(m_c.handle(), &autorizar, this);
    }
    ~EnesimaLecturaRechazada() { sqlite3_set_authorizer(m_c.handle(), nullptr, nullptr); }
    EnesimaLecturaRechazada(const EnesimaLecturaRechazada&) = delete;
    EnesimaLecturaRechazada& operator=(const EnesimaLecturaRechazada&) = delete;

private:
    static int autorizar(void* p, int accion, const char* tabla, const char*, const char*, const char*)
    {
        auto* self = static_cast<EnesimaLecturaRechazada*>(p);
        if (accion == SQLITE_SELECT)
            self->m_nueva = true;
        else if (accion == SQLITE_READ && tabla && QString::fromUtf8(tabla).compare(self->m_tabla, Qt::CaseInsensitive) == 0) {
            if (self->m_nueva)
                ++self->m_vistas;
            self->m_nueva = false;
            if (self->m_vistas == self->m_n)
                return SQLITE_DENY;
        }
        return SQLITE_OK;
    }

    db::Connection& m_c;
    QString m_tabla;
    int m_n;
    int m_vistas = 0;
    bool m_nueva = false;
};

// Each read of the dam's and the kind's picks that fails is told under the
// pick's routine at the step of the chute's own checks: her calvings at 1,
// the new calving's number at 3 (the date's later case), the transfer
// look-up at its own step 1 and an abortion's last check at 2. Gone on
// from, the pick still ends as it would with nothing found.
TEST_F(CapturaPartosTest, CadaLecturaDeLaEleccionQueFallaSeDiceConSuPaso)
{
    sql("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, '2024-06-28', 60)");
    const struct {
        const char* nombre;
        const char* tabla;
        int enesima;
        int tipo;  // the kind picked after the dam, 0 none
        int paso;
    } casos[] = {
        {"sus partos", "Partos", 1, 0, 1},
        {"el número del parto", "Partos", 2, 0, 3},
        {"sus transferencias", "TransferenciaEmbriones", 1, 0, 1},
        {"la última revisión del aborto", "Palpaciones", 1, 4, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reloj::Fijar(QDateTime(QDate(2024, 7, 28), QTime(10, 0)));
        auto* w = abrir<frmMicrochipPartos>();
        DataGrid& g = *w->grdDatos();
        ASSERT_TRUE(g.addNew());
        g.setCellValue(g.Row(), 2, QDate(2024, 7, 28));
        sql("DELETE FROM RegistroErrores");
        m_dialogos.limpiar();
        if (c.tipo) {
            // The dam's reads pass; only the kind's is refused.
            ASSERT_TRUE(elegir(w, 0, 30));
        }
        {
            EnesimaLecturaRechazada rechazo(*FarmHandles::connection()->connection(), QString::fromLatin1(c.tabla),
                                            c.enesima);
            m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
            elegir(w, c.tipo ? kTipo : 0, c.tipo ? c.tipo : 30);
        }
        EXPECT_EQ(uno("SELECT group_concat(Objeto || '.' || Procedimiento || ':' || Paso, ' ') FROM RegistroErrores")
                      .toString()
                      .toStdString(),
                  QStringLiteral("frmMicrochipPartos.grdDatos_ComboSelect:%1").arg(c.paso).toStdString());
        if (c.tipo) {
            // Her check unread, no age is proposed (90 days otherwise).
            ASSERT_FALSE(partos.edades.empty());
            EXPECT_EQ(partos.edades.back(), 0);
        }
        delete w;
    }
}

TEST_F(CapturaPartosTest, LaTransferenciaDesdeElUltimoPartoNombraLaCria)
{
    for (const char* fecha : {"2024-01-10", "2024-01-09"}) {
        sql("DELETE FROM TransferenciaEmbriones");
        sql(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDCria, IDMadreGenetica, IDPadre) VALUES (30, ?, 'TE-7', 31, 50)"),
            {QString::fromLatin1(fecha)});
        frmMicrochipPartos* w = leerLucera();
        EXPECT_EQ(w->grdDatos()->cellText(0, 4), QString::fromLatin1(fecha) == "2024-01-10" ? "TE-7" : "") << fecha;
        delete w;
    }
}

TEST_F(CapturaPartosTest, LosMellizosDanDosCriasYLasCasillasSobrantesQuedanEnCero)
{
    sql("UPDATE Animales SET Familia = 'Lucera' WHERE IDAnimal = 30");
    frmMicrochipPartos* w = leerLucera();
    ASSERT_TRUE(parto(w, 2, {{QStringLiteral("Nube"), -1, QStringLiteral("3.5")}, {QStringLiteral("Trueno"), 0, QString()}}));
    EXPECT_EQ(filaLucera(), "3/2/000");
    // The young take no family of their dam and no identification row.
    EXPECT_EQ(cuenta("Animales", "IDMadre = 30 AND Familia IS NULL"), 2);
    EXPECT_EQ(cuenta("Identificacion", "IDAnimal IN (SELECT IDAnimal FROM Animales WHERE IDMadre = 30)"), 0);
    const QString crias = QStringLiteral("(SELECT IDAnimal FROM Animales WHERE IDMadre = 30)");
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Nombre || ':' || Sexo, ' ') FROM (SELECT Nombre, Sexo FROM Animales"
                                 " WHERE IDMadre = 30 ORDER BY Nombre)"))
                  .toString(),
              "Nube:-1 Trueno:0");
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDParto = 0 AND IDAnimal IN ") + crias).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDPotrero = 1 AND date(FechaEntrada) = '2024-07-28'"
                                 " AND IDAnimal IN ") + crias).toInt(), 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM EntradaAnimales WHERE Origen = 'Nacimiento' AND IDAnimal IN ") + crias).toInt(), 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Peso) FROM Pesajes WHERE IDAnimal IN ") + crias).toString(), "3.5");
    // The offspring names show from the stored numbers once the row is written.
    EXPECT_EQ(w->grdDatos()->cellText(0, 4), "Nube");
    EXPECT_EQ(w->grdDatos()->cellText(0, 8), "Trueno");
}

TEST_F(CapturaPartosTest, CadaTipoEscribeLoSuyoYElTipoQueFaltaNoEscribeNada)
{
    struct Caso {
        const char* nombre;
        int tipo;  // 0: none picked
        std::vector<CriaDetalle> crias;
        const char* curativas;  // IDDiagnostico:Valor:Tratamiento of the dam
        int abortos;
        bool rechazado;
    };
    const std::vector<Caso> casos = {
        {"momia", 1, {{QString(), 3, QString()}}, "20:0:+", 0, false},
        {"mortinato", 1, {{QString(), 4, QString()}}, "21:0:+", 0, false},
        {"aborto", 4, {}, "19::+", 1, false},
        {"cria muerta", 6, {}, "21::+", 0, false},
        {"distocico", 7, {}, "22::+", 0, false},
        {"sin especificar", 5, {}, "", 0, true},
        {"sin tipo", 0, {}, "", 0, true},
    };
    for (const Caso& c : casos) {
        sql("DELETE FROM Partos WHERE IDAnimal = 30 AND IDParto > 2");
        sql("DELETE FROM Curativa");
        sql("DELETE FROM Abortos");
        m_dialogos.limpiar();
        frmMicrochipPartos* w = leerLucera();
        const qint64 antes = escritos();
        if (c.tipo != 0) {
            if (!c.crias.empty())
                partos.detalles.push_back(c.crias);
            ASSERT_TRUE(elegir(w, kTipo, c.tipo)) << c.nombre;
        }
        EXPECT_EQ(w->grdDatos()->Update(), !c.rechazado) << c.nombre;
        if (c.rechazado) {
            EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Por favor seleccione el tipo de parto")}) << c.nombre;
            EXPECT_EQ(escritos(), antes) << c.nombre;
        } else {
            EXPECT_EQ(uno("SELECT group_concat(IDDiagnostico || ':' || IFNULL(Valor, '') || ':' || IFNULL(Tratamiento, ''))"
                          " FROM Curativa WHERE IDAnimal = 30 AND date(Fecha) = '2024-07-28'")
                          .toString(),
                      QString::fromLatin1(c.curativas))
                << c.nombre;
            // The abortion's remarks end with a blank.
            EXPECT_EQ(cuenta("Abortos", "IDAnimal = 30 AND Sexo = 0 AND Observaciones = ' '"), c.abortos) << c.nombre;
            EXPECT_EQ(cuenta("Animales", "IDMadre = 30"), 0) << c.nombre;
        }
        delete w;
    }
}

TEST_F(CapturaPartosTest, ElPadreSaleDelServicioDentroDe560DiasPreguntandoFueraDe15)
{
    struct Caso {
        int diasAntes;
        bool pregunta;
        int padre;
    };
    const QDate dia(2024, 7, 28);
    for (const Caso& c : {Caso{150, false, 50}, Caso{165, false, 50}, Caso{166, true, 50}, Caso{559, true, 50}, Caso{560, false, 0}}) {
        sql("DELETE FROM CaloresServicios");
        sql("DELETE FROM Partos WHERE IDAnimal = 30 AND IDParto > 2");
        sql("DELETE FROM Animales WHERE IDMadre = 30");
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, ?, -1, 50)"),
            {dia.addDays(-c.diasAntes)});
        m_dialogos.limpiar();
        frmMicrochipPartos* w = leerLucera(dia);
        m_dialogos.encolarRespuesta(Dialogos::vbYes);
        ASSERT_TRUE(parto(w, 1, {{QStringLiteral("Cria%1").arg(c.diasAntes), -1, QString()}})) << c.diasAntes;
        const QString pregunta = QStringLiteral("La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho del último servicio como Padre?");
        EXPECT_EQ(mostrados().contains(pregunta), c.pregunta) << c.diasAntes;
        EXPECT_EQ(uno("SELECT IFNULL(IDPadre, 0) FROM Animales WHERE IDMadre = 30").toInt(), c.padre) << c.diasAntes;
        delete w;
    }
}

TEST_F(CapturaPartosTest, LosMellizosDeUnaTransferenciaTomanAmbosLosPadresGeneticos)
{
    sql("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDCria, IDMadreGenetica, IDPadre, EdadEmbrion) VALUES (30, '2024-02-01', NULL, 31, 50, 7)");
    const QString guid = uno("SELECT GuidTransferenciaEmbrion FROM TransferenciaEmbriones").toString();
    frmMicrochipPartos* w = leerLucera();
    ASSERT_TRUE(parto(w, 2, {{QStringLiteral("Uno"), -1, QString()}, {QStringLiteral("Dos"), 0, QString()}}));
    EXPECT_EQ(uno("SELECT group_concat(IDMadre || '/' || IDPadre || '/' || MadreReceptora, ' ') FROM Animales"
                  " WHERE Nombre IN ('Uno', 'Dos')")
                  .toString(),
              "31/50/30 31/50/30");
    EXPECT_EQ(cuenta("TransferenciaEmbriones"), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'TransferenciaEmbriones' AND GuidRegistro = ?"),
                  {guid})
                  .toInt(),
              1);
}

TEST_F(CapturaPartosTest, CadaFilaTomaElNumeroDeSuPropiaMadre)
{
    frmMicrochipPartos* w = leerLucera();
    partos.detalles.push_back(std::vector<CriaDetalle>{{QStringLiteral("L1"), -1, QString()}});
    ASSERT_TRUE(elegir(w, kTipo, 1));
    // Rosa read next: Lucera's row is written with her own number.
    sim.Enviar("982000000000002\r\n");
    partos.detalles.push_back(std::vector<CriaDetalle>{{QStringLiteral("R1"), -1, QString()}});
    ASSERT_TRUE(elegir(w, kTipo, 1));
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(uno("SELECT group_concat(IDAnimal || ':' || IDParto, ' ') FROM (SELECT IDAnimal, IDParto FROM Partos"
                  " WHERE date(Fecha) = '2024-07-28' ORDER BY IDAnimal)")
                  .toString(),
              "30:3 31:1");
}

// The record window's "entered from the record" flag, left set by saving an
// animal there, is not the chute's: the dam read keeps her own number.
TEST_F(CapturaPartosTest, ElIndicadorDeLaFichaNoQuitaSuNumeroAlPartoLeido)
{
    basAnimales::DesdeFichaAnimal = true;
    frmMicrochipPartos* w = leerLucera();
    ASSERT_TRUE(parto(w, 1, {{QStringLiteral("L1"), -1, QString()}}));
    basAnimales::DesdeFichaAnimal = false;
    EXPECT_EQ(uno("SELECT group_concat(IDParto) FROM Partos WHERE IDAnimal = 30 AND date(Fecha) = '2024-07-28'").toString(), "3");
}

// A failed read of the offspring-name check is told under the chute's
// birth window, not the entry grid.
TEST_F(CapturaPartosTest, UnNombreDeCriaQueNoSeComprueba)
{
    frmMicrochipPartos* w = leerLucera();
    ASSERT_EQ(filas(w), 1);
    m_dialogos.limpiar();
    DataGrid& g = *w->grdDatos();
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Animales"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        ASSERT_TRUE(g.typeText(0, 4, QStringLiteral("Lucerita")));
        g.leaveCell();
        informados = rechazo.informados;
    }
    ASSERT_FALSE(informados.isEmpty());
    EXPECT_EQ(informados.front(), QStringLiteral("frmMicrochipPartos.ValidaReproduccion"));
    g.cancelEdit();
}

// A newborn's failed step at the chute is told as the window's
// CrearFichaAnimal: retry runs that step again and the birth is stored;
// leave refuses the row whole.
TEST_F(CapturaPartosTest, UnPasoDeLaCriaQueFallaSeDiceComoCrearFichaAnimal)
{
    struct Caso {
        const char* chip;
        int respuesta;
        bool guardada;
    };
    int n = 0;
    for (const Caso c : {Caso{"982000000000001\r\n", Dialogos::vbRetry, true}, Caso{"982000000000002\r\n", Dialogos::vbAbort, false}}) {
        SCOPED_TRACE(c.respuesta);
        ++n;
        sql("CREATE TRIGGER no_escribir BEFORE INSERT ON Pastoreo BEGIN SELECT RAISE(ABORT, 'no'); END");
        QStringList atrapados;
        // The write fails once: the handler hears of it, then it can go in.
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            atrapados << modulo + u'.' + procedimiento;
            sql("DROP TRIGGER IF EXISTS no_escribir");
        });
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        Reloj::Fijar(QDateTime(QDate(2024, 7, 28), QTime(10, 0)));
        frmMicrochipPartos* w = abrir<frmMicrochipPartos>();
        sim.Enviar(c.chip);
        ASSERT_EQ(filas(w), 1);
        const qint64 antes = cuenta("Animales");
        EXPECT_EQ(parto(w, 1, {{QStringLiteral("Cria%1").arg(n), -1, QString()}}), c.guardada);
        ControlErrores::setObservador(nullptr);
        sql("DROP TRIGGER IF EXISTS no_escribir");
        ASSERT_FALSE(atrapados.isEmpty());
        EXPECT_EQ(atrapados.first(), QStringLiteral("frmMicrochipPartos.CrearFichaAnimal"));
        EXPECT_EQ(cuenta("Animales"), antes + (c.guardada ? 1 : 0));
        EXPECT_FALSE(mostrados().join(" ").contains(QStringLiteral("Intervalo"))) << mostrados().join(" | ").toStdString();
        w->grdDatos()->cancelEdit();
        delete w;
    }
}

} // namespace

// An offspring's name that cannot be read is told under the fetch at its
// third step, the name's read.
TEST_F(CapturaPartosTest, UnNombreDeCriaQueNoSeLeeSeDiceConSuPaso)
{
    frmMicrochipPartos* w = leerLucera();
    ASSERT_TRUE(parto(w, 1, {{QStringLiteral("Nube"), -1, QStringLiteral("3.5")}}));
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Animales"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        w->grdDatos()->cellText(0, 4);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmMicrochipPartos.grdDatos_UnboundColumnFetch")});
    EXPECT_EQ(uno("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toInt(), 3);
}
