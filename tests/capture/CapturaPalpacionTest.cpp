// "Chequeo Reproductivo" at the chute: the female by her tag, her gestation
// worked out at the pick, the check written when the row is left, the move
// to the destination paddock and the treatments given with the read.

#include "CapturaGridPrueba.h"

#include "capture/frmMicrochipPalpacion.h"
#include "core/ControlErrores.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <QComboBox>
#include <QLineEdit>

using namespace capturagrid;

namespace {

constexpr int kMetodo = 3, kDias = 4, kEsperada = 10;

class CapturaPalpacionTest : public CapturaGridTest {
protected:
    frmMicrochipPalpacion* abrirEl(const QDate& hoy)
    {
        Reloj::Fijar(QDateTime(hoy, QTime(10, 0)));
        return abrir<frmMicrochipPalpacion>();
    }
    frmMicrochipPalpacion* leerLucera(const QDate& hoy)
    {
        frmMicrochipPalpacion* w = abrirEl(hoy);
        sim.Enviar("982000000000001\r\n");
        return w;
    }
    QString palpaciones(const char* donde = "IDAnimal = 30")
    {
        return uno(QStringLiteral("SELECT group_concat(date(Fecha) || '/' || IFNULL(EstimarPorPalpacion, '') || '/' || IFNULL(DiasGestacion, '')"
                                  " || '/' || IFNULL(IDHallazgoUtero, '') || '/' || IFNULL(date(FechaPartoEsperado), ''), ' ')"
                                  " FROM Palpaciones WHERE %1")
                       .arg(QString::fromUtf8(donde)))
            .toString();
    }
    int veces(const QString& texto) const { return int(mostrados().count(texto)); }
    static void elegirTratamiento(frmMicrochipPalpacion* w, int slot, const QString& nombre, const QString& cantidad)
    {
        QComboBox* c = w->cboTrata(slot);
        c->setCurrentIndex(c->findText(nombre));
        emit c->activated(c->currentIndex());
        w->txtValor(slot)->setText(cantidad);
    }
};

TEST_F(CapturaPalpacionTest, LaHembraLeidaTomaSusDiasPorServicioYSuPartoEsperado)
{
    sql("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, '2024-02-01', -1, 50)");
    frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 1));
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Han trascurrido 51 días desde el último parto y 29 días desde el último servicio")});
    EXPECT_EQ(celda(w, 0, kDias).toInt(), 29);
    EXPECT_EQ(w->grdDatos()->cellText(0, kMetodo), "Servicio");
    EXPECT_EQ(celda(w, 0, kEsperada).toDate(), QDate(2024, 6, 30));
    EXPECT_EQ(celda(w, 0, 1).toDate(), QDate(2024, 3, 1));
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(palpaciones(), "2024-03-01/0/29//2024-06-30");
}

TEST_F(CapturaPalpacionTest, LasColumnasMostradasTienenSusTitulosYAnchos)
{
    frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
    const struct {
        int pos;
        const char* titulo;
        int ancho;
    } columnas[] = {{0, "ID Hembra", 1500},     {2, "Microchip", 1500},    {3, "Estimar por", 1500},
                    {4, "Días Gestación", 1200}, {9, "Tratamiento", 1500}, {10, "Fecha esperada parto", 1500}};
    for (const auto& c : columnas) {
        const DataGridColumn& col = w->grdDatos()->Columns()[c.pos];
        EXPECT_TRUE(col.Visible()) << c.pos;
        EXPECT_EQ(col.Caption(), QString::fromUtf8(c.titulo)) << c.pos;
        EXPECT_EQ(col.Width(), c.ancho) << c.pos;
    }
}

// A service later on the calving day (10/01/2024) counts as after the
// calving; one without a time of day lies on its start and does not.
TEST_F(CapturaPalpacionTest, UnServicioConHoraDelDiaDelPartoCuentaTrasElParto)
{
    struct Caso {
        const char* servicio;
        int dias;
        QStringList avisos;
    };
    const Caso casos[] = {
        {"2024-01-10 15:00:00", 51, {QStringLiteral("Han trascurrido 51 días desde el último parto y 51 días desde el último servicio")}},
        {"2024-01-10", 0, {}},
    };
    for (const Caso& c : casos) {
        sql("DELETE FROM CaloresServicios");
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, ?, -1, 50)"),
            {QString::fromLatin1(c.servicio)});
        m_dialogos.limpiar();
        frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 1));
        ASSERT_EQ(filas(w), 1) << c.servicio;
        EXPECT_EQ(celda(w, 0, kDias).toInt(), c.dias) << c.servicio;
        EXPECT_EQ(mostrados(), c.avisos) << c.servicio;
        delete w;
    }
}

