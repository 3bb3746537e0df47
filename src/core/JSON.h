#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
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

// The items of one JSON array read from its text as the text arrives, a
// piece at a time, for an array too large to hold: the items and the error
// are those ParsearJson gives for the whole text, while no more is held than
// the item being read and a piece of the text. Leaves UltimoError() alone.
class LectorArreglo {
public:
    // Up to `n` bytes of the UTF-8 text at `destino`: how many, 0 at its
    // end, -1 when it broke off.
    using Fuente = std::function<qint64(char* destino, qint64 n)>;

    explicit LectorArreglo(Fuente fuente, qint64 bytesPorLectura = 65536);

    // The next item: false after the last one, or at an error. An item the
    // text goes on wrongly after is given first, as ParsearJson keeps it.
    bool Siguiente(JsonValue& item);
    // Empty after a clean end; else what ParsearJson says of the text, or
    // "Incomplete JSON at position N" when the source broke off.
    const QString& Error() const { return m_error; }
    qint64 Leidos() const { return m_leidos; }

private:
    bool leerMas();
    bool hastaNoBlanco();  // false at the end of the text
    bool hastaDelimitador();  // false when the text ended first
    bool fallar(const QString& error);

    Fuente m_fuente;
    qint64 m_bytesPorLectura;
    QByteArray m_bytes;      // a piece read; an unfinished character waits at its end
    qsizetype m_incompletos = 0;
    QString m_texto;         // what is read and not yet consumed, from m_pos
    int m_pos = 0;
    qint64 m_base = 0;       // characters dropped before m_texto
    // The look for the end of the item at m_pos.
    int m_explorado = 0;
    int m_profundidad = 0;
    bool m_enTexto = false, m_escape = false;
    enum class Paso { Inicio, Item, Cierre, Fin } m_paso = Paso::Inicio;
    bool m_finFuente = false, m_rota = false;
    QString m_error, m_errorPendiente;
    qint64 m_leidos = 0;
};

// A text in double quotes with JSON escapes.
QString EscaparTexto(const QString& s);
// The same appended to `r`, for a body written in one growing text.
void AnexarEscapado(QString& r, QStringView s);

}  // namespace JSON
