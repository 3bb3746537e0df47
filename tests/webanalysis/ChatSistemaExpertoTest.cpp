// The chat's run over a real farm made from the template and a stand-in
// expert system on the loopback (TLS, the test authority): the indicator row
// record, the farm record member by member, and the five calls with the
// failures of each step.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "support/LecturaRechazada.h"
#include "support/ServidorHttpPrueba.h"
#include "support/TrampaEscuchada.h"

#include "core/CDatosFinca.h"
#include "core/CParamAnalisisAutomatico.h"
#include "core/DialogService.h"
#include "core/JSON.h"
#include "core/ProgramSettings.h"
#include "webanalysis/expertsystem/CInformePorTiempo.h"
#include "webanalysis/expertsystem/CInteligenciaArtificialChat.h"
#include "webanalysis/expertsystem/basSistemaExperto.h"

#include <functional>
#include <map>
#include <mutex>

namespace {

using Respuesta = ServidorHttpPrueba::Respuesta;

// ---- The indicator row record ----------------------------------------------------

class FilaInforme : public informes::FincaInformes {
protected:
    // The period columns are named by their number, so celda(160, 3) reads the column called "3"
    // of row 160.
    QVariant celda(int fila, int columna) { return celda(fila, QString::number(columna)); }
    QVariant celda(int fila, const QString& columna)
    {
        // A column name cannot be bound as a parameter, so it is written into the text between
        // quotes; the row number is bound.
        return uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(columna), {fila});
    }
};

// Follows one record object through reading, loading, changing and storing. The order matters:
// each Guardar writes what the object holds from the last Init and the setters after it.
TEST_F(FilaInforme, LeeCargaYGuardaSoloFilasQueExisten)
{
    // One cell with a fraction, one whole and one empty. 12.25 is exact in binary, so the
    // comparisons below need no tolerance.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 12.25, \"3\" = 4, \"7\" = NULL WHERE \"Número\" = 103"));
    CInformePorTiempo fila(finca->conexion());
    EXPECT_EQ(fila.ObtenerNumeroMes(103, 1), 12.25);
    // A row that does not exist reads as 0 with no error, while Init of the same number below
    // leaves -1.
    EXPECT_EQ(fila.ObtenerNumeroMes(999, 1), 0.0);
    {
        // An empty value goes to the central handler; past it the answer is 0.
        QStringList atrapados;
        // The observer writes to a list local to this block, so it has to be taken out before the
        // block ends; otherwise a later error would write to a destroyed list.
        ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
            atrapados << QStringLiteral("%1 %2.%3").arg(numero).arg(modulo, procedimiento);
        });
        // The 0 alone would not tell an empty cell from a stored zero; the entry caught by the
        // observer does.
        EXPECT_EQ(fila.ObtenerNumeroMes(103, 7), 0.0);
        ControlErrores::setObservador({});
        EXPECT_EQ(atrapados, QStringList{QStringLiteral("94 CInformePorTiempo.ObtenerNumeroMes")});
    }

    fila.Init(103);
    EXPECT_EQ(fila.Numero(), 103);
    EXPECT_EQ(fila.M(1), 12.25);
    EXPECT_EQ(fila.M(3), 4.0);
    // Init keeps an empty period as -1, where ObtenerNumeroMes answered 0 for the same cell.
    EXPECT_EQ(fila.M(7), -1.0);
    // The object still holds row 103 here. Loading a number without a row must wipe it, so that
    // 12.25 and 4 do not pass for the values of 999.
    fila.Init(999);
    EXPECT_EQ(fila.Numero(), -1);
    EXPECT_EQ(fila.Anio(), -1);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(fila.M(k), -1.0) << k;

    // Loaded, changed in one period and stored: that cell only.
    const qint64 filas = finca->contar(QStringLiteral("InformePorTiempo"));
    // A neighbouring row's cell, read before the store, to show later that the update is limited
    // to its own row.
    const QVariant otra = celda(104, 3);
    fila.Init(160);
    const QVariant antes = celda(160, 2);
    fila.SetM(3, 7.5);
    EXPECT_TRUE(fila.Guardar());
    EXPECT_EQ(celda(160, 3).toDouble(), 7.5);
    // The object holds an empty period as -1 and Guardar writes it back that way, so a cell that
    // was NULL before the store is -1 after it. A cell with a value comes back unchanged.
    EXPECT_EQ(celda(160, 2), antes.isNull() ? QVariant(-1.0) : antes);
    EXPECT_EQ(celda(104, 3), otra);
    // The year goes with the values.
    fila.SetAnio(2024);
    // The same object is stored a second time without a new Init: it still points at row 160 after
    // the first Guardar.
    EXPECT_TRUE(fila.Guardar());
    EXPECT_EQ(celda(160, QStringLiteral("Año")).toInt(), 2024);
    EXPECT_EQ(celda(160, QStringLiteral("Número")).toInt(), 160);

    // A number without a row: false, and no row appears.
    fila.SetNumero(999);
    // SetNumero changes the number without loading, so the object now holds good values under a
    // number that has no row. The store must update and not insert.
    EXPECT_FALSE(fila.Guardar());
    EXPECT_EQ(finca->contar(QStringLiteral("InformePorTiempo")), filas);
    // The total by itself would not notice row 160 being renumbered to 999, since the count would
    // stay the same; this looks for the number itself.
    EXPECT_EQ(finca->contar(QStringLiteral("InformePorTiempo"), QStringLiteral("\"Número\" = 999")), 0);
}

// A row that cannot be opened is told under Init and loads nothing: the
// object keeps what it held.
TEST_F(FilaInforme, UnaFilaQueNoSeAbreSeDiceBajoInitYNoCargaNada)
{
    // A known value in row 103, so that what the object keeps after the failed load can be
    // recognised.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 12.25 WHERE \"Número\" = 103"));
    CInformePorTiempo fila(finca->conexion());
    fila.Init(103);
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    QStringList informados;
    {
        // The refusal object exists just inside this block, so the names it gathered are copied
        // out before it is destroyed.
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("InformePorTiempo"));
        fila.Init(160);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("CInformePorTiempo.Init")});
    // Not being able to read differs from finding no row: Init(999) in the test above resets the
    // number to -1, while here 103 and its 12.25 stay.
    EXPECT_EQ(fila.Numero(), 103);
    EXPECT_EQ(fila.M(1), 12.25);
}

// ---- The parameters the record sends ------------------------------------------------

