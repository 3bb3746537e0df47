#pragma once
// The report tests' farm: the clock at 1 May 2024, a fresh report state, and
// animals, calvings, exits, groups and paddocks laid down with plain
// statements as the program leaves them (a newborn comes into the farm on
// its birth day; every female has her placeholder calving row).

#include "support/FincaPrueba.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "reports/TablaIndicadores.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace informes {

inline void limpiarEstado() { ParametrosInforme::actual() = ParametrosInforme{}; }

// The lines a page writer appends to an empty page.
template <class Escritor>
QStringList escrito(Escritor&& escribir)
{
    QStringList l;
    escribir(l);
    return l;
}

// The page at `ruta`, or an empty text when there is none.
inline QString leerPagina(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A run left at the central handler: its page is there, head and header
// with no indicator row, and closed.
inline bool esPaginaSinTabla(const QString& pagina)
{
    return pagina.contains(QStringLiteral("<TH  width='50%' align='right'>Fecha de período :</TH>")) &&
           !pagina.contains(QStringLiteral("id='Fila")) && !pagina.contains(QStringLiteral("<H2>"), Qt::CaseInsensitive) &&
           pagina.endsWith(QStringLiteral("</TABLE>\r\n</BODY>\r\n</HTML>\r\n"));
}

// While it lives the central handler's box is answered from a queue and its
// reports are heard as "number procedure", without the log rows and the
// silent end of a run it was told to leave.
struct ManejadorEscuchado {
    ManejadorEscuchado()
    {
        ControlErrores::setObservador([this](long numero, const QString& procedimiento, const QString&) {
            if (numero != ControlErrores::Err::Registro && numero != ControlErrores::Err::SinRegistroActual)
                avisos << QStringLiteral("%1 %2").arg(numero).arg(procedimiento);
        });
    }
    ~ManejadorEscuchado() { ControlErrores::setObservador(nullptr); }
    ManejadorEscuchado(const ManejadorEscuchado&) = delete;
    ManejadorEscuchado& operator=(const ManejadorEscuchado&) = delete;
    void responder(int respuesta, int veces = 1)
    {
        for (int i = 0; i < veces; ++i)
            dialogos.encolarRespuesta(respuesta);
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    QStringList avisos;
};

struct Animal {
    const char* nombre;
    QVariant sexo;  // -1 female, 0 male, null unknown
    QDate nacimiento;
    QDate ingreso = {};   // the day it came into the farm; invalid: its birth
    QDate destete = {};
    QVariant rep = {};    // null: the template's default (0)
};

class FincaInformes : public fincaprueba::FincaTest {
protected:
    explicit FincaInformes(const QDateTime& reloj = QDateTime(QDate(2024, 5, 1), QTime(9, 0)))
        : FincaTest({reloj, limpiarEstado})
    {
    }

    qint64 sql(const QString& s, const QVariantList& p = {}) { return finca->ejecutar(s, p); }
    QVariant uno(const QString& s, const QVariantList& p = {}) { return finca->escalar(s, p); }

    qint32 animal(const Animal& a)
    {
        sql(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, FechaDestete, Presente, Vivo) "
                           "VALUES (?, ?, ?, ?, ?, -1, -1)"),
            {QString::fromUtf8(a.nombre), a.sexo, a.nacimiento,
             a.ingreso.isValid() ? a.ingreso : a.nacimiento, a.destete.isValid() ? QVariant(a.destete) : QVariant()});
        const qint32 id = uno(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        if (a.rep.isValid())
            sql(QStringLiteral("UPDATE Animales SET Rep = ? WHERE IDAnimal = ?"), {a.rep, id});
        if (a.sexo.isValid() && !a.sexo.isNull() && a.sexo.toInt() != 0)
            sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (?, 0, 0)"), {id});
        return id;
    }
    void parto(qint32 id, int numero, const QVariant& fecha)
    {
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 0)"), {id, numero, fecha});
    }
    void salida(qint32 id, const QDate& fecha, int motivo)
    {
        sql(QStringLiteral("UPDATE Animales SET FechaDeSalida = ?, Presente = 0 WHERE IDAnimal = ?"), {fecha, id});
        sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, ?, ?)"), {id, fecha, motivo});
    }
    qint32 grupo(const QString& descripcion)
    {
        sql(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES (?)"), {descripcion});
        return uno(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    void enGrupo(qint32 animal, qint32 grupo, const QDate& entrada, const QDate& salida = {})
    {
        sql(QStringLiteral("INSERT INTO Grupos (IDAnimal, IDGrupo, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)"),
            {animal, grupo, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    }
    void criterio(const QString& subsistema, const QString& item, const QString& valor, int tipo = 1)
    {
        sql(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, "
                           "Valor TEXT (255))"));
        sql(QStringLiteral("INSERT INTO Filtro (Subsistema, Item, Tipo, Valor) VALUES (?, ?, ?, ?)"),
            {subsistema, item, tipo, valor});
    }
    static ParametrosInforme& estado() { return ParametrosInforme::actual(); }
    static void periodo(const QDate& final, int periodos, const QString& unidad = QStringLiteral("m"), int periodicidad = 1)
    {
        estado().FechaFinalInforme = final;
        estado().NumeroPeriodos = periodos;
        estado().UnidadPeriodo = unidad;
        estado().Periodicidad = periodicidad;
    }
};

}  // namespace informes
