#include "FincaListados.h"

#include "core/db/Connection.h"
#include "listings/fast/ArenaValores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace basListados;

namespace {

class ArenaValoresTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        // Every storage class, the empty text and blob apart from null, a
        // text with a zero inside, numbers of both kinds that tie, and a text
        // longer than the arena's first piece.
        finca->ejecutar(QStringLiteral("CREATE TABLE Valores (x)"));
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Valores VALUES (NULL), (42), (-7), (2.5), (2.0), (2), ('texto'), (''), ('a' || char(0) || 'z'), "
            "(x'00ff'), (x''), ('B'), ('b'), (x'62'), (-0.5), (replace(hex(zeroblob(6000)), '00', 'ab'))"));
        finca->ejecutar(QStringLiteral("CREATE TABLE Copia (x)"));
    }

    db::Connection& c() { return *finca->conexion(); }

    // Valores's rows in rowid order, read into `arena`.
    std::vector<ValorLeido> leer(ArenaValores& arena)
    {
        std::vector<ValorLeido> r;
        db::Statement st = c().prepare(QStringLiteral("SELECT x FROM Valores ORDER BY rowid"));
        while (st.next())
            r.push_back(arena.leer(st, 0));
        return r;
    }

    // Each value's storage class and its quoted form.
    QStringList comoSeGuardo(const QString& tabla)
    {
        return fincaprueba::filasConTipos(c(), QStringLiteral("SELECT typeof(x), quote(x) FROM %1 ORDER BY rowid").arg(tabla));
    }

    // The values written to Copia in one statement of many rows, each lent
    // or bound; `antes` runs between the binds and the statement's run.
    void escribir(const ArenaValores& arena, const std::vector<ValorLeido>& valores, bool prestar,
                  const std::function<void()>& antes = {})
    {
        c().execute(QStringLiteral("DELETE FROM Copia"));
        QString sql = QStringLiteral("INSERT INTO Copia (x) VALUES ");
        for (size_t i = 0; i < valores.size(); ++i)
            sql += (i ? QStringLiteral(", (?%1)") : QStringLiteral("(?%1)")).arg(i + 1);
        db::Statement st = c().prepare(sql);
        for (size_t i = 0; i < valores.size(); ++i) {
            if (prestar)
                arena.prestar(st, int(i) + 1, valores[i]);
            else
                arena.ligar(st, int(i) + 1, valores[i]);
        }
        if (antes)
            antes();
        st.run();
    }
};

// Bound or lent, every value goes back as the engine stored it: its class
// and its bytes, the empty text and blob no null, the text with a zero
// inside whole (and told as such), each text followed by a zero in place.
TEST_F(ArenaValoresTest, SeLigaComoSeGuardo)
{
    ArenaValores arena;
    const std::vector<ValorLeido> valores = leer(arena);
    for (const bool prestar : {false, true}) {
        SCOPED_TRACE(prestar ? "lent" : "bound");
        escribir(arena, valores, prestar);
        EXPECT_EQ(comoSeGuardo(QStringLiteral("Copia")), comoSeGuardo(QStringLiteral("Valores")));
    }
    for (const ValorLeido& v : valores) {
        EXPECT_EQ(v.conCero, v.tipo == kTipoTexto && v.largo == 3 && arena.ver(v) == std::string_view("a\0z", 3));
        if (v.tipo == kTipoTexto) {
            EXPECT_EQ(arena.datos(v)[v.largo], '\0');
        }
    }
}