// The landed parameters object as the record relies on it: a value is
// stored only when it is a number, with its stamp; the refusal names the
// parameter.
TEST_F(FilaInforme, UnParametroSeGuardaSoloSiEsNumeroYConSuSello)
{
    // Row 5 gets a known name, value and old stamp, because the checks below need all three: the
    // name for the refusal's text, 3 as the value a refusal must keep, and 2001 to tell a new
    // stamp from the old one.
    sql(QStringLiteral("UPDATE ParamAnalisisAutomatico SET Nombre = 'Area para hembras adultas', Valor = 3, "
                       "Modificado = '2001-01-01' WHERE IDParamAnalisisAutomatico = 5"));
    // The object is shared by the whole process. Dropping it makes Instancia() build a new one
    // after the update above.
    CParamAnalisisAutomatico::NullInstancia();
    CParamAnalisisAutomatico& p = CParamAnalisisAutomatico::Instancia();
    // Nothing and a word are refused; a leading blank and a minus sign are accepted. The refused
    // texts come first, so both must leave the original 3 in the row.
    const std::pair<QString, bool> casos[] = {
        {QString(), false}, {QStringLiteral("doce"), false}, {QStringLiteral(" 12.5"), true}, {QStringLiteral("-3"), true}};
    for (const auto& [texto, numero] : casos) {
        SCOPED_TRACE(texto.toStdString());
        // Read again on each pass, since an accepted text changes the row for the passes after it.
        const QVariant antes = uno(QStringLiteral("SELECT Valor FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 5"));
        EXPECT_EQ(p.GuardarParametro(CParamAnalisisAutomatico::kAreaParaVacas, texto), numero);
        const QVariant valor = uno(QStringLiteral("SELECT Valor FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 5"));
        if (numero) {
            EXPECT_EQ(valor.toDouble(), texto.trimmed().toDouble());
            // The row and the object in memory must agree: " 12.5" gives 12.5 in both, without
            // reloading the object.
            EXPECT_EQ(p.AreaParaVacas().toDouble(), texto.trimmed().toDouble());
            // The row began with a stamp of 2001-01-01, so a date of 2024-05-01 shows that storing
            // the value also renewed the stamp.
            EXPECT_TRUE(uno(QStringLiteral("SELECT Modificado FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 5"))
                            .toString()
                            .startsWith(QStringLiteral("2024-05-01")));
        } else {
            EXPECT_EQ(valor, antes);
            // The name quoted in the refusal is the one given to the row at the start of the test.
            EXPECT_EQ(p.Error(), QStringLiteral("El valor para el parámetro \"Area para hembras adultas\" debe ser numérico"));
        }
    }
    // Dropped again so that a later test does not meet an object holding this test's values.
    CParamAnalisisAutomatico::NullInstancia();
}

// ---- The farm and its stand-in service ---------------------------------------------

class BarraGrabada : public IBarraProgreso {
public:
    // The bar does not own the two records. The run receives the bar in a unique_ptr and may
    // destroy it, so what it wrote has to live in the fixture for the test to read afterwards.
    explicit BarraGrabada(std::vector<int>* valores, int* abiertas) : m_valores(valores), m_abiertas(abiertas) {}
    // Opening adds one and closing takes one away, so 0 after a run means that each opening had
    // its closing. A bar left open gives 1, one closed twice gives -1.
    void AbrirBarraProgreso() override { ++*m_abiertas; }
    void AsignarValorBarraProgreso(int valor) override { m_valores->push_back(valor); }
    void CerrarBarraProgreso() override { --*m_abiertas; }

private:
    std::vector<int>* m_valores;
    int* m_abiertas;
};

// Alias, colon and password make seven bytes whose Base64 contains "/", "+" and the "=" padding.
// These are the characters that URL encoding would alter, so other values here would weaken the
// check on the chat's address.
const QString kAlias = QStringLiteral("a>?");
const QString kClave = QStringLiteral("x~~");

