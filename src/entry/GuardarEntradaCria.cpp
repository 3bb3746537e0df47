#include "entry/GuardarEntradaCria.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "records/basDatosRegistros.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaUtil.h"

#include <cmath>
#include <optional>

namespace GuardarEntradaCria {

qint64 Insertar(db::Connection& c, const QString& tabla, const QString& columnaGuid, const QStringList& columnas,
                const QVariantList& valores)
{
    QStringList cols = columnas;
    QVariantList vals = valores;
    const QDateTime ahora = Reloj::Ahora();
    if (!columnaGuid.isEmpty()) {
        cols << columnaGuid;
        vals << basFunciones::GenerarGuid(false, true);
    }
    cols << QStringLiteral("Creado") << QStringLiteral("Modificado");
    vals << ahora << ahora;
    QStringList marcas;
    for (int i = 0; i < cols.size(); ++i)
        marcas << QStringLiteral("?");
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
              vals);
    return c.lastInsertRowId();
}

namespace {

// The latest service that can have given this birth, by the farm's
// gestation length; -1 (no sire) when there is none or no length.
long sireDeServicios(db::Connection& c, long madre, const QDate& nacimiento)
{
    if (madre <= 0)
        return -1;
    const QVariant gTexto = c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    if (!ReglasEntradaUtil::EsNumerico(gTexto))
        return -1;
    const double g = ReglasEntradaUtil::Val(gTexto);
    const QDate limite = nacimiento.addDays(-std::llround(g - 15));
    db::Statement st = c.prepare(QStringLiteral("SELECT Fecha, IDToro FROM CaloresServicios WHERE IDAnimal = ? AND EsServicio = -1 "
                                                "AND substr(Fecha, 1, 10) < ? ORDER BY Fecha DESC"));
    st.bindAll({qlonglong(madre), db::dateText(limite)});
    if (!st.next())
        return -1;
    const QDate s = ReglasEntradaUtil::Fecha(st.value(0)).value_or(QDate());
    const QVariant toro = st.value(1);
    if (!s.isValid() || s <= nacimiento.addDays(-560))
        return -1;
    const qint64 gi = std::llround(g);
    if (s < nacimiento.addDays(-gi - 15) || s > nacimiento.addDays(-gi + 15)) {
        const int r = Dialogos::MsgBox(QStringLiteral("La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho "
                                                      "del último servicio como Padre?"),
                                       Dialogos::vbYesNo);
        if (r != Dialogos::vbYes)
            return -1;
    }
    return toro.isNull() ? -1 : long(toro.toLongLong());
}

}  // namespace

long CrearFichaAnimal(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                      long& padre, int motivoIngreso)
{
    const QDateTime ahora = Reloj::Ahora();
    const qint64 n = Insertar(c, QStringLiteral("Animales"), QStringLiteral("GuidAnimal"),
                              {QStringLiteral("Nombre"), QStringLiteral("Sexo"), QStringLiteral("Nacimiento"),
                               QStringLiteral("IngresoSistema"), QStringLiteral("FechaIngresoGranja"),
                               QStringLiteral("MotivoDeIngreso"), QStringLiteral("Presente"), QStringLiteral("Vivo")},
                              {nombre, sexo == -1, nacimiento, Reloj::Hoy(), nacimiento, motivoIngreso, true, true});

    // A dam that carried a transferred embryo gives the genetic parents.
    db::Statement te = c.prepare(QStringLiteral("SELECT IDPadre, IDMadreGenetica, EdadEmbrion FROM TransferenciaEmbriones "
                                                "WHERE IDAnimal = ? AND IDMadreGenetica IS NOT NULL ORDER BY Fecha DESC"));
    te.bind(1, qlonglong(madre));
    if (madre > 0 && te.next()) {
        padre = te.value(0).isNull() ? -1 : long(te.value(0).toLongLong());
        const long genetica = long(te.value(1).toLongLong());
        c.execute(QStringLiteral("UPDATE Animales SET TransferenciaEmbrion = -1, MadreReceptora = ?, EdadEmbrion = ?, IDMadre = ?, "
                                 "IDPadre = ?, Modificado = ? WHERE IDAnimal = ?"),
                  {qlonglong(madre), te.value(2), qlonglong(genetica), padre > 0 ? QVariant(qlonglong(padre)) : QVariant(), ahora, n});
        madre = genetica;
    } else {
        if (madre > 0) {
            db::Statement dam = c.prepare(QStringLiteral("SELECT NumAsoc, Familia FROM Animales WHERE IDAnimal = ?"));
            dam.bind(1, qlonglong(madre));
            if (dam.next())
                c.execute(QStringLiteral("UPDATE Animales SET IDMadre = ?, NumAsocMadre = ?, Familia = ?, Modificado = ? WHERE IDAnimal = ?"),
                          {qlonglong(madre), dam.value(0), dam.value(1).toString().trimmed().isEmpty() ? QString() : dam.value(1).toString(),
                           ahora, n});
        }
        if (motivoIngreso == 1)
            padre = sireDeServicios(c, madre, nacimiento);
        if (padre >= 1) {
            db::Statement sire = c.prepare(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = ?"));
            sire.bind(1, qlonglong(padre));
            if (sire.next())
                c.execute(QStringLiteral("UPDATE Animales SET IDPadre = ?, NumAsocPadre = ?, Modificado = ? WHERE IDAnimal = ?"),
                          {qlonglong(padre), sire.value(0), ahora, n});
            else
                c.execute(QStringLiteral("UPDATE Animales SET IDPadre = ?, Modificado = ? WHERE IDAnimal = ?"),
                          {qlonglong(padre), ahora, n});
        }
    }
    if (sexo == -1)
        Insertar(c, QStringLiteral("Partos"), QStringLiteral("GuidParto"),
                 {QStringLiteral("IDAnimal"), QStringLiteral("IDParto"), QStringLiteral("IDCria")}, {n, 0, 0});
    Insertar(c, QStringLiteral("Pastoreo"), QStringLiteral("GuidPastoreo"),
             {QStringLiteral("IDPotrero"), QStringLiteral("IDAnimal"), QStringLiteral("FechaEntrada")}, {1, n, nacimiento});
    Insertar(c, QStringLiteral("EntradaAnimales"), QStringLiteral("GuidAnimalEntrada"),
             {QStringLiteral("Fecha"), QStringLiteral("IDAnimal"), QStringLiteral("IDMotivoEntrada"), QStringLiteral("Origen")},
             {nacimiento, n, 1, QStringLiteral("Nacimiento")});
    const QString raza = basDatos::CalcularRazaCria(long(n), padre, madre);
    if (raza.isEmpty())
        Dialogos::MsgBox(QStringLiteral("No se puede definir la raza de la cría porque no se tiene dato de servicio dentro del rango "
                                        "esperado (Duración de la Gestación), o  no se encontró la raza de la madre."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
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
    Insertar(c, QStringLiteral("Curativa"), QStringLiteral("GuidCurativa"),
             {QStringLiteral("IDAnimal"), QStringLiteral("IDDiagnostico"), QStringLiteral("Fecha"), QStringLiteral("Valor"),
              QStringLiteral("Tratamiento")},
             {qlonglong(idMadre), diagnostico, fecha, 0, QStringLiteral("+")});
}

}  // namespace GuardarEntradaCria