TEST_F(CapturaPalpacionTest, SinDiasOSinDuracionDeGestacionNoHayPartoEsperado)
{
    struct Caso {
        const char* servicio;
        bool conDuracion;
    };
    for (const Caso& c : {Caso{"2024-03-01", true}, Caso{"2024-02-01", false}}) {
        sql("DELETE FROM CaloresServicios");
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, ?, -1, 50)"),
            {QString::fromLatin1(c.servicio)});
        if (c.conDuracion)
            parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
        else
            sinParametro(QStringLiteral("DiasGestacion"));
        frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 1));
        ASSERT_EQ(filas(w), 1) << c.servicio;
        EXPECT_TRUE(celda(w, 0, kEsperada).isNull()) << c.servicio << " " << celda(w, 0, kEsperada).toString().toStdString();
        delete w;
    }
}

// Days typed by hand on a farm without a gestation length: no expected
// calving either, and none stored with the check (a lambing in 1899).
TEST_F(CapturaPalpacionTest, DiasTecleadosSinDuracionDeGestacionNoDanPartoEsperado)
{
    sql("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, '2024-02-01', -1, 50)");
    sinParametro(QStringLiteral("DiasGestacion"));
    frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 1));
    ASSERT_EQ(filas(w), 1);
    m_dialogos.limpiar();
    DataGrid& g = *w->grdDatos();
    ASSERT_TRUE(g.typeText(0, kDias, QStringLiteral("40")));
    ASSERT_TRUE(g.leaveCell());
    EXPECT_TRUE(celda(w, 0, kEsperada).isNull()) << celda(w, 0, kEsperada).toString().toStdString();
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(palpaciones(), "2024-03-01/0/40//");
}

TEST_F(CapturaPalpacionTest, ConSiALaReabsorcionLaFilaSeQuitaYLaCapturaSigue)
{
    sql("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, EstimarPorPalpacion) VALUES (30, '2024-02-20', 50, -1)");
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 11));
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("La Hembra debe tener 70 días de gestación. Desea registar una Reabsorción embrionaria?")});
    EXPECT_EQ(filas(w), 0);
    EXPECT_EQ(palpaciones("IDAnimal = 30 AND date(Fecha) = '2024-03-11'"), "2024-03-11/0/0/44/");
    EXPECT_EQ(uno("SELECT group_concat(IDDiagnostico || ':' || IFNULL(Tratamiento, '')) FROM Curativa WHERE IDAnimal = 30").toString(), "23:+");
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, 0).toLongLong(), 31);
}

TEST_F(CapturaPalpacionTest, VaciaTrasPrenadaPreguntaMuerteEmbrionariaUnaVezHasta100Dias)
{
    const QString muerte = QStringLiteral("Desea registrar una muerte embrionaria?");
    const QString aborto = QStringLiteral("Es posible que el animal haya abortado. Verificar.");
    struct Caso {
        int diasPrevios;
        bool porChip;
        const char* curativas;
    };
    for (const Caso& c : {Caso{80, true, "23:"}, Caso{80, false, "23:"}, Caso{81, true, ""}}) {
        sql("DELETE FROM Palpaciones");
        sql("DELETE FROM Curativa");
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, EstimarPorPalpacion) VALUES (30, '2024-02-20', ?, -1)"),
            {c.diasPrevios});
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbNo);  // no reabsorption at the pick
        frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 11));
        ASSERT_EQ(filas(w), 1);
        m_dialogos.encolarRespuesta(Dialogos::vbOK);
        if (c.porChip)
            sim.Enviar("982000000000002\r\n");
        else
            ASSERT_TRUE(w->grdDatos()->Update());
        EXPECT_EQ(veces(muerte), c.diasPrevios == 80 ? 1 : 0) << c.diasPrevios;
        EXPECT_EQ(veces(aborto), c.diasPrevios == 80 ? 0 : 1) << c.diasPrevios;
        EXPECT_EQ(uno("SELECT group_concat(IDDiagnostico || ':' || IFNULL(Tratamiento, '')) FROM Curativa WHERE IDAnimal = 30")
                      .toString(),
                  QString::fromLatin1(c.curativas))
            << c.diasPrevios;
        EXPECT_EQ(palpaciones("IDAnimal = 30 AND date(Fecha) = '2024-03-11'"), "2024-03-11/-1/0//") << c.diasPrevios;
        delete w;
    }
}