// The fixture joins a farm with known data to a TLS server that answers from a script, with
// dialogs, progress and opened addresses recorded in memory. A test changes the farm, the script
// or the settings, calls the chat object and then reads those records.
class Chat : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        // The base goes first: the statements and farm data written below need its database.
        FincaInformes::SetUp();
        // The address and certificate stored next are asked of the server once it has started.
        // Without it no test can go on, hence ASSERT.
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), servidor.base());
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), servidor.certificado());
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2023, 1, 1), QDate(2023, 12, 31)});
        // The name has quotes and a backslash to show that they are escaped in the record and come
        // back intact when it is parsed.
        datos(QStringLiteral("txtNomFinca"), QStringLiteral("La \"Loma\" \\ norte"));
        datos(QStringLiteral("txtAliasFinca"), kAlias);
        datos(QStringLiteral("txtPassword"), kClave);
        datos(QStringLiteral("txtCodigoWeb"), QStringLiteral("518"));
        datos(QStringLiteral("cboExplotacion"), QStringLiteral("Leche"));
        // Each parameter has a different value, so one that ends up in the wrong member is
        // noticed.
        parametros({{1, "3.5"}, {2, "12"}, {3, "120"}, {4, "2"}, {5, "16"}, {6, "55"}, {7, "32.5"}});
        // This 14 is what the record test expects to see as EdadAptaMeses, written "14.".
        sql(QStringLiteral("UPDATE Categorias SET Maxima = 14 WHERE IDCategoria = 5"));
        // Addresses are recorded instead of being opened in a browser. The function captures the
        // fixture, so TearDown has to take it out before the fixture is destroyed.
        basSistemaExperto::InstalarAbridor([this](const QString& d) { abiertos.push_back(d); });
        chat = std::make_unique<CInteligenciaArtificialChat>(conexion());
    }
    void TearDown() override
    {
        // The chat object goes first, while the fixture members that its callbacks point to and
        // the farm it reads still exist.
        chat.reset();
        basSistemaExperto::InstalarAbridor({});
        // The settings outlast the fixture, so they are emptied; otherwise a later test would call
        // a server that has gone.
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), QString());
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), QString());
        CParamAnalisisAutomatico::NullInstancia();
        FincaInformes::TearDown();
    }
    CInteligenciaArtificialChat::Conexion conexion()
    {
        CInteligenciaArtificialChat::Conexion c;
        // The flag is read when the period is asked for, not when the chat is built, so a test can
        // set cancelar after SetUp and still cancel the run.
        c.pedirPeriodo = [this] { return !cancelar; };
        c.crearBarra = [this] { return std::make_unique<BarraGrabada>(&progreso, &barrasAbiertas); };
        // Two seconds each for connecting and for silence, in milliseconds. The case with a hung
        // service waits for such a limit, so a larger value lengthens the suite.
        c.msConexion = 2000;
        c.msSilencio = 2000;
        return c;
    }
    // ASSERT needs a function returning void, and a failure here leaves this helper, not the test
    // that called it.
    void datos(const QString& control, const QString& valor) { ASSERT_TRUE(CDatosFinca::Instancia().Guardar(control, valor)); }
    void parametros(const std::vector<std::pair<int, const char*>>& valores)
    {
        // The list replaces the whole table: parameters not named in it have no row afterwards,
        // and an empty list leaves the table empty. Values are bound as text, so one that is no
        // number can be stored too.
        sql(QStringLiteral("DELETE FROM ParamAnalisisAutomatico"));
        for (const auto& [id, v] : valores)
            sql(QStringLiteral("INSERT INTO ParamAnalisisAutomatico (IDParamAnalisisAutomatico, Nombre, Valor) "
                               "VALUES (?, 'p', ?)"),
                {id, QString::fromUtf8(v)});
        // The shared object is dropped so that the next use is built from the new rows.
        CParamAnalisisAutomatico::NullInstancia();
    }
    void responder(const QByteArray& recurso, Respuesta r)
    {
        // The server's handler reads the script under this same lock, so an answer can be changed
        // while the server is running.
        std::lock_guard l(mutex);
        guion[recurso] = std::move(r);
    }
    // The resources asked for, after the API's root.
    std::vector<QByteArray> rutas() const
    {
        std::vector<QByteArray> r;
        // The fixed root is cut from the path, leaving "Token" or
        // "GranjaArbol/CreateGranjaArbol/42" in the order the requests arrived.
        for (const auto& p : servidor.peticiones())
            r.push_back(p.ruta.mid(QByteArray("/veskseapi/api/").size()));
        return r;
    }
    // The record's members in order.
    static std::vector<std::pair<QString, QString>> miembros(const QString& registro)
    {
        std::vector<std::pair<QString, QString>> r;
        // The record is put between brackets to be parsed as an array of one element, which is
        // then item 1, as items count from 1.
        const auto c = JSON::ParsearJson(u'[' + registro + u']');
        EXPECT_TRUE(c && JSON::UltimoError().isEmpty()) << JSON::UltimoError().toStdString();
        // A text that does not parse has already failed the test above; returning an empty list
        // avoids using a null result and makes the callers' size checks fail as well.
        if (!c || c->count() != 1 || !c->item(1).objeto())
            return r;
        for (const auto& [k, v] : c->item(1).objeto()->miembros())
            r.emplace_back(k, v.aTexto());
        return r;
    }
    // An absent member gives a text of its own, so that it is not confused with a member sent
    // empty, such as CodigoVerificacion.
    static QString valor(const std::vector<std::pair<QString, QString>>& m, const char* clave)
    {
        for (const auto& [k, v] : m)
            if (k == QLatin1String(clave))
                return v;
        return QStringLiteral("(ausente)");
    }
    QStringList mensajes() const { return dialogos.textosMostrados(); }
    // The same text serves for the Basic header of the sign-in and for the end of the chat's
    // address, so both are checked against one value.
    QByteArray credenciales() const { return (kAlias + u':' + kClave).toLatin1().toBase64(); }

    // Declared before the script and the server. Members are destroyed in reverse order, so the
    // lock and the script still exist while the server is being destroyed.
    std::mutex mutex;
    // The answers of a run without failures. The 42 given by "Granja" reappears in the last two
    // resources, so they match just when the run uses the number it was given.
    std::map<QByteArray, Respuesta> guion = {
        {"Token", {200, "{\"Token\":\"tok-1\",\"RefreshToken\":\"r\"}"}},
        {"Granja", {201, "{\"idGranja\":42,\"NombreFinca\":\"x\"}"}},
        {"DatosAnalisis", {204, ""}},
        {"GranjaArbol/CreateGranjaArbol/42", {200, ""}},
        {"IndicadorCritico/CreateIndicadoresCriticos/42", {200, ""}},
    };
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion& p) {
        std::lock_guard l(mutex);
        // The rest of the path must match a key exactly. A call with another farm number, or to an
        // unlisted resource, gets a 404 and shows up as a failed step.
        const auto it = guion.find(p.ruta.mid(QByteArray("/veskseapi/api/").size()));
        return it == guion.end() ? Respuesta{404, "no"} : it->second;
    }};
    Dialogos::ScriptedDialogService dialogos;
    // Declared after the scripted service, so it is destroyed before the service it points to.
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<CInteligenciaArtificialChat> chat;
    std::vector<QString> abiertos;
    std::vector<int> progreso;
    int barrasAbiertas = 0;
    bool cancelar = false;
};

// ---- The farm record ---------------------------------------------------------------

