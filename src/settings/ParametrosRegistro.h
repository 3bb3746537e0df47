#pragma once

#include "core/PropietarioFilas.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

namespace adodb {
class Recordset;
}

// What the breed registry's naming rule needs: the switch "ponerPrefijos",
// the prefix of each breed (Prefijo), the letter of each year (Anno), and
// the breeds themselves (Razas).
class ParametrosRegistro {
public:
    // "1" or "0" as stored; null for no row or any other value.
    static QVariant PonerPrefijos();
    static bool GuardarPonerPrefijos(bool poner);

    // The grids' recordsets, each with its table's owner below: Prefijo rows
    // by prefix (IDRaza, Prefijo, Modificado), Anno rows by year (Anno,
    // Letra, Modificado), every breed (IDRaza, Nombre, NombreCorto,
    // Modificado).
    static std::shared_ptr<adodb::Recordset> AbrirPrefijos();
    static std::shared_ptr<adodb::Recordset> AbrirAnnos();
    static std::shared_ptr<adodb::Recordset> AbrirRazas();

    // The owners of the registry's tables. Prefijo is written as typed.
    static std::shared_ptr<PropietarioFilas> FilasPrefijo();
    // Anno is not synchronised: its owner stamps Modificado itself.
    class FilasAnno : public PropietarioFilas {
    public:
        FilasAnno();
        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
    // A breed still named by an animal or a prefix is not deleted (RazaEnUso).
    class FilasRazas : public PropietarioFilas {
    public:
        FilasRazas();

    protected:
        void ComprobarEliminar(db::Connection& c, qint64 fila) override;
    };
    // (IDRaza, Nombre) by name.
    static QList<QPair<qint64, QString>> Razas();
    // Why the breed cannot be deleted ("" when it can): animals of that
    // breed, or a registry prefix for it.
    static QString RazaEnUso(db::Connection& c, const QVariant& idRaza);
};