// The embryonic death the row check writes is its fourth step: an insert of
// it that fails is told there, and the row waits with nothing written.
TEST_F(CapturaPalpacionTest, UnaMuerteEmbrionariaQueNoSeEscribeSeDiceEnSuPaso)
{
    sql("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, EstimarPorPalpacion) VALUES (30, '2024-02-20', 80, -1)");
    m_dialogos.encolarRespuesta(Dialogos::vbNo);  // no reabsorption at the pick
    frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 11));
    ASSERT_EQ(filas(w), 1);
    sql("CREATE TRIGGER no_escribir BEFORE INSERT ON Curativa BEGIN SELECT RAISE(ABORT, 'no'); END");
    QStringList registrados;
    const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
        return escritor(r);
    });
    m_dialogos.encolarRespuesta(Dialogos::vbOK);     // "Desea registrar una muerte embrionaria?"
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);  // the handler
    const bool guardada = w->grdDatos()->Update();
    ControlErrores::setRegistroWriter(escritor);
    sql("DROP TRIGGER no_escribir");
    EXPECT_FALSE(guardada);
    EXPECT_EQ(registrados.join(u'|').toStdString(), "frmMicrochipPalpacion.ValidaFila:4");
    EXPECT_EQ(cuenta("Curativa", "IDAnimal = 30"), 0);
    EXPECT_EQ(palpaciones("IDAnimal = 30 AND date(Fecha) = '2024-03-11'"), QString());
    delete w;
}

TEST_F(CapturaPalpacionTest, LaConcepcionAntesDelUltimoPartoYLaSegundaDelDiaSeRechazan)
{
    sql("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 3, '2024-05-10', 0)");
    struct Caso {
        const char* dias;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"30", QStringLiteral("Hay un error en los días de control reproductivo, la concepcion calculada queda antes de la fecha del "
                              "ultimo parto")},
        {"22", {}},
        {"10", QStringLiteral("El animal tiene otra palpación registrada en la fecha seleccionada.")},
        // A second check of the day whose conception is also before the calving: the conception's message.
        {"30", QStringLiteral("Hay un error en los días de control reproductivo, la concepcion calculada queda antes de la fecha del "
                              "ultimo parto")},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        // After the first written check her pick asks about a reabsorption: no.
        m_dialogos.encolarRespuesta(Dialogos::vbNo);
        frmMicrochipPalpacion* w = leerLucera(QDate(2024, 6, 1));
        m_dialogos.limpiar();
        DataGrid& g = *w->grdDatos();
        ASSERT_TRUE(g.typeText(0, kDias, QString::fromLatin1(c.dias))) << c.dias;
        ASSERT_TRUE(g.leaveCell()) << c.dias;
        ASSERT_TRUE(elegir(w, kMetodo, -1)) << c.dias;
        const qint64 antes = escritos();
        EXPECT_EQ(g.Update(), c.mensaje.isEmpty()) << c.dias;
        EXPECT_EQ(mostrados(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje}) << c.dias;
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(escritos(), antes) << c.dias;
        }
        delete w;
    }
    EXPECT_EQ(palpaciones(), "2024-06-01/-1/22//2024-10-07");
}

// "Control" picked with no days undoes the method; the row then has an
// emptied method, which is none: refused, and nothing stored as a check by
// hand that found her empty.
TEST_F(CapturaPalpacionTest, UnMetodoDeshechoRechazaLaFila)
{
    frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 1));
    ASSERT_EQ(filas(w), 1);
    DataGrid& g = *w->grdDatos();
    g.setCellValue(0, kDias, QVariant());  // no days
    m_dialogos.limpiar();
    ASSERT_TRUE(elegir(w, kMetodo, -1));
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe capturar los dias estimados de gestación.")});
    m_dialogos.limpiar();
    const qint64 antes = escritos();
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Debe seleccionar el método para estimar los días de gestación.")});
    EXPECT_EQ(escritos(), antes);
    EXPECT_EQ(palpaciones(), QString());
}

