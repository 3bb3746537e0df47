#include "capture/import/CargaParto.h"

#include "capture/import/CriasImportadas.h"
#include "capture/import/ValoresImportacion.h"
#include "core/basFunciones.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/CParto.h"

#include <cmath>
#include <optional>

namespace importacion {

namespace {
enum Campo { kNombreMadre, kChip, kFecha, kTipo, kPrimeraCria };
int campoCria(int k, int que) { return kPrimeraCria + 3 * k + que; }  // que: 0 name, 1 weight, 2 sex
}  // namespace

std::optional<int> CriasDeTipo(const QString& tipo)
{
    const auto n = LeerNumero(tipo);
    if (!n)
        return std::nullopt;
    const double r = std::nearbyint(*n);  // the default rounding: half to even
    if (r < 1 || r > 5)
        return std::nullopt;
    return int(r);
}

bool EsHembra(const QString& sexo)
{
    return basFunciones::RTrim(sexo).toUpper() != QStringLiteral("M");
}

int ObservacionDeCrias(int crias)
{
    static constexpr int kCodigos[] = {0, 1, 2, 8, 9, 10};
    return crias >= 1 && crias <= 5 ? kCodigos[crias] : 0;
}

QString ValidarOpcionesParto(const QStringList& textos)
{
    if (textos.size() != kCamposParto)
        return QStringLiteral("Se encontraron inconsistencias en los encabezados seleccionados. Por favor verifique");
    const auto vacio = [&](int i) { return textos[i] == kMarcador; };
    if (vacio(kNombreMadre) && vacio(kChip))
        return QStringLiteral("Debe seleccionar el nombre o el microchip de la madre");
    if (vacio(kFecha))
        return QStringLiteral("Debe seleccionar el campo que contiene la fecha");
    if (vacio(kTipo))
        return QStringLiteral("Debe seleccionar el campo con el tipo de parto");
    if (vacio(campoCria(0, 0)) || vacio(campoCria(0, 1)) || vacio(campoCria(0, 2)))
        return QStringLiteral("Debe seleccionar los encabezados de la cría 1");
    bool hueco = false;
    for (int i = kPrimeraCria; i < kCamposParto; ++i) {
        if (vacio(i))
            hueco = true;
        else if (hueco)
            return QStringLiteral("Se encontraron inconsistencias en los encabezados seleccionados. Por favor verifique");
    }
    if (CombosRepetidos(textos))
        return kMensajeComboRepetido;
    return {};
}

CargaParto::CargaParto(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

CargaParto::Numero CargaParto::NumeroDeParto(db::Connection& c, qint64 madre, const QDate& fecha)
{
    auto st = c.prepare(QStringLiteral(
        "SELECT IDParto, Fecha FROM Partos WHERE IDAnimal = ? "
        "AND (Fecha IS NULL OR Fecha = '' OR date(Fecha) <= date(?)) "
        "ORDER BY (Fecha IS NULL OR Fecha = ''), date(Fecha) DESC, IDParto DESC LIMIT 1"));
    st.bindAll({madre, fecha});
    if (!st.next())
        return {1, {}};
    if (st.value(0).isNull())
        return {0, QStringLiteral("no tiene registros en la tabla de partos")};
    const QVariant dia = st.value(1);
    if (!dia.isNull() && !dia.toString().isEmpty() && ReglasEntradaUtil::Fecha(dia) == fecha)
        return {0, QStringLiteral("ya tiene un parto registrado en la fecha ") + fecha.toString(QStringLiteral("yyyy-MM-dd"))};
    return {int(st.value(0).toLongLong()) + 1, {}};
}

bool CargaParto::SalvarPartos(const QStringList& v, Bitacora& log)
{
    const QString& nombre = v[kNombreMadre];
    const QString& chip = v[kChip];
    // The birth type becomes the offspring count before anything else: a
    // text that is no number, or one past 16 bits, is the central handler's.
    // Going on leaves the count unread and the type check below refuses the
    // row; leaving ends it unsaved.
    for (;;) {
        const auto n = LeerNumero(v[kTipo]);
        if (n && std::fabs(std::nearbyint(*n)) <= 32767)
            break;
        const int r = ControlErrores::ManejoErrores(
            n ? ControlErrores::Err::Desbordamiento : ControlErrores::Err::TiposNoCoinciden,
            n ? QStringLiteral("Desbordamiento") : QStringLiteral("No coinciden los tipos"), QStringLiteral("SalvarPartos"),
            QStringLiteral("frmCargaParto"), 1, 0);
        const ControlErrores::Accion a = ControlErrores::Interpretar(r);
        if (a == ControlErrores::Accion::Continuar)
            break;
        if (a == ControlErrores::Accion::Salir)
            return false;
    }
    const AnimalDeFila fila = BuscarAnimalDeFila(m_buscador, nombre, chip);
    if (!fila.animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + fila.identificador);
        return false;
    }
    const qint64 madre = fila.animal->id;
    const QString noSePuede = QStringLiteral("No se puede ingresar el parto del animal con ") + fila.identificador;
    const auto cuenta = CriasDeTipo(v[kTipo]);
    if (!cuenta) {
        log.agregar(noSePuede + QStringLiteral(". El tipo de parto no es válido."));
        return false;
    }
    const auto dia = LeerFechaTexto(v[kFecha]);
    if (!dia) {
        log.agregar(noSePuede + QStringLiteral(". La fecha no es válida."));
        return false;
    }
    // The row's statements go to the routine's trap at their step; a failed
    // one passed over leaves the row not wholly stored (`limpia`).
    const QString proc = QStringLiteral("SalvarPartos");
    const QString modulo = QStringLiteral("frmCargaParto");
    bool limpia = true;
    std::optional<Numero> leido;
    // Without its number the birth cannot be stored: the row ends.
    if (!PasoDeFila(proc, modulo, 5, limpia, [&] { leido = NumeroDeParto(*m_c, madre, *dia); }) || !leido)
        return false;
    const Numero& numero = *leido;
    if (!numero.rechazo.isEmpty()) {
        log.agregar(QStringLiteral("El animal con ") + fila.identificador + u' ' + numero.rechazo);
        return false;
    }
    long padre = 0;
    PasoDeFila(QStringLiteral("BuscarPadre"), modulo, 0, limpia, [&] { padre = BuscarPadre(*m_c, long(madre), *dia); });

    std::vector<CParto::CriaNacida> crias;
    for (int k = 0; k < *cuenta; ++k) {
        const bool hembra = EsHembra(v[campoCria(k, 2)]);
        const double peso = ReglasEntradaUtil::Val(v[campoCria(k, 1)]);
        long id = 0;
        // Each offspring's records under a savepoint: a retry starts from
        // none of them (no second animal of the same name), and an offspring
        // passed over leaves nothing half written.
        PasoDeFila(QStringLiteral("CreaFichaAnimal"), modulo, 0, limpia, [&] {
            Bitacora suya;
            db::Transaction t(m_c);
            bool pesada = true;
            const long creado = CreaFichaAnimal(*m_c, v[campoCria(k, 0)], hembra, peso, *dia, long(madre), padre, suya, &pesada);
            t.commit();
            id = creado;
            limpia = limpia && pesada;
            for (const QString& linea : suya.lineas())
                log.agregar(linea);
        });
        if (id == 0) {
            // The first unnamed offspring is the stillbirth; the later ones
            // are not taken.
            log.agregar(k == 0 ? QStringLiteral("El archivo no trae información de partos para el animal ") +
                                     fila.identificador
                               : QStringLiteral("El número de crias para el animal con ") + fila.identificador +
                                     QStringLiteral(" no es consistente. El parto fue registrado con menos crias. "
                                                    "La diferencia se reporto como mortinato."));
            limpia = false;
            break;
        }
        crias.push_back({qint32(id), hembra, peso});
    }
    // The birth uses the dam's transferred embryo up: her next lambs are
    // not its genetic parents'. A refusal is the row's, at the offspring's
    // step: passed over, the birth is still stored.
    if (!PasoDeFila(proc, modulo, 7, limpia, [&] { CTransferenciaEmbriones::BorrarDeReceptora(*m_c, madre); }))
        return false;
    if (crias.empty())
        return limpia;
    std::optional<bool> insertado;  // empty: the insert failed and was passed over
    if (!PasoDeFila(proc, modulo, 8, limpia, [&] {
            insertado = CParto::InsertarNacimiento(*m_c, qint32(madre), numero.numero, *dia,
                                                   ObservacionDeCrias(int(crias.size())), crias);
        }) ||
        !insertado)
        return false;
    if (!*insertado) {
        log.agregar((fila.porChip ? QStringLiteral("Se intento registrar un parto repetido para el animal con microchip ") + chip
                                  : QStringLiteral("Se intento registrar un parto repetido para el animal con nombre ") + nombre) +
                    QStringLiteral(" en la fecha ") + dia->toString(QStringLiteral("yyyy-MM-dd")));
        return false;
    }
    return limpia;
}

ResultadoCarga CargaParto::Cargar(const ArchivoLeido& a, int filaEncabezado, const ColumnasParto& columnas,
                                  const Progreso& progreso)
{
    return EjecutarCarga(m_c, a, filaEncabezado, std::vector<int>(columnas.begin(), columnas.end()),
                         [this](const QStringList& v, Bitacora& log) { return SalvarPartos(v, log); }, progreso,
                         kAnchoLineaParto);
}

}  // namespace importacion