TEST_F(Chat, ElRegistroDeLaFincaLlevaSus38MiembrosEnOrden)
{
    const QString registro = chat->ObtenerDatosGranja();
    // The beginning is compared as raw text, because parsing would hide the escapes: each quote
    // and the backslash must have a backslash before it. "Leche" goes as type 2.
    EXPECT_TRUE(registro.startsWith(QStringLiteral("{\"NombreFinca\":\"La \\\"Loma\\\" \\\\ norte\", "
                                                   "\"IdTipoObjetivoProduccion\":\"2\", \"CodigoVerificacion\":\"\", ")))
        << registro.toStdString();
    EXPECT_TRUE(registro.endsWith(QStringLiteral("\"DiasServicioConcepcion\":\"0\"}"))) << registro.toStdString();
    // The groups of pairs end in a comma and a blank, as the pair tests below show, so the last
    // separator has to be removed before the closing brace.
    EXPECT_FALSE(registro.contains(QStringLiteral(", }")));
    const auto m = miembros(registro);
    const char* const claves[] = {
        "NombreFinca", "IdTipoObjetivoProduccion", "CodigoVerificacion", "NumeroAutorizacion",
        "PorcentajeMateriaSecaCarne", "PorcentajeMateriaSecaLeche", "EdadMercadoDias", "AreaParaVacas",
        "PesoAdultoPromedio", "PesoEdadApta", "EdadAptaMeses", "CapacidadDeCargaVacasHa",
        "PorcentajeMortalidadHembraReposicion", "PorcentajeMortalidadHembraCrecimientoI",
        "PorcentajeMortalidadHembraCrecimientoIi", "PorcentajeHembrasLactantesVacas", "PorcentajeHembrasCrecimientoIVacas",
        "PorcentajeHembrasCrecimientoIiVacas", "PorcentajeHembrasReposicionVacas", "PorcentajeMortalidadVacas",
        "PorcentajeTasaSalida", "PesoNacimientoKilogramos", "GananciaDiaGramos", "NacidosVivosParto",
        "PorcentajeMortalidadPredestete", "PorcentajeDescarteCrias", "LecheInicio", "Leche60Dias", "Leche150Dias",
        "Leche240Dias", "Leche305Dias", "DiasSecos", "PromedioDiasLeche", "GestacionNovillas", "GestacionVacas",
        "IntervaloAptaConcepcion", "DiasPartoServicio", "DiasServicioConcepcion"};
    // ASSERT, because the loops below index up to member 38 and would run past the end of a
    // shorter list.
    ASSERT_EQ(m.size(), 38u);
    for (size_t i = 0; i < 38; ++i)
        EXPECT_EQ(m[i].first, QLatin1String(claves[i])) << "miembro " << i + 1;
    EXPECT_EQ(m[0].second, QStringLiteral("La \"Loma\" \\ norte"));
    // Parameter 4, stored as "2", is not among these: members 5 to 10 are parameters 1, 2, 3, 5, 6
    // and 7, with their text unchanged.
    const char* const parametrosComoEstan[] = {"3.5", "12", "120", "16", "55", "32.5"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(m[4 + i].second, QLatin1String(parametrosComoEstan[i])) << "miembro " << i + 5;
    // Unlike the parameters, this is a number turned into text, and a whole number keeps its point
    // with no digits after it.
    EXPECT_EQ(m[10].second, QStringLiteral("14."));
    // An empty flock: every computed member is 0 and its point, but the
    // three written as whole numbers.
    for (size_t i = 11; i < 38; ++i) {
        // Counting from 0, these are PorcentajeMortalidadPredestete, PromedioDiasLeche and
        // DiasServicioConcepcion. The first is a bare 0 when there are no births; with births it
        // has decimals, as the 2.5 in the pair tests shows.
        const bool entero = i == 24 || i == 32 || i == 37;
        EXPECT_EQ(m[i].second, entero ? QStringLiteral("0") : QStringLiteral("0.")) << "miembro " << i + 1;
    }
}

// Covers the members that depend on a choice or a rounding: the production type, the load that
// needs a numeric area, and the birth weight with the gain derived from it.
TEST_F(Chat, LaProduccionElAreaYElPesoAlNacer)
{
    // The comparison is exact, capitals included: "leche" is not "Leche" and falls to 3, the same
    // as an empty value.
    const std::pair<const char*, const char*> tipos[] = {{"Carne", "1"}, {"Leche", "2"}, {"leche", "3"}, {"", "3"}};
    for (const auto& [explotacion, tipo] : tipos) {
        datos(QStringLiteral("cboExplotacion"), QString::fromUtf8(explotacion));
        EXPECT_EQ(valor(miembros(chat->ObtenerDatosGranja()), "IdTipoObjetivoProduccion"), QLatin1String(tipo))
            << explotacion;
    }
    // An area that is no number: member 12 is left out, member 8 as stored.
    parametros({{5, "mucha"}});
    auto m = miembros(chat->ObtenerDatosGranja());
    // 38 less the load. The other parameters have no row now either, yet their members are still
    // present.
    EXPECT_EQ(m.size(), 37u);
    EXPECT_EQ(valor(m, "CapacidadDeCargaVacasHa"), QStringLiteral("(ausente)"));
    EXPECT_EQ(valor(m, "AreaParaVacas"), QStringLiteral("mucha"));
    // With no area stored the load is left out as well, the same as with an area that is no
    // number.
    parametros({});
    EXPECT_EQ(valor(miembros(chat->ObtenerDatosGranja()), "CapacidadDeCargaVacasHa"), QStringLiteral("(ausente)"));

    // A lamb weighed 3.5 kg at birth: its weight goes as 4, and the gain
    // from weaning uses that 4.
    const qint32 cria = animal({"L1", -1, QDate(2023, 4, 1), {}, QDate(2023, 6, 15)});
    // The birth, the entry and the first weighing share a date, and the second weighing falls on
    // the day of weaning. April 1 to June 15 gives the 75 days of the gain.
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {cria, QDate(2023, 4, 1)});
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 3.5), (?, ?, 20)"),
        {cria, QDate(2023, 4, 1), cria, QDate(2023, 6, 15)});
    sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {cria, QDate(2023, 6, 15)});
    m = miembros(chat->ObtenerDatosGranja());
    EXPECT_EQ(valor(m, "PesoNacimientoKilogramos"), QStringLiteral("4."));
    // In grams: 16 / 75 * 1000 = 213.33. Using the unrounded 3.5 would give 16.5 / 75 * 1000 =
    // 220.
    EXPECT_EQ(valor(m, "GananciaDiaGramos"), QStringLiteral("213.33"));  // (20 - 4) / 75 days
}

// The readers' arithmetic on rows as another report may leave them: halves
// to the even whole number, the three members written whole, the divisions
// by zero.
TEST(ParesSistemaExperto, DeLasFilasALosMiembros)
{
    // Builds a row reader from a few values; a row not in the map reads as 0, so a case names just
    // the rows it is about. The map is captured by copy because the reader outlives the call that
    // made it.
    auto filas = [](std::map<int, double> v) {
        return [v](int n) {
            const auto it = v.find(n);
            return it == v.end() ? 0.0 : it->second;
        };
    };
    using C = CInteligenciaArtificialChat;
    // The pairs are computed while the table is being built, with no farm or database behind them.
    struct Caso {
        const char* nombre;
        QString pares;
        const char* esperado;
    };
    // Both weights become 4 because halves go to the even number; likewise 182.5 gives 182 and
    // 21.5 gives 22. One death in 40 births is 2.5 %, one in 3 is 33.33. In the population case 40
    // adults on 16 give 2.5 per unit of area, 2 of 8 replacements dead is 25 %, 8 of 40 is 20 %, 2
    // of 40 is 5 % and 4 of 40 is 10 %.
    const Caso casos[] = {
        {"peso 3.5", C::ParesCarne(filas({{177, 3.5}, {176, 20}, {175, 75}, {23, 40}, {29, 1}, {101, 10}, {114, 30}})),
         "\"PesoNacimientoKilogramos\":\"4.\", \"GananciaDiaGramos\":\"213.33\", \"NacidosVivosParto\":\"1.\", "
         "\"PorcentajeMortalidadPredestete\":\"2.5\", \"PorcentajeDescarteCrias\":\"0.\", "},
        {"peso 4.5", C::ParesCarne(filas({{177, 4.5}, {176, 20}, {175, 75}, {23, 3}, {29, 1}, {26, 1}})),
         "\"PesoNacimientoKilogramos\":\"4.\", \"GananciaDiaGramos\":\"213.33\", \"NacidosVivosParto\":\"0.\", "
         "\"PorcentajeMortalidadPredestete\":\"33.33\", \"PorcentajeDescarteCrias\":\"33.33\", "},
        {"leche", C::ParesLeche(filas({{158, 1.234}, {171, 60}, {154, 182.5}})),
         "\"LecheInicio\":\"1.23\", \"Leche60Dias\":\"0.\", \"Leche150Dias\":\"0.\", \"Leche240Dias\":\"0.\", "
         "\"Leche305Dias\":\"0.\", \"DiasSecos\":\"60.\", \"PromedioDiasLeche\":\"182\", "},
        {"reproducción", C::ParesReproduccion(filas({{103, 150.5}, {181, 21.5}})),
         "\"GestacionNovillas\":\"150.5\", \"GestacionVacas\":\"0.\", \"IntervaloAptaConcepcion\":\"0.\", "
         "\"DiasPartoServicio\":\"0.\", \"DiasServicioConcepcion\":\"22\", "},
        // 2.5 dead adults count as 2; without adults every share is 0.
        {"población", C::ParesPoblacion(filas({{13, 40}, {67, 2.5}, {64, 4}, {10, 8}, {57, 2}}), QStringLiteral("16")),
         "\"CapacidadDeCargaVacasHa\":\"2.5\", \"PorcentajeMortalidadHembraReposicion\":\"25.\", "
         "\"PorcentajeMortalidadHembraCrecimientoI\":\"0.\", \"PorcentajeMortalidadHembraCrecimientoIi\":\"0.\", "
         "\"PorcentajeHembrasLactantesVacas\":\"0.\", \"PorcentajeHembrasCrecimientoIVacas\":\"0.\", "
         "\"PorcentajeHembrasCrecimientoIiVacas\":\"0.\", \"PorcentajeHembrasReposicionVacas\":\"20.\", "
         "\"PorcentajeMortalidadVacas\":\"5.\", \"PorcentajeTasaSalida\":\"10.\", "},
        {"población sin adultas", C::ParesPoblacion(filas({{1, 5}, {67, 1}}), QStringLiteral("0")),
         "\"CapacidadDeCargaVacasHa\":\"0.\", \"PorcentajeMortalidadHembraReposicion\":\"0.\", "
         "\"PorcentajeMortalidadHembraCrecimientoI\":\"0.\", \"PorcentajeMortalidadHembraCrecimientoIi\":\"0.\", "
         "\"PorcentajeHembrasLactantesVacas\":\"0.\", \"PorcentajeHembrasCrecimientoIVacas\":\"0.\", "
         "\"PorcentajeHembrasCrecimientoIiVacas\":\"0.\", \"PorcentajeHembrasReposicionVacas\":\"0.\", "
         "\"PorcentajeMortalidadVacas\":\"0.\", \"PorcentajeTasaSalida\":\"0.\", "},
    };
    // The whole text is compared, which also fixes the order of the members, the separators and
    // the trailing comma and blank that the record's builder relies on.
    for (const Caso& c : casos)
        EXPECT_EQ(c.pares, QString::fromUtf8(c.esperado)) << c.nombre;
}