// A failure in the cell check of the chute's check grid is told under the
// window's own name, not the entry grid's: the expected calving of the days
// typed or of the method picked, and a new finding typed into its list.
TEST_F(CapturaPalpacionTest, UnaCeldaQueFallaSeDiceConElNombreDeLaVentana)
{
    struct Caso {
        int col;
        const char* texto;
        QString informe;
        int paso = -1;  // the step told, where it is checked
    };
    // The expected calving's only read, the gestation length, is its step 1.
    const Caso casos[] = {
        {kDias, "40", QStringLiteral("frmMicrochipPalpacion.CalculaFechaParto"), 1},
        {kMetodo, "-1", QStringLiteral("frmMicrochipPalpacion.CalculaFechaParto"), 1},
        {5, "Quiste", QStringLiteral("frmMicrochipPalpacion.ValidaReproduccion")},
    };
    sql("CREATE TRIGGER NoHallazgo BEFORE INSERT ON ListaHallazgos BEGIN SELECT RAISE(ABORT, 'sin hallazgos'); END");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 1));
        ASSERT_EQ(filas(w), 1);
        m_dialogos.limpiar();
        DataGrid& g = *w->grdDatos();
        if (c.col == kMetodo)
            g.setCellValue(0, kDias, 40);
        QStringList informados;
        QList<int> pasos;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            pasos << r.Paso;
            return escritor(r);
        });
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("ParametrosVarios"));
            if (c.col == 5)
                m_dialogos.encolarRespuesta(Dialogos::vbYes);  // "El registro no existe. Desea crearlo?"
            m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
            if (c.col == kMetodo) {
                ASSERT_TRUE(elegir(w, kMetodo, -1));
            } else {
                ASSERT_TRUE(g.typeText(0, c.col, QString::fromLatin1(c.texto)));
                g.leaveCell();
            }
            informados = rechazo.informados;
        }
        ControlErrores::setRegistroWriter(escritor);
        ASSERT_FALSE(informados.isEmpty());
        EXPECT_EQ(informados.front(), c.informe);
        if (c.paso >= 0) {
            ASSERT_FALSE(pasos.isEmpty());
            EXPECT_EQ(pasos.front(), c.paso);
        }
        g.cancelEdit();
        delete w;
    }
}

// The reabsorption written from the pick is the chute window's routine: a
// write that fails is told under its name, at the step of its insert (1 the
// treatment, 2 the empty check). A retry runs that insert again; let go or
// left, neither row stays.
TEST_F(CapturaPalpacionTest, UnaReabsorcionQueNoSeEscribeSeDiceConElNombreDeLaVentana)
{
    const struct {
        const char* tabla;
        int respuesta;
        int paso;
        qint64 curativas, vacias;
    } casos[] = {
        {"Curativa", Dialogos::vbAbort, 1, 0, 0},
        {"Palpaciones", Dialogos::vbAbort, 2, 0, 0},
        {"Palpaciones", Dialogos::vbIgnore, 2, 0, 0},
        {"Palpaciones", Dialogos::vbRetry, 2, 1, 1},
    };
    sql("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, EstimarPorPalpacion) VALUES (30, '2024-02-20', 50, -1)");
    for (const auto& c : casos) {
        const std::string caso = std::string(c.tabla) + '/' + std::to_string(c.respuesta);
        sql(QStringLiteral("CREATE TRIGGER no_escribir BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(QString::fromLatin1(c.tabla)));
        QStringList pasos;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            pasos << QString::number(r.Paso);
            // Told once: the insert may then go in.
            finca->conexion()->execute(QStringLiteral("DROP TRIGGER IF EXISTS no_escribir"));
            return escritor(r);
        });
        {
            TrampaEscuchada trampa({Dialogos::vbYes, c.respuesta});
            frmMicrochipPalpacion* w = leerLucera(QDate(2024, 3, 11));
            EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmMicrochipPalpacion.CreaReabsorcionEmbrionaria")}) << caso;
            delete w;
        }
        ControlErrores::setRegistroWriter(escritor);
        sql("DROP TRIGGER IF EXISTS no_escribir");
        EXPECT_EQ(pasos, QStringList{QString::number(c.paso)}) << caso;
        EXPECT_EQ(cuenta("Curativa", "IDAnimal = 30 AND IDDiagnostico = 23"), c.curativas) << caso;
        EXPECT_EQ(cuenta("Palpaciones", "IDAnimal = 30 AND IDHallazgoUtero = 44"), c.vacias) << caso;
        sql("DELETE FROM Curativa WHERE IDAnimal = 30");
        sql("DELETE FROM Palpaciones WHERE IDAnimal = 30 AND IDHallazgoUtero = 44");
    }
}

