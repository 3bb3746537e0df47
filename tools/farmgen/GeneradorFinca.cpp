#include "GeneradorFinca.h"

#include "core/FarmHandles.h"
#include "core/basDatos.h"
#include "core/db/Connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace farmgen {

namespace {

// Breed composition as the breed rows hold it: up to four breeds, each a
// fraction num/den.
struct Bloque {
    qint64 raza = 0;
    double num = 0;
    double den = 0;
};
using Composicion = std::array<Bloque, 4>;

// A young's composition from its parents', by the same arithmetic as the
// program's own calculation at a birth, so the rows read alike.
Composicion cruzar(const Composicion& padre, const Composicion& madre)
{
    Composicion b{};
    double d = padre[0].den;
    for (size_t k = 0; k < 4 && padre[k].raza > 0; ++k)
        b[k] = padre[k];
    d *= madre[0].den;
    for (Bloque& s : b)
        if (s.den > 0) {
            s.num = s.num * d / s.den;
            s.den = d;
        }
    for (size_t k = 0; k < 4 && madre[k].raza > 0; ++k) {
        const Bloque& m = madre[k];
        Bloque* igual = nullptr;
        Bloque* vacio = nullptr;
        for (Bloque& s : b) {
            if (!igual && s.raza == m.raza)
                igual = &s;
            if (!vacio && s.raza == 0)
                vacio = &s;
        }
        if (igual) {
            if (m.den > 0)
                igual->num += m.num * d / m.den;
        } else if (vacio && m.den > 0) {
            *vacio = Bloque{m.raza, m.num * d / m.den, d};
        }
    }
    double suma = 0;
    for (const Bloque& s : b)
        if (s.num > 0)
            suma += s.num;
    for (Bloque& s : b)
        if (s.den > 0)
            s.den = suma;
    return b;
}

struct Animal {
    qint64 id = 0;
    bool hembra = false;
    QDate nacimiento;
    QDate entrada;  // on the farm from this day: birth or purchase
    QDate salida;   // invalid while on the farm
    int madre = -1, padre = -1;  // indexes into the flock, -1 unknown
    int generacion = 0;          // founders and bought animals are 0
    Composicion raza{};
    QString numAsoc;
    // Ewes.
    int partos = 0;
    int abortos = 0;
    QDate libreDesde;   // the day she can be served again
    QDate primerParto;  // her first birth, once known
    // Weaning of a young born here; invalid when it was not weaned.
    QDate destete;
    bool morueco = false;  // kept or bought as a breeding ram
    // The open group row and the group it belongs to (0: none).
    qint64 filaGrupo = 0;
    qint64 grupo = 0;
};

// Age at which a ewe is first served and a ram may serve.
constexpr int kMesesAptitud = 8;
// A steady flock holds about this many animals on its last day per ewe
// it keeps (the ewes, their replacements, the rams and the lambs not yet
// sold); a flock sized by its present animals aims at this share of them.
constexpr double kPresentesPorOveja = 1.38;
constexpr double kQuedanPorPresente = 0.96;
constexpr int kGestacion = 150;

// A gap in days drawn from [a, b].
struct Rango {
    int a, b;
};

// One insert of a table, with its GUID column and the stamps appended.
struct Insercion {
    db::Statement st;
    bool guid = false;
    bool sellos = false;
};

// A GUID in the program's form from a stream of the seed.
QString guidDe(std::mt19937_64& rng)
{
    const quint64 a = rng(), b = rng();
    const QString h = QStringLiteral("%1%2").arg(a, 16, 16, QChar(u'0')).arg(b, 16, 16, QChar(u'0')).toUpper();
    static const char kVariante[] = "89AB";
    return u'{' + h.mid(0, 8) + u'-' + h.mid(8, 4) + QStringLiteral("-4") + h.mid(13, 3) + u'-'
        + QChar::fromLatin1(kVariante[b >> 62]) + h.mid(17, 3) + u'-' + h.mid(20, 12) + u'}';
}

class Generador {
public:
    Generador(std::shared_ptr<db::Connection> c, const Opciones& o, QString nombreArchivo)
        : m_c(std::move(c)), m_o(o), m_rng(o.semilla), m_rngGuid(o.semilla ^ 0x9e3779b97f4a7c15ULL),
          m_archivo(std::move(nombreArchivo))
    {
    }

    Resumen correr(const std::function<void(double)>& progreso)
    {
        QElapsedTimer reloj;
        reloj.start();
        m_inicio = m_o.fin.addYears(-m_o.anios);
        preparar();
        listas();

        // More ewes than the records need, so the flock can always give the
        // yearly quota of births, which spreads them evenly to the end.
        const double porOveja = 1.0 + 0.75 * m_o.anios;
        if (m_o.presentes > 0) {
            // The records a flock of that many present animals leaves, a
            // little short: young stock bought at the end makes up the rest,
            // so the size comes out whatever the seed draws.
            m_o.animales = std::max(10, int(std::lround(kQuedanPorPresente * m_o.presentes * porOveja / kPresentesPorOveja)));
        }
        m_ovejasMeta = std::max(6, int(std::lround(m_o.animales / porOveja)));
        m_moruecosMeta = std::max(3, (m_ovejasMeta + 14) / 15);
        m_comprasPrevistas = m_o.anios / 3;

        fundadores();
        for (int k = 0; k < m_o.anios; ++k) {
            const QDate anio = m_inicio.addYears(k);
            simularAnio(k, anio);
            if (progreso)
                progreso(0.9 * double(k + 1) / double(m_o.anios));
        }
        completarConCompras();
        completarPresentes();
        estancias();
        collares();
        m_eventos += EscribirCelosCollar(*m_c, m_o.fin, m_o.semilla);
        trazabilidad();
        kardex();
        semenYEmbriones();
        campo();
        Resumen r;
        r.animales = qint64(m_animales.size());
        r.presentes = presentesAlFinal();
        r.eventos = m_eventos;
        for (const char* t : kTablas) {
            const QString tabla = QString::fromLatin1(t);
            r.filas.emplace_back(tabla, m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toLongLong());
        }
        r.segundos = reloj.elapsed() / 1000.0;
        if (progreso)
            progreso(1.0);
        return r;
    }

private:
    static constexpr const char* kTablas[] = {
        "Animales",      "Identificacion",     "RazaAnimales",   "EntradaAnimales", "SalidaAnimales",
        "Partos",        "Abortos",            "CaloresServicios", "Palpaciones",   "Pesajes",
        "CondicionCorporal", "ControlLechero", "Secado",         "Destetes",        "Grupos",
        "Curativa",      "PreventivaAplicada", "ParamPreventiva", "ListaPreventiva", "Pastoreo",
        "Potreros",      "Trazabilidad",       "Lana",           "ControlMastitis", "MedicionUltrasonido",
        "PEscrotal",     "Fertilidad",         "RegistroITH",    "ListaElementos",  "InventarioKardex",
        "EntradasKardex", "SalidasKardex", "InventarioSemen", "EntradasSemen", "SalidasSemen", "Embrion",
        "EmbrionKardexInventario", "EmbrionKardexEntrada", "EmbrionKardexSalida", "PotreroPoligono", "GraviloImei", "GraviloGps",
        "GraviloCelos", "Labores", "HistoricoDron", "Carbono", "Lluvias", "AnimalValorizacion", "Economia", "ParamValor"};

    int uniforme(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }
    int entre(Rango r) { return uniforme(r.a, r.b); }
    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }
    bool probable(int porCiento) { return uniforme(0, 99) < porCiento; }
    static double redondo(double v, int decimales)
    {
        const double f = std::pow(10.0, decimales);
        return std::round(v * f) / f;
    }

    // A GUID in the program's form, drawn from its own stream of the seed so
    // that the farm's events do not depend on how many rows carry one.
    QString guid() { return guidDe(m_rngGuid); }

    // The number of a template catalogue's row; the template always has it.
    qint64 idDelCatalogo(const QString& sql)
    {
        const QVariant v = m_c->scalar(sql);
        if (v.isNull())
            throw db::Error(db::err::kEngine, QStringLiteral("La plantilla no tiene la fila que el generador usa: %1").arg(sql));
        return v.toLongLong();
    }

    // Rows are stamped as if typed in on the evening of their day. The
    // stamps are wall-clock times with no zone: UTC spares a time-zone
    // look-up per row and writes the same text.
    static QDateTime sello(const QDate& dia) { return QDateTime(dia, QTime(20, 0), Qt::UTC); }

