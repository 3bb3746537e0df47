// The capture-grid frame under both chute windows: what the reader sends
// becomes at most one row, refusals write nothing, the next tag commits the
// row in hand through the grid's own row update.

#include "CapturaGridPrueba.h"

#include "support/LecturaRechazada.h"

#include "capture/frmMicrochipCambioPotrero.h"
#include "capture/frmMicrochipCurativa.h"
#include "capture/frmMicrochipDestetes.h"
#include "capture/frmMicrochipGrupos.h"
#include "capture/frmMicrochipPalpacion.h"
#include "capture/frmMicrochipPartos.h"
#include "capture/frmMicrochipPesajes.h"
#include "capture/frmMicrochipPreventiva.h"
#include "capture/frmMicrochipSalida.h"
#include "capture/frmMicrochipSecado.h"
#include "capture/frmMicrochipServicios.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <functional>
#include "core/ui/CajaFecha.h"
#include <QRandomGenerator>
#include <QTest>

#include <sqlite3.h>

using namespace capturagrid;

namespace {

const QString kNoRegistrado = QStringLiteral(
    "El animal con microchip 982 000000000099 no se encuentra registrado. Presione Aceptar para seleccionar otra orejera.");
const QString kApagado = QStringLiteral("El lector de Microchip está apagado.\r\n\r\n"
                                        "Encíendalo, de Aceptar y espere unos segundos mientras se reestablece la comunicación.");

enum class Ventana { Partos, Palpacion, Destetes };

class MarcoCapturaGridTest : public CapturaGridTest {
protected:
    MarcoCapturaGrid* abrirVentana(Ventana v)
    {
        if (v == Ventana::Partos)
            return abrir<frmMicrochipPartos>();
        if (v == Ventana::Destetes)
            return abrir<frmMicrochipDestetes>();
        return abrir<frmMicrochipPalpacion>();
    }
};

TEST_F(MarcoCapturaGridTest, LoQueEnviaElLectorDaUnaFilaONingunaYNoEscribeNada)
{
    struct Caso {
        const char* nombre;
        QList<QByteArray> piezas;
        int filas;
        QStringList mensajes;
        // The line end came on its own: the code is handed over again, and
        // the birth row it started is written first and refused (the
        // pregnancy check drops a chip of its row's own female).
        bool repiteEnPartos = false;
    };
    const QStringList kSinTipo{QStringLiteral("Por favor seleccione el tipo de parto")};
    const std::vector<Caso> casos = {
        {"entero", {"982000000000001\r\n"}, 1, {}},
        {"partido en cada byte", {}, 1, {}},
        {"el codigo y luego CR LF solo", {"982000000000001", "\r\n"}, 1, {}, true},
        // No code yet: nothing is said.
        {"linea corta", {"12\r\n"}, 0, {}},
        // Sixteen characters are taken as they are, and looked up.
        {"dieciseis digitos", {"9820000000000011\r\n"}, 0,
         {QStringLiteral("El animal con microchip 9820000000000011 no se encuentra registrado. "
                         "Presione Aceptar para seleccionar otra orejera.")}},
        {"chip de nadie", {"982000000000099\r\n"}, 0, {kNoRegistrado}},
        {"animal fuera de la finca", {"982000000000006\r\n"}, 0,
         {QStringLiteral("El animal Ida no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera.")}},
    };
    const qint64 antes = escritos();
    for (Ventana v : {Ventana::Partos, Ventana::Palpacion}) {
        for (Caso c : casos) {
            if (c.piezas.isEmpty())
                for (char ch : QByteArray("982000000000001\r\n"))
                    c.piezas << QByteArray(1, ch);
            MarcoCapturaGrid* w = abrirVentana(v);
            ASSERT_TRUE(w->conexion().abierto()) << c.nombre;
            m_dialogos.limpiar();
            for (const QByteArray& p : c.piezas)
                sim.Enviar(p, 5);
            SimuladorLector::Esperar(80);
            EXPECT_EQ(filas(w), c.filas) << c.nombre;
            EXPECT_EQ(mostrados(), v == Ventana::Partos && c.repiteEnPartos ? kSinTipo : c.mensajes) << c.nombre;
            if (c.filas == 1) {
                EXPECT_EQ(celda(w, 0, w->diseno().colAnimal).toLongLong(), 30) << c.nombre;
                EXPECT_EQ(celda(w, 0, w->diseno().colChip).toString(), "982 000000000001") << c.nombre;
            }
            delete w;
            EXPECT_EQ(escritos(), antes) << c.nombre;
        }
    }
}

// A chip whose animal cannot be looked up is dropped without a word: no
// box, nothing for the central handler, no row; the next read works.
TEST_F(MarcoCapturaGridTest, UnChipQueNoSePuedeBuscarSeDescartaEnSilencio)
{
    for (Ventana v : {Ventana::Partos, Ventana::Palpacion}) {
        SCOPED_TRACE(int(v));
        MarcoCapturaGrid* w = abrirVentana(v);
        m_dialogos.limpiar();
        {
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Animales"));
            sim.Enviar("982000000000002\r\n");
            SimuladorLector::Esperar(80);
            EXPECT_TRUE(rechazo.informados.isEmpty()) << rechazo.informados.join(u',').toStdString();
        }
        EXPECT_EQ(mostrados(), QStringList{});
        EXPECT_EQ(filas(w), 0);
        sim.Enviar("982000000000002\r\n");
        SimuladorLector::Esperar(80);
        EXPECT_EQ(filas(w), 1);
        delete w;
    }
}

// A list that cannot be read is told under its fill with the step it
// failed at, in each window's own numbering; the window still opens.
TEST_F(MarcoCapturaGridTest, UnaListaQueNoSeLeeSeDiceConSuPaso)
{
    const struct {
        const char* tabla;
        Ventana ventana;
        const char* esperado;
    } casos[] = {{"ListaHallazgos", Ventana::Palpacion, "CargarComboGeneral|frmMicrochipPalpacion|2"},
                 {"TipoDestete", Ventana::Destetes, "CargarComboGeneral|frmMicrochipDestetes|7"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %1Fuera").arg(QString::fromLatin1(c.tabla)));
        MarcoCapturaGrid* w = abrirVentana(c.ventana);
        sql(QStringLiteral("ALTER TABLE %1Fuera RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
        EXPECT_EQ(uno("SELECT group_concat(DISTINCT Procedimiento || '|' || Objeto || '|' || Paso) FROM RegistroErrores")
                      .toString(),
                  QString::fromLatin1(c.esperado));
        EXPECT_TRUE(w->isVisible());
        delete w;
    }
}

// The batch reader windows likewise: a list that cannot be read is told
// under its loader and the window, which still opens.
TEST_F(MarcoCapturaGridTest, UnaListaDeLasVentanasDeLoteQueNoSeLeeSeDiceConSuCargador)
{
    const struct {
        const char* tabla;
        std::function<QWidget*()> abrirla;
        const char* esperado;
    } casos[] = {
        {"ListaMotivosSalida", [this] { return abrir<frmMicrochipSalida>(); }, "CargarComboMotivo|frmMicrochipSalida|0"},
        {"ListaDestino", [this] { return abrir<frmMicrochipSalida>(); }, "CargarComboDestino|frmMicrochipSalida|0"},
        {"Potreros", [this] { return abrir<frmMicrochipCambioPotrero>(); }, "CargarComboPotrero|frmMicrochipCambioPotrero|0"},
        {"ListaGrupo", [this] { return abrir<frmMicrochipGrupos>(); }, "CargarComboGrupo|frmMicrochipGrupos|0"},
        {"ListaDiagnosticos", [this] { return abrir<frmMicrochipCurativa>(); }, "CargarComboGeneral|frmMicrochipCurativa|2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %1Fuera").arg(QString::fromLatin1(c.tabla)));
        QWidget* w = c.abrirla();
        sql(QStringLiteral("ALTER TABLE %1Fuera RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
        EXPECT_EQ(uno("SELECT group_concat(DISTINCT Procedimiento || '|' || Objeto || '|' || Paso) FROM RegistroErrores")
                      .toString(),
                  QString::fromLatin1(c.esperado));
        EXPECT_TRUE(w->isVisible());
        delete w;
    }
}

// The treatment, account and inseminator lists likewise: each under its own
// loader and the window, the treatment slots under the general list filler.
TEST_F(MarcoCapturaGridTest, UnaListaDeTratamientosOInseminadoresQueNoSeLeeSeDiceConSuCargador)
{
    const struct {
        const char* tabla;
        std::function<QWidget*()> abrirla;
        QStringList esperados;
    } casos[] = {
        {"ListaPreventiva", [this] { return abrir<frmMicrochipPreventiva>(); },
         {"CargarComboGeneral|basDatos", "CargarComboTratamiento|frmMicrochipPreventiva"}},
        {"ListaCuentasKardex", [this] { return abrir<frmMicrochipPreventiva>(); },
         {"CargarComboGeneral|basDatos", "Cargar|frmMicrochipPreventiva"}},
        {"ListaEmpleados", [this] { return abrir<frmMicrochipServicios>(); }, {"CargarComboInseminador|frmMicrochipServicios"}},
        {"ListaPreventiva", [this] { return abrir<frmMicrochipPesajes>(); }, {"CargarComboGeneral|basDatos"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %1Fuera").arg(QString::fromLatin1(c.tabla)));
        QWidget* w = c.abrirla();
        sql(QStringLiteral("ALTER TABLE %1Fuera RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
        QStringList dichos =
            uno("SELECT group_concat(DISTINCT Procedimiento || '|' || Objeto) FROM RegistroErrores").toString().split(u',');
        dichos.sort();
        EXPECT_EQ(dichos.join(u' ').toStdString(), c.esperados.join(u' ').toStdString());
        EXPECT_TRUE(w->isVisible());
        delete w;
    }
}

// A typed inseminator or treatment the farmer agrees to add, whose row the
// file refuses, is told under the list's focus handler and the window.
TEST_F(MarcoCapturaGridTest, UnaEntradaTecleadaQueNoSeGuardaSeDiceConSuManejador)
{
    const struct {
        const char* tabla;
        std::function<QWidget*()> abrirla;
        std::function<QComboBox*(QWidget*)> lista;
        const char* esperado;
    } casos[] = {
        {"ListaEmpleados", [this] { return abrir<frmMicrochipServicios>(); },
         [](QWidget* w) { return static_cast<frmMicrochipServicios*>(w)->cboInseminador(); },
         "cboInseminador_LostFocus|frmMicrochipServicios"},
        {"ListaPreventiva", [this] { return abrir<frmMicrochipPreventiva>(); },
         [](QWidget* w) { return static_cast<frmMicrochipPreventiva*>(w)->cboTratamiento(); },
         "cboTratamiento_LostFocus|frmMicrochipPreventiva"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        QWidget* w = c.abrirla();
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        sql(QStringLiteral("CREATE TRIGGER no_escribir BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(QString::fromLatin1(c.tabla)));
        QComboBox* lista = c.lista(w);
        lista->setEditText(QStringLiteral("Nuevo de la manga"));
        m_dialogos.encolarRespuesta(Dialogos::vbYes);    // "Nuevos Datos"
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);  // the handler
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(lista, &salida);
        sql(QStringLiteral("DROP TRIGGER no_escribir"));
        EXPECT_EQ(uno("SELECT group_concat(DISTINCT Procedimiento || '|' || Objeto) FROM RegistroErrores").toString(),
                  QString::fromLatin1(c.esperado));
        delete w;
    }
}

// A typed entry its table already holds (added since the list was filled,
// in another case) is no new one: nothing is asked or added. The reader
// windows' inseminator, group, treatment, reason and destination lists.
TEST_F(MarcoCapturaGridTest, UnaEntradaQueLaTablaYaTieneNoSePregunta)
{
    const struct {
        const char* alta;
        std::function<QWidget*()> abrirla;
        std::function<QComboBox*(QWidget*)> lista;
        const char* tecleado;
        const char* cuenta;
    } casos[] = {
        {"INSERT INTO ListaEmpleados (Nombre) VALUES ('Ana Ruiz')", [this] { return abrir<frmMicrochipServicios>(); },
         [](QWidget* w) { return static_cast<frmMicrochipServicios*>(w)->cboInseminador(); }, "ana ruiz",
         "SELECT COUNT(*) FROM ListaEmpleados WHERE Nombre = 'Ana Ruiz'"},
        {"INSERT INTO ListaGrupo (Descripcion) VALUES ('Lote norte')", [this] { return abrir<frmMicrochipGrupos>(); },
         [](QWidget* w) { return static_cast<frmMicrochipGrupos*>(w)->cboGrupo(); }, "lote norte",
         "SELECT COUNT(*) FROM ListaGrupo WHERE Descripcion = 'Lote norte'"},
        {"INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES ('Ivermectina')",
         [this] { return abrir<frmMicrochipPreventiva>(); },
         [](QWidget* w) { return static_cast<frmMicrochipPreventiva*>(w)->cboTratamiento(); }, "ivermectina",
         "SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Ivermectina'"},
        {"INSERT INTO ListaMotivosSalida (NombreMotivo) VALUES ('Trueque')", [this] { return abrir<frmMicrochipSalida>(); },
         [](QWidget* w) { return static_cast<frmMicrochipSalida*>(w)->cboMotivo(); }, "trueque",
         "SELECT COUNT(*) FROM ListaMotivosSalida WHERE NombreMotivo = 'Trueque'"},
        {"INSERT INTO ListaDestino (Descripcion) VALUES ('Feria de mayo')", [this] { return abrir<frmMicrochipSalida>(); },
         [](QWidget* w) { return static_cast<frmMicrochipSalida*>(w)->cboDestino(); }, "feria de mayo",
         "SELECT COUNT(*) FROM ListaDestino WHERE Descripcion = 'Feria de mayo'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        QWidget* w = c.abrirla();
        sql(QString::fromLatin1(c.alta));
        const auto antes = m_dialogos.mensajes().size();
        QComboBox* lista = c.lista(w);
        lista->setEditText(QString::fromLatin1(c.tecleado));
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(lista, &salida);
        EXPECT_EQ(m_dialogos.mensajes().size(), antes);
        EXPECT_EQ(uno(QString::fromLatin1(c.cuenta)).toInt(), 1);
        delete w;
    }
}

// A row's chip that cannot be read is told under "BuscarMicrochip" and the
// window, at the step its window numbers (the weaning window 1, the first
// chute windows none).
TEST_F(MarcoCapturaGridTest, UnChipDeLaFilaQueNoSeLeeSeDiceConSuPaso)
{
    const struct {
        Ventana ventana;
        const char* esperado;
    } casos[] = {{Ventana::Destetes, "BuscarMicrochip|frmMicrochipDestetes|1"},
                 {Ventana::Palpacion, "BuscarMicrochip|frmMicrochipPalpacion|0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        MarcoCapturaGrid* w = abrirVentana(c.ventana);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        // The chip column cannot be read: every other read goes through.
        sqlite3_set_authorizer(
            FarmHandles::connection()->connection()->handle(),
            [](void*, int accion, const char* tabla, const char* columna, const char*, const char*) {
                return accion == SQLITE_READ && tabla && columna && qstrcmp(tabla, "Animales") == 0
                               && qstrcmp(columna, "NumeroMicrochip") == 0
                           ? SQLITE_DENY
                           : SQLITE_OK;
            },
            nullptr);
        w->grdDatos()->setFocus();
        w->grdDatos()->addNew();
        elegir(w, 0, 30);
        sqlite3_set_authorizer(FarmHandles::connection()->connection()->handle(), nullptr, nullptr);
        EXPECT_TRUE(uno("SELECT group_concat(Procedimiento || '|' || Objeto || '|' || Paso, ',') FROM RegistroErrores")
                        .toString()
                        .split(u',')
                        .contains(QString::fromLatin1(c.esperado)))
            << uno("SELECT group_concat(Procedimiento || '|' || Objeto || '|' || Paso, ',') FROM RegistroErrores")
                   .toString()
                   .toStdString();
        delete w;
    }
}

// A pick whose read the file refuses is told under the chute window's own
// pick handler, not the entry grid's row handler.
TEST_F(MarcoCapturaGridTest, UnaEleccionQueNoSeLeeSeDiceComoDelComboSelect)
{
    const struct {
        Ventana ventana;
        int colFecha;
        const char* tabla;
        const char* esperado;
    } casos[] = {{Ventana::Partos, 2, "Partos", "frmMicrochipPartos.grdDatos_ComboSelect"},
                 {Ventana::Palpacion, 1, "CaloresServicios", "frmMicrochipPalpacion.grdDatos_ComboSelect"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        MarcoCapturaGrid* w = abrirVentana(c.ventana);
        DataGrid& g = *w->grdDatos();
        ASSERT_TRUE(g.addNew());
        g.setCellValue(g.Row(), c.colFecha, QDate(2024, 3, 1));
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QString::fromLatin1(c.tabla));
            elegir(w, 0, 30);
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.esperado)}) << mostrados().join(u'|').toStdString();
        delete w;
    }
}

// A grid whose rows cannot be read is told under the window's own set-up
// name; the window still opens.
TEST_F(MarcoCapturaGridTest, UnaRejillaQueNoAbreSeDiceConElNombreDeSuVentana)
{
    const struct {
        const char* tabla;
        Ventana ventana;
        const char* esperado;
        bool curativa = false;  // the curative window, outside the frame
    } casos[] = {{"Palpaciones", Ventana::Palpacion, "AlistarRejillaPalpaciones|frmMicrochipPalpacion"},
                 {"Partos", Ventana::Partos, "AlistarRejilla|frmMicrochipPartos"},
                 {"Curativa", Ventana::Partos, "AlistarRejilla|frmMicrochipCurativa", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %1Fuera").arg(QString::fromLatin1(c.tabla)));
        QWidget* w = c.curativa ? static_cast<QWidget*>(abrir<frmMicrochipCurativa>())
                                : static_cast<QWidget*>(abrirVentana(c.ventana));
        sql(QStringLiteral("ALTER TABLE %1Fuera RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
        EXPECT_TRUE(uno("SELECT group_concat(Procedimiento || '|' || Objeto, ',') FROM RegistroErrores")
                        .toString()
                        .split(u',')
                        .contains(QString::fromLatin1(c.esperado)))
            << uno("SELECT group_concat(Procedimiento || '|' || Objeto, ',') FROM RegistroErrores").toString().toStdString();
        EXPECT_TRUE(w->isVisible());
        delete w;
    }
}

TEST_F(MarcoCapturaGridTest, UnMachoSoloSeRechazaEnPartos)
{
    const QString macho = QStringLiteral("El animal Moro es un macho. Presione Aceptar para seleccionar otra orejera.");
    MarcoCapturaGrid* w = abrirVentana(Ventana::Partos);
    sim.Enviar("982000000000005\r\n");
    EXPECT_EQ(mostrados(), QStringList{macho});
    EXPECT_EQ(filas(w), 0);
    delete w;
    m_dialogos.limpiar();
    w = abrirVentana(Ventana::Palpacion);
    sim.Enviar("982000000000005\r\n");
    EXPECT_EQ(filas(w), 1);
    EXPECT_FALSE(mostrados().contains(macho));
}

TEST_F(MarcoCapturaGridTest, ElLectorApagadoODesenchufadoPideReconectarYUnNuevoPuertoSigueLeyendo)
{
    // The box offers OK alone, with the information icon; OK reopens the port.
    for (Ventana v : {Ventana::Partos, Ventana::Palpacion}) {
        MarcoCapturaGrid* w = abrirVentana(v);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbOK);
        sim.Enviar("INACTIVO");
        EXPECT_EQ(mostrados(), QStringList{kApagado});
        ASSERT_FALSE(m_dialogos.mensajes().empty());
        EXPECT_EQ(m_dialogos.mensajes().front().botones, Dialogos::vbOKOnly);
        EXPECT_EQ(m_dialogos.mensajes().front().icono, Dialogos::vbInformation);
        EXPECT_TRUE(SimuladorLector::EsperarA([&] { return w->conexion().abierto(); }));
        EXPECT_FALSE(ventanas.back().isNull());
        w->close();
        ASSERT_TRUE(SimuladorLector::EsperarA([&] { return ventanas.back().isNull(); }));
    }

    const qint64 antes = escritos();
    MarcoCapturaGrid* w = abrirVentana(Ventana::Partos);
    m_dialogos.limpiar();
    SimuladorLector otro;
    m_dialogos.encolarRespuesta(Dialogos::vbOK);
    sim.Apagar();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, otro.ruta()));
    ASSERT_TRUE(SimuladorLector::EsperarA([&] { return w->conexion().abierto() && !mostrados().isEmpty(); }));
    EXPECT_EQ(mostrados(), QStringList{kApagado});
    EXPECT_EQ(escritos(), antes);
    otro.Enviar("982000000000002\r\n");
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, 0).toLongLong(), 31);
}

TEST_F(MarcoCapturaGridTest, LaEsperaSinLecturasPreguntaSoloConLimite)
{
    struct Caso {
        const char* limite;
        bool pregunta;
    };
    for (const Caso& c : {Caso{"1", true}, Caso{"0", false}}) {
        parametro(QStringLiteral("TiempoEsperaSensor"), QString::fromLatin1(c.limite));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbNo);
        MarcoCapturaGrid* w = abrirVentana(Ventana::Palpacion);
        w->conexion().setIntervaloTick(20);
        // The question waits for as long as a loaded machine needs; its
        // absence is looked for over a fixed wait.
        if (c.pregunta)
            SimuladorLector::EsperarA([&] { return !mostrados().isEmpty() && ventanas.back().isNull(); }, 10000);
        else
            SimuladorLector::Esperar(300);
        EXPECT_EQ(mostrados().size(), c.pregunta ? 1 : 0) << c.limite;
        EXPECT_EQ(ventanas.back().isNull(), c.pregunta) << "No cierra la ventana";
    }
}

TEST_F(MarcoCapturaGridTest, BasuraDelLectorNoRompeNiEscribe)
{
    const qint64 antes = escritos();
    MarcoCapturaGrid* w = abrirVentana(Ventana::Partos);
    QRandomGenerator azar(44);
    for (int i = 0; i < 400; ++i) {
        QByteArray b(int(azar.bounded(1, 40)), '\0');
        for (char& ch : b) {
            ch = char(azar.bounded(256));
            if (ch == 'i' || ch == 'I')
                ch = '#'; // no "inac" by chance: that is the reader going off
        }
        sim.Enviar(b, 1);
    }
    SimuladorLector::Esperar(200);
    EXPECT_TRUE(w->conexion().abierto());
    EXPECT_EQ(escritos(), antes);
}

// In the pregnancy checks a re-read of the row's own female is no read (her
// treatments would go twice); in the births it is a read like any other:
// the row in hand is committed first, and an incomplete one is refused.
TEST_F(MarcoCapturaGridTest, LaReLecturaDeLaFilaEnCurso)
{
    const struct {
        Ventana ventana;
        QStringList mostrados;
    } casos[] = {{Ventana::Palpacion, {}},
                 {Ventana::Partos, {QStringLiteral("Por favor seleccione el tipo de parto")}}};
    for (const auto& c : casos) {
        MarcoCapturaGrid* w = abrirVentana(c.ventana);
        m_dialogos.limpiar();
        sim.Enviar("982000000000002\r\n");
        sim.Enviar("982000000000002\r\n");
        EXPECT_EQ(filas(w), 1);
        EXPECT_EQ(mostrados(), c.mostrados);
        // The synthetic pick leaves no pick flag: the next typed cell is checked.
        EXPECT_FALSE(basEntrada::ComboSeleccionado);
        delete w;
    }
}

TEST_F(MarcoCapturaGridTest, ElSiguienteChipConfirmaLaFilaEnCursoYSiSeRechazaSeDescarta)
{
    frmMicrochipPartos* w = abrir<frmMicrochipPartos>();
    // Lucera with no kind of birth: the next tag is refused with her row.
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(filas(w), 1);
    const qint64 antes = escritos();
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Por favor seleccione el tipo de parto")});
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(celda(w, 0, 0).toLongLong(), 30);
    EXPECT_EQ(escritos(), antes);

    // A single female lamb: the next tag writes the birth through the grid.
    partos.detalles.push_back(std::vector<CriaDetalle>{{QStringLiteral("Nube"), -1, QStringLiteral("3.5")}});
    ASSERT_TRUE(elegir(w, 3, 1));
    EXPECT_EQ(partos.numeros, std::vector<int>{3});
    m_dialogos.limpiar();
    sim.Enviar("982000000000002\r\n");
    // Lucera has no breed nor service: the lamb's breed stays unknown, as said.
    EXPECT_EQ(mostrados().size(), 1);
    EXPECT_TRUE(mostrados().value(0).startsWith(QStringLiteral("No se puede definir la raza de la cría")));
    EXPECT_EQ(filas(w), 2);
    EXPECT_EQ(celda(w, 1, 0).toLongLong(), 31);
    EXPECT_EQ(uno("SELECT IDParto || '/' || date(Fecha) || '/' || IDObservacion FROM Partos WHERE IDAnimal = 30 AND IDParto > 2")
                  .toString(),
              "3/2024-07-28/1");
    EXPECT_EQ(cuenta("Animales", "Nombre = 'Nube' AND IDMadre = 30"), 1);
    EXPECT_EQ(w->dFechaActual(), QDate(2024, 7, 28));
}

// The main window closes the farm the way it does (its windows unloaded,
// then the file closed): the grid's focus loss, handled on a queued call,
// finds the farm closed and does nothing.
TEST_F(MarcoCapturaGridTest, CerrarLaFincaConLaVentanaAbiertaNoRompe)
{
    for (Ventana v : {Ventana::Partos, Ventana::Palpacion}) {
        SCOPED_TRACE(int(v));
        if (!FarmHandles::isFarmOpen())
            fincaprueba::abrirComoFinca(finca->ruta());
        QPointer<MarcoCapturaGrid> w = abrirVentana(v);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->grdDatos()->setFocus();
        QCoreApplication::processEvents();
        w->close();
        fincaprueba::cerrarFinca();
        EXPECT_NO_THROW(QCoreApplication::processEvents());
        EXPECT_NO_THROW(SimuladorLector::Esperar(30));
        delete w.data();
    }
}

} // namespace