// The pick of a read female counts its steps from the date test (the chute
// has no test of a second check of the day there): a read that fails is told
// at its own step: 2 the days by service (her numbered calvings, then her
// services), where the entry grid's pick says 3.
TEST_F(CapturaPalpacionTest, UnaLecturaDeLaEleccionQueFallaSeDiceConSuPaso)
{
    const struct {
        const char* tabla;
        int paso;
    } casos[] = {{"CaloresServicios", 2}, {"Partos", 2}};
    for (const auto& c : casos) {
        QList<int> pasos;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            pasos << r.Paso;
            return escritor(r);
        });
        QStringList informados;
        frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(c.tabla));
            m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
            sim.Enviar("982000000000001\r\n");
            informados = rechazo.informados;
        }
        delete w;
        ControlErrores::setRegistroWriter(escritor);
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmMicrochipPalpacion.grdDatos_ComboSelect")}) << c.tabla;
        EXPECT_EQ(pasos, QList<int>{c.paso}) << c.tabla;
    }
}

class TrasladoTest : public CapturaPalpacionTest {
protected:
    void SetUp() override
    {
        CapturaPalpacionTest::SetUp();
        sql("INSERT INTO Potreros (IDPotrero, Nombre) VALUES (501, 'Alto'), (502, 'Bajo')");
        sql("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (501, 30, '2024-01-01'), (501, 31, '2024-01-01')");
    }
    QString estancias(qint32 id)
    {
        return uno(QStringLiteral("SELECT group_concat(IDPotrero || ':' || date(FechaEntrada) || '-' || IFNULL(date(FechaSalida), ''), ' ')"
                                  " FROM (SELECT * FROM Pastoreo WHERE IDAnimal = ? ORDER BY FechaEntrada, IDPotrero)"),
                   {id})
            .toString();
    }
    static void destino(frmMicrochipPalpacion* w, const QString& nombre)
    {
        w->cboPotreroDestino()->setCurrentIndex(w->cboPotreroDestino()->findText(nombre));
    }
};

TEST_F(TrasladoTest, LaFilaEscritaMueveASuPropiaHembraAlPotreroDestino)
{
    frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
    // The blank destination moves nobody.
    sim.Enviar("982000000000002\r\n");
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(estancias(31), "501:2024-01-01-");

    destino(w, QStringLiteral("Bajo"));
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 2);
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(estancias(30), "501:2024-01-01-2024-03-01 502:2024-03-01-");

    // A row typed by hand for Rosa moves Rosa, not the last tag's ewe.
    sql("DELETE FROM Palpaciones WHERE IDAnimal = 31");
    ASSERT_TRUE(w->grdDatos()->addNew());
    ASSERT_TRUE(elegir(w, 0, 31));
    ASSERT_TRUE(w->grdDatos()->Update());
    EXPECT_EQ(estancias(31), "501:2024-01-01-2024-03-01 502:2024-03-01-");
    EXPECT_EQ(estancias(30), "501:2024-01-01-2024-03-01 502:2024-03-01-");
}

TEST_F(TrasladoTest, LaQueYaEstaEnElDestinoEntraDeNuevoYSinEstanciaSeDiceSuUltimoPotrero)
{
    sql("UPDATE Pastoreo SET IDPotrero = 502 WHERE IDAnimal = 30");
    sql("UPDATE Pastoreo SET FechaEntrada = '2024-04-01' WHERE IDAnimal = 31");
    frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
    destino(w, QStringLiteral("Bajo"));
    sim.Enviar("982000000000001\r\n");
    sim.Enviar("982000000000002\r\n");
    m_dialogos.limpiar();
    ASSERT_TRUE(w->grdDatos()->Update());
    // Already in the destination: her stay there closes and opens anew on the date.
    EXPECT_EQ(estancias(30), "502:2024-01-01-2024-03-01 502:2024-03-01-");
    EXPECT_EQ(estancias(31), "501:2024-04-01-");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("El animal Rosa ya fue trasladado antes de la fecha seleccionada del potrero Alto")});
}

class TratamientosTest : public CapturaPalpacionTest {
protected:
    void SetUp() override
    {
        CapturaPalpacionTest::SetUp();
        // Ivermectina and Oxitocina are supply items with 5 and 1 units; Vitamina is none.
        sql("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (1, 'Ivermectina'), (2, 'Vitamina'), (3, 'Oxitocina')");
        sql("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Ivermectina'), (8, 'Oxitocina')");
        sql("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (7, '2024-02-01', 5, 20), (8, '2024-02-01', 1, 20)");
    }
    qint64 aplicados(const char* donde = "1") { return cuenta("PreventivaAplicada", donde); }
};

