#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
struct ParametrosInforme;

// The criteria of a sire report: the animals picked by sire, dam, group,
// identification, sex, calving number and paddock. Filtro is recreated on
// opening; every check writes or removes its row at once through basReportes,
// and the calving-number bounds are written on Accept. The list's checks
// always equal the stored rows: a failed write leaves the check as it was.
class FiltroReproductor {
public:
    struct Entrada {
        QString texto;
        qint32 id = 0;  // IDAnimal in the identification list
        bool marcada = false;
    };
    enum CajaParto { kMayor = 0, kMenor = 1, kIgual = 2 };

    FiltroReproductor(db::Connection& c, const ParametrosInforme& p);

    // Recreates Filtro and selects the first subsystem. False after a failure.
    bool Abrir();

    static QStringList Subsistemas();  // captions
    static QString ClaveSubsistema(int indice);
    QStringList Criterios() const;     // captions of the selected subsystem
    QString ClaveCriterio() const;     // Item written for the selected criterion
    int subsistema() const { return m_subsistema; }
    int criterio() const { return m_criterio; }
    bool MuestraNumeroParto() const { return ClaveSubsistema(m_subsistema) == u"Reproduccion"; }

    void SeleccionarSubsistema(int indice);
    void SeleccionarCriterio(int indice);

    // The list: position 0 is the all-entry, the rest in alphabetical order.
    const QList<Entrada>& Lista() const { return m_lista; }
    // The user sets the entry at `fila` to `marcada`. False when a write failed.
    bool Marcar(int fila, bool marcada);

    // A calving-number box changed. False when its text is neither blank nor
    // a number (the box keeps it and takes the focus back).
    bool CambiarNumeroParto(int caja, const QString& texto);
    const QString& NumeroParto(int caja) const { return m_parto[caja]; }

    // Writes the calving-number rows; bInformes True. False after a failure.
    bool Aceptar();
    void Cancelar() { bInformes = false; }

    bool bInformes = false;

private:
    void cargarLista();
    void seleccionadosLista();
    QString item() const { return ClaveCriterio(); }

    db::Connection& m_c;
    const ParametrosInforme& m_p;
    int m_subsistema = 0;
    int m_criterio = 0;
    QList<Entrada> m_lista;
    bool m_listaCargada = false;  // the list checked from Filtro: clicks count
    QString m_parto[3];
};
