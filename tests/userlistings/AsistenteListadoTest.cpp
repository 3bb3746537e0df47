#include "listings/FincaListados.h"

#include "core/DialogService.h"
#include "core/db/DbError.h"
#include "userlistings/AsistenteListado.h"

#include <gtest/gtest.h>

using namespace personalizado;

// The listing design wizard's writes and its saving decision, without a
// screen, over a template farm.
class AsistenteListadoTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        a = std::make_unique<AsistenteListado>(finca->conexion());
        ASSERT_TRUE(a->SeleccionarListado(0));
    }
    qint32 campo(const char* nombre)
    {
        return finca->conexion()->scalar("SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = ?",
                                         {QString::fromUtf8(nombre)}).toInt();
    }
    qint64 filas(const char* donde) { return finca->contar("CampoListadoPersonalizado", donde); }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<AsistenteListado> a;
};

TEST_F(AsistenteListadoTest, UnCampoOFiltroRepetidoSeRechazaSinEscribir)
{
    const qint32 nombre = a->ElegirCampo(0, campo("Nombre"));
    const qint32 sexo = a->ElegirCampo(0, campo("Sexo"));
    ASSERT_GT(nombre, 0);
    ASSERT_GT(sexo, 0);
    EXPECT_EQ(a->ElegirCampo(0, campo("Nombre")), 0);
    // A row that takes another row's field keeps its own.
    EXPECT_EQ(a->ElegirCampo(sexo, campo("Nombre")), 0);
    const QString propio = db::messageFor(db::err::kDuplicateKey);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList({kCampoRepetido, propio, kCampoRepetido, propio}));
    EXPECT_EQ(a->ElegirCampo(sexo, campo("Raza")), sexo);
    EXPECT_EQ(filas("IDListadoPersonalizado = 0"), 2);
    EXPECT_EQ(AsistenteListado::Textos(a->AlistarOrdenCampos()), QStringList({"Nombre", "Raza"}));

    finca->ejecutar("INSERT INTO FiltroPersonalizado (Nombre) VALUES ('Hembras')");
    const qint32 filtro = qint32(finca->conexion()->lastInsertRowId());
    EXPECT_GT(a->ElegirFiltro(0, filtro), 0);
    EXPECT_EQ(a->ElegirFiltro(0, filtro), 0);
    EXPECT_EQ(dialogos.textosMostrados().last(), kFiltroRepetido);
}

// The fields grid lists the rows by position as the database sorts it, a
// row without a position first; numbering them for the order panel puts
// that row last, as listings are built.
TEST_F(AsistenteListadoTest, LaRejillaDeCamposPorSuPosicion)
{
    const qint32 nombre = a->ElegirCampo(0, campo("Nombre"));
    const qint32 sexo = a->ElegirCampo(0, campo("Sexo"));
    const qint32 raza = a->ElegirCampo(0, campo("Raza"));
    ASSERT_GT(raza, 0);
    const QString poner = QStringLiteral("UPDATE CampoListadoPersonalizado SET Orden = ? WHERE IDCampoListadoPersonalizado = ?");
    finca->ejecutar(poner, {5, nombre});
    finca->ejecutar(poner, {QVariant(), raza});
    QList<qint32> filas;
    for (const auto& f : a->Campos())
        filas << f.idFila;
    EXPECT_EQ(filas, QList<qint32>({raza, sexo, nombre}));
    EXPECT_EQ(AsistenteListado::Textos(a->AlistarOrdenCampos()), QStringList({"Sexo", "Nombre", "Raza"}));
}