TEST_F(TratamientosTest, LosCasillerosSeAbrenEnOrdenYUnaCantidadMalaDejaSinFila)
{
    frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
    EXPECT_TRUE(w->cboTrata(1)->isEnabled());
    EXPECT_FALSE(w->cboTrata(2)->isEnabled());
    elegirTratamiento(w, 1, QStringLiteral("Vitamina"), QStringLiteral("1"));
    EXPECT_TRUE(w->cboTrata(2)->isEnabled());
    EXPECT_FALSE(w->cboTrata(3)->isEnabled());
    elegirTratamiento(w, 2, QStringLiteral("Vitamina"), QStringLiteral("x"));
    sim.Enviar("982000000000001\r\n");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("El valor del tratamiento dos no es válido")});
    EXPECT_EQ(filas(w), 0);
    EXPECT_EQ(aplicados(), 0);
}

TEST_F(TratamientosTest, SinExistenciaUnSoloAvisoYLosDemasSeDanUnaVezPorLectura)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
    elegirTratamiento(w, 1, QStringLiteral("Ivermectina"), QStringLiteral("6"));
    elegirTratamiento(w, 2, QStringLiteral("Vitamina"), QStringLiteral("2"));
    elegirTratamiento(w, 3, QStringLiteral("Oxitocina"), QStringLiteral("3"));
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(mostrados().size(), 1) << mostrados().join(u'|').toStdString();
    EXPECT_TRUE(mostrados().at(0).contains(QStringLiteral("Ivermectina"))) << mostrados().at(0).toStdString();
    EXPECT_TRUE(mostrados().at(0).contains(QStringLiteral("Oxitocina"))) << mostrados().at(0).toStdString();
    EXPECT_EQ(aplicados(), 1);
    EXPECT_EQ(aplicados("IDAnimal = 30 AND IDPreventiva = 2 AND Valor = 2 AND date(Fecha) = '2024-03-01'"), 1);
    // Her tag again while her row is current: nothing twice.
    sim.Enviar("982000000000001\r\n");
    EXPECT_EQ(aplicados(), 1);
    EXPECT_EQ(cuenta("SalidasKardex", "IDElemento IN (7, 8)"), 0);
}

// The treatments go with the read, before the row in hand is kept: a row
// that is then refused leaves the new female unplaced but treated.
TEST_F(TratamientosTest, LaLecturaSeTrataAunqueLaFilaEnManoSeRechace)
{
    sql("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, '2024-03-01', 0)");
    frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
    elegirTratamiento(w, 1, QStringLiteral("Vitamina"), QStringLiteral("2"));
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(aplicados("IDAnimal = 30"), 1);
    m_dialogos.limpiar();
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("El animal tiene otra palpación registrada en la fecha seleccionada.")});
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(aplicados("IDAnimal = 31 AND IDPreventiva = 2 AND Valor = 2 AND date(Fecha) = '2024-03-01'"), 1);
}

TEST_F(TratamientosTest, UnMesCerradoDejaSinEseCasilleroYSinLoginNoHaySalidas)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // A later count closes the months before it.
    sql("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (7, '2024-06-01', 5, 20)");
    frmMicrochipPalpacion* w = abrirEl(QDate(2024, 3, 1));
    elegirTratamiento(w, 1, QStringLiteral("Ivermectina"), QStringLiteral("1"));
    elegirTratamiento(w, 2, QStringLiteral("Vitamina"), QStringLiteral("2"));
    sim.Enviar("982000000000001\r\n");
    // The count closes the farm's months: each slot writes its treatment row,
    // then says its supply exit could not be made; her row stands.
    const QString cerrada = QStringLiteral("No se puede registrar la salida de kardex del tratamiento, pues la fecha de ingreso ya fue cerrada.");
    EXPECT_EQ(mostrados(), (QStringList{cerrada, cerrada}));
    EXPECT_EQ(aplicados(), 2);
    EXPECT_EQ(cuenta("SalidasKardex"), 0);
    EXPECT_EQ(filas(w), 1);
    delete w;

    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    m_dialogos.limpiar();
    w = abrirEl(QDate(2024, 3, 1));
    elegirTratamiento(w, 1, QStringLiteral("Vitamina"), QStringLiteral("1"));
    sim.Enviar("982000000000002\r\n");
    EXPECT_TRUE(mostrados().contains(QStringLiteral("No está autorizado para registrar salidas de kárdex.")));
    EXPECT_EQ(aplicados("IDAnimal = 31"), 0);
    EXPECT_EQ(filas(w), 1);
}

} // namespace