// The milk members are this period's, as the milk calculator stores them,
// whatever an earlier report left in the rows.
// A reader that fails goes to the central handler under its own name; a
// record without its pairs is not built.
TEST_F(Chat, UnLectorQueFallaVaAlManejadorConSuNombre)
{
    // Renaming the table makes the milk reader's query fail while the other readers keep working.
    sql(QStringLiteral("ALTER TABLE Secado RENAME TO SecadoRoto"));
    QStringList atrapados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        atrapados << modulo + u'.' + procedimiento;
    });
    // The answer to the error box is to leave; going on would let the record be built without
    // those pairs.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const QString registro = chat->ObtenerDatosGranja();
    // The observer and the table are put back before the first ASSERT, since a failure there would
    // leave the test with both still changed.
    ControlErrores::setObservador({});
    sql(QStringLiteral("ALTER TABLE SecadoRoto RENAME TO Secado"));
    ASSERT_FALSE(atrapados.isEmpty());
    // Just the first entry is tied to the reader's name: the failure must be reported where it
    // happened, not under ObtenerDatosGranja, which called it.
    EXPECT_EQ(atrapados.front(), QStringLiteral("CInteligenciaArtificialChat.CalcularIndicadoresProduccionLeche"))
        << atrapados.join(u' ').toStdString();
    EXPECT_TRUE(registro.isEmpty());
}

TEST_F(Chat, LosMiembrosDeLecheSonLosDelPeriodo)
{
    // The milk rows start at 99, a value that the records below cannot produce, so a row left over
    // from before would be seen at once in a member.
    for (const int fila : {158, 160, 163, 166, 168, 171})
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 99 WHERE \"Número\" = ?"), {fila});
    const qint32 a = animal({"A", -1, QDate(2018, 1, 1), QDate(2018, 2, 1)});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {a, QDate(2018, 2, 1)});
    // Three calvings, the last on the first day of the period. The milk records are dated from
    // that one.
    parto(a, 1, QDate(2020, 3, 1));
    parto(a, 2, QDate(2022, 6, 1));
    parto(a, 3, QDate(2023, 1, 1));
    // Days since the last calving and litres. Days 135 and 164 belong to the same member, so
    // Leche150Dias is the mean of 4 and 6, that is 5; each of the other records stands alone in
    // its own.
    const std::pair<int, double> registros[] = {{15, 2}, {45, 3}, {135, 4}, {164, 6}, {225, 7}, {290, 5}};
    for (const auto& [dias, litros] : registros)
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, 0)"),
            {a, QDate(2023, 1, 1).addDays(dias), litros});
    const auto m = miembros(chat->ObtenerDatosGranja());
    EXPECT_EQ(valor(m, "LecheInicio"), QStringLiteral("2."));
    EXPECT_EQ(valor(m, "Leche60Dias"), QStringLiteral("3."));
    EXPECT_EQ(valor(m, "Leche150Dias"), QStringLiteral("5."));
    EXPECT_EQ(valor(m, "Leche240Dias"), QStringLiteral("7."));
    EXPECT_EQ(valor(m, "Leche305Dias"), QStringLiteral("5."));
    // No drying-off was entered for this animal, so there are no dry days to average.
    EXPECT_EQ(valor(m, "DiasSecos"), QStringLiteral("0."));
    // Adult females at the end but none at the area's divisor: 1 / 16.
    EXPECT_EQ(valor(m, "CapacidadDeCargaVacasHa"), QStringLiteral("0.06"));
    EXPECT_EQ(valor(m, "PorcentajeHembrasLactantesVacas"), QStringLiteral("0."));
}

// ---- The run -----------------------------------------------------------------------

