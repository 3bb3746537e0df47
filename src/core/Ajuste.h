#pragma once

#include <QString>

// A setting's entry: what names it in a store and how its value is stored.
// The entries themselves are in CatalogoAjustes.h; code that only takes an
// entry includes this, so that adding a key rebuilds only the code that
// names one.
namespace ajustes {

enum class Almacen { Finca, Programa, Sesion, Registro };

// The value's stored form.
enum class Forma {
    Texto,
    Numero,    // decimal point or comma
    Entero,
    SiNo,      // "SI" on, anything else off
    UnoCero,   // "1" on, "0" off
    Booleano,  // true/false, SI/NO, 1/-1/0
    Fecha,     // yyyy-MM-dd or dd/MM/yyyy
};

struct Ajuste {
    Almacen almacen;
    const char* grupo;  // the section or registry key; "" elsewhere
    const char* clave;  // as stored; "%1" marks a pattern's variable part
    Forma forma;
    // What a fresh template farm or program folder reads through the
    // accessor ("" nothing); null where only the installed defaults file
    // holds it (a value this code does not repeat).
    const char* porDefecto;

    bool patron() const;
    QString nombre() const;                      // a fixed key
    QString nombre(const QString& parte) const;  // a pattern's key for one part
    QString seccion() const { return QString::fromLatin1(grupo); }
    QString defecto() const { return porDefecto ? QString::fromUtf8(porDefecto) : QString(); }
};

}  // namespace ajustes
