// SQL functions, per-connection state and rows served from memory, as the
// program's own code defines them on a farm file.
#include "core/db/FunctionRegistry.h"
#include "core/db/MemoryTable.h"

#include "DbTestUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class RegistroFunciones : public ::testing::Test {
protected:
    void SetUp() override { c = dbtest::openFarm(dbtest::makeFarm()); }
    QString fila(const QString& sql) { return c->scalar(sql).toString(); }
    std::shared_ptr<db::Connection> c;
};

// Each argument read as stored, and each kind of result.
TEST_F(RegistroFunciones, UnaFuncionLeeSusArgumentosYDaSuResultado)
{
    c->defineFunction(u"Describir"_s, -1, [](const db::FunctionArgs& a, db::FunctionResult& r) {
        QString s;
        for (int i = 0; i < a.count(); ++i) {
            switch (a.cellType(i)) {
            case db::CellType::Null: s += u"N;"_s; break;
            case db::CellType::Integer: s += u"I%1;"_s.arg(a.int64(i)); break;
            case db::CellType::Real: s += u"R%1;"_s.arg(a.real(i)); break;
            case db::CellType::Text: s += u"T%1/%2;"_s.arg(a.text(i)).arg(a.bytes(i)); break;
            case db::CellType::Blob: s += u"B%1;"_s.arg(QString::fromLatin1(a.blob(i).toByteArray().toHex())); break;
            }
        }
        r.setText(s);
    });
    EXPECT_EQ(fila(u"SELECT Describir(NULL, 5, 2.5, 'Ñu', x'0AFF')"_s), u"N;I5;R2.5;TÑu/3;B0aff;"_s);
    EXPECT_EQ(fila(u"SELECT Describir(Nombre, Sexo) FROM Animales WHERE IDAnimal = 2"_s), u"TBruno/5;I0;"_s);

    c->defineFunction(u"Resultado"_s, 2, [](const db::FunctionArgs& a, db::FunctionResult& r) {
        switch (a.int32(1)) {
        case 0: r.setNull(); break;
        case 1: r.setInt64(a.int64(0) * 2); break;
        case 2: r.setReal(a.real(0) / 4); break;
        case 3: r.setUtf8(a.utf8(0)); break;
        case 4: r.setBlob(a.utf8(0)); break;
        case 5: r.setCell(a, 0); break;
        case 6: r.setError(u"Sin valor para %1"_s.arg(a.text(0))); break;
        case 7: throw db::Error(db::err::kTypeMismatch, u"Tipo equivocado"_s);
        default: throw std::runtime_error("roto");
        }
    });
    struct Caso {
        QString llamada;
        QString tipoYValor;
    };
    const Caso casos[] = {
        {u"Resultado(3, 0)"_s, u"null|NULL"_s},
        {u"Resultado(3, 1)"_s, u"integer|6"_s},
        {u"Resultado(3, 2)"_s, u"real|0.75"_s},
        {u"Resultado('año', 3)"_s, u"text|'año'"_s},
        {u"Resultado('ab', 4)"_s, u"blob|X'6162'"_s},
        {u"Resultado(x'00', 5)"_s, u"blob|X'00'"_s},
        {u"Resultado('7', 5)"_s, u"text|'7'"_s},  // as it came, not as a number
    };
    for (const Caso& k : casos)
        EXPECT_EQ(fila(u"SELECT typeof(%1) || '|' || quote(%1)"_s.arg(k.llamada)), k.tipoYValor) << k.llamada.toStdString();

    // A failure in the function fails the statement with its words.
    const struct {
        QString llamada;
        QString palabras;
    } fallos[] = {{u"Resultado('Aurora', 6)"_s, u"Sin valor para Aurora"_s},
                  {u"Resultado(1, 7)"_s, u"Tipo equivocado"_s},
                  {u"Resultado(1, 8)"_s, u"roto"_s}};
    for (const auto& f : fallos) {
        try {
            c->scalar(u"SELECT "_s + f.llamada);
            ADD_FAILURE() << "no error from " << f.llamada.toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description.contains(f.palabras)) << e.description.toStdString();
        }
    }
}