TEST_F(Chat, UnaCorridaCompletaAbreElChatComoLaFinca)
{
    // A run with each step answered well, checked from both ends: what the server received, and
    // what the user saw.
    chat->MostrarChat();
    // The order is forced by the data: the token is needed by the four calls after it, and the
    // farm's number, which arrives with the second answer, goes in the last three.
    const std::vector<QByteArray> esperadas = {"Token", "Granja", "DatosAnalisis", "GranjaArbol/CreateGranjaArbol/42",
                                               "IndicadorCritico/CreateIndicadoresCriticos/42"};
    // ASSERT, because the requests are indexed up to the fifth below.
    ASSERT_EQ(rutas(), esperadas);
    const auto p = servidor.peticiones();
    const char* const metodos[] = {"GET", "POST", "POST", "GET", "GET"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p[i].metodo, metodos[i]) << i;
        EXPECT_EQ(p[i].cabecera("accept"), "application/json") << i;
        EXPECT_EQ(p[i].cabecera("content-type"), "application/json; charset=UTF-8") << i;
        // The credentials travel in the sign-in alone; from the second call on, the token header
        // takes their place.
        EXPECT_EQ(p[i].cabeceras.count("authorization"), i == 0 ? 1u : 0u) << i;
        EXPECT_EQ(p[i].cabecera("token"), i == 0 ? QByteArray() : QByteArray("tok-1")) << i;
    }
    EXPECT_EQ(p[0].cabecera("authorization"), "Basic " + credenciales());
    EXPECT_EQ(miembros(QString::fromUtf8(p[1].cuerpo)).size(), 38u);
    // NombreFinca carries the alias here, not the farm's name as in the farm record, and IdFinca
    // is the web code. The number 42 is sent as text.
    EXPECT_EQ(p[2].cuerpo, "{\"IdGranja\":\"42\", \"IdFinca\":\"518\", \"NombreFinca\":\"a>?\", "
                           "\"FechaInicio\":\"2023-01-01\", \"FechaFin\":\"2023-12-31\"}");
    EXPECT_EQ(mensajes(), QStringList{CInteligenciaArtificialChat::TextoTerminado()});
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0], servidor.base() + QStringLiteral("VeskarolChat/public/login/") + QString::fromLatin1(credenciales()));
    EXPECT_TRUE(abiertos[0].endsWith(QStringLiteral("YT4/Onh+fg==")));  // "/", "+" and "=" as they are
    // Six values for five calls: the start and one more after that for each step. The list is
    // compared whole, so a repeated or missing advance fails.
    EXPECT_EQ(progreso, (std::vector<int>{0, 10, 20, 30, 65, 100}));
    EXPECT_EQ(barrasAbiertas, 0);
    // The number was read from the "Granja" answer and is still held when the run is over.
    EXPECT_EQ(chat->IdGranja(), 42);
}

// A first day after the last is sent as stored: the farm record is computed
// over it and the analysis record carries both days, without a box.
TEST_F(Chat, UnPeriodoInvertidoSeEnviaComoSeGuardo)
{
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2023, 12, 31), QDate(2023, 7, 1)});
    // An animal with a calving, so that the calculators have something to work on over the
    // inverted period instead of an empty flock.
    const qint32 a = animal({"A", -1, QDate(2018, 1, 1), QDate(2018, 2, 1)});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {a, QDate(2018, 2, 1)});
    parto(a, 1, QDate(2020, 3, 1));
    chat->MostrarChat();
    ASSERT_EQ(rutas().size(), 5u);
    const auto p = servidor.peticiones();
    EXPECT_EQ(miembros(QString::fromUtf8(p[1].cuerpo)).size(), 38u);
    // The last day is before the first and both go as they are: the two dates are neither swapped
    // nor corrected.
    EXPECT_TRUE(p[2].cuerpo.endsWith("\"FechaInicio\":\"2023-12-31\", \"FechaFin\":\"2023-07-01\"}"))
        << p[2].cuerpo.toStdString();
    EXPECT_EQ(mensajes(), QStringList{CInteligenciaArtificialChat::TextoTerminado()});
    // The inverted period does not count as an error, so the closing message is the one for a
    // complete run.
    EXPECT_FALSE(chat->HuboErrores());
}

// A period with no row or without one of its days is refused, never sent
// as a zero date: the farm record's first calculator and the analysis
// record each go to the handler with the refusal, and leaving sends nothing.
TEST_F(Chat, UnPeriodoSinFilaOSinDiaSeRechazaYNoSeEnvia)
{
    // The steps are called directly, without MostrarChat, so the preparation that a run does first
    // has to be done here.
    ASSERT_TRUE(chat->PrepararLlamadas());
    const struct {
        const char* nombre;
        const char* sql;
    } casos[] = {{"sin fila", "DELETE FROM FechasListados"},
                 {"sin día inicial", "UPDATE FechasListados SET Inicial = NULL"},
                 {"sin día final", "UPDATE FechasListados SET Final = NULL"},
                 {"día vacío", "UPDATE FechasListados SET Inicial = ''"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A good row is put back before each case damages it, because the case before left the
        // table without the row or without one of its days.
        sql(QStringLiteral("DELETE FROM FechasListados"));
        sql(QStringLiteral("INSERT INTO FechasListados (Inicial, Final) VALUES (?, ?)"), {QDate(2023, 1, 1), QDate(2023, 12, 31)});
        sql(QString::fromLatin1(c.sql));
        // The log is emptied after the preparation, so the two entries read below belong to this
        // case.
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        const size_t antes = servidor.peticiones().size();
        dialogos.limpiar();
        // One answer is queued before each of the two steps. Finding the queue empty at the end
        // shows that both boxes were really asked.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        EXPECT_TRUE(chat->ObtenerDatosGranja().isEmpty());
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        chat->CrearDatoAnalisis();
        EXPECT_EQ(servidor.peticiones().size(), antes);
        EXPECT_TRUE(dialogos.colasVacias());
        // Sorted by rowid to compare the entries in the order in which they were written: first
        // the farm record's, then the analysis record's.
        db::Statement st = finca->conexion()->prepare(
            QStringLiteral("SELECT Procedimiento || '|' || Descripcion FROM RegistroErrores ORDER BY rowid"));
        QStringList registrados;
        while (st.next())
            registrados << st.value(0).toString();
        // The farm record's refusal bears the name of the calculator that asked for the period,
        // while the analysis record reads it itself and gives its own name.
        EXPECT_EQ(registrados, (QStringList{QStringLiteral("CalcularIndicadoresPoblacion|El intervalo de análisis no es válido."),
                                            QStringLiteral("CrearDatoAnalisis|El intervalo de análisis no es válido.")}));
    }
}

// The analysis record's period that cannot be read is told under
// CrearDatoAnalisis: leaving ends the step with nothing sent and no warning,
// going on sends the record without its dates; the run counts the failure.
TEST_F(Chat, UnPeriodoQueNoSeLeeSeDiceBajoElRegistroDeAnalisis)
{
    // Prepared once for both answers, since each pass runs just the analysis step.
    ASSERT_TRUE(chat->PrepararLlamadas());
    const struct {
        int respuesta;
        bool enviado;
    } casos[] = {{Dialogos::vbAbort, false}, {Dialogos::vbIgnore, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(c.respuesta);
        const size_t antes = servidor.peticiones().size();
        QStringList informados;
        {
            // The period's table is refused inside this block alone, around the one step under
            // test.
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("FechasListados"));
            chat->CrearDatoAnalisis();
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("CInteligenciaArtificialChat.CrearDatoAnalisis")});
        EXPECT_TRUE(chat->HuboErrores());
        const auto p = servidor.peticiones();
        // The requests add up over the passes, so what counts is the difference since this pass
        // began: none on leaving, one on going on.
        ASSERT_EQ(p.size() - antes, c.enviado ? 1u : 0u);
        if (c.enviado) {
            EXPECT_TRUE(p.back().cuerpo.contains("\"FechaInicio\":\"\", \"FechaFin\":\"\"}")) << p.back().cuerpo.toStdString();
        }
        // The read failure has already been told by the handler. The record that is sent gets the
        // scripted 204, so neither answer should bring the service's warning as well.
        for (const QString& m : mensajes())
            EXPECT_FALSE(m.startsWith(QStringLiteral("Hubo errores al enviar los datos del sistema experto")))
                << m.toStdString();
    }
}