    Insercion preparar(const QString& tabla, const QStringList& columnas, const QString& columnaGuid, bool sellos = true)
    {
        QStringList cols = columnas;
        if (!columnaGuid.isEmpty())
            cols << columnaGuid;
        if (sellos)
            cols << QStringLiteral("Creado") << QStringLiteral("Modificado");
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i)
            marcas << QStringLiteral("?");
        Insercion ins;
        ins.st = m_c->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabla, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
        ins.guid = !columnaGuid.isEmpty();
        ins.sellos = sellos;
        return ins;
    }

    // Writes one row and gives its key.
    qint64 insertar(Insercion& ins, QVariantList v, const QDateTime& cuando)
    {
        if (ins.guid)
            v << guid();
        if (ins.sellos)
            v << cuando << cuando;
        ins.st.bindAll(v);
        ins.st.run();
        ins.st.reset();
        ++m_eventos;
        return m_c->lastInsertRowId();
    }
    qint64 insertar(Insercion& ins, const QVariantList& v, const QDate& dia) { return insertar(ins, v, sello(dia)); }

    void actualizar(db::Statement& st, const QVariantList& v)
    {
        st.bindAll(v);
        if (st.run() != 1)
            throw db::Error(db::err::kEngine, QStringLiteral("Una actualización del generador no tocó su fila: %1").arg(st.sql()));
        st.reset();
    }

    void preparar()
    {
        const auto s = [](const char* t) { return QString::fromLatin1(t); };
        const auto l = [](std::initializer_list<const char*> cs) {
            QStringList r;
            for (const char* c : cs)
                r << QString::fromLatin1(c);
            return r;
        };
        m_animal = preparar(s("Animales"),
                            l({"Nombre", "Sexo", "Nacimiento", "IngresoSistema", "FechaIngresoGranja", "MotivoDeIngreso",
                               "Presente", "Vivo", "IDMadre", "NumAsocMadre", "IDPadre", "NumAsocPadre", "NumAsoc", "Rep",
                               "NumeroMicrochip", "FechaAsignMicro", "Origen", "ValorIngreso"}),
                            s("GuidAnimal"));
        m_ident = preparar(s("Identificacion"), l({"IDAnimal", "Nombre", "Orejera", "IdentificacionNacional", "Transponder"}),
                           s("GuidIdentificacion"));
        m_raza = preparar(s("RazaAnimales"),
                          l({"IDAnimal", "IDRaza1", "Num1", "Den1", "IDRaza2", "Num2", "Den2", "IDRaza3", "Num3", "Den3",
                             "IDRaza4", "Num4", "Den4"}),
                          s("GuidAnimalRaza"));
        m_partoCero = preparar(s("Partos"), l({"IDAnimal", "IDParto", "IDCria"}), s("GuidParto"));
        m_parto = preparar(s("Partos"),
                           l({"Fecha", "IDAnimal", "IDObservacion", "IDCria", "Sexo", "Peso", "IDCria2", "SexoCria2",
                              "PesoCria2", "IDCria3", "SexoCria3", "PesoCria3", "IDParto"}),
                           s("GuidParto"));
        m_servicio = preparar(s("CaloresServicios"), l({"IDAnimal", "Fecha", "EsServicio", "IDTipoServicio", "IDToro", "EsEstacional"}),
                              s("GuidCalorServicio"));
        m_palpacion = preparar(s("Palpaciones"), l({"IDAnimal", "Fecha", "DiasGestacion", "EstimarPorPalpacion", "FechaPartoEsperado"}),
                               s("GuidPalpacion"));
        m_pesaje = preparar(s("Pesajes"), l({"IDAnimal", "Fecha", "Peso", "Condicion"}), s("GuidPesaje"));
        m_control = preparar(s("ControlLechero"),
                             l({"IDAnimal", "Fecha", "Litros", "EsPrimero", "Grasa", "Proteina", "DiasLactancia"}),
                             s("GuidControlLechero"));
        m_secado = preparar(s("Secado"), l({"IDAnimal", "Fecha", "DiasLactancia"}), s("GuidSecado"));
        m_destete = preparar(s("Destetes"), l({"IDAnimal", "Fecha", "idTipoDestete"}), s("GuidDestete"));
        m_condicion = preparar(s("CondicionCorporal"), l({"IDAnimal", "Fecha", "Condicion"}), s("GuidCondicionCorporal"));
        m_grupo = preparar(s("Grupos"), l({"IDGrupo", "IDAnimal", "FechaEntrada"}), s("GuidGrupoAnimal"));
        m_salida = preparar(s("SalidaAnimales"), l({"IDAnimal", "Fecha", "IDMotivoSalida", "IDDiagnostico", "Peso", "Valor"}),
                            s("GuidAnimalSalida"));
        m_entrada = preparar(s("EntradaAnimales"), l({"IDAnimal", "Fecha", "IDMotivoEntrada", "Origen"}), s("GuidAnimalEntrada"));
        m_aborto = preparar(s("Abortos"), l({"IDAnimal", "Aborto", "Fecha", "EdadFeto", "Sexo", "Observaciones"}), s("GuidAborto"));
        m_curativa = preparar(s("Curativa"), l({"IDAnimal", "IDDiagnostico", "Fecha", "Valor", "Tratamiento", "IDTratamiento"}),
                              s("GuidCurativa"));
        m_preventiva = preparar(s("PreventivaAplicada"), l({"IDAnimal", "Fecha", "IDPreventiva", "Valor"}),
                                s("GuidPreventivaAplicada"));
        m_pastoreo = preparar(s("Pastoreo"), l({"IDPotrero", "IDAnimal", "FechaEntrada", "FechaSalida"}), s("GuidPastoreo"));
        m_traza = preparar(s("Trazabilidad"),
                           l({"IDAnimal", "Departamento", "Municipio", "Vereda", "NombreFinca", "NombreBaseDatos", "FechaEntrada",
                              "FechaSalida"}),
                           s("GuidTrazabilidad"));
        m_lana = preparar(s("Lana"), l({"IDAnimal", "Fecha", "LanaKilos"}), s("GuidLana"));
        m_mastitis = preparar(s("ControlMastitis"), l({"IDAnimal", "Fecha", "Derecho", "Izquierdo"}), s("GuidControlMastitis"));
        m_ultrasonido = preparar(s("MedicionUltrasonido"),
                                 l({"IDAnimal", "Fecha", "AreaLomo", "Profundidad", "Cobertura", "Marmoleo", "Peso",
                                    "CodigoTecnicoMuestra", "CodigoTecnicoInterpreta"}),
                                 s("GuidMedicionUltrasonido"));
        m_escrotal = preparar(s("PEscrotal"), l({"IDAnimal", "Fecha", "PEscrotal"}), s("GuidPerimetroEscrotal"));
        m_fertilidad = preparar(s("Fertilidad"), l({"IDAnimal", "Fecha", "Descripcion"}), s("GuidMachoFertilidad"));
        m_ith = preparar(s("RegistroITH"), l({"Fecha", "Temperatura", "Humedad", "ITH", "NumeroDispositivo"}), s("GuidRegistroITH"));

        m_fechaDestete = m_c->prepare(s("UPDATE Animales SET FechaDestete = ?, idTipoDestete = ?, Modificado = ? WHERE IDAnimal = ?"));
        m_reproductor = m_c->prepare(s("UPDATE Animales SET Rep = -1, Modificado = ? WHERE IDAnimal = ?"));
        m_salidaAnimal = m_c->prepare(s("UPDATE Animales SET FechaDeSalida = ?, MotivoSalida = ?, Presente = 0, Vivo = ?, "
                                        "ValorSalida = ?, Modificado = ? WHERE IDAnimal = ?"));
        m_cerrarGrupo = m_c->prepare(s("UPDATE Grupos SET FechaSalida = ?, Modificado = ? WHERE rowid = ?"));
    }

    // The farm's own lists, each key from its insert.
    void listas()
    {
        const QDate dia = m_inicio.addDays(-60);
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        Insercion raza = preparar(s("Razas"), {s("Nombre"), s("NombreCorto")}, s("GuidListaRaza"));
        for (const auto& [nombre, corto] : {std::pair{"Lacaune", "LAC"}, std::pair{"Manchega", "MAN"},
                                            std::pair{"Assaf", "ASS"}, std::pair{"Churra", "CHU"}})
            m_razas.push_back(insertar(raza, {s(nombre), s(corto)}, dia));

        // Milking groups first, then the dry ewes, the replacements, the
        // lambs for sale and the rams.
        Insercion grupo = preparar(s("ListaGrupo"), {s("Descripcion"), s("EsGrupoMaquinaOrdeno")}, s("GuidListaGrupo"));
        for (const auto& [nombre, maquina] : {std::pair{"Ordeño mañana", true}, std::pair{"Ordeño tarde", true},
                                              std::pair{"Secas", false}, std::pair{"Recría", false},
                                              std::pair{"Cebo", false}, std::pair{"Sementales", false}})
            m_grupos.push_back(insertar(grupo, {s(nombre), maquina}, dia));

        Insercion potrero = preparar(s("Potreros"), {s("Nombre"), s("Activo"), s("IDPotreroPadre"), s("Area")},
                                     s("GuidListaPotrero"));
        // Three levels under the root: two areas, their sheds and paddocks,
        // and pens in two of them. Animals stand anywhere below the areas.
        m_potreros.push_back(1);  // every newcomer starts in paddock 1
        const qint64 ordeno = insertar(potrero, {s("Zona Ordeño"), true, 0, redondo(real(20, 60), 1)}, dia);
        const qint64 monte = insertar(potrero, {s("Zona Monte"), true, 0, redondo(real(20, 60), 1)}, dia);
        std::vector<std::pair<const char*, qint64>> nivel2{{"Paridera", ordeno}, {"Ordeño Norte", ordeno},
                                                           {"Ordeño Sur", ordeno}, {"Monte Alto", monte}, {"Vega", monte}};
        for (const auto& [nombre, padre] : nivel2) {
            const qint64 id = insertar(potrero, {s(nombre), true, padre, redondo(real(2, 25), 1)}, dia);
            m_potreros.push_back(id);
            if (QByteArray(nombre) == "Ordeño Norte" || QByteArray(nombre) == "Monte Alto")
                for (const char* corral : {" - Corral 1", " - Corral 2"})
                    m_potreros.push_back(
                        insertar(potrero, {QString::fromUtf8(nombre) + s(corral), true, id, redondo(real(1, 5), 1)}, dia));
        }
        // Rectangular outlines near 4° N 74° W, one per paddock animals use,
        // side by side in a grid of 0.002° cells.
        Insercion vertice = preparar(s("PotreroPoligono"), {s("IDPotrero"), s("Latitud"), s("Longitud")},
                                     s("GuidPotreroPoligono"));
        for (std::size_t k = 0; k < m_potreros.size(); ++k) {
            const double lat0 = 4.0 + 0.002 * double(k / 4);
            const double lon0 = -74.0 + 0.002 * double(k % 4);
            m_contornos.push_back({m_potreros[k], lon0, lat0, lon0 + 0.0018, lat0 + 0.0018});
            for (const auto& [lat, lon] : {std::pair{lat0 + 0.0018, lon0}, {lat0 + 0.0018, lon0 + 0.0018},
                                           {lat0, lon0 + 0.0018}, {lat0, lon0}, {lat0 + 0.0018, lon0}})
                insertar(vertice, {m_potreros[k], lat, lon}, dia);
        }

        Insercion diagnostico = preparar(s("ListaDiagnosticos"), {s("Descripcion")}, s("GuidListaDiagnostico"));
        for (const char* nombre : {"Neumonía", "Cojera", "Diarrea", "Mastitis clínica"})
            m_diagnosticos.push_back(insertar(diagnostico, {s(nombre)}, dia));

        // The purchase reason is the template's, as in a farm made by hand.
        m_motivoCompra = idDelCatalogo(s("SELECT IDMotivoEntrada FROM ListaMotivosEntrada WHERE NombreMotivo = 'Compra'"));

        // Treatments: the preventive plans, then the curative products.
        Insercion tratamiento = preparar(s("ListaPreventiva"), {s("DescripcionTratamiento"), s("Activo")},
                                         s("GuidListaTratamientoPreventivo"));
        m_vacunaEdad = insertar(tratamiento, {s("Vacuna enterotoxemia"), true}, dia);
        m_desparasitacion = insertar(tratamiento, {s("Desparasitación interna"), true}, dia);
        m_vacunaPosparto = insertar(tratamiento, {s("Vacuna agalaxia contagiosa"), true}, dia);
        for (const char* nombre : {"Oxitetraciclina LA", "Penicilina-estreptomicina", "Meloxicam", "Cefalosporina intramamaria"})
            m_curativos.push_back({insertar(tratamiento, {s(nombre), true}, dia), s(nombre)});

        Insercion plan = preparar(s("ParamPreventiva"), {s("IDTratamiento"), s("Edad"), s("Sexo"), s("Dias"), s("Fecha")},
                                  s("GuidPreventivaParametros"));
        insertar(plan, {m_vacunaEdad, 2, 2, QVariant(), QVariant()}, dia);
        insertar(plan, {m_vacunaPosparto, QVariant(), QVariant(), 30, QVariant()}, dia);
        for (int k = 0; k < m_o.anios; ++k)
            for (const QDate& f : campanias(m_inicio.addYears(k)))
                insertar(plan, {m_desparasitacion, QVariant(), QVariant(), QVariant(), f}, dia);

        m_c->execute(s("DELETE FROM ParametrosVarios WHERE Nombre IN ('DiasGestacion', 'MargenPesoAjustado', "
                       "'EdadAptaNovillas', 'DiasPrimerPeso', 'EdadAjustePeso', 'PDefectoHembras', 'PDefectoMachos', "
                       "'PrecioVentaLitro', 'CostoProdLitro', 'PrecioVentaKgCarne', 'CostoProdKgCarne')"));
        Insercion parametro = preparar(s("ParametrosVarios"), {s("Nombre"), s("Valor")}, s("GuidFincaParametro"));
        for (const auto& [nombre, valor] :
             {std::pair{"DiasGestacion", "150"}, std::pair{"MargenPesoAjustado", "90"}, std::pair{"EdadAptaNovillas", "8"},
              std::pair{"DiasPrimerPeso", "7"}, std::pair{"EdadAjustePeso", "90"}, std::pair{"PDefectoHembras", "3.5"},
              std::pair{"PDefectoMachos", "4"}, std::pair{"PrecioVentaLitro", "2"}, std::pair{"CostoProdLitro", "1"},
              std::pair{"PrecioVentaKgCarne", "9"}, std::pair{"CostoProdKgCarne", "6"}})
            insertar(parametro, {s(nombre), s(valor)}, dia);

        // The supplementation model: three stages of lactation, feeds and salt by yield.
        m_c->execute(s("DELETE FROM ParamSup"));
        Insercion sup = preparar(s("ParamSup"),
                                 {s("DiasPostParto1"), s("DiasPostParto2"), s("DiasPostParto3"), s("LtsXKg1"), s("LtsXKg2"),
                                  s("LtsXKg3"), s("LtsXKg4"), s("LtsAlim1"), s("LtsAlim2"), s("LtsAlim3"), s("Alim1"),
                                  s("Alim2"), s("Alim3"), s("LtsSal1"), s("LtsSal2"), s("LtsSal3"), s("GramosSal1"),
                                  s("GramosSal2"), s("GramosSal3")},
                                 s("GuidSuplementacionParametros"));
        insertar(sup, {60, 150, 240, 2.5, 3, 3.5, 4, 1, 2, 3, s("Concentrado alto"), s("Concentrado medio"),
                       s("Concentrado bajo"), 1, 2, 3, 15, 10, 5},
                 dia);

        // The valuation per head by sex and age band, in force from the
        // history's start.
        m_c->execute(s("DELETE FROM ParamValor"));
        Insercion valor = preparar(s("ParamValor"), {s("Edad"), s("Fecha"), s("PorKilo"), s("Sexo"), s("Valor")},
                                   s("GuidValorizacionParametro"));
        for (const bool hembra : {false, true})
            for (const auto& [edad, precio] : {std::pair{3, 60}, std::pair{8, 110}, std::pair{12, 150},
                                               std::pair{24, 190}, std::pair{60, 170}, std::pair{120, 90}})
                insertar(valor, {edad, m_inicio, 0, hembra ? -1 : 0, hembra ? precio + 20 : precio}, dia);
    }

    // The days of a yearly date (month, day) within the year of the history
    // that starts on `anio`.
    static std::vector<QDate> diasDelAnio(const QDate& anio, std::initializer_list<std::pair<int, int>> fechas)
    {
        std::vector<QDate> r;
        for (const int y : {anio.year(), anio.year() + 1})
            for (const auto& [mes, dia] : fechas) {
                const QDate f(y, mes, dia);
                if (f >= anio && f < anio.addYears(1))
                    r.push_back(f);
            }
        std::sort(r.begin(), r.end());
        return r;
    }
    // The deworming of the whole flock: spring and autumn.
    static std::vector<QDate> campanias(const QDate& anio) { return diasDelAnio(anio, {{3, 1}, {9, 1}}); }

    bool presente(const Animal& a, const QDate& f) const
    {
        return f >= a.entrada && (!a.salida.isValid() || f <= a.salida) && f <= m_o.fin;
    }

    // The quarterly weighing days of the year that holds `f`.
    bool esDiaTrimestral(const QDate& f) const
    {
        for (int k = 0; k < m_o.anios; ++k) {
            const QDate anio = m_inicio.addYears(k);
            if (f >= anio && f < anio.addYears(1)) {
                for (int t = 0; t < 4; ++t)
                    if (anio.addDays(15 + 91 * t) == f)
                        return true;
                return false;
            }
        }
        return false;
    }

    Composicion razaPura()
    {
        Composicion c{};
        const qint64 r1 = m_razas[size_t(uniforme(0, int(m_razas.size()) - 1))];
        const qint64 r2 = m_razas[size_t(uniforme(0, int(m_razas.size()) - 1))];
        if (r1 == r2 || probable(60)) {
            c[0] = {r1, 1, 1};
        } else {
            c[0] = {r1, 1, 2};
            c[1] = {r2, 1, 2};
        }
        return c;
    }

    // The animal row and its companions: identification with the chip, breed
    // row, the calving-0 row of a female. `compra` marks a bought animal.
    int nuevoAnimal(bool hembra, const QDate& nac, const QDate& entrada, int madre, int padre, const Composicion& raza,
                    bool compra, bool reproductor, const QString& origen = QString())
    {
        const int numero = int(m_animales.size()) + 1;
        const QString nombre = QStringLiteral("%1%2").arg(hembra ? u'H' : u'M').arg(numero, 5, 10, QChar(u'0'));
        const QString numAsoc = QStringLiteral("REG-%1").arg(numero, 6, 10, QChar(u'0'));
        const QString chip = basDatos::FormatearCodigoChip(QStringLiteral("982000%1").arg(123000000 + numero));
        const QVariant asocMadre = madre >= 0 ? QVariant(m_animales[size_t(madre)].numAsoc) : QVariant();
        const QVariant asocPadre = padre >= 0 ? QVariant(m_animales[size_t(padre)].numAsoc) : QVariant();
        const qint64 id = insertar(
            m_animal,
            {nombre, hembra, nac, entrada, entrada, compra ? m_motivoCompra : 1, true, true,
             madre >= 0 ? m_animales[size_t(madre)].id : 0, asocMadre, padre >= 0 ? m_animales[size_t(padre)].id : 0, asocPadre,
             numAsoc, reproductor, chip, entrada, compra ? QVariant(origen) : QVariant(),
             compra ? QVariant(redondo(real(90, 260), 0)) : QVariant()},
            entrada);
        insertar(m_ident, {id, nombre, QStringLiteral("ES%1").arg(numero, 8, 10, QChar(u'0')), QStringLiteral("N%1").arg(numero), chip},
                 entrada);
        QVariantList r{id};
        for (const Bloque& b : raza) {
            if (b.raza > 0)
                r << b.raza << b.num << b.den;
            else
                r << 0 << 0.0 << 0.0;
        }
        insertar(m_raza, r, entrada);
        if (hembra)
            insertar(m_partoCero, {id, 0, 0}, entrada);
        Animal a;
        a.id = id;
        a.hembra = hembra;
        a.nacimiento = nac;
        a.entrada = entrada;
        a.madre = madre;
        a.padre = padre;
        a.raza = raza;
        a.numAsoc = numAsoc;
        a.libreDesde = nac.addMonths(kMesesAptitud);
        if (madre >= 0 || padre >= 0)
            a.generacion = 1 + std::max(madre >= 0 ? m_animales[size_t(madre)].generacion : 0,
                                        padre >= 0 ? m_animales[size_t(padre)].generacion : 0);
        m_animales.push_back(a);
        return int(m_animales.size()) - 1;
    }

    // A bought animal of unknown parents, with its purchase entry row.
    int comprar(bool hembra, const QDate& fecha, Rango edadDias, bool reproductor)
    {
        const QDate nac = fecha.addDays(-entre(edadDias));
        const QString origen = QStringLiteral("Ganadería %1").arg(QChar(u'A' + uniforme(0, 7)));
        const int i = nuevoAnimal(hembra, nac, fecha, -1, -1, razaPura(), true, reproductor, origen);
        insertar(m_entrada, {m_animales[size_t(i)].id, fecha, m_motivoCompra, origen}, fecha);
        return i;
    }

    void entrarGrupo(int i, qint64 grupo, const QDate& fecha)
    {
        Animal& a = m_animales[size_t(i)];
        if (fecha > m_o.fin || a.grupo == grupo)
            return;
        if (a.filaGrupo != 0)
            actualizar(m_cerrarGrupo, {fecha, sello(fecha), a.filaGrupo});
        a.filaGrupo = insertar(m_grupo, {grupo, a.id, fecha}, fecha);
        a.grupo = grupo;
    }

    // The animal leaves the farm: its exit row, its record and its group.
    // Dates past the history are not written: the animal is still here.
    void darSalida(int i, const QDate& fecha, int motivo)
    {
        if (fecha > m_o.fin)
            return;
        Animal& a = m_animales[size_t(i)];
        const bool muerte = motivo == 2;
        const double edad = a.nacimiento.daysTo(fecha);
        const double peso = redondo(std::min(75.0, 4 + edad * 0.18), 1);
        const double valor = muerte ? 0 : redondo(peso * real(2.8, 4.2), 0);
        const QVariant diagnostico = muerte ? QVariant(m_diagnosticos[size_t(uniforme(0, 2))]) : QVariant();
        insertar(m_salida, {a.id, fecha, motivo, diagnostico, peso, valor}, fecha);
        actualizar(m_salidaAnimal, {fecha, motivo, !muerte, valor, sello(fecha), a.id});
        if (a.filaGrupo != 0) {
            actualizar(m_cerrarGrupo, {fecha, sello(fecha), a.filaGrupo});
            a.filaGrupo = 0;
            a.grupo = 0;
        }
        a.salida = fecha;
    }

    void fundadores()
    {
        // Ewes of several ages and a few rams, bought just before the history.
        for (int k = 0; k < m_ovejasMeta; ++k) {
            const QDate compra = m_inicio.addDays(-uniforme(1, 30));
            const int i = comprar(true, compra, {330, 1500}, false);
            entrarGrupo(i, m_grupos[2], compra);
            m_ovejas.push_back(i);
        }
        for (int k = 0; k < m_moruecosMeta; ++k) {
            const QDate compra = m_inicio.addDays(-uniforme(1, 30));
            const int i = comprar(false, compra, {400, 1100}, true);
            entrarGrupo(i, m_grupos[5], compra);
            m_moruecos.push_back(i);
            m_animales[size_t(i)].morueco = true;
            // They serve a few years, so young rams of the farm take over.
            darSalida(i, m_inicio.addDays(uniforme(450, 1000)), probable(85) ? 1 : 2);
        }
    }

    // How many young the rest of the history may still have: the records
    // left, less the rams still to buy. A ewe is served only while a litter
    // of three still fits, so the file never holds more than asked.
    qint64 margen() const { return qint64(m_o.animales) - qint64(m_animales.size()) - m_comprasPrevistas; }

    void simularAnio(int k, const QDate& anio)
    {
        const QDate finAnio = std::min(anio.addYears(1), m_o.fin.addDays(1));
        // A ram bought every third year brings fresh blood.
        if (k % 3 == 2 && m_comprasPrevistas > 0) {
            --m_comprasPrevistas;
            const QDate fecha = anio.addDays(uniforme(20, 80));
            const int i = comprar(false, fecha, {300, 500}, true);
            entrarGrupo(i, m_grupos[5], fecha);
            m_moruecos.push_back(i);
            m_animales[size_t(i)].morueco = true;
            darSalida(i, fecha.addDays(uniforme(900, 1400)), probable(85) ? 1 : 2);
        }
        // This year's share of the services still to come, at the young a
        // service has given so far.
        const int aniosRestantes = m_o.anios - k;
        const double criasPorServicio = (double(m_crias) + 14.0) / (double(m_servicios) + 10.0);
        qint64 cupo = std::max<qint64>(1, qint64(double(margen()) / (criasPorServicio * aniosRestantes)) + 1);

        // The youngest ewes first: their daughters, of the newest line, are
        // the first kept. Indexes, not references: newborns join the flock
        // while we walk it.
        const size_t cuantas = m_ovejas.size();
        for (size_t n = cuantas; n-- > 0;) {
            const int i = m_ovejas[n];
            if (m_animales[size_t(i)].salida.isValid())
                continue;
            const QDate dia = std::max(m_animales[size_t(i)].libreDesde, anio);
            if (dia >= finAnio)
                continue;
            if (cupo <= 0 || margen() < 3) {
                // Beyond this year's births: an older ewe left open is sold
                // now and then, a younger one waits for next year.
                if (m_animales[size_t(i)].partos >= 4 && probable(30))
                    darSalida(i, dia.addDays(uniforme(0, 30)), 1);
                continue;
            }
            const int toro = elegirToro(dia, m_animales[size_t(i)].padre);
            if (toro < 0) {
                m_animales[size_t(i)].libreDesde = dia.addDays(30);
                continue;
            }
            --cupo;
            ++m_servicios;
            ciclo(i, dia, toro);
        }

        // Around the year: weighings of the young and the rams, shearing,
        // deworming, illnesses and the climate logger.
        const QDate esquila = diasDelAnio(anio, {{5, 20}}).front();
        const QDate revision = diasDelAnio(anio, {{6, 15}}).front();
        const auto campania = campanias(anio);
        for (size_t i = 0; i < m_animales.size(); ++i) {
            Animal& a = m_animales[i];
            if (a.salida.isValid() && a.salida < anio)
                continue;
            for (int t = 0; t < 4; ++t) {
                const QDate f = anio.addDays(15 + 91 * t);
                if (f <= a.nacimiento || f == a.destete || !presente(a, f) || f >= finAnio)
                    continue;
                if (a.hembra && (!a.primerParto.isValid() || f >= a.primerParto))
                    if (a.primerParto.isValid() || a.nacimiento.daysTo(f) > 400)
                        continue;  // ewes are weighed through their lactations
                const double edad = a.nacimiento.daysTo(f);
                ejecutarPesaje(a, f, redondo(std::min(a.hembra ? 70.0 : 110.0, 4 + edad * real(0.14, 0.2)), 1));
            }
            // The rams' check before the breeding season.
            if (a.morueco && revision < finAnio && presente(a, revision)
                && a.nacimiento.addMonths(kMesesAptitud) <= revision) {
                insertar(m_escrotal, {a.id, revision, redondo(real(28, 38), 1)}, revision);
                insertar(m_fertilidad, {a.id, revision, probable(92) ? QStringLiteral("Apto") : QStringLiteral("Subfértil")},
                         revision);
            }
            if (esquila < finAnio && presente(a, esquila) && a.nacimiento.daysTo(esquila) >= 180)
                insertar(m_lana, {a.id, esquila, redondo(real(a.hembra ? 1.2 : 2.0, a.hembra ? 2.6 : 4.0), 2)}, esquila);
            for (const QDate& f : campania)
                if (f >= anio && f < finAnio && presente(a, f) && a.nacimiento.daysTo(f) >= 30)
                    insertar(m_preventiva, {a.id, f, m_desparasitacion, redondo(real(0.4, 0.9), 2)}, f);
            if (probable(7)) {
                const QDate f = anio.addDays(uniforme(0, 364));
                if (f < finAnio && presente(a, f) && f >= a.nacimiento.addDays(7)) {
                    const bool mastitis = a.hembra && a.partos > 0 && probable(40);
                    const size_t d = mastitis ? 3 : size_t(uniforme(0, 2));
                    const auto& [producto, texto] = m_curativos[mastitis ? 3 : size_t(uniforme(0, 2))];
                    insertar(m_curativa, {a.id, m_diagnosticos[d], f, redondo(real(3, 18), 2), texto, producto}, f);
                }
            }
        }
        for (QDate f = anio; f < finAnio; f = f.addDays(1)) {
            // Two readings a day; warmer and drier in summer.
            const double estacion = std::cos((f.dayOfYear() - 200) * 2 * std::numbers::pi / 365.0);
            for (const int hora : {8, 15}) {
                const double t = redondo(14 + 9 * estacion + (hora == 15 ? 6 : 0) + real(-3, 3), 1);
                const double hr = redondo(std::clamp(65 - 15 * estacion - (hora == 15 ? 12 : 0) + real(-8, 8), 15.0, 100.0), 0);
                const double ith = redondo(0.8 * t + hr / 100 * (t - 14.4) + 46.4, 1);
                const QDateTime cuando(f, QTime(hora, 0), Qt::UTC);
                insertar(m_ith, {cuando, t, hr, ith, 1}, cuando);
            }
        }
    }

    void ejecutarPesaje(const Animal& a, const QDate& f, double peso, const QVariant& condicion = QVariant())
    {
        insertar(m_pesaje, {a.id, f, peso, condicion}, f);
    }

    // One breeding cycle of ewe `i` from `dia`: heat, service, check, then an
    // abortion or a birth with its lactation, drying-off and maybe her exit.
    void ciclo(int i, const QDate& dia, int toro)
    {
        const qint64 id = m_animales[size_t(i)].id;
        const qint64 idToro = m_animales[size_t(toro)].id;
        insertar(m_servicio, {id, dia, false, 4, QVariant(), false}, dia);
        QDate servicio = dia.addDays(1);
        insertar(m_servicio, {id, servicio, true, 1, idToro, false}, servicio);
        if (probable(25)) {
            const QDate segundo = servicio.addDays(uniforme(18, 24));
            if (segundo <= m_o.fin && presente(m_animales[size_t(toro)], segundo)) {
                servicio = segundo;
                insertar(m_servicio, {id, servicio, true, 1, idToro, false}, servicio);
            }
        }
        const QDate palp = servicio.addDays(45);
        const QDate parto = servicio.addDays(kGestacion + uniforme(-3, 3));
        if (palp > m_o.fin) {
            m_animales[size_t(i)].libreDesde = parto;
            return;
        }
        insertar(m_palpacion, {id, palp, 45, -1, servicio.addDays(kGestacion)}, palp);
        if (probable(3)) {
            // An abortion as the births tab writes it: the birth row of type
            // 4, the numbered abortion with no sex, the dam's diagnosis 19.
            const QDate f = palp.addDays(uniforme(10, 40));
            if (f <= m_o.fin) {
                Animal& h = m_animales[size_t(i)];
                ++h.partos;
                ++h.abortos;
                const int edadFeto = int(servicio.daysTo(f));
                insertar(m_parto, {f, id, 4, 0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                   QVariant(), h.partos},
                         f);
                insertar(m_aborto, {id, h.abortos, f, edadFeto, QVariant(), QStringLiteral("Ninguna")}, f);
                insertar(m_curativa, {id, 19, f, QVariant(), QStringLiteral("+"), QVariant()}, f);
            }
            m_animales[size_t(i)].libreDesde = palp.addDays(60);
            return;
        }
        if (parto > m_o.fin) {
            m_animales[size_t(i)].libreDesde = parto;
            return;
        }
        nacimiento(i, toro, parto);
        lactancia(i, parto);
    }

    // The birth as the entry window writes it.
    void nacimiento(int madre, int padre, const QDate& parto)
    {
        const int r = uniforme(0, 99);
        const int crias = r < 50 ? 1 : r < 95 ? 2 : 3;
        const int tipo = crias == 1 ? 1 : crias == 2 ? 2 : 8;
        QVariantList huecos;
        for (int k = 0; k < 3; ++k) {
            if (k >= crias) {
                huecos << QVariant() << QVariant() << QVariant();
                continue;
            }
            const double peso = redondo(real(2.5, 5.0), 1);
            const int e = uniforme(0, 99);
            if (e < 5) {
                // A dead young leaves its slot at 0 and gives the dam her
                // treatment row: 20 mummified, 21 stillborn.
                const int estado = e < 1 ? 3 : 4;
                huecos << 0 << estado << peso;
                insertar(m_curativa, {m_animales[size_t(madre)].id, estado == 3 ? 20 : 21, parto, 0, QStringLiteral("+"), QVariant()},
                         parto);
                continue;
            }
            const bool hembra = uniforme(0, 1) == 1;
            const int c = cria(madre, padre, hembra, parto, peso);
            ++m_crias;
            huecos << m_animales[size_t(c)].id << (hembra ? -1 : 0) << peso;
        }
        Animal& h = m_animales[size_t(madre)];
        ++h.partos;
        if (!h.primerParto.isValid())
            h.primerParto = parto;
        QVariantList fila{parto, h.id, tipo};
        fila << huecos << h.partos;
        insertar(m_parto, fila, parto);
    }

    // A live young: the record as the birth makes it (paddock 1 comes with
    // the stays), the "Nacimiento" entry, the birth weighing, then its life.
    int cria(int madre, int padre, bool hembra, const QDate& nac, double peso)
    {
        const Composicion raza = cruzar(m_animales[size_t(padre)].raza, m_animales[size_t(madre)].raza);
        const int i = nuevoAnimal(hembra, nac, nac, madre, padre, raza, false, false);
        const qint64 id = m_animales[size_t(i)].id;
        insertar(m_entrada, {id, nac, 1, QStringLiteral("Nacimiento")}, nac);
        insertar(m_pesaje, {id, nac, peso, QVariant()}, nac);
        destino(i);
        return i;
    }

    // What becomes of a young: death before weaning, or weaning and then a
    // replacement, a breeding ram or a sale.
    void destino(int i)
    {
        const QDate nac = m_animales[size_t(i)].nacimiento;
        if (probable(4)) {
            darSalida(i, nac.addDays(uniforme(1, 40)), 2);
            return;
        }
        const QDate destete = nac.addDays(uniforme(45, 60));
        if (destete > m_o.fin)
            return;
        {
            Animal& a = m_animales[size_t(i)];
            a.destete = destete;
            const int tipo = uniforme(0, 9) < 8 ? 1 : 2;
            insertar(m_destete, {a.id, destete, tipo}, destete);
            actualizar(m_fechaDestete, {destete, tipo, sello(destete), a.id});
            ejecutarPesaje(a, destete, redondo(real(13, 22), 1));
        }
        const bool hembra = m_animales[size_t(i)].hembra;
        if (hembra && cuentaPresentes(m_ovejas, destete) < m_ovejasMeta) {
            m_ovejas.push_back(i);
            entrarGrupo(i, m_grupos[3], destete);
            ultrasonido(i);
        } else if (!hembra && quiereMorueco(i, destete)) {
            m_moruecos.push_back(i);
            m_animales[size_t(i)].morueco = true;
            entrarGrupo(i, m_grupos[5], destete);
            ultrasonido(i);
            const QDate apto = nac.addMonths(kMesesAptitud);
            if (apto <= m_o.fin)
                actualizar(m_reproductor, {sello(apto), m_animales[size_t(i)].id});
            darSalida(i, nac.addDays(uniforme(700, 1300)), probable(85) ? 1 : 2);
        } else {
            // Lambs for sale: fattened, then sold (a few die on the way).
            entrarGrupo(i, m_grupos[4], destete);
            darSalida(i, destete.addDays(uniforme(10, 120)), probable(3) ? 2 : 1);
        }
        const QDate vacuna = nac.addDays(60);
        if (presente(m_animales[size_t(i)], vacuna))
            insertar(m_preventiva, {m_animales[size_t(i)].id, vacuna, m_vacunaEdad, redondo(real(0.5, 1.1), 2)}, vacuna);
    }

    // Keeps a ram lamb of a newer line than every ram on the farm, so the
    // pedigrees grow deep, and any ram lamb while the farm will lack rams by
    // the time he can serve.
    bool quiereMorueco(int i, const QDate& fecha) const
    {
        const QDate luego = fecha.addDays(300);
        int presentes = 0, generacion = -1;
        for (const int m : m_moruecos) {
            const Animal& a = m_animales[size_t(m)];
            if (a.entrada > fecha || (a.salida.isValid() && a.salida <= fecha))
                continue;
            generacion = std::max(generacion, a.generacion);
            if (!a.salida.isValid() || a.salida > luego)
                ++presentes;
        }
        return m_animales[size_t(i)].generacion > generacion || presentes < m_moruecosMeta;
    }

    int cuentaPresentes(const std::vector<int>& lista, const QDate& fecha) const
    {
        int n = 0;
        for (const int i : lista) {
            const Animal& a = m_animales[size_t(i)];
            if (a.entrada <= fecha && (!a.salida.isValid() || a.salida > fecha))
                ++n;
        }
        return n;
    }

    // A loin scan of a kept young at about five months, weighed that day as
    // the entry window does.
    void ultrasonido(int i)
    {
        const Animal& a = m_animales[size_t(i)];
        QDate f = a.nacimiento.addDays(uniforme(150, 170));
        while (esDiaTrimestral(f))
            f = f.addDays(1);
        if (!presente(a, f))
            return;
        const double peso = redondo(real(28, 42), 1);
        insertar(m_ultrasonido, {a.id, f, redondo(real(11, 18), 1), redondo(real(2.2, 3.6), 2), redondo(real(0.2, 0.6), 2),
                                 redondo(real(1, 4), 1), peso, QStringLiteral("T01"), QStringLiteral("T02")},
                 f);
        ejecutarPesaje(a, f, peso);
    }

    void lactancia(int i, const QDate& parto)
    {
        const qint64 id = m_animales[size_t(i)].id;
        const int largo = uniforme(180, 240);
        const QDate secado = parto.addDays(largo);
        entrarGrupo(i, m_grupos[size_t(uniforme(0, 1))], parto.addDays(3));
        double litros = real(1.8, 3.2);
        bool primero = true;
        for (int d = 5; d < largo; d += 15) {
            const QDate f = parto.addDays(d);
            if (f > m_o.fin)
                break;
            insertar(m_control, {id, f, redondo(litros, 2), primero, redondo(real(5, 8), 2), redondo(real(4.5, 6.5), 2), d}, f);
            primero = false;
            litros *= d < 60 ? 1.03 : 0.96;
        }
        static const char* const kCmt[] = {"N", "N", "N", "T", "1", "2", "3"};
        for (int d = 20; d < largo; d += 30) {
            const QDate f = parto.addDays(d);
            if (f > m_o.fin)
                break;
            insertar(m_mastitis, {id, f, QString::fromLatin1(kCmt[uniforme(0, 6)]), QString::fromLatin1(kCmt[uniforme(0, 6)])}, f);
        }
        for (int d = 0; d < largo; d += 60) {
            const QDate f = parto.addDays(d + 10);
            if (f > m_o.fin)
                break;
            const double cc = std::round(real(2.0, 4.0) * 4) / 4;
            ejecutarPesaje(m_animales[size_t(i)], f, redondo(real(45, 75), 1), cc);
            insertar(m_condicion, {id, f, cc}, f);
        }
        const QDate vacuna = parto.addDays(30);
        if (vacuna <= m_o.fin)
            insertar(m_preventiva, {id, vacuna, m_vacunaPosparto, redondo(real(0.8, 1.6), 2)}, vacuna);
        Animal& h = m_animales[size_t(i)];
        h.libreDesde = secado.addDays(uniforme(10, 40));
        if (secado > m_o.fin)
            return;
        insertar(m_secado, {id, secado, largo}, secado);
        entrarGrupo(i, m_grupos[2], secado);
        // Culling: old ewes mostly, a few young ones, some deaths.
        const int riesgo = h.partos >= 7 ? 100 : h.partos >= 5 ? 35 : 7;
        if (probable(riesgo))
            darSalida(i, secado.addDays(uniforme(5, 60)), probable(15) ? 2 : 1);
    }

    // A ram on the farm and old enough on `dia`, never the ewe's own sire;
    // -1 when there is none. A few random picks, then the first fit one.
    int elegirToro(const QDate& dia, int padreDeLaOveja)
    {
        if (m_moruecos.empty())
            return -1;
        const QDate nacidoAntes = dia.addMonths(-kMesesAptitud);
        const auto apto = [&](int m) {
            const Animal& a = m_animales[size_t(m)];
            return m != padreDeLaOveja && a.nacimiento <= nacidoAntes && a.entrada <= dia
                && (!a.salida.isValid() || a.salida > dia.addDays(1));
        };
        for (int intento = 0; intento < 8; ++intento) {
            const int m = m_moruecos[size_t(uniforme(0, int(m_moruecos.size()) - 1))];
            if (apto(m))
                return m;
        }
        for (const int m : m_moruecos)
            if (apto(m))
                return m;
        return -1;
    }

    // Records short of the size asked for are young stock bought over the
    // last months of the history.
    void completarConCompras()
    {
        while (qint64(m_animales.size()) < m_o.animales) {
            const QDate fecha = m_o.fin.addDays(-uniforme(1, 120));
            const bool hembra = probable(70);
            const int i = comprar(hembra, fecha, {90, 400}, false);
            entrarGrupo(i, m_grupos[hembra ? 3 : 4], fecha);
            if (hembra)
                m_ovejas.push_back(i);
        }
    }

    qint64 presentesAlFinal() const
    {
        return std::count_if(m_animales.begin(), m_animales.end(), [](const Animal& a) { return !a.salida.isValid(); });
    }

    // A flock sized by its present animals: the ones short of the size
    // asked for are young stock bought, as above, over the last months.
    void completarPresentes()
    {
        if (m_o.presentes <= 0)
            return;
        for (qint64 n = presentesAlFinal(); n < m_o.presentes; ++n) {
            const QDate fecha = m_o.fin.addDays(-uniforme(1, 120));
            const bool hembra = probable(70);
            const int i = comprar(hembra, fecha, {90, 400}, false);
            entrarGrupo(i, m_grupos[hembra ? 3 : 4], fecha);
            if (hembra)
                m_ovejas.push_back(i);
        }
    }

    // Paddock stays: the first in paddock 1 from the day it came, then a
    // move every few months; the last one closes when the animal leaves.
    void estancias()
    {
        for (const Animal& a : m_animales) {
            const QDate fin = a.salida.isValid() ? a.salida : QDate();
            qint64 potrero = 1;
            QDate desde = a.entrada;
            for (;;) {
                QDate hasta = desde.addDays(uniforme(60, 150));
                const bool ultima = hasta > m_o.fin || (fin.isValid() && hasta >= fin);
                if (ultima)
                    hasta = fin;  // invalid: still there
                insertar(m_pastoreo, {potrero, a.id, desde, hasta.isValid() ? QVariant(hasta) : QVariant()}, desde);
                if (ultima) {
                    if (!hasta.isValid())
                        m_dondeEsta.emplace_back(a.id, potrero);
                    break;
                }
                qint64 otro = potrero;
                while (otro == potrero)
                    otro = m_potreros[size_t(uniforme(0, int(m_potreros.size()) - 1))];
                potrero = otro;
                desde = hasta;
            }
        }
    }

    // GPS collars on one present animal in ten, and their fixes of the last
    // day, not yet used for moves: mostly inside the paddock the animal is
    // in, some in the next paddock, one in ten outside every outline, and a
    // few collars all day outside.
    void collares()
    {
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        // The collars are of the template's device type "Collar GPS".
        const qint64 tipoCollar = idDelCatalogo(s("SELECT IDTipoDispositivo FROM TipoDispositivo WHERE Descripcion = 'Collar GPS'"));
        Insercion collar = preparar(s("GraviloImei"), {s("IDAnimal"), s("Imei"), s("TipoDispositivo")}, s("GuidGraviloImei"));
        Insercion fijo = preparar(s("GraviloGps"), {s("IDAnimal"), s("FechaHora"), s("Latitud"), s("Longitud"), s("Bateria"),
                                                    s("Procesado")},
                                  s("GuidGraviloGps"));
        const QDate dia = m_o.fin;
        int n = 0;
        for (const auto& [animal, potrero] : m_dondeEsta) {
            if (++n % 10 != 0)
                continue;
            insertar(collar, {animal, QStringLiteral("35%1").arg(animal, 13, 10, QLatin1Char('0')), tipoCollar}, dia);
            const bool perdido = n % 70 == 0;
            std::size_t k = 0;
            while (k + 1 < m_contornos.size() && m_contornos[k].potrero != potrero)
                ++k;
            const Contorno& casa = m_contornos[k];
            const Contorno& vecino = m_contornos[(k + 1) % m_contornos.size()];
            for (int h = 0; h < 12; ++h) {
                const int dado = uniforme(0, 9);
                const Contorno& en = dado < 6 ? casa : vecino;
                double lat = real(en.lat0 + 0.0001, en.lat1 - 0.0001);
                double lon = real(en.lon0 + 0.0001, en.lon1 - 0.0001);
                if (perdido || dado == 9) {
                    lat = real(4.5, 4.6);  // far from every outline
                    lon = real(-74.5, -74.4);
                }
                insertar(fijo, {animal, QDateTime(dia, QTime(h * 2, uniforme(0, 59))), lat, lon, real(15, 100), 0}, dia);
            }
        }
    }

    // Where each animal has been: the farm it came from, then this one.
    void trazabilidad()
    {
        const QString finca = QStringLiteral("Finca La Dehesa");
        for (const Animal& a : m_animales) {
            if (a.entrada > a.nacimiento)
                insertar(m_traza, {a.id, 28, 5, QStringLiteral("El Cerro"), QStringLiteral("Ganadería de origen"), QVariant(),
                                   a.nacimiento, a.entrada},
                         a.entrada);
            insertar(m_traza, {a.id, 28, 1, QStringLiteral("La Vega"), finca, m_archivo, a.entrada,
                               a.salida.isValid() ? QVariant(a.salida) : QVariant()},
                     a.entrada);
        }
    }

    // The supplies ledger behind the treatments: one item per treatment (its
    // twin, same text), an opening count on the first day of each year, a
    // purchase on the first of a month whose use the stock would not cover,
    // and one exit per treatment given (reason 3 preventive, 2 curative,
    // account 1, valued at the item's price). No exit goes beyond the stock.
    void kardex()
    {
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        const QDate alta = m_inicio.addDays(-60);
        struct Uso {
            QDate fecha;
            qint64 animal;
            double cantidad;
            int motivo;
        };
        struct Item {
            qint64 id = 0;
            QString texto;
            double precio = 0;
            std::vector<Uso> usos;
        };
        std::map<qint64, Item> items;  // by treatment
        Insercion elemento = preparar(s("ListaElementos"), {s("Descripcion")}, s("GuidListaElementoKardex"));
        {
            auto st = m_c->prepare(s("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva ORDER BY IDPreventiva"));
            while (st.next()) {
                Item it;
                it.texto = st.value(1).toString();
                it.id = insertar(elemento, {it.texto}, alta);
                // Prices from the key: the ledger draws nothing from the event stream.
                it.precio = 1.5 + double((st.value(0).toLongLong() * 37) % 23) / 2.0;
                items.emplace(st.value(0).toLongLong(), it);
            }
        }
        {
            auto st = m_c->prepare(
                s("SELECT IDPreventiva, substr(Fecha, 1, 10), IDAnimal, Valor, 3 FROM PreventivaAplicada "
                  "WHERE Valor > 0 UNION ALL "
                  "SELECT IDTratamiento, substr(Fecha, 1, 10), IDAnimal, Valor, 2 FROM Curativa "
                  "WHERE IDTratamiento IS NOT NULL AND Valor > 0 ORDER BY 2"));
            while (st.next()) {
                const auto it = items.find(st.value(0).toLongLong());
                if (it == items.end())
                    continue;
                it->second.usos.push_back({QDate::fromString(st.value(1).toString(), Qt::ISODate),
                                           st.value(2).toLongLong(), st.value(3).toDouble(), st.value(4).toInt()});
            }
        }
        Insercion conteo = preparar(s("InventarioKardex"),
                                    {s("Fecha"), s("IDElemento"), s("Cantidad"), s("Valor"), s("Observaciones"),
                                     s("IDInventarioSemen")},
                                    s("GuidKardexInventario"));
        Insercion compra = preparar(s("EntradasKardex"),
                                    {s("IDElemento"), s("Fecha"), s("Proveedor"), s("Cantidad"), s("Valor"),
                                     s("IDEntradaSemen")},
                                    s("GuidKardexEntrada"));
        Insercion salida = preparar(s("SalidasKardex"),
                                    {s("IDElemento"), s("Fecha"), s("Motivo"), s("Cantidad"), s("Valor"),
                                     s("IDMotivoSalidaKardex"), s("IDListaCuentasKardex"), s("IDAnimal"),
                                     s("IDSalidaSemen")},
                                    s("GuidKardexSalida"));
        for (auto& [tratamiento, it] : items) {
            double existencia = 0;
            size_t k = 0;
            // From the month of its first use, should one come before the history.
            const QDate desde = it.usos.empty() ? m_inicio : std::min(m_inicio, it.usos.front().fecha);
            const QDate hasta = it.usos.empty() ? m_o.fin : std::max(m_o.fin, it.usos.back().fecha);
            for (QDate mes(desde.year(), desde.month(), 1); mes <= hasta; mes = mes.addMonths(1)) {
                if (mes.month() == 1 && mes > m_inicio)
                    insertar(conteo, {mes, it.id, redondo(existencia, 2), redondo(existencia * it.precio, 2),
                                      s("Conteo anual"), 0},
                             mes);
                const QDate siguiente = mes.addMonths(1);
                double uso = 0;
                size_t fin = k;
                while (fin < it.usos.size() && it.usos[fin].fecha < siguiente)
                    uso += it.usos[fin++].cantidad;
                if (uso > existencia) {
                    // Whole units, a little over the month's use.
                    const double cantidad = std::ceil(uso - existencia) + 5;
                    insertar(compra, {it.id, mes, s("Distribuidora veterinaria"), cantidad,
                                      redondo(cantidad * it.precio, 2), 0},
                             mes);
                    existencia += cantidad;
                }
                for (; k < fin; ++k) {
                    const Uso& u = it.usos[k];
                    insertar(salida, {it.id, u.fecha, it.texto, u.cantidad, redondo(u.cantidad * it.precio, 4),
                                      u.motivo, 1, u.animal, 0},
                             u.fecha);
                    existencia -= u.cantidad;
                }
            }
        }
    }

    // Straw sires and embryos, each ledger mirrored into the supplies one as
    // the program keeps them with SemenEnKardex and EmbrionesEnKardex on:
    // items "Semen_" + sire and "Embrion_" + embryo with their treatment
    // twins, the links held by the supply rows (semen) or the embryo rows
    // (embryos). Consistent by construction: a sire's straws are counted each
    // January, bought before they run short and used a few a month, never
    // beyond stock; an embryo is bought once, counted each January while
    // kept, and leaves once, after its last count or entry. Nothing is drawn
    // from the event stream.
    void semenYEmbriones()
    {
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        const QDate alta = m_inicio.addDays(-60);
        Insercion toro = preparar(s("Animales"),
                                  {s("Nombre"), s("Sexo"), s("EsPajilla"), s("Presente"), s("Vivo"),
                                   s("IngresoSistema"), s("FechaIngresoGranja")},
                                  s("GuidAnimal"));
        Insercion elemento = preparar(s("ListaElementos"), {s("Descripcion")}, s("GuidListaElementoKardex"));
        Insercion gemelo = preparar(s("ListaPreventiva"), {s("DescripcionTratamiento"), s("Activo")},
                                    s("GuidListaTratamientoPreventivo"));
        Insercion conteoSemen = preparar(s("InventarioSemen"),
                                         {s("Fecha"), s("IDElemento"), s("Cantidad"), s("Valor"), s("Observaciones")},
                                         s("GuidInventarioSemen"));
        Insercion compraSemen = preparar(s("EntradasSemen"),
                                         {s("IDElemento"), s("Fecha"), s("Proveedor"), s("Cantidad"), s("Valor"),
                                          s("Restante"), s("IDMotivoEntrada"), s("IDProveedor")},
                                         s("GuidSemenEntrada"));
        Insercion usoSemen = preparar(s("SalidasSemen"),
                                      {s("IDElemento"), s("Fecha"), s("Motivo"), s("Cantidad"), s("Valor"),
                                       s("IDMotivoSalida"), s("IDCuentaKardex"), s("GuidServicio")},
                                      s("GuidSemenSalida"));
        Insercion conteo = preparar(s("InventarioKardex"),
                                    {s("Fecha"), s("IDElemento"), s("Cantidad"), s("Valor"), s("Observaciones"),
                                     s("IDInventarioSemen")},
                                    s("GuidKardexInventario"));
        Insercion compra = preparar(s("EntradasKardex"),
                                    {s("IDElemento"), s("Fecha"), s("Proveedor"), s("Cantidad"), s("Valor"),
                                     s("IDEntradaSemen"), s("IDMotivoCompraKardex")},
                                    s("GuidKardexEntrada"));
        Insercion salida = preparar(s("SalidasKardex"),
                                    {s("IDElemento"), s("Fecha"), s("Motivo"), s("Cantidad"), s("Valor"),
                                     s("IDMotivoSalidaKardex"), s("IDListaCuentasKardex"), s("IDSalidaSemen")},
                                    s("GuidKardexSalida"));
        const auto item = [&](const QString& texto) {
            insertar(gemelo, {texto, -1}, alta);
            return insertar(elemento, {texto}, alta);
        };
        const QString proveedor = s("Centro genético");
        Insercion motivo = preparar(s("ListaMotivosCompraKardex"), {s("Descripcion")}, s("GuidListaMotivosCompraKardex"));
        const qint64 motivoCompra = insertar(motivo, {s("Compra")}, alta);
        Insercion proveedores = preparar(s("Proveedores"), {s("Nombre")}, s("GuidProveedores"));
        const qint64 idProveedor = insertar(proveedores, {proveedor}, alta);

        const int toros = 3;
        for (int t = 1; t <= toros; ++t) {
            const QString nombre = QStringLiteral("Pajilla-%1").arg(t, 2, 10, QChar(u'0'));
            const qint64 id = insertar(toro, {nombre, 0, -1, 0, 0, alta, alta}, alta);
            const qint64 insumo = item(QStringLiteral("Semen_") + nombre);
            const int precio = 20 + 5 * t;  // whole straws' worth
            const int usoMensual = 2 + t;
            int existencia = 0;
            for (QDate mes(m_inicio.year(), m_inicio.month(), 1); mes <= m_o.fin; mes = mes.addMonths(1)) {
                if (mes.month() == 1 && mes > m_inicio) {
                    const qint64 semen =
                        insertar(conteoSemen, {mes, id, existencia, existencia * precio, s("Conteo anual")}, mes);
                    insertar(conteo, {mes, insumo, existencia, existencia * precio, s("Conteo anual"), semen}, mes);
                }
                if (existencia < usoMensual) {
                    const int cantidad = 6 * usoMensual;
                    const qint64 semen = insertar(compraSemen, {id, mes, proveedor, cantidad, cantidad * precio, 0,
                                                                motivoCompra, idProveedor},
                                                  mes);
                    insertar(compra, {insumo, mes, proveedor, cantidad, cantidad * precio, semen, motivoCompra},
                             mes);
                    existencia += cantidad;
                }
                for (int u = 0; u < usoMensual; ++u) {
                    const QDate dia = mes.addDays(3 + 7 * u);
                    if (dia > m_o.fin)
                        break;
                    const qint64 semen = insertar(usoSemen, {id, dia, s("Inseminación "), 1, precio, 9, 1, QString()},
                                                  dia);
                    insertar(salida, {insumo, dia, QStringLiteral("Semen_") + nombre, 1, precio, 9, 1, semen}, dia);
                    --existencia;
                }
            }
        }

        Insercion embrion = preparar(s("Embrion"),
                                     {s("Nombre"), s("IDPadre"), s("IDMadre"), s("IDProveedor"), s("IDElemento")},
                                     s("GuidEmbrion"));
        Insercion conteoEmbrion = preparar(s("EmbrionKardexInventario"),
                                           {s("IDEmbrion"), s("IDKardexInventario"), s("Fecha"), s("Valor")},
                                           s("GuidEmbrionKardexInventario"));
        Insercion entradaEmbrion = preparar(s("EmbrionKardexEntrada"),
                                            {s("IDEmbrion"), s("IDKardexEntrada"), s("Fecha"), s("Valor"),
                                             s("IDMotivoEntrada"), s("Factura")},
                                            s("GuidEmbrionKardexEntrada"));
        Insercion salidaEmbrion = preparar(s("EmbrionKardexSalida"),
                                           {s("IDEmbrion"), s("IDKardexSalida"), s("Fecha"), s("Valor"),
                                            s("IDMotivoSalida"), s("IDCuentaKardex")},
                                           s("GuidEmbrionKardexSalida"));
        const qint64 padre = m_moruecos.empty() ? 0 : m_animales[size_t(m_moruecos.front())].id;
        const qint64 madre = m_ovejas.empty() ? 0 : m_animales[size_t(m_ovejas.front())].id;
        for (int k = 0; k < m_o.anios; ++k) {
            const QDate compraDia(m_inicio.year() + k, 3, 1);
            if (compraDia < m_inicio || compraDia > m_o.fin)
                continue;
            for (int e = 1; e <= 6; ++e) {
                const QString nombre = QStringLiteral("E%1-%2").arg(compraDia.year()).arg(e);
                const double valor = 300 + 10 * e;
                const qint64 insumo = item(QStringLiteral("Embrion_") + nombre);
                const qint64 id = insertar(embrion, {nombre, padre, madre, idProveedor, insumo}, compraDia);
                const qint64 kEntrada =
                    insertar(compra, {insumo, compraDia, proveedor, 1, valor, 0, motivoCompra}, compraDia);
                insertar(entradaEmbrion, {id, kEntrada, compraDia, valor, motivoCompra, s("F-") + nombre},
                         compraDia);
                // Four leave the next month; the other two are counted in
                // January and leave in February.
                QDate sale = compraDia.addMonths(1).addDays(e);
                if (e > 4) {
                    const QDate enero(compraDia.year() + 1, 1, 1);
                    sale = QDate(compraDia.year() + 1, 2, e);
                    if (enero > m_o.fin)
                        continue;
                    const qint64 kConteo =
                        insertar(conteo, {enero, insumo, 1, valor, s("Conteo anual"), 0}, enero);
                    insertar(conteoEmbrion, {id, kConteo, enero, valor}, enero);
                }
                if (sale > m_o.fin)
                    continue;
                const qint64 kSalida = insertar(salida, {insumo, sale, QString(), 1, valor, 9, 1, 0}, sale);
                insertar(salidaEmbrion, {id, kSalida, sale, valor, 9, 1}, sale);
            }
        }
    }

    // The field and the accounts: paddock areas, a labour a month per
    // paddock, drone and CO2 readings, the rain of every day, the valuation
    // parameters by age and the monthly valuation of every animal present in
    // the last two years (breeding stock depreciated, the young capitalised),
    // and the income and expenses of each month.
    void campo()
    {
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        // The template's paddock, edited as the program edits it: stamped,
        // after the template's own stamp.
        m_c->execute(s("UPDATE Potreros SET Area = 12.5, Modificado = datetime(Creado, '+1 second') "
                       "WHERE IDPotrero = 1 AND (Area IS NULL OR Area = 0)"));

        Insercion tipoLabor = preparar(s("ListaLabores"), {s("Descripcion")}, s("GuidListaLabor"));
        std::vector<qint64> labores;
        for (const char* l : {"Riego", "Fertilización", "Siembra", "Corte", "Fumigación"})
            labores.push_back(insertar(tipoLabor, {s(l)}, m_inicio));
        // Labours are counted in the template's hours or kilos.
        const qint64 unidades[] = {idDelCatalogo(s("SELECT IDUnidad FROM ListaUnidad WHERE Unidad = 'Horas'")),
                                   idDelCatalogo(s("SELECT IDUnidad FROM ListaUnidad WHERE Unidad = 'Kilos'"))};
        Insercion labor = preparar(s("Labores"), {s("IDPotrero"), s("Detalle"), s("Fecha"), s("Cantidad"), s("Unidades"),
                                                  s("Valor")},
                                   s("GuidLaborRealizada"));
        Insercion dron = preparar(s("HistoricoDron"),
                                  {s("IDPotrero"), s("Fecha"), s("Proteina"), s("Energia"), s("FDN"), s("FDA"), s("Aforo"),
                                   s("Potasio"), s("Fosforo"), s("Magnesio"), s("Calcio"), s("Cobre"), s("Hierro"),
                                   s("Zinc"), s("Manganeso"), s("Boro"), s("Azufre")},
                                  s("GuidHistoricoDron"));
        Insercion carbono = preparar(s("Carbono"), {s("IDPotrero"), s("Fecha"), s("Carbono")}, s("GuidCarbono"));
        for (QDate mes(m_inicio.year(), m_inicio.month(), 1); mes <= m_o.fin; mes = mes.addMonths(1)) {
            for (qint64 p : m_potreros) {
                const QDate dia = mes.addDays(uniforme(0, 27));
                if (dia > m_o.fin)
                    continue;
                insertar(labor, {p, labores[size_t(uniforme(0, int(labores.size()) - 1))], dia, uniforme(1, 8),
                                 unidades[uniforme(0, 1)], 10 * uniforme(1, 30)},
                         dia);
                insertar(dron, {p, dia, redondo(real(10, 22), 1), redondo(real(5, 7), 2), redondo(real(40, 60), 1),
                                redondo(real(25, 40), 1), redondo(real(1, 4), 2), redondo(real(1, 3), 2),
                                redondo(real(0.2, 0.5), 2), redondo(real(0.1, 0.4), 2), redondo(real(0.3, 0.8), 2),
                                uniforme(5, 15), uniforme(50, 200), uniforme(20, 60), uniforme(30, 120),
                                uniforme(5, 20), redondo(real(0.1, 0.4), 2)},
                         dia);
                insertar(carbono, {p, dia, redondo(real(0.2, 2.0), 2)}, dia);
            }
        }

        Insercion lluvia = preparar(s("Lluvias"), {s("Fecha"), s("Cantidad")}, s("GuidLluviaRegistro"));
        for (QDate dia = m_inicio; dia <= m_o.fin; dia = dia.addDays(1))
            insertar(lluvia, {dia, probable(35) ? redondo(real(0.5, 40), 1) : 0.0}, dia);

        // Value per head by sex and age limit, from the first day.
        Insercion valor = preparar(s("ParamValor"), {s("Fecha"), s("Edad"), s("Sexo"), s("Valor"), s("PorKilo")},
                                   s("GuidValorizacionParametro"));
        const std::pair<int, int> bandas[] = {{3, 60}, {6, 90}, {12, 130}, {24, 180}, {72, 200}, {120, 150}};
        for (const auto& [edad, precio] : bandas) {
            insertar(valor, {QDate(m_inicio.year(), 1, 1), edad, -1, precio, 0}, m_inicio);
            insertar(valor, {QDate(m_inicio.year(), 1, 1), edad, 0, precio + 20, 0}, m_inicio);
        }
        auto valorPorEdad = [&](const Animal& a, const QDate& dia) {
            const double meses = double(a.nacimiento.daysTo(dia)) / 30.416;
            for (const auto& [edad, precio] : bandas)
                if (meses <= edad)
                    return double(precio + (a.hembra ? 0 : 20));
            return double(bandas[std::size(bandas) - 1].second + (a.hembra ? 0 : 20));
        };
        Insercion valoracion = preparar(s("AnimalValorizacion"),
                                        {s("IDAnimal"), s("Anio"), s("Mes"), s("Proceso"), s("Edad"), s("ValorAnterior"),
                                         s("Valor"), s("Cerrado")},
                                        s("GuidAnimalValorizacion"));
        const QDate desde = QDate(m_o.fin.year(), m_o.fin.month(), 1).addMonths(-24);
        for (const Animal& a : m_animales) {
            if (!a.nacimiento.isValid())
                continue;
            for (QDate mes = std::max(desde, QDate(a.entrada.year(), a.entrada.month(), 1)); mes <= m_o.fin;
                 mes = mes.addMonths(1)) {
                const QDate fin = mes.addMonths(1).addDays(-1);
                if (a.salida.isValid() && a.salida < mes)
                    break;
                const int meses = int(a.nacimiento.daysTo(fin) / 30.416);
                const bool adulto = a.morueco || (a.hembra && (a.primerParto.isValid() && a.primerParto <= fin));
                insertar(valoracion, {a.id, mes.year(), mes.month(), adulto ? s("D") : s("C"), meses,
                                      valorPorEdad(a, mes.addDays(-1)), valorPorEdad(a, fin), -1},
                         fin);
            }
        }

        // Items under the template's concepts: sales, variable costs (3) and
        // assignable fixed costs (4).
        Insercion rubro = preparar(s("ListaRubros"), {s("Descripcion"), s("IDTipo"), s("IDConcepto")},
                                   s("GuidListaRubroEconomia"));
        const qint64 leche = insertar(rubro, {s("Venta de leche"), 1, kConceptoVentas}, m_inicio);
        const qint64 corderos = insertar(rubro, {s("Venta de corderos"), 1, kConceptoVentas}, m_inicio);
        const qint64 pienso = insertar(rubro, {s("Concentrado"), 2, kCostosVariables}, m_inicio);
        const qint64 jornales = insertar(rubro, {s("Jornales"), 2, kCostosFijosAsignables}, m_inicio);
        Insercion movimiento = preparar(s("Economia"), {s("Fecha"), s("IDRubro"), s("Ingreso"), s("Soporte"), s("Valor"),
                                                        s("Detalle")},
                                        s("GuidEconomia"));
        int documento = 0;
        for (QDate mes(m_inicio.year(), m_inicio.month(), 1); mes <= m_o.fin; mes = mes.addMonths(1)) {
            for (const auto& [r, ingreso, base] : {std::tuple{leche, true, 4000}, std::tuple{corderos, true, 1500},
                                                   std::tuple{pienso, false, 2500}, std::tuple{jornales, false, 1800}}) {
                const QDate dia = mes.addDays(uniforme(0, 27));
                if (dia > m_o.fin)
                    continue;
                insertar(movimiento, {dia, r, ingreso ? -1 : 0, s("F-%1").arg(++documento),
                                      base + 10 * uniforme(0, 100), QString()},
                         dia);
            }
        }
    }

    std::shared_ptr<db::Connection> m_c;
    Opciones m_o;
    std::mt19937_64 m_rng;
    std::mt19937_64 m_rngGuid;
    QString m_archivo;
    QDate m_inicio;
    qint64 m_eventos = 0;
    int m_ovejasMeta = 0, m_moruecosMeta = 0;
    int m_comprasPrevistas = 0;
    qint64 m_servicios = 0, m_crias = 0;

    std::vector<Animal> m_animales;
    std::vector<int> m_ovejas, m_moruecos;
    std::vector<qint64> m_razas, m_grupos, m_potreros, m_diagnosticos;
    struct Contorno {
        qint64 potrero;
        double lon0, lat0, lon1, lat1;
    };
    std::vector<Contorno> m_contornos;
    std::vector<std::pair<qint64, qint64>> m_dondeEsta;  // animal, paddock of its open stay
    std::vector<std::pair<qint64, QString>> m_curativos;
    qint64 m_motivoCompra = 0, m_vacunaEdad = 0, m_desparasitacion = 0, m_vacunaPosparto = 0;

    Insercion m_animal, m_ident, m_raza, m_partoCero, m_parto, m_servicio, m_palpacion, m_pesaje, m_control, m_secado,
        m_destete, m_condicion, m_grupo, m_salida, m_entrada, m_aborto, m_curativa, m_preventiva, m_pastoreo, m_traza, m_lana,
        m_mastitis, m_ultrasonido, m_escrotal, m_fertilidad, m_ith;
    db::Statement m_fechaDestete, m_reproductor, m_salidaAnimal, m_cerrarGrupo;
};

}  // namespace

