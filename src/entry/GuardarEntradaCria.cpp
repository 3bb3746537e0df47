#include "entry/GuardarEntradaCria.h"

#include "animals/AdministradorIdentificaciones.h"
#include "animals/CAnimal.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "records/CAnimalEntrada.h"
#include "records/CCurativa.h"
#include "records/CIdentificacion.h"
#include "records/CParto.h"
#include "records/CPastoreo.h"
#include "records/UltimoEvento.h"
#include "records/basDatosRegistros.h"

#include <cmath>
#include <optional>

namespace GuardarEntradaCria {

PadreDeServicios BuscarPadreDeServicios(db::Connection& c, long madre, const QDate& nacimiento)
{
    if (madre <= 0)
        return {};
    const auto gestacion = CParametrosVarios::Numero(c, QStringLiteral("DiasGestacion"));
    if (!gestacion)
        return {};
    const double g = *gestacion;
    const QDate limite = nacimiento.addDays(-std::llround(g - 15));
    const auto servicio = UltimoEvento::UltimoServicio(c, qint32(madre), UltimoEvento::Periodo::AntesDelDia(limite));
    if (!servicio)
        return {};
    const QDate s = servicio.fecha;
    const QVariant toro = c.scalar(QStringLiteral("SELECT IDToro FROM CaloresServicios WHERE rowid = ?"), {servicio.fila});
    if (!s.isValid() || s <= nacimiento.addDays(-560))
        return {};
    const qint64 gi = std::llround(g);
    return {toro.isNull() ? -1 : long(toro.toLongLong()),
            s < nacimiento.addDays(-gi - 15) || s > nacimiento.addDays(-gi + 15)};
}

bool TieneTransferencia(db::Connection& c, long madre)
{
    return madre > 0
        && c.scalar(QStringLiteral("SELECT COUNT(*) FROM TransferenciaEmbriones WHERE IDAnimal = ? AND IDMadreGenetica IS NOT NULL"),
                    {qlonglong(madre)})
                   .toLongLong()
            > 0;
}

namespace {

long padreDeServicios(db::Connection& c, long madre, const QDate& nacimiento)
{
    const PadreDeServicios p = BuscarPadreDeServicios(c, madre, nacimiento);
    if (p.fueraDeFecha && Dialogos::MsgBox(kPreguntaPadre, Dialogos::vbYesNo) != Dialogos::vbYes)
        return -1;
    return p.padre;
}

}  // namespace

long CrearFichaAnimal(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                      long& padre, int motivoIngreso, std::optional<long> padreAceptado,
                      const std::function<void(const QString&)>& aviso)
{
    // Everything the record holds is gathered first, so the one insert
    // writes it and the sire question comes before any write of this animal.
    CAnimal::DatosNacido d;
    d.nombre = nombre;
    d.hembra = sexo == -1;
    d.nacimiento = nacimiento;
    d.motivoIngreso = motivoIngreso;

    // A dam that carried a transferred embryo gives the genetic parents.
    db::Statement te = c.prepare(QStringLiteral("SELECT IDPadre, IDMadreGenetica, EdadEmbrion FROM TransferenciaEmbriones "
                                                "WHERE IDAnimal = ? AND IDMadreGenetica IS NOT NULL ORDER BY Fecha DESC"));
    te.bind(1, qlonglong(madre));
    if (madre > 0 && te.next()) {
        padre = te.value(0).isNull() ? -1 : long(te.value(0).toLongLong());
        const long genetica = long(te.value(1).toLongLong());
        d.transferencia = true;
        d.madreReceptora = qlonglong(madre);
        d.edadEmbrion = te.value(2);
        d.idMadre = qlonglong(genetica);
        if (padre > 0)
            d.idPadre = qlonglong(padre);
        madre = genetica;
    } else {
        if (madre > 0) {
            db::Statement dam = c.prepare(QStringLiteral("SELECT NumAsoc, Familia FROM Animales WHERE IDAnimal = ?"));
            dam.bind(1, qlonglong(madre));
            if (dam.next()) {
                d.idMadre = qlonglong(madre);
                d.numAsocMadre = dam.value(0);
                if (!dam.value(1).toString().trimmed().isEmpty())
                    d.familia = dam.value(1).toString();
            }
        }
        if (motivoIngreso == 1)
            padre = padreAceptado ? *padreAceptado : padreDeServicios(c, madre, nacimiento);
        if (padre >= 1) {
            d.idPadre = qlonglong(padre);
            db::Statement sire = c.prepare(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = ?"));
            sire.bind(1, qlonglong(padre));
            if (sire.next())
                d.numAsocPadre = sire.value(0);
        }
    }
    const qint64 n = CAnimal::InsertarNacido(c, d);
    // The calf's identification row, then the farm's main identification
    // names it (the calf alone: the flock's rows are as they were).
    CIdentificacion::Escribir(c, qint32(n), {{QStringLiteral("Nombre"), nombre}});
    AdministradorIdentificaciones::GrabarTipoIdentificacionAnimal(c, qint32(n));
    if (d.hembra)
        CParto::InsertarSiFalta(c, qint32(n), 0, QVariant());  // her calving-0 row
    CPastoreo::AbrirEstancia(c, 1, qint32(n), nacimiento);
    CAnimalEntrada::Insertar(c, {{QStringLiteral("Fecha"), nacimiento}, {QStringLiteral("IDAnimal"), n},
                                 {QStringLiteral("IDMotivoEntrada"), 1}, {QStringLiteral("Origen"), QStringLiteral("Nacimiento")}});
    const QString raza = basDatos::CalcularRazaCria(long(n), padre, madre);
    if (raza.isEmpty()) {
        const QString sinRaza = QStringLiteral("No se puede definir la raza de la cría porque no se tiene dato de servicio dentro "
                                               "del rango esperado (Duración de la Gestación), o  no se encontró la raza de la madre.");
        if (aviso)
            aviso(sinRaza);
        else
            Dialogos::MsgBox(sinRaza, Dialogos::vbOKOnly | Dialogos::vbInformation);
    }
    return long(n);
}

void CrearCurativaParto(db::Connection& c, int tipoParto, long idMadre, const QDate& fecha)
{
    int diagnostico = 0;
    if (tipoParto == 3)
        diagnostico = 20;
    else if (tipoParto == 4)
        diagnostico = 21;
    else
        return;
    CCurativa::Fila f(idMadre, diagnostico, fecha);
    f.valor = 0;
    f.tratamiento = QStringLiteral("+");
    CCurativa::Insertar(c, f);
}

}  // namespace GuardarEntradaCria
