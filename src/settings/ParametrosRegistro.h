#pragma once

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

    // Prefijo rows by prefix: IDRaza, Prefijo, Modificado.
    static std::shared_ptr<adodb::Recordset> AbrirPrefijos();
    // Anno rows by year: Anno, Letra, Modificado.
    static std::shared_ptr<adodb::Recordset> AbrirAnnos();
    // Every breed: IDRaza, Nombre, NombreCorto, Modificado.
    static std::shared_ptr<adodb::Recordset> AbrirRazas();
    // (IDRaza, Nombre) by name.
    static QList<QPair<qint64, QString>> Razas();
    // Why the breed cannot be deleted ("" when it can): animals of that
    // breed, or a registry prefix for it.
    static QString RazaEnUso(const QVariant& idRaza);
};
