#include "entry/GuardarEntrada.h"

#include "animals/CAnimal.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "entry/GuardarEntradaCria.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/ReglasEntradaUtil.h"

#include <exception>
#include <map>
#include <optional>
#include <set>

namespace GuardarEntrada {

using namespace ReglasEntradaUtil;
using EstadoEntrada::bCancelar;
using GuardarEntradaCria::Insertar;

namespace {

const QString kModulo = QStringLiteral("frmDatos");

std::function<void(const QString&)>& gancho()
{
    static std::function<void(const QString&)> g;
    return g;
}

std::function<void(long)>& alGuardarDesdeFicha()
{
    static std::function<void(long)> f;
    return f;
}

void marcar(const QString& paso)
{
    if (gancho())
        gancho()(paso);
}

void rechazar(const QString& mensaje, int estilo = Dialogos::vbOKOnly | Dialogos::vbInformation)
{
    Dialogos::MsgBox(mensaje, estilo);
    bCancelar = true;
}

// Runs one row's checks and writes in one transaction (a savepoint inside
// the grid's). A refusal rolls back whatever was written; a failure goes to
// the central handler: retry runs the whole step again, anything else
// refuses the row, so nothing unchecked or half written is stored.
template <class Paso>
void ejecutar(const QString& procedimiento, Paso&& paso)
{
    for (;;) {
        long numero = 0;
        QString descripcion;
        try {
            auto c = basFunciones::ConexionFinca();
            db::Transaction t(c);
            paso(*c);
            if (bCancelar)
                return;  // t rolls back
            t.commit();
            return;
        } catch (const db::Error& e) {
            numero = e.number;
            descripcion = e.description;
        } catch (const std::exception& e) {
            numero = db::err::kEngine;
            descripcion = QString::fromLocal8Bit(e.what());
        }
        const int r = ControlErrores::ManejoErrores(numero, descripcion, procedimiento, kModulo);
        if (r == ControlErrores::Reintentar) {
            bCancelar = false;
            continue;
        }
        if (r == ControlErrores::Continuar)
            Dialogos::MsgBox(QStringLiteral("No se guardó el registro: ") + descripcion, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        bCancelar = true;
        return;
    }
}

qint64 contar(db::Connection& c, const QString& tabla, long animal, const QDate& fecha)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?").arg(tabla),
                    {qlonglong(animal), db::dateText(fecha)})
        .toLongLong();
}

long entero(const QVariant& v)
{
    return long(std::llround(Val(v)));
}

QDate fechaFila(const FilaEntrada& f)
{
    return Fecha(f.valor(0)).value_or(QDate());
}

// ---- Births (Partos) --------------------------------------------------------------------

int criasDelTipo(int tipo)
{
    static const std::map<int, int> n{{1, 1}, {2, 2}, {8, 3}, {9, 4}, {10, 5}};
    const auto it = n.find(tipo);
    return it == n.end() ? 0 : it->second;
}

bool esViva(const QVariant& estado)
{
    if (EsVacio(estado))
        return false;
    const double e = Val(estado);
    return e == 0 || e == -1;
}

// The state of offspring k: as the birth-detail dialog gave it for this
// row, else as the row holds it.
QVariant estadoCria(const FilaEntrada& f, const VariablesVentanaEntrada& vars, int k)
{
    if (const auto& e = vars.estadosCrias; e && k >= 1 && k <= int(e->estados.size()) && e->madre == entero(f.valor(1))
        && e->fecha == fechaFila(f) && e->tipo == int(Val(f.valor(2))))
        return e->estados[size_t(k - 1)];
    return f.valor(4 * k + 1);
}

void revisarParto(db::Connection& c, FilaEntrada& f, const VariablesVentanaEntrada& vars)
{
    const QVariant tipo = f.valor(2);
    if (EsVacio(tipo) || !EsNumerico(tipo) || Val(tipo) == 5)
        rechazar(QStringLiteral("Por favor ingrese el tipo de parto"), Dialogos::vbOKOnly);
    if (f.texto(5).trimmed().isEmpty())
        f.setValor(5, 0);
    if (!EstadoEntrada::bPartoDesdeFicha)
        f.setValor(23, EstadoEntrada::iNumeroParto);
    if (bCancelar || !f.esNueva())
        return;
    // Each live offspring becomes an animal: its name must be new in the
    // row and in the farm, so the record can never land on another animal.
    const int crias = criasDelTipo(int(Val(tipo)));
    std::set<QString> vistos;
    for (int k = 1; k <= crias; ++k) {
        if (!esViva(estadoCria(f, vars, k)))
            continue;
        const QString nombre = f.texto(4 * k - 1).trimmed();
        if (nombre.isEmpty()) {
            rechazar(QStringLiteral("Falta el nombre de la cría %1.").arg(k));
            return;
        }
        const bool repetido = !vistos.insert(nombre.toCaseFolded()).second
            || c.scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = ?"), {nombre}).toLongLong() > 0;
        if (repetido) {
            rechazar(QStringLiteral("Nombre de cría repetido (") + nombre + QStringLiteral(")"),
                     Dialogos::vbOKOnly | Dialogos::vbExclamation);
            return;
        }
    }
}

void guardarParto(db::Connection& c, FilaEntrada& f, const VariablesVentanaEntrada& vars)
{
    const int tipo = int(Val(f.valor(2)));
    const long madre = entero(f.valor(1));
    const QDate fecha = fechaFila(f);
    const int crias = criasDelTipo(tipo);
    if (crias > 0) {
        for (int k = 1; k <= crias; ++k) {
            const int colId = 4 * k, colPeso = 4 * k + 2;
            const QVariant estado = estadoCria(f, vars, k);
            if (esViva(estado)) {
                long dam = madre, padre = 0;
                const long nuevo = GuardarEntradaCria::CrearFichaAnimal(c, f.texto(4 * k - 1).trimmed(), int(Val(estado)),
                                                                         fecha, dam, padre, 1);
                f.setValor(colId, qlonglong(nuevo));
                const QString peso = f.texto(colPeso).trimmed();
                if (peso != QStringLiteral("0") && !peso.isEmpty())
                    Insertar(c, QStringLiteral("Pesajes"), QStringLiteral("GuidPesaje"),
                             {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Peso")},
                             {qlonglong(nuevo), fecha, Val(f.valor(colPeso))});
                marcar(QStringLiteral("cria%1").arg(k));
            } else {
                GuardarEntradaCria::CrearCurativaParto(c, EsVacio(estado) ? -1 : int(Val(estado)), madre, fecha);
                f.setValor(colId, 0);
            }
        }
        // After every offspring: CrearFichaAnimal reads the transfer row.
        basFunciones::EliminarConRegistro(c.shared_from_this(), 122, QStringLiteral("IDAnimal = ?"), {qlonglong(madre)});
        marcar(QStringLiteral("transferencias"));
    }
    int diagnostico = 0;
    if (tipo == 4) {
        const QVariant ultimo = c.scalar(QStringLiteral("SELECT Aborto FROM Abortos WHERE IDAnimal = ? ORDER BY Fecha DESC"),
                                         {qlonglong(madre)});
        const int numero = ultimo.isNull() ? 1 : int(Val(ultimo)) + 1;
        if (f.texto(4).trimmed().isEmpty())
            f.setValor(4, 0);
        // The fetus' sex is unknown unless someone records it.
        Insertar(c, QStringLiteral("Abortos"), QStringLiteral("GuidAborto"),
                 {QStringLiteral("IDAnimal"), QStringLiteral("Aborto"), QStringLiteral("Fecha"), QStringLiteral("EdadFeto"),
                  QStringLiteral("Sexo"), QStringLiteral("Observaciones")},
                 {qlonglong(madre), numero, fecha, vars.iEdadFeto, QVariant(), vars.sObservacionesAborto});
        diagnostico = 19;
    } else if (tipo == 6) {
        diagnostico = 21;
    } else if (tipo == 7) {
        diagnostico = 22;
    }
    if (diagnostico != 0)
        Insertar(c, QStringLiteral("Curativa"), QStringLiteral("GuidCurativa"),
                 {QStringLiteral("IDAnimal"), QStringLiteral("IDDiagnostico"), QStringLiteral("Fecha"), QStringLiteral("Tratamiento")},
                 {qlonglong(madre), diagnostico, fecha, QStringLiteral("+")});
}

// ---- Pregnancy checks (Palpaciones) -------------------------------------------------------

void palpacion(db::Connection& c, FilaEntrada& f)
{
    const QVariant metodo = f.valor(2);
    if (!EsVacio(metodo) && Val(metodo) != -1 && Val(metodo) != 0) {
        rechazar(QStringLiteral("Debe seleccionar el método para estimar los días de gestación."));
        return;
    }
    if (EsVacio(metodo)) {
        f.setValor(2, -1);
        f.setValor(3, 0);
    }
    const long hembra = entero(f.valor(1));
    const QDate fecha = fechaFila(f);
    const int dias = int(Val(f.valor(3)));
    // The conception check comes first: a refused row writes nothing.
    const QDate concepcion = fecha.addDays(-dias);
    const auto ultimoParto = Fecha(c.scalar(QStringLiteral("SELECT MAX(Fecha) FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL"),
                                            {qlonglong(hembra)}));
    if (ultimoParto && *ultimoParto > concepcion) {
        rechazar(QStringLiteral("Hay un error en los días de control reproductivo, la concepcion calculada queda antes de la "
                                "fecha del ultimo parto"),
                 Dialogos::vbOKOnly);
        return;
    }
    if (dias != 0 || !f.esNueva())
        return;
    db::Statement st = c.prepare(QStringLiteral("SELECT Fecha, DiasGestacion FROM Palpaciones WHERE IDAnimal = ? "
                                                "AND substr(Fecha, 1, 10) <= ? ORDER BY Fecha DESC"));
    st.bindAll({qlonglong(hembra), db::dateText(fecha)});
    if (!st.next())
        return;
    const auto previa = Fecha(st.value(0));
    const double diasPrevia = Val(st.value(1));
    if (!previa || diasPrevia <= 0)
        return;
    const double ahora = Dias(*previa, fecha) + diasPrevia;
    if (ahora <= 100) {
        if (Dialogos::MsgBox(QStringLiteral("Desea registrar una muerte embrionaria?"), Dialogos::vbOKCancel) == Dialogos::vbOK)
            Insertar(c, QStringLiteral("Curativa"), QStringLiteral("GuidCurativa"),
                     {QStringLiteral("IDAnimal"), QStringLiteral("IDDiagnostico"), QStringLiteral("Fecha")},
                     {qlonglong(hembra), 23, fecha});
        return;
    }
    const QVariant g = c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    // An unset length lets the warning show for any count above 100 days.
    if (!EsNumerico(g) || ahora < Val(g))
        Dialogos::MsgBox(QStringLiteral("Es posible que el animal haya abortado. Verificar."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
}

// ---- Production and health ------------------------------------------------------------------

bool revisarProduccion(db::Connection& c, FilaEntrada& f)
{
    const QString tab = f.tab();
    const auto vacio = [&](int col) { return EsVacio(f.valor(col)); };
    if (tab == QLatin1String("Peso") || tab == QLatin1String("Lana")) {
        if (vacio(2)) {
            rechazar(tab == QLatin1String("Peso") ? QStringLiteral("Debe capturar el peso para continuar.")
                                                  : QStringLiteral("Debe capturar los kilos de lana para continuar."));
            return false;
        }
        if (Val(f.valor(2)) <= 0) {
            rechazar(QStringLiteral("El valor en kilos debe ser mayor que cero."));
            return false;
        }
    } else if (tab == QLatin1String("CondicionCorporal")) {
        if (vacio(2)) {
            rechazar(QStringLiteral("Debe capturar la condición corporal para continuar."));
            return false;
        }
    } else if (tab == QLatin1String("Destetes")) {
        if (vacio(1)) {
            rechazar(QStringLiteral("Falta el nombre del animal."));
            return false;
        }
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Destetes WHERE IDAnimal = ?"), {qlonglong(entero(f.valor(1)))}).toLongLong() > 0) {
            rechazar(QStringLiteral("Este animal ya tiene registrado un destete."));
            return false;
        }
    } else if (tab == QLatin1String("Leche")) {
        if (Val(f.valor(2)) <= 0) {
            rechazar(QStringLiteral("La cantidad de leche debe ser mayor a 0."));
            return false;
        }
    } else if (tab == QLatin1String("MedicionUltrasonido")) {
        if (vacio(1)) {
            rechazar(QStringLiteral("Debe seleccionar primero el animal."));
            return false;
        }
        const QDate fecha = fechaFila(f);
        if (f.esNueva() && contar(c, QStringLiteral("MedicionUltrasonido"), entero(f.valor(1)), fecha) > 0) {
            rechazar(QStringLiteral("Ya existe una medición registrada para el animal el día ") + FormatoAnioMes(fecha)
                     + QStringLiteral("."));
            return false;
        }
        if (Val(f.valor(2)) <= 0) {
            rechazar(QStringLiteral("El área de lomo debe ser mayor a cero."));
            return false;
        }
        if (Val(f.valor(4)) < 0) {
            rechazar(QStringLiteral("El valor en kilos no puede ser menor a cero."));
            return false;
        }
        if (vacio(5)) {
            rechazar(QStringLiteral("Debe capturar el código del técnico que toma la muestra para continuar."));
            return false;
        }
        if (vacio(6)) {
            rechazar(QStringLiteral("Debe capturar el código del técnico que interpreta para continuar."));
            return false;
        }
    } else if (tab == QLatin1String("Mastitis")) {
        for (int col : {2, 3})
            if (Val(f.valor(col)) == 0)
                f.setValor(col, 0);
    } else if (tab == QLatin1String("Ordeno")) {
        f.setValor(3, true);
    }
    return true;
}

int columnaCampo(const FilaEntrada& f, const QString& campo, int porDefecto)
{
    const int c = f.columnaDeCampo(campo);
    return c >= 0 ? c : porDefecto;
}

void salidaKardex(db::Connection& c, FilaEntrada& f, bool curativa)
{
    const QString grabar = c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'")).toString();
    if (grabar != QLatin1String("SI"))
        return;
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    if (!kardex)
        return;
    const QVariant tratamiento = f.valor(columnaCampo(f, curativa ? QStringLiteral("IDTratamiento") : QStringLiteral("IDPreventiva"),
                                                      curativa ? 3 : 2));
    const QVariant cuenta = f.valor(columnaCampo(f, QStringLiteral("IDListaCuentasKardex"), curativa ? 5 : 4));
    const QVariant cantidad = f.valor(columnaCampo(f, QStringLiteral("Valor"), curativa ? 4 : 3));
    const QVariant animal = f.valor(columnaCampo(f, QStringLiteral("IDAnimal"), 1));
    if (EsVacio(tratamiento) || EsVacio(cuenta) || EsVacio(animal))
        return;  // no treatment or account: no exit to make
    QString error;
    if (kardex->CrearSalidaKardexDesdePreventiva(entero(tratamiento), fechaFila(f), curativa ? 2 : 3, Val(cantidad),
                                                 entero(cuenta), entero(animal), QString(), error))
        return;
    // A refused exit is told; the user keeps the treatment without it or cancels.
    const int r = Dialogos::MsgBox(error + QStringLiteral("\r\n¿Desea guardar el tratamiento sin la salida de kardex?"),
                                   Dialogos::vbYesNo | Dialogos::vbExclamation);
    if (r != Dialogos::vbYes)
        bCancelar = true;
}

void guardarProduccion(db::Connection& c, FilaEntrada& f)
{
    const QString tab = f.tab();
    const QDate fecha = fechaFila(f);
    const long animal = entero(f.valor(1));
    const QDateTime ahora = Reloj::Ahora();
    if (tab == QLatin1String("Ordeno")) {
        c.execute(QStringLiteral("UPDATE Partos SET FechaPrimerControl = ?, Modificado = ? WHERE IDAnimal = ? "
                                 "AND FechaPrimerControl IS NULL AND IDParto > 0"),
                  {fecha, ahora, qlonglong(animal)});
    } else if (tab == QLatin1String("Secado")) {
        // The computed column shows 0 when nothing was milked that day: no recording of nothing.
        if (!EsVacio(f.valor(3)) && Val(f.valor(3)) > 0 && contar(c, QStringLiteral("ControlLechero"), animal, fecha) == 0)
            Insertar(c, QStringLiteral("ControlLechero"), QStringLiteral("GuidControlLechero"),
                     {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Litros"), QStringLiteral("DiasLactancia")},
                     {qlonglong(animal), fecha, Val(f.valor(3)), EsVacio(f.valor(2)) ? 0LL : qlonglong(entero(f.valor(2)))});
        if (EsVacio(f.valor(4)))
            return;
        if (contar(c, QStringLiteral("CondicionCorporal"), animal, fecha) > 0)
            c.execute(QStringLiteral("UPDATE CondicionCorporal SET Condicion = ?, Modificado = ? WHERE IDAnimal = ? "
                                     "AND substr(Fecha, 1, 10) = ?"),
                      {Val(f.valor(4)), ahora, qlonglong(animal), db::dateText(fecha)});
        else
            Insertar(c, QStringLiteral("CondicionCorporal"), QStringLiteral("GuidCondicionCorporal"),
                     {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Condicion")},
                     {qlonglong(animal), fecha, Val(f.valor(4))});
    } else if (tab == QLatin1String("Destetes")) {
        const long madre = entero(f.valor(8));
        if (madre <= 0)
            return;
        if (!EsVacio(f.valor(5)) && contar(c, QStringLiteral("CondicionCorporal"), madre, fecha) == 0)
            Insertar(c, QStringLiteral("CondicionCorporal"), QStringLiteral("GuidCondicionCorporal"),
                     {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Condicion")},
                     {qlonglong(madre), fecha, Val(f.valor(5))});
        if (!EsVacio(f.valor(6)) && contar(c, QStringLiteral("ControlLechero"), madre, fecha) == 0)
            Insertar(c, QStringLiteral("ControlLechero"), QStringLiteral("GuidControlLechero"),
                     {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Litros")},
                     {qlonglong(madre), fecha, Val(f.valor(6))});
        if (Val(f.valor(4)) == 1 && contar(c, QStringLiteral("Secado"), madre, fecha) == 0)
            Insertar(c, QStringLiteral("Secado"), QStringLiteral("GuidSecado"),
                     {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("DiasLactancia")},
                     {qlonglong(madre), fecha, 0});
    } else if (tab == QLatin1String("MedicionUltrasonido")) {
        if (!EsVacio(f.valor(4)) && contar(c, QStringLiteral("Pesajes"), animal, fecha) == 0)
            Insertar(c, QStringLiteral("Pesajes"), QStringLiteral("GuidPesaje"),
                     {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Peso")},
                     {qlonglong(animal), fecha, Val(f.valor(4))});
    } else if (tab == QLatin1String("Curativa") || tab == QLatin1String("Preventiva")) {
        salidaKardex(c, f, tab == QLatin1String("Curativa"));
    }
}

// The weaned animal's date, type and weight (Destetes).
void destete(db::Connection& c, FilaEntrada& f)
{
    const bool secarMadre = Val(f.valor(4)) == 1;
    const long animal = entero(f.valor(1));
    const QDate fecha = fechaFila(f);
    const QDateTime ahora = Reloj::Ahora();
    if (secarMadre)
        c.execute(QStringLiteral("UPDATE Animales SET FechaDestete = ?, Modificado = ? WHERE IDAnimal = ?"),
                  {fecha, ahora, qlonglong(animal)});
    else
        c.execute(QStringLiteral("UPDATE Animales SET FechaDestete = ?, idTipoDestete = ?, Modificado = ? WHERE IDAnimal = ?"),
                  {fecha, EsVacio(f.valor(2)) ? QVariant() : QVariant(qlonglong(entero(f.valor(2)))), ahora, qlonglong(animal)});
    // One weighing per animal and day, whichever branch.
    if (Val(f.valor(3)) > 0 && contar(c, QStringLiteral("Pesajes"), animal, fecha) == 0)
        Insertar(c, QStringLiteral("Pesajes"), QStringLiteral("GuidPesaje"),
                 {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Peso")},
                 {qlonglong(animal), fecha, Val(f.valor(3))});
}

}  // namespace

void setGanchoPrueba(std::function<void(const QString&)> g)
{
    gancho() = std::move(g);
}

void setAlGuardarPartoDesdeFicha(std::function<void(long)> f)
{
    alGuardarDesdeFicha() = std::move(f);
}

int ColumnasDeTab(const QString& tab, const FilaEntrada& fila)
{
    static const std::map<QString, int> tabla{
        {QStringLiteral("Palpaciones"), 2}, {QStringLiteral("Partos"), 23},     {QStringLiteral("Castraciones"), 1},
        {QStringLiteral("Ordeno"), 2},      {QStringLiteral("Leche"), 2},       {QStringLiteral("Peso"), 1},
        {QStringLiteral("Lana"), 1},        {QStringLiteral("CondicionCorporal"), 1},
        {QStringLiteral("MedicionUltrasonido"), 1}, {QStringLiteral("Secado"), 2}, {QStringLiteral("Preventiva"), 2},
        {QStringLiteral("Curativa"), 3},    {QStringLiteral("Mastitis"), 3}};
    if (tab == QLatin1String("Destetes"))
        return Val(fila.valor(4)) == 1 ? 4 : 2;
    const auto it = tabla.find(tab);
    return it == tabla.end() ? -1 : it->second;
}

void ValidaFila(FilaEntrada& fila, VariablesVentanaEntrada& vars, int columnas)
{
    bCancelar = false;
    const QString tab = fila.tab();
    ejecutar(QStringLiteral("ValidaFila"), [&](db::Connection& c) {
        bool seguir = true;
        if (tab == QLatin1String("Partos"))
            revisarParto(c, fila, vars);
        else if (tab == QLatin1String("Palpaciones"))
            palpacion(c, fila);
        else if (tab != QLatin1String("Castraciones"))
            seguir = revisarProduccion(c, fila);
        if (!seguir || bCancelar)
            return;
        if (tab != QLatin1String("Partos"))
            for (int col = 0; col <= columnas && col < fila.columnas(); ++col)
                if (EsVacio(fila.valor(col)) && fila.titulo(col) == QLatin1String("Observaciones"))
                    fila.setValor(col, QStringLiteral("Ninguna"));
        if (!fila.esNueva())
            return;  // a saved row committed again: its companions exist already
        if (tab == QLatin1String("Partos")) {
            guardarParto(c, fila, vars);
        } else if (tab != QLatin1String("Palpaciones") && tab != QLatin1String("Castraciones")) {
            guardarProduccion(c, fila);
        }
    });
    if (!bCancelar && tab == QLatin1String("Partos") && EstadoEntrada::bPartoDesdeFicha && alGuardarDesdeFicha())
        alGuardarDesdeFicha()(entero(fila.valor(1)));
}

bool AntesDeEliminarParto(FilaEntrada& fila)
{
    std::vector<long> crias;
    for (int k = 1; k <= 5; ++k)
        if (const long id = entero(fila.valor(4 * k)); id > 0)
            crias.push_back(id);
    if (crias.empty())
        return false;
    if (Dialogos::MsgBox(QStringLiteral("El parto tiene crías registradas. ¿Desea eliminar también sus fichas?"),
                         Dialogos::vbYesNo | Dialogos::vbExclamation)
        != Dialogos::vbYes)
        return true;
    try {
        auto c = basFunciones::ConexionFinca();
        db::Transaction t(c);
        for (long id : crias) {
            CAnimal animal;
            // The record reports its own failure; the birth then stays whole,
            // the newborns deleted so far with it.
            if (!animal.BorraAnimal(id, FarmHandles::database())) {
                Dialogos::MsgBox(QStringLiteral("No se eliminó el parto porque no se pudo eliminar la ficha de una de "
                                                "sus crías."),
                                 Dialogos::vbOKOnly | Dialogos::vbExclamation);
                return true;  // t rolls back
            }
        }
        t.commit();
    } catch (const db::Error& e) {
        ControlErrores::ManejoErrores(e.number, e.description, QStringLiteral("grdDatos_BeforeDelete"), kModulo);
        return true;
    }
    return false;
}

bool AntesDeActualizar(FilaEntrada& fila, VariablesVentanaEntrada& vars)
{
    const QString tab = fila.tab();
    if (tab == QLatin1String("Destetes")) {
        ejecutar(QStringLiteral("grdDatos_BeforeUpdate"), [&](db::Connection& c) {
            ValidaFila(fila, vars, ColumnasDeTab(tab, fila));
            if (!bCancelar)
                destete(c, fila);
        });
    } else {
        const int columnas = ColumnasDeTab(tab, fila);
        if (columnas >= 0)
            ValidaFila(fila, vars, columnas);
    }
    if (bCancelar) {
        bCancelar = false;
        return true;
    }
    if (auto d = Fecha(fila.valor(0)))
        vars.dFechaAnterior = *d;
    if (tab == QLatin1String("Destetes") && EsNumerico(fila.valor(2)))
        vars.iTipoDesteteAnterior = int(Val(fila.valor(2)));
    if (tab == QLatin1String("MedicionUltrasonido")) {
        vars.sCodigoTecnicoMuestra = fila.valor(5).toString();
        vars.sCodigoTecnicoInterpreta = fila.valor(6).toString();
    }
    fila.darFoco();
    return false;
}

}  // namespace GuardarEntrada