TEST_F(AsistenteListadoTest, LaDecisionDeGuardar)
{
    ASSERT_GT(a->ElegirCampo(0, campo("Nombre")), 0);
    const struct {
        const char* nombre;
        bool marcado;
        int respuesta;  // to the question, 0 when none is asked
        bool guardado;
        const char* mensaje;
    } casos[] = {
        {"", true, 0, false, "Debe ingresar el nombre del listado para guardarlo"},
        {"Mis ovejas", false, Dialogos::vbNo, false, "Parece que ingresó el nombre del listado"},
        {"", false, 0, false, nullptr},
        {"Mis ovejas", false, Dialogos::vbYes, true, "¿Desea guardar el listado actual con el nombre Mis ovejas?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.limpiar();
        if (c.respuesta)
            dialogos.encolarRespuesta(c.respuesta);
        bool marcado = c.marcado;
        EXPECT_TRUE(a->GuardarListado(QString::fromUtf8(c.nombre), marcado));
        EXPECT_EQ(finca->contar("ListadoPersonalizado"), c.guardado ? 1 : 0);
        EXPECT_EQ(marcado, c.marcado || c.respuesta == Dialogos::vbYes);
        ASSERT_EQ(dialogos.textosMostrados().size(), c.mensaje ? 1 : 0);
        if (c.mensaje) {
            EXPECT_TRUE(dialogos.textosMostrados().first().contains(QString::fromUtf8(c.mensaje)));
        }
    }
    const qint32 id = a->listado().IDListadoPersonalizado;
    ASSERT_GT(id, 0);
    EXPECT_EQ(filas("IDListadoPersonalizado = 0"), 0);

    // Another name on the saved listing renames it: no copy.
    ASSERT_TRUE(a->SeleccionarListado(id));
    bool marcado = true;
    EXPECT_TRUE(a->GuardarListado(QStringLiteral("Lecheras"), marcado));
    EXPECT_EQ(finca->contar("ListadoPersonalizado"), 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Nombre FROM ListadoPersonalizado").toString(), QStringLiteral("Lecheras"));
    EXPECT_EQ(a->listado().IDListadoPersonalizado, id);
}

TEST_F(AsistenteListadoTest, CancelarUnDisenoNuevoBorraSusFilasConLapidas)
{
    ASSERT_GT(a->ElegirCampo(0, campo("Nombre")), 0);
    ASSERT_GT(a->ElegirCampo(0, campo("Sexo")), 0);
    EXPECT_TRUE(a->Cancelar());
    EXPECT_EQ(filas("1 = 1"), 0);
    EXPECT_EQ(finca->contar("RegistroEliminado"), 2);

    // A saved listing keeps what was written.
    ASSERT_GT(a->ElegirCampo(0, campo("Nombre")), 0);
    bool marcado = true;
    ASSERT_TRUE(a->GuardarListado(QStringLiteral("Mis ovejas"), marcado));
    ASSERT_GT(a->ElegirCampo(0, campo("Sexo")), 0);
    EXPECT_TRUE(a->Cancelar());
    EXPECT_EQ(filas("1 = 1"), 2);
}

#include "support/LecturaRechazada.h"
#include "userlistings/CCampoPersonalizado.h"
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/ListadosPersonalizados.h"
#include "userlistings/ReportesPersonalizados.h"

#include <functional>

// A failed read of the definitions reaches the handler under its routine at
// step 1, as the error log keeps it.
TEST_F(AsistenteListadoTest, LasDefinicionesFallidasVanAlManejadorEnElPasoUno)
{
    const auto c = finca->conexion();
    const struct {
        const char* tabla;
        const char* donde;
        std::function<void()> llamar;
    } casos[] = {
        {"CampoListadoPersonalizado", "frmListadoPersonalizadoAsistente.ValidarGridConDatos",
         [&] { a->ValidarGridConDatos(); }},
        {"CampoPersonalizado", "CCAMPOPERSONALIZADO.Init", [&] { CCampoPersonalizado(c).Init(1); }},
        {"ListadoPersonalizado", "CLISTADOPERSONALIZADO.Init", [&] { CListadoPersonalizado(c).Init(1); }},
        {"FiltroPersonalizado", "CFILTROPERSONALIZADO.ObtenerSiguienteID",
         [&] { CFiltroPersonalizado(c).ObtenerSiguienteID(); }},
        {"FiltroPersonalizado", "CFILTROPERSONALIZADO.Guardar",
         [&] {
             CFiltroPersonalizado f(c);
             f.Nombre = QStringLiteral("Hembras");
             f.Guardar();
         }},
        {"PersonalizadoDatos", "CPERSONALIZADODATOS.Init", [&] { CPersonalizadoDatos(c).Init(1); }},
        {"CampoListadoPersonalizado", "CCAMPOLISTADOPERSONALIZADO.ActivarAgrupamiento",
         [&] { CCampoListadoPersonalizado(c).ActivarAgrupamiento(1, 1); }},
        {"CampoListadoPersonalizado", "CCAMPOLISTADOPERSONALIZADO.ActivarOrdenamiento",
         [&] { CCampoListadoPersonalizado(c).ActivarOrdenamiento(1, 1); }},
        {"CampoListadoPersonalizado", "CCAMPOLISTADOPERSONALIZADO.DesactivarAgrupamiento",
         [&] { CCampoListadoPersonalizado(c).DesactivarAgrupamiento(1, 1); }},
        {"CampoListadoPersonalizado", "CCAMPOLISTADOPERSONALIZADO.DesactivarOrdenamiento",
         [&] { CCampoListadoPersonalizado(c).DesactivarOrdenamiento(1, 1); }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.donde);
        finca->ejecutar("DELETE FROM RegistroErrores");
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        fincaprueba::LecturaRechazada rechazo(*c, QString::fromUtf8(k.tabla));
        k.llamar();
        EXPECT_EQ(rechazo.informados, QStringList{QString::fromUtf8(k.donde)});
        EXPECT_EQ(c->scalar("SELECT Paso || '/' || IDAnimal FROM RegistroErrores").toString(), QStringLiteral("1/0"));
    }
}

// Left by the handler, the field check tells the failure itself; gone on
// past it, the grid counts as holding no field.
TEST_F(AsistenteListadoTest, LaComprobacionDeCamposFallidaDiceSuError)
{
    ASSERT_GT(a->ElegirCampo(0, campo("Nombre")), 0);
    for (const int respuesta : {Dialogos::vbAbort, Dialogos::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        finca->ejecutar("DELETE FROM RegistroErrores");
        dialogos.encolarRespuesta(respuesta);
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("CampoListadoPersonalizado"));
        const AsistenteListado::Resultado r = a->ValidarGridConDatos();
        EXPECT_FALSE(r.valido);
        const QString error =
            finca->conexion()->scalar("SELECT Numero || '-' || Descripcion FROM RegistroErrores").toString();
        ASSERT_FALSE(error.isEmpty());
        EXPECT_EQ(r.mensaje, respuesta == Dialogos::vbAbort ? error : kSinCampos);
    }
    EXPECT_TRUE(a->ValidarGridConDatos().valido);
}

// The order, grouping and sorting lists are the general filler's: a failed
// read is told under its name and that list comes back empty.
TEST_F(AsistenteListadoTest, LasListasDeOrdenYAgrupamientoFallidasSeDicenConSuCargador)
{
    ASSERT_GT(a->ElegirCampo(0, campo("Nombre")), 0);
    const struct {
        const char* lista;
        std::function<QList<AsistenteListado::Elemento>()> leer;
    } casos[] = {
        {"orden", [&] { return a->OrdenCampos(); }},
        {"agrupamientos", [&] { return a->Agrupamientos(false); }},
        {"ordenamientos", [&] { return a->Ordenamientos(false); }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.lista);
        ASSERT_EQ(k.leer().size(), 1);
        finca->ejecutar("DELETE FROM RegistroErrores");
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("CampoListadoPersonalizado"));
        EXPECT_TRUE(k.leer().isEmpty());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboGralDBFinca")});
    }
}

#include "userlistings/AsistenteReporte.h"

// The wizards' lists as the error log keeps a failed read: the saved reports,
// the categories and the line grid's drop-downs under the general fillers,
// the listing grids' drop-downs as step 3 of their grid's preparation (laid
// out once the grid has let go of its rows).
TEST_F(AsistenteListadoTest, LasListasDeLosAsistentesSeDicenConSuCargadorYPaso)
{
    const auto c = finca->conexion();
    AsistenteReporte tiempo(c, AsistenteReporte::Clase::PorTiempo);
    AsistenteReporte categoria(c, AsistenteReporte::Clase::PorCategoria);
    const struct {
        const char* tabla;
        const char* registro;
        std::function<void()> leer;
    } casos[] = {
        {"PersonalizadoDatos", "CargarListViewGral/basFunciones/0", [&] { tiempo.InformesGuardados(); }},
        {"CampoPersonalizado", "CargarComboGralDBFinca/basFunciones/0", [&] { categoria.VariablesCategoricas(); }},
        {"FiltroPersonalizado", "CargarComboColumnaGrilla/basFunciones/0", [&] { tiempo.CatalogoFiltros(); }},
        {"CampoPersonalizado", "CargarComboColumnaGrilla/basFunciones/0", [&] { categoria.CatalogoCampos(); }},
        {"TotalesOperaciones", "CargarComboColumnaGrilla/basFunciones/0", [&] { tiempo.Operaciones(); }},
        {"FiltroPersonalizado", "AlistarRejillaFiltros/frmListadoPersonalizadoAsistente/3",
         [&] { a->CatalogoFiltros(); }},
        {"CampoPersonalizado", "AlistarRejillaCampos/frmListadoPersonalizadoAsistente/3", [&] { a->CatalogoCampos(); }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.registro);
        finca->ejecutar("DELETE FROM RegistroErrores");
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(*c, QString::fromUtf8(k.tabla));
        k.leer();
        EXPECT_EQ(c->scalar("SELECT Procedimiento || '/' || Objeto || '/' || Paso FROM RegistroErrores").toString(),
                  QString::fromUtf8(k.registro));
    }
}

// The saved-listing menu with no listing chosen deletes nothing: number 0
// is the design in progress, whose rows stay with no tombstone.
TEST_F(AsistenteListadoTest, EliminarSinListadoElegidoConservaElDisenoEnCurso)
{
    ASSERT_GT(a->ElegirCampo(0, campo("Nombre")), 0);
    EXPECT_FALSE(a->EliminarListado(0));
    EXPECT_EQ(filas("IDListadoPersonalizado = 0"), 1);
    EXPECT_EQ(finca->contar("RegistroEliminado"), 0);
    // The listing's own delete of number 0 would take the design with it.
    EXPECT_TRUE(CListadoPersonalizado(finca->conexion()).EliminarListado(0));
    EXPECT_EQ(filas("IDListadoPersonalizado = 0"), 0);
}

namespace {
// The rows taken from `tabla` refused once, the same way.
class BorradoRechazado : public fincaprueba::LecturaRechazada {
public:
    BorradoRechazado(db::Connection& c, QString tabla) : LecturaRechazada(c, std::move(tabla), {}, SQLITE_DELETE) {}
};
}  // namespace

// A delete refused once and done on retry has deleted the listing: its
// answer is a success, so the window lists it no more and shows no error.
TEST_F(AsistenteListadoTest, UnBorradoHechoAlReintentarseContestaQueSeHizo)
{
    ASSERT_GT(a->ElegirCampo(0, campo("Nombre")), 0);
    bool marcado = true;
    ASSERT_TRUE(a->GuardarListado(QStringLiteral("Mis ovejas"), marcado));
    const qint32 id = a->listado().IDListadoPersonalizado;
    ASSERT_GT(id, 0);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    {
        BorradoRechazado rechazo(*finca->conexion(), QStringLiteral("ListadoPersonalizado"));
        EXPECT_TRUE(CListadoPersonalizado(finca->conexion()).EliminarListado(id));
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CLISTADOPERSONALIZADO.EliminarListado")});
    }
    EXPECT_EQ(finca->contar("ListadoPersonalizado"), 0);
    EXPECT_EQ(filas("1 = 1"), 0);
}

// The line grid by category joins each line to its catalogue field and
// shows those whose field is not categorical; a line whose field the
// catalogue lacks is no line of that grid (nor of its check). Over time
// every line of the header shows.
TEST_F(AsistenteListadoTest, LaRejillaPorCategoriaUneCadaLineaASuCampo)
{
    const auto c = finca->conexion();
    finca->ejecutar("INSERT INTO FiltroPersonalizado (Nombre) VALUES ('Todas')");
    const qint32 filtro = qint32(c->lastInsertRowId());
    const qint32 ausente = c->scalar("SELECT MAX(IDCampoPersonalizado) + 100 FROM CampoPersonalizado").toInt();
    for (const auto clase : {AsistenteReporte::Clase::PorCategoria, AsistenteReporte::Clase::PorTiempo}) {
        const bool porCategoria = clase == AsistenteReporte::Clase::PorCategoria;
        SCOPED_TRACE(porCategoria ? "por categoria" : "por tiempo");
        AsistenteReporte r(c, clase);
        ASSERT_TRUE(r.Seleccionar(0));
        AsistenteReporte::Parametros p;
        p.fecha = QDate(2024, 6, 30);
        p.campoCategorico = campo("Sexo");
        ASSERT_TRUE(r.GuardarCabecera(p, true));
        const qint32 cabecera = r.cabecera().IDPersonalizadoDatos;
        const auto linea = [&](qint32 idCampo) {
            finca->ejecutar("INSERT INTO PersonalizadoDetalle (IDPersonalizadoDatos, IDFiltroPersonalizado, "
                            "IDCampoPersonalizado, IDTotalesOperaciones) VALUES (?, ?, ?, 1)",
                            {cabecera, filtro, idCampo});
        };
        linea(ausente);
        EXPECT_EQ(r.Lineas().size(), porCategoria ? 0 : 1);
        EXPECT_EQ(r.ValidarGridConDatos(), porCategoria ? kSinLineas + QStringLiteral("\n") : QString());
        linea(campo("Sexo"));
        linea(campo("Nombre"));
        QList<qint32> campos;
        for (const auto& l : r.Lineas())
            campos << l.campo;
        const QList<qint32> esperados =
            porCategoria ? QList<qint32>{campo("Nombre")} : QList<qint32>{ausente, campo("Sexo"), campo("Nombre")};
        EXPECT_EQ(campos, esperados);
    }
}