// The cell an argument gives outlives the call and binds back unchanged.
TEST_F(RegistroFunciones, UnaCeldaDeArgumentoSeGuarda)
{
    std::vector<db::Cell> vistas;
    c->defineFunction(u"Guardar"_s, 1, [&](const db::FunctionArgs& a, db::FunctionResult& r) {
        vistas.push_back(a.cell(0));
        r.setNull();
    }, false);
    c->scalar(u"SELECT count(Guardar(GuidAnimal)) FROM Animales"_s);
    ASSERT_EQ(vistas.size(), 3u);
    EXPECT_EQ(vistas[2].text(), u"{C3}"_s);
    auto st = c->prepare(u"SELECT IDAnimal FROM Animales WHERE GuidAnimal = ?"_s);
    st.bind(1, vistas[1]);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.int64(0), 2);
}

TEST_F(RegistroFunciones, UnaFuncionQuitadaYaNoSeConoce)
{
    c->defineFunction(u"Doble"_s, 1, [](const db::FunctionArgs& a, db::FunctionResult& r) { r.setInt64(2 * a.int64(0)); });
    c->defineFunction(u"Doble"_s, 2, [](const db::FunctionArgs& a, db::FunctionResult& r) { r.setInt64(a.int64(0) + a.int64(1)); });
    EXPECT_EQ(c->scalar(u"SELECT Doble(4)"_s).toInt(), 8);
    c->removeFunction(u"Doble"_s, 1);
    EXPECT_TRUE(c->syntaxError(u"SELECT Doble(4)"_s));
    EXPECT_EQ(c->scalar(u"SELECT Doble(4, 5)"_s).toInt(), 9);
    // Another connection on the file never had it.
    auto otra = dbtest::openFarm(c->path());
    EXPECT_TRUE(otra->syntaxError(u"SELECT Doble(4, 5)"_s));
}

// A set is defined on its first ask, and again only once the engine
// dropped one of its functions or its definition failed.
TEST_F(RegistroFunciones, UnConjuntoSeDefineUnaVezPorConexion)
{
    int veces = 0;
    bool falla = false;
    const auto definir = [&](db::FunctionSet& f) {
        ++veces;
        f.define(u"Uno"_s, 0, [](const db::FunctionArgs&, db::FunctionResult& r) { r.setInt64(1); });
        if (falla)
            throw db::makeError(db::err::kInvalidObject);
        f.define(u"Dos"_s, 0, [](const db::FunctionArgs&, db::FunctionResult& r) { r.setInt64(2); });
    };
    db::defineOnce(*c, "prueba.conjunto", definir);
    db::defineOnce(*c, "prueba.conjunto", definir);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(c->scalar(u"SELECT Uno() + Dos()"_s).toInt(), 3);

    // Another connection has its own.
    auto otra = dbtest::openFarm(c->path());
    db::defineOnce(*otra, "prueba.conjunto", definir);
    EXPECT_EQ(veces, 2);

    // One of them replaced by other code: the set is defined again.
    c->defineFunction(u"Dos"_s, 0, [](const db::FunctionArgs&, db::FunctionResult& r) { r.setInt64(20); });
    db::defineOnce(*c, "prueba.conjunto", definir);
    EXPECT_EQ(veces, 3);
    EXPECT_EQ(c->scalar(u"SELECT Dos()"_s).toInt(), 2);
    c->removeFunction(u"Uno"_s, 0);
    db::defineOnce(*c, "prueba.conjunto", definir);
    EXPECT_EQ(veces, 4);
    EXPECT_EQ(c->scalar(u"SELECT Uno()"_s).toInt(), 1);

    // A definition that raised is not marked: the next ask tries again.
    c->removeFunction(u"Uno"_s, 0);
    falla = true;
    EXPECT_THROW(db::defineOnce(*c, "prueba.conjunto", definir), db::Error);
    falla = false;
    db::defineOnce(*c, "prueba.conjunto", definir);
    EXPECT_EQ(veces, 6);
    db::defineOnce(*c, "prueba.conjunto", definir);
    EXPECT_EQ(veces, 6);
}