qint64 EscribirCelosCollar(db::Connection& c, const QDate& fin, quint64 semilla)
{
    std::mt19937_64 rng(semilla ^ 0xc3a5c85c97cb3127ULL);
    std::mt19937_64 rngGuid(semilla ^ 0x2545f4914f6cdd1dULL);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const QDate desde = fin.addYears(-1);
    // Each heat of the year and the ram whose service followed it.
    struct Celo {
        qint64 hembra, toro;
        QDate dia;
    };
    std::vector<Celo> celos;
    {
        db::Statement st = c.prepare(QStringLiteral(
            "SELECT h.IDAnimal, h.Fecha, s.IDToro FROM CaloresServicios h JOIN CaloresServicios s "
            "ON s.IDAnimal = h.IDAnimal AND s.Fecha = date(h.Fecha, '+1 day') AND s.EsServicio <> 0 AND s.IDToro > 0 "
            "WHERE h.EsServicio = 0 AND h.Fecha > ? AND h.Fecha <= ? ORDER BY h.Fecha, h.IDAnimal, s.rowid"));
        st.bindAll({desde, fin});
        while (st.next())
            celos.push_back({st.value(0).toLongLong(), st.value(2).toLongLong(), st.value(1).toDate()});
    }
    // Heats show at dawn and at dusk more than at midday.
    static constexpr int kPesoHora[24] = {3, 3, 3, 4, 5, 7, 9, 9, 7, 5, 3, 2, 2, 2, 2, 3, 4, 6, 8, 8, 6, 5, 4, 3};
    std::discrete_distribution<int> hora(std::begin(kPesoHora), std::end(kPesoHora));
    db::Statement ins = c.prepare(QStringLiteral(
        "INSERT INTO GraviloCelos (FechaHora, IDHembra, IDToro, LectorBateria, LectorImei, TransmisorBateria, "
        "TransmisorImei, TransmisorSenal, GuidGraviloCelos, Creado, Modificado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString lector = QStringLiteral("350000000000001");
    qint64 n = 0;
    for (const Celo& x : celos) {
        if (entre(0, 9) == 0)
            continue;  // a heat the collar missed
        const QDateTime cuando(x.dia, QTime(hora(rng), entre(0, 59), entre(0, 59)));
        const double gastada = 70.0 * double(desde.daysTo(x.dia)) / 366.0;
        const int bateria = std::clamp(int(std::lround(100.0 - gastada)) + entre(-3, 3), 5, 100);
        const QDateTime sello(x.dia, QTime(20, 0), Qt::UTC);
        ins.bindAll({cuando, x.hembra, x.toro, QString::number(entre(60, 100)), lector, QString::number(bateria),
                     QStringLiteral("86%1").arg(x.toro, 13, 10, QChar(u'0')), QString::number(entre(35, 95)),
                     guidDe(rngGuid), sello, sello});
        ins.run();
        ins.reset();
        ++n;
    }
    return n;
}

void Volcar(const QString& finca, QIODevice& salida)
{
    db::OpenOptions lectura;
    lectura.access = db::Access::ReadOnly;
    auto c = db::Connection::open(finca, FarmHandles::farmKey(), lectura);
    QStringList tablas;
    {
        db::Statement t = c->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (t.next())
            tablas << t.value(0).toString();
    }
    const auto escribir = [&](const QByteArray& b) {
        if (salida.write(b) != b.size())
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo escribir el volcado."));
    };
    for (const QString& tabla : tablas) {
        escribir("## " + tabla.toUtf8() + '\n');
        db::Statement st = c->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteIdentifier(tabla)));
        QByteArray fila;
        while (st.next()) {
            fila.clear();
            for (int i = 0; i < st.columnCount(); ++i) {
                if (i > 0)
                    fila += '\t';
                const QVariant v = st.value(i);
                fila += v.isNull() ? QByteArray("\\N") : v.toString().toUtf8();
            }
            fila += '\n';
            escribir(fila);
        }
    }
}

