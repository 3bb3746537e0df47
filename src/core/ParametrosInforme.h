#pragma once

#include <QDate>
#include <QString>

#include <array>

// The report engine state, program-wide: the report dialogs write it, the
// report engine, its computers and their criteria dialogs read it. It lives
// for the whole run, so a report keeps the title and period of the one
// before it until a dialog sets them again.
struct ParametrosInforme {
    // The report period: NumeroPeriodos periods of Periodicidad units of
    // UnidadPeriodo ("d", "ww", "m", "yyyy") ending on FechaFinalInforme.
    QDate FechaFinalInforme;
    QDate FechaInicialInforme;   // the interval of the genetics, sire and births dialogs
    QString UnidadPeriodo;
    int Periodicidad = 0;
    int NumeroPeriodos = 0;
    QString TituloInforme;       // the criteria wizard's title; empty otherwise
    int TipoInforme = 0;         // the report family the ribbon set before the command
    bool VerFiltro = false;      // the report runs on the criteria of the filter dialog
    int PartoDesde = 0;          // the first calving number of the births criteria dialog

    // The period being computed and the dates of every column (1..12).
    QDate FechaInicioPeriodo;
    QDate FechaFinPeriodo;
    int ColumnaPeriodo = 0;
    std::array<QDate, 13> FechasDesde{};
    std::array<QDate, 13> FechasHasta{};
    bool FiltroPorParto = false;     // calving windows in force (TempParto)
    bool SeleccionDinamica = false;  // the period's animals are IncluidosDinamicos'

    // Category age limits in months (Categorias 1 to 6), loaded once per run.
    int EdadLactanteHembra = 0;
    int EdadLactanteMacho = 0;
    int EdadCrecimientoIHembra = 0;
    int EdadCrecimientoIMacho = 0;
    int EdadCrecimientoIIHembra = 0;
    int EdadCrecimientoIIMacho = 0;

    // The sire and breed-purity reports' breed criteria.
    qint16 IDRazaPrincipal = 0;
    QString CondicionRazaPrincipal;
    QString ListaRazasSecundarias;
    QString CondicionRazasSecundarias;

    static ParametrosInforme& actual();

    // `fecha` moved by n units ("d" days, "ww" weeks, "m" months, "q"
    // quarters, "yyyy" years; any case). Months and years keep the day or
    // take the target month's last day.
    static QDate MoverFecha(const QDate& fecha, const QString& unidad, qint64 n);
    // Period p (0 = the latest) ends on FechaFinalInforme moved back p
    // periods and starts the day after it moved back p + 1 periods, both
    // from FechaFinalInforme directly.
    QDate FinPeriodo(int p) const;
    QDate InicioPeriodo(int p) const;
    // The first day of the whole report period (the day after
    // NumeroPeriodos periods before FechaFinalInforme).
    QDate InicioInforme() const;
};