struct Estado {
    int veces = 0;
    bool* soltado = nullptr;
    ~Estado()
    {
        if (soltado)
            *soltado = true;
    }
};

TEST_F(RegistroFunciones, CadaConexionTieneSuEstado)
{
    auto otra = dbtest::openFarm(c->path());
    ++c->state<Estado>("prueba").veces;
    ++c->state<Estado>("prueba").veces;
    ++otra->state<Estado>("prueba").veces;
    EXPECT_EQ(c->state<Estado>("prueba").veces, 2);
    EXPECT_EQ(otra->state<Estado>("prueba").veces, 1);
    EXPECT_THROW(c->state<int>("prueba"), std::logic_error);

    // What a function reads lives as long as the function.
    Estado& e = c->state<Estado>("prueba");
    bool soltado = false;
    e.soltado = &soltado;
    c->defineFunction(u"Veces"_s, 0, [&e](const db::FunctionArgs&, db::FunctionResult& r) { r.setInt64(e.veces); });
    EXPECT_EQ(c->scalar(u"SELECT Veces()"_s).toInt(), 2);
    c->close();
    EXPECT_TRUE(soltado);
    EXPECT_DB_ERROR(c->state<Estado>("prueba"), db::err::kInvalidObject);
}

// Rows in memory: each row's number at twice its place, and a name.
class Numeros : public db::MemoryRows {
public:
    explicit Numeros(size_t n, bool* soltadas = nullptr) : n_(n), soltadas_(soltadas) {}
    ~Numeros() override
    {
        if (soltadas_)
            *soltadas_ = true;
    }
    QByteArray declaration() const override { return "CREATE TABLE x(Numero INTEGER, Nombre TEXT)"; }
    size_t rowCount() const override { return n_; }
    void cell(size_t row, int column, db::FunctionResult& out) const override
    {
        if (column == 0)
            out.setInt64(qint64(row) * 2);
        else if (row % 3 == 0)
            out.setNull();
        else
            out.lendUtf8(kNombres[row % 3], -1);
    }

private:
    static constexpr const char* kNombres[3] = {"", "uno", "dos"};
    size_t n_;
    bool* soltadas_;
};

TEST_F(RegistroFunciones, FilasEnMemoriaServidasComoTabla)
{
    const QString modulo = db::memoryTableModule(*c);
    bool soltadas = false;
    db::serveMemoryRows(*c, u"Servidas"_s, std::make_shared<Numeros>(5, &soltadas));
    c->execute(u"CREATE VIRTUAL TABLE temp.Servidas USING %1"_s.arg(modulo));
    EXPECT_EQ(fila(u"SELECT group_concat(Numero || ':' || ifnull(Nombre, '-'), ' ') FROM"
                   " (SELECT * FROM temp.Servidas ORDER BY rowid)"_s),
              u"0:- 2:uno 4:dos 6:- 8:uno"_s);
    EXPECT_EQ(fila(u"SELECT count(*) FROM temp.Servidas s JOIN Animales a ON a.IDAnimal * 2 = s.Numero"_s), u"3"_s);

    // Served again: the same table reads the new rows; the old ones go.
    db::serveMemoryRows(*c, u"Servidas"_s, std::make_shared<Numeros>(2));
    EXPECT_TRUE(soltadas);
    EXPECT_EQ(fila(u"SELECT count(*) FROM temp.Servidas"_s), u"2"_s);

    // Forgotten, the table is left without rows: reading it fails.
    db::forgetMemoryRows(*c, u"Servidas"_s);
    EXPECT_THROW(c->scalar(u"SELECT count(*) FROM temp.Servidas"_s), db::Error);
    c->execute(u"DROP TABLE temp.Servidas"_s);
    // A table whose rows were never served is refused.
    EXPECT_THROW(c->execute(u"CREATE VIRTUAL TABLE temp.Otra USING %1"_s.arg(modulo)), db::Error);
}

}  // namespace