Resumen Generar(const QString& plantilla, const QString& salida, const Opciones& opciones,
                const std::function<void(double)>& progreso)
{
    // Fewer records than the founders need, or a history that the dates
    // cannot hold, is refused before anything is written.
    if ((opciones.presentes > 0 ? opciones.presentes : opciones.animales) < 10 || opciones.anios < 1 || opciones.anios > 40 || !opciones.fin.isValid())
        throw db::Error(db::err::kEngine, QStringLiteral("Valores no válidos: animales >= 10, años entre 1 y 40."));
    if (QFile::exists(salida))
        throw db::Error(db::err::kFileExists, QStringLiteral("El archivo %1 ya existe.").arg(salida));
    if (!QFile::copy(plantilla, salida))
        throw db::Error(db::err::kCannotOpen, QStringLiteral("No se pudo copiar la plantilla %1.").arg(plantilla));
    QFile::setPermissions(salida, QFile::ReadOwner | QFile::WriteOwner);
    try {
        Resumen r;
        {
            // A file of our own making that is removed on any failure: a large
            // cache and no syncing until the end keep millions of rows quick.
            db::OpenOptions abrir;
            abrir.mode = db::OpenMode::Exclusive;
            abrir.journal = db::Journal::Rollback;
            abrir.cacheKiB = 1024 * 1024;
            auto c = db::Connection::open(salida, FarmHandles::farmKey(), abrir);
            c->executeScript(QStringLiteral("PRAGMA synchronous = OFF"));
            db::Transaction t(c);
            Generador g(c, opciones, QFileInfo(salida).fileName());
            r = g.correr(progreso);
            r.eventos += EscribirActividades(*c, opciones);
            t.commit();
        }
        return r;
    } catch (...) {
        QFile::remove(salida);
        QFile::remove(salida + QStringLiteral("-wal"));
        QFile::remove(salida + QStringLiteral("-shm"));
        QFile::remove(salida + QStringLiteral("-journal"));
        throw;
    }
}

}  // namespace farmgen
