#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// JSON as the synchronisation and web services send it, read into values that
// keep what the callers rely on: object members in the order of the text,
// looked up case-sensitively; arrays as collections numbered from 1; numbers
// as doubles; null distinct from a missing member.
//
// Objects and arrays are shared by reference when a JsonValue is copied, like
// the dictionaries and collections they stand for; copy explicitly with
// JsonValue::clonar() when an independent tree is needed.
namespace JSON {

class JsonDict;
class JsonColeccion;

class JsonValue {
public:
    enum class Tipo { Vacio, Null, Booleano, Numero, Texto, Objeto, Arreglo };

    JsonValue() = default;  // Vacio: a member or item that is not there
    static JsonValue null();
    JsonValue(bool b);
    JsonValue(double d);
    JsonValue(int i) : JsonValue(double(i)) {}
    JsonValue(const QString& s);
    JsonValue(const char* s) : JsonValue(QString::fromUtf8(s)) {}
    JsonValue(std::shared_ptr<JsonDict> o);
    JsonValue(std::shared_ptr<JsonColeccion> a);

    Tipo tipo() const { return m_tipo; }
    bool esVacio() const { return m_tipo == Tipo::Vacio; }
    bool esNull() const { return m_tipo == Tipo::Null; }
    bool esBooleano() const { return m_tipo == Tipo::Booleano; }
    bool esNumero() const { return m_tipo == Tipo::Numero; }
    bool esTexto() const { return m_tipo == Tipo::Texto; }
    bool esObjeto() const { return m_tipo == Tipo::Objeto; }
    bool esArreglo() const { return m_tipo == Tipo::Arreglo; }

    bool aBool() const;                      // false unless a true Boolean or a non-zero number
    double aDouble(double siNo = 0.0) const; // numbers; numeric texts; Booleans -1/0
    QString aTexto() const;                  // texts as they are; numbers and Booleans as text; else ""

    // nullptr when this is no object / array.
    const JsonDict* objeto() const { return m_objeto.get(); }
    JsonDict* objeto() { return m_objeto.get(); }
    const JsonColeccion* arreglo() const { return m_arreglo.get(); }
    JsonColeccion* arreglo() { return m_arreglo.get(); }

    // A member of an object (Vacio when missing or not an object), an item of
    // an array from 1 (Vacio when out of range or not an array).
    const JsonValue& operator[](const QString& clave) const;
    const JsonValue& operator[](const char* clave) const { return (*this)[QString::fromUtf8(clave)]; }
    const JsonValue& item(int indice1) const;

    QVariant aVariant() const;  // Null -> QVariant(), objects/arrays -> QVariantMap/List
    JsonValue clonar() const;

    // Compact JSON text of this value (members in order, texts escaped).
    QString serializar() const;

private:
    Tipo m_tipo = Tipo::Vacio;
    bool m_bool = false;
    double m_numero = 0.0;
    QString m_texto;
    std::shared_ptr<JsonDict> m_objeto;
    std::shared_ptr<JsonColeccion> m_arreglo;
};

// Members in the order of the text; case-sensitive keys. A hash of each key's
// place keeps look-up constant, so reading a whole table stays linear.
class JsonDict {
public:
    int count() const { return int(m_miembros.size()); }
    bool contiene(const QString& clave) const { return indice(clave) >= 0; }
    const JsonValue& item(const QString& clave) const;  // Vacio when missing
    // Adds a member, or replaces the value of an existing one in its place.
    void asignar(const QString& clave, JsonValue valor);
    bool quitar(const QString& clave);
    QStringList claves() const;
    const std::vector<std::pair<QString, JsonValue>>& miembros() const { return m_miembros; }

private:
    int indice(const QString& clave) const;
    std::vector<std::pair<QString, JsonValue>> m_miembros;
    QHash<QString, int> m_indice;  // key -> its place in m_miembros
};

// Items numbered from 1, as the callers count them.
class JsonColeccion {
public:
    int count() const { return int(m_items.size()); }
    const JsonValue& item(int indice1) const;  // Vacio when out of range
    void agregar(JsonValue v) { m_items.push_back(std::move(v)); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<JsonValue> m_items;
};

// Deeper nesting than this is refused as malformed.
constexpr int kProfundidadMaxima = 256;

// Parses a text whose first character after blanks is "[": one item per
// element. Anything else gives nothing and the error "Invalid JSON". A
// malformed element ends the parse: the collection holds the items before it
// and UltimoError() says where it stopped. Never throws.
std::optional<JsonColeccion> ParsearJson(const QString& texto);

// Parses the object that starts at the 1-based position (after blanks) and
// leaves the position after its closing brace. When no "{" is there: the error
// "Invalid Object at position N" and an empty dictionary. A member that fails
// ends the object with the error recorded. Never throws.
JsonDict ParsearObjetoJson(const QString& texto, int& posicion);

// The error text of the last parse on this thread, "" after a clean one.
QString UltimoError();

// A text in double quotes with JSON escapes.
QString EscaparTexto(const QString& s);
// The same appended to `r`, for a body written in one growing text.
void AnexarEscapado(QString& r, QStringView s);

}  // namespace JSON