// The farm's data that cannot be read is told under the routine that reads
// it: the farm record, the analysis record and the sign-in of the run.
// Leaving ends each (the record empty, nothing sent, the run over with its
// bar closed); going on leaves out what the data gives.
TEST_F(Chat, LosDatosDeLaFincaQueNoSeLeenSeDicenBajoQuienLosLee)
{
    for (const int respuesta : {Dialogos::vbAbort, Dialogos::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        const bool sigue = respuesta == Dialogos::vbIgnore;
        // Repeated on each pass so that both begin from the same state. The farm number has not
        // been obtained yet, which is why the analysis record below goes with "0".
        ASSERT_TRUE(chat->PrepararLlamadas());
        // Runs one step with the farm's data refused and returns the names told. The answer is
        // queued first, and the refusal ends with the call, so the checks between steps work on a
        // readable table.
        auto rechazando = [&](const std::function<void()>& paso) {
            dialogos.encolarRespuesta(respuesta);
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("DatosFinca"));
            paso();
            return rechazo.informados;
        };

        QString registro;
        EXPECT_EQ(rechazando([&] { registro = chat->ObtenerDatosGranja(); }),
                  QStringList{QStringLiteral("CInteligenciaArtificialChat.ObtenerDatosGranja")});
        if (sigue) {
            const auto m = miembros(registro);
            // 38 less the name and the production type, the two members checked as absent below.
            EXPECT_EQ(m.size(), 36u);
            EXPECT_EQ(valor(m, "NombreFinca"), QStringLiteral("(ausente)"));
            EXPECT_EQ(valor(m, "IdTipoObjetivoProduccion"), QStringLiteral("(ausente)"));
        } else {
            EXPECT_TRUE(registro.isEmpty()) << registro.toStdString();
        }

        size_t antes = servidor.peticiones().size();
        EXPECT_EQ(rechazando([&] { chat->CrearDatoAnalisis(); }),
                  QStringList{QStringLiteral("CInteligenciaArtificialChat.CrearDatoAnalisis")});
        EXPECT_TRUE(chat->HuboErrores());
        ASSERT_EQ(servidor.peticiones().size() - antes, sigue ? 1u : 0u);
        if (sigue) {
            // IdFinca and NombreFinca come from the farm's data and are left out altogether; the
            // dates come from another table and go as usual.
            EXPECT_EQ(servidor.peticiones().back().cuerpo,
                      "{\"IdGranja\":\"0\", \"FechaInicio\":\"2023-01-01\", \"FechaFin\":\"2023-12-31\"}");
        }

        antes = servidor.peticiones().size();
        abiertos.clear();
        EXPECT_EQ(rechazando([&] { chat->MostrarChat(); }),
                  QStringList{QStringLiteral("CInteligenciaArtificialChat.MostrarChat")});
        EXPECT_EQ(barrasAbiertas, 0);
        const auto p = servidor.peticiones();
        if (sigue) {
            ASSERT_GT(p.size(), antes);
            // The first request after the mark is the sign-in, sent even though the alias and
            // password could not be read; its header therefore differs from the real credentials.
            EXPECT_EQ(p[antes].ruta.mid(QByteArray("/veskseapi/api/").size()), "Token");
            EXPECT_NE(p[antes].cabecera("authorization"), "Basic " + credenciales());
        } else {
            EXPECT_EQ(p.size(), antes);
            EXPECT_TRUE(abiertos.empty());
        }
        // Each of the three steps must have used its one answer. Clearing afterwards also empties
        // the messages for the next pass.
        EXPECT_TRUE(dialogos.colasVacias());
        dialogos.limpiar();
    }
}

// Each failing step: its warning, the steps that still go, the progress
// window closed, the closing message of a run with errors and the chat
// opened all the same; a sign-in that fails, whatever the reason, ends the
// run with the credentials message.
TEST_F(Chat, CadaPasoFallidoLoDiceYElChatSeAbreIgual)
{
    // The beginning of each step's warning. What the service said is added behind it, so with an
    // empty answer the warning is just this text.
    const QString granja = QStringLiteral("Hubo errores al enviar los datos de granja al sistema experto\r\n\r\n");
    const QString analisis = QStringLiteral("Hubo errores al enviar los datos del sistema experto\r\n\r\n");
    const QString arbol = QStringLiteral("Hubo errores al crear el árbol de la granja en el sistema experto\r\n\r\n");
    const QString errores = CInteligenciaArtificialChat::TextoConErrores();
    const QString credencialesMal = CInteligenciaArtificialChat::TextoCredenciales();
    // A call without an answer reaches the send's trap first: the central
    // handler's box (gone on past, its default).
    const QString manejador = QStringLiteral("Error en los Datos Ingresados por el Usuario.");
    using F = ServidorHttpPrueba::Falla;
    // One resource whose answer is replaced, the number of requests that should arrive and the
    // texts shown in order. One call means the sign-in failed, two that there was no farm number
    // for the remaining steps, and five that the run went on past the failure.
    struct Caso {
        const char* nombre;
        QByteArray recurso;
        Respuesta respuesta;
        size_t llamadas;
        QStringList textos;
    };
    // A good status is not enough. The 500 with a number is refused although the number could be
    // read, and the analysis and tree steps take a 200 with text in it as a failure and show that
    // text. A 404 from the tree gives a fixed sentence, not the server's "no existe".
    const std::vector<Caso> casos = {
        {"token 401", "Token", {401, "{\"Message\":\"no\"}"}, 1, {credencialesMal}},
        {"token sin Token", "Token", {200, "{\"RefreshToken\":\"r\"}"}, 1, {credencialesMal}},
        {"token que no es JSON", "Token", {200, "<html>"}, 1, {credencialesMal}},
        {"token colgado", "Token", {200, "{}", "application/json", F::Colgar}, 1, {manejador, credencialesMal}},
        {"granja vacía", "Granja", {200, ""}, 2,
         {granja, errores}},
        {"granja 500 con un número", "Granja", {500, "{\"idGranja\":7}"}, 2, {granja + QStringLiteral("{\"idGranja\":7}"), errores}},
        {"granja cortada", "Granja", {201, "{\"idGranja\":42, \"relleno\":\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}", "application/json", F::CortarCuerpo}, 2,
         {manejador, granja + QStringLiteral("La respuesta del servicio llegó incompleta."), errores}},
        {"análisis 500 vacío", "DatosAnalisis", {500, ""}, 5,
         {analisis, errores}},
        {"análisis 200 con cuerpo", "DatosAnalisis", {200, "{\"Message\":\"duplicado\"}"}, 5,
         {analisis + QStringLiteral("{\"Message\":\"duplicado\"}"), errores}},
        {"árbol 404", "GranjaArbol/CreateGranjaArbol/42", {404, "no existe"}, 5,
         {arbol + QStringLiteral("Hubo un error al traer los datos"), errores}},
        {"árbol con cuerpo", "GranjaArbol/CreateGranjaArbol/42", {200, "falta algo"}, 5,
         {arbol + QStringLiteral("falta algo"), errores}},
        {"críticos 500", "IndicadorCritico/CreateIndicadoresCriticos/42", {500, ""}, 5,
         {arbol + QStringLiteral("Hubo un error al traer los datos"), errores}},
    };
    // The replacement servers read this copy, which nobody changes during the loop, so their
    // handler needs no lock.
    const auto original = guion;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new server for each case, so its count of requests starts at 0. It differs from the
        // normal script in the case's resource alone.
        ServidorHttpPrueba otro{[&](const ServidorHttpPrueba::Peticion& p) {
            const QByteArray r = p.ruta.mid(QByteArray("/veskseapi/api/").size());
            if (r == c.recurso)
                return c.respuesta;
            const auto it = original.find(r);
            return it == original.end() ? Respuesta{404, "no"} : it->second;
        }};
        ASSERT_TRUE(otro.iniciar());
        // The same chat object is used for all the cases; it is redirected through the settings,
        // which means that each run has to read the address again.
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), otro.base());
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), otro.certificado());
        dialogos.limpiar();
        progreso.clear();
        chat->MostrarChat();
        EXPECT_EQ(otro.peticiones().size(), c.llamadas);
        EXPECT_EQ(mensajes(), c.textos);
        EXPECT_EQ(barrasAbiertas, 0);
        EXPECT_TRUE(chat->HuboErrores());
        // More than one call means that the sign-in succeeded, and from there the bar reaches 100
        // and the chat opens even when the farm was refused and three calls were skipped.
        if (c.llamadas > 1) {
            EXPECT_EQ(progreso, (std::vector<int>{0, 10, 20, 30, 65, 100}));
            ASSERT_EQ(abiertos.size(), 1u);
            EXPECT_TRUE(abiertos[0].endsWith(QString::fromLatin1(credenciales())));
        } else {
            EXPECT_TRUE(abiertos.empty());
        }
        // Emptied on each pass, because both branches above count the openings of a single run.
        abiertos.clear();
        for (const auto& m : dialogos.mensajes()) {
            if (m.texto == manejador)
                continue;
            // The steps' warnings carry the exclamation icon, and the credentials and closing
            // messages carry none. The handler's own box is passed over before this check.
            EXPECT_EQ(m.icono, m.texto == credencialesMal || m.texto == errores ? int(Dialogos::SinIcono)
                                                                                 : int(Dialogos::vbExclamation));
        }
    }
}