// Lent bytes stay where they are while the arena grows by many pieces
// before the statement runs; a value's place never moves.
TEST_F(ArenaValoresTest, LoPrestadoSigueValidoAlCrecer)
{
    ArenaValores arena;
    const std::vector<ValorLeido> valores = leer(arena);
    std::vector<const char*> lugares;
    for (const ValorLeido& v : valores)
        lugares.push_back(v.conBytes() ? arena.datos(v) : nullptr);
    escribir(arena, valores, true, [&] {
        const std::string relleno(100000, 'r');
        for (int i = 0; i < 200; ++i)  // some 20 MB, well past the first pieces
            arena.texto(QByteArrayView(relleno.data(), qsizetype(relleno.size())));
        for (const ValorLeido& v : valores)
            arena.copiar(arena, v);
    });
    EXPECT_EQ(comoSeGuardo(QStringLiteral("Copia")), comoSeGuardo(QStringLiteral("Valores")));
    for (size_t i = 0; i < valores.size(); ++i)
        if (valores[i].conBytes()) {
            EXPECT_EQ(arena.datos(valores[i]), lugares[i]) << i;
        }
}

// Arenas joined (their values moved by what the join gives), copied, or
// laid flat, and a value copied from one to another: each still binds as
// stored, and the flat bytes hold each text and its zero at its place.
TEST_F(ArenaValoresTest, JuntadasCopiadasYPlanas)
{
    ArenaValores primera, segunda, otra;
    std::vector<ValorLeido> valores = leer(primera);
    std::vector<ValorLeido> segundos = leer(segunda);
    const qint64 d = primera.anexar(std::move(segunda));
    for (ValorLeido& v : segundos)
        ArenaValores::mover(v, d);
    valores.insert(valores.end(), segundos.begin(), segundos.end());

    const ArenaValores copia = primera;
    std::vector<ValorLeido> copiados;
    for (const ValorLeido& v : valores)
        copiados.push_back(otra.copiar(primera, v));
    QStringList dosVeces = comoSeGuardo(QStringLiteral("Valores"));
    dosVeces += dosVeces;
    const std::pair<const ArenaValores*, const std::vector<ValorLeido>*> casos[] = {
        {&primera, &valores}, {&copia, &valores}, {&otra, &copiados}};
    for (const auto& [arena, de] : casos) {
        escribir(*arena, *de, true);
        EXPECT_EQ(comoSeGuardo(QStringLiteral("Copia")), dosVeces);
    }

    const QByteArray plano = primera.plano();
    for (const ValorLeido& v : valores) {
        if (!v.conBytes())
            continue;
        const qint64 en = primera.enPlano(v);
        ASSERT_LE(en + qint64(v.largo), plano.size());
        EXPECT_EQ(std::string_view(plano.constData() + en, v.largo), primera.ver(v));
        if (v.tipo == kTipoTexto) {
            EXPECT_EQ(plano.at(qsizetype(en + v.largo)), '\0');
        }
    }

    // Emptied, it takes values again from the start.
    primera.vaciar();
    const std::vector<ValorLeido> otraVez = leer(primera);
    escribir(primera, otraVez, true);
    EXPECT_EQ(comoSeGuardo(QStringLiteral("Copia")), comoSeGuardo(QStringLiteral("Valores")));
}

// Sorted by the arena's order, the values come as ORDER BY gives them
// (ties by rowid): nulls, numbers by value whatever their kind, texts and
// then blobs byte by byte.
TEST_F(ArenaValoresTest, OrdenaComoElMotor)
{
    ArenaValores arena;
    const std::vector<ValorLeido> valores = leer(arena);
    std::vector<size_t> orden(valores.size());
    std::iota(orden.begin(), orden.end(), size_t(0));
    std::stable_sort(orden.begin(), orden.end(),
                     [&](size_t a, size_t b) { return arena.comparar(valores[a], valores[b]) < 0; });
    std::vector<ValorLeido> ordenados;
    for (size_t i : orden)
        ordenados.push_back(valores[i]);
    escribir(arena, ordenados, false);
    EXPECT_EQ(comoSeGuardo(QStringLiteral("Copia")),
              fincaprueba::filasConTipos(c(), QStringLiteral("SELECT typeof(x), quote(x) FROM Valores ORDER BY x, rowid")));
}

}  // namespace
