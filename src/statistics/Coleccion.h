#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "statistics/Error.h"

// The keyed, ordered collection that Veskarol and Veskcalc pass to each
// other. Both sides compile this same header (it is header-only on purpose:
// nothing of it has to be exported from the library), and the interface
// version in IAnova.h changes whenever its layout does.
//
// Items are addressed by position from 1 to Count(); Add() appends at the
// end; an item may carry a key, unique within the collection and looked up
// without regard to letter case ("GLT" finds "glT", "SERIEÑANDÚ" finds
// "SerieÑandú"). An item is a double, a 32-bit integer or another
// collection, held by value: copying a collection copies its series.
namespace veskcalc {

class Coleccion;

class Elemento {
public:
    Elemento(double valor) : valor_(valor) {}
    Elemento(std::int32_t valor) : valor_(valor) {}
    Elemento(Coleccion coleccion);
    Elemento(const Elemento& otro);
    Elemento(Elemento&& otro) noexcept;
    Elemento& operator=(const Elemento& otro);
    Elemento& operator=(Elemento&& otro) noexcept;
    ~Elemento();

    bool esNumero() const noexcept { return !esColeccion(); }
    bool esEntero() const noexcept { return std::holds_alternative<std::int32_t>(valor_); }
    bool esColeccion() const noexcept
    {
        return std::holds_alternative<std::unique_ptr<Coleccion>>(valor_);
    }

    // The value as a double (integers widen). Fails on a collection.
    double numero() const
    {
        if (const double* d = std::get_if<double>(&valor_))
            return *d;
        if (const std::int32_t* i = std::get_if<std::int32_t>(&valor_))
            return *i;
        throw Error(CodigoError::TipoNoValido, "El elemento no es un número.");
    }

    // The value as a 32-bit integer; a double is accepted only when it holds
    // a whole number in range.
    std::int32_t entero() const
    {
        if (const std::int32_t* i = std::get_if<std::int32_t>(&valor_))
            return *i;
        const double d = numero();
        if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != static_cast<double>(static_cast<std::int64_t>(d)))
            throw Error(CodigoError::TipoNoValido, "El elemento no es un número entero.");
        return static_cast<std::int32_t>(d);
    }

    const Coleccion& coleccion() const;
    Coleccion& coleccion();

private:
    std::variant<double, std::int32_t, std::unique_ptr<Coleccion>> valor_;
};

class Coleccion {
public:
    Coleccion() = default;
    Coleccion(std::initializer_list<double> valores)
    {
        elementos_.reserve(valores.size());
        for (double v : valores)
            Add(v);
    }

    int Count() const noexcept { return static_cast<int>(elementos_.size()); }

    // Appends an item; an empty key means no key. Fails when the key is
    // already there, leaving the collection as it was.
    void Add(Elemento elemento, std::string_view clave = {})
    {
        if (!clave.empty()) {
            std::string plegada = plegar(clave);
            if (indice_.count(plegada))
                throw Error(CodigoError::ClaveDuplicada,
                            "La clave «" + std::string(clave) + "» ya existe en la colección.");
            indice_.emplace(std::move(plegada), Count());
        }
        elementos_.push_back(std::move(elemento));
        claves_.emplace_back(clave);
    }

    const Elemento& Item(int posicion) const { return elementos_[indiceDe(posicion)]; }
    Elemento& Item(int posicion) { return elementos_[indiceDe(posicion)]; }
    const Elemento& Item(std::string_view clave) const { return elementos_[indiceDe(clave)]; }
    Elemento& Item(std::string_view clave) { return elementos_[indiceDe(clave)]; }

    bool Contains(std::string_view clave) const { return indice_.count(plegar(clave)) > 0; }

    // The key of the item at a position, as it was given ("" for none).
    const std::string& Key(int posicion) const { return claves_[indiceDe(posicion)]; }

    double Numero(int posicion) const { return Item(posicion).numero(); }
    double Numero(std::string_view clave) const { return Item(clave).numero(); }

    // Key comparison folds ASCII letters and the accented letters of
    // Latin-1 (UTF-8), which covers Spanish group names.
    static std::string plegar(std::string_view clave)
    {
        std::string r(clave);
        for (std::size_t i = 0; i < r.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(r[i]);
            if (c >= 'A' && c <= 'Z') {
                r[i] = static_cast<char>(c + ('a' - 'A'));
            } else if (c == 0xC3 && i + 1 < r.size()) {
                unsigned char d = static_cast<unsigned char>(r[i + 1]);
                if (d >= 0x80 && d <= 0x9E && d != 0x97)  // À..Þ but ×
                    r[i + 1] = static_cast<char>(d + 0x20);
                ++i;
            }
        }
        return r;
    }

private:
    std::size_t indiceDe(int posicion) const
    {
        if (posicion < 1 || posicion > Count())
            throw Error(CodigoError::ElementoInexistente,
                        "No hay ningún elemento en la posición " + std::to_string(posicion) +
                            " de la colección (tiene " + std::to_string(Count()) + ").");
        return static_cast<std::size_t>(posicion - 1);
    }

    std::size_t indiceDe(std::string_view clave) const
    {
        auto it = indice_.find(plegar(clave));
        if (it == indice_.end())
            throw Error(CodigoError::ElementoInexistente,
                        "No hay ningún elemento con la clave «" + std::string(clave) +
                            "» en la colección.");
        return static_cast<std::size_t>(it->second);
    }

    std::vector<Elemento> elementos_;
    std::vector<std::string> claves_;               // as given, by position
    std::map<std::string, int, std::less<>> indice_;  // folded key -> position - 1
};

inline Elemento::Elemento(Coleccion coleccion)
    : valor_(std::make_unique<Coleccion>(std::move(coleccion))) {}

inline Elemento::Elemento(const Elemento& otro)
{
    if (otro.esColeccion())
        valor_ = std::make_unique<Coleccion>(otro.coleccion());
    else if (otro.esEntero())
        valor_ = std::get<std::int32_t>(otro.valor_);
    else
        valor_ = std::get<double>(otro.valor_);
}

inline Elemento::Elemento(Elemento&& otro) noexcept = default;

inline Elemento& Elemento::operator=(const Elemento& otro)
{
    if (this != &otro)
        *this = Elemento(otro);
    return *this;
}

inline Elemento& Elemento::operator=(Elemento&& otro) noexcept = default;

inline Elemento::~Elemento() = default;

inline const Coleccion& Elemento::coleccion() const
{
    if (const auto* c = std::get_if<std::unique_ptr<Coleccion>>(&valor_))
        return **c;
    throw Error(CodigoError::TipoNoValido, "El elemento no es una serie de valores.");
}

inline Coleccion& Elemento::coleccion()
{
    if (auto* c = std::get_if<std::unique_ptr<Coleccion>>(&valor_))
        return **c;
    throw Error(CodigoError::TipoNoValido, "El elemento no es una serie de valores.");
}

}  // namespace veskcalc