TEST_F(Chat, SinServicioFiableOSinDireccionNoSeEnviaNada)
{
    // The stand-in's authority is not trusted: the certificate's message.
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), QString());
    // With the setting empty the test authority is unknown, so the TLS connection fails before a
    // request is sent. The user gets the credentials message alone, without the handler's box seen
    // below with the closed port.
    chat->MostrarChat();
    EXPECT_EQ(mensajes(), QStringList{CInteligenciaArtificialChat::TextoCredenciales()});
    EXPECT_TRUE(servidor.peticiones().empty());

    // Nobody at the address.
    quint16 cerrado = 0;
    {
        // A server is started to obtain a free port and destroyed at the end of the block, which
        // leaves a port with nobody listening.
        ServidorHttpPrueba s{[](const ServidorHttpPrueba::Peticion&) { return Respuesta{}; }};
        ASSERT_TRUE(s.iniciar());
        cerrado = s.puerto();
    }
    dialogos.limpiar();
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), QStringLiteral("https://127.0.0.1:%1").arg(cerrado));
    chat->MostrarChat();
    // The send's trap first, then the sign-in's message.
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("Error en los Datos Ingresados por el Usuario."),
                                       CInteligenciaArtificialChat::TextoCredenciales()}));

    // No address, plain http elsewhere than an allowed loopback, or a
    // cancelled period: no call, no progress window.
    const std::pair<QString, QString> direcciones[] = {
        {QString(), QStringLiteral("Falta la dirección del sistema experto.")},
        {QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("La dirección del sistema experto debe usar https: http://127.0.0.1:9/")},
        {QStringLiteral("http://expertos.example/"), QStringLiteral("La dirección del sistema experto debe usar https: http://expertos.example/")},
    };
    // The address is checked before anything else is done: one message naming the problem, with
    // the address as it was written. Plain http is refused even on the loopback.
    for (const auto& [direccion, texto] : direcciones) {
        dialogos.limpiar();
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), direccion);
        chat->MostrarChat();
        EXPECT_EQ(mensajes(), QStringList{texto});
    }
    dialogos.limpiar();
    // The good address and certificate are restored, so that the cancelled period is the one
    // reason left for the run to stop.
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), servidor.base());
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), servidor.certificado());
    cancelar = true;
    progreso.clear();
    chat->MostrarChat();
    EXPECT_TRUE(mensajes().isEmpty());
    // The fixture's server has received nothing in the whole test, not even in the first run,
    // where the connection was attempted.
    EXPECT_TRUE(servidor.peticiones().empty());
    EXPECT_TRUE(progreso.empty());
    EXPECT_TRUE(abiertos.empty());
}

// A run starts clean: a refused sign-in after a complete run uses neither
// the earlier token nor the farm's number.
TEST_F(Chat, UnaCorridaNoUsaLoDeLaAnterior)
{
    chat->MostrarChat();
    ASSERT_EQ(abiertos.size(), 1u);
    // The same server and chat object go on; from here the sign-in is refused.
    responder("Token", {401, ""});
    dialogos.limpiar();
    chat->MostrarChat();
    EXPECT_EQ(mensajes(), QStringList{CInteligenciaArtificialChat::TextoCredenciales()});
    // Five from the complete run and the refused sign-in: the second run stopped there.
    EXPECT_EQ(servidor.peticiones().size(), 6u);
    EXPECT_TRUE(chat->Token().isEmpty());
    EXPECT_FALSE(chat->TieneIdGranja());
    // Still the opening of the first run; the second one added none.
    EXPECT_EQ(abiertos.size(), 1u);
    // The secret went in the token's header and the chat's address only.
    EXPECT_EQ(servidor.todoLoRecibido().count(credenciales()), 2);
    // Neither the password nor its encoded form may appear in a box, in the complete run's
    // messages or in the refusal.
    for (const auto& m : dialogos.mensajes()) {
        EXPECT_FALSE(m.texto.contains(kClave) || m.texto.contains(QString::fromLatin1(credenciales())));
    }
    // A refused sign-in is an answer from the service, not a program error, so it leaves nothing
    // in the error log.
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroErrores")), 0);
}

}  // namespace
