/*
 * Builds an animal's pedigree as an HTML page: Cargar fills fifteen boxes by following father and
 * mother numbers through Animales, and ArmaHTML lays them out in a table of eight rows. The box
 * index ties the parts together, being the position in Cargar's array, in the titles, in the row
 * spans and in the list of boxes per row, so these must change together. An ancestor that is not
 * recorded leaves a blank box, which keeps the table's shape. Escribir is separate and stores
 * whatever text it is given.
 */
#include "entry/PaginaGenealogia.h"

#include "records/CAnimal.h"

#include "core/AtraparErrores.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QSaveFile>

namespace PaginaGenealogia {

namespace {

const char* const kTitulos[15] = {"Animal",           "Padre",             "Abuelo Paterno",    "Bisabuelo Paterno",
                                  "Bisabuela Paterna", "Abuela Paterna",    "Bisabuelo Paterno", "Bisabuela Paterna",
                                  "Madre",             "Abuelo Materno",    "Bisabuelo Materno", "Bisabuela Materna",
                                  "Abuela Materna",    "Bisabuelo Materno", "Bisabuela Materna"};
// Table rows spanned by each box: the animal 8, a parent 4, a grandparent 2, a great-grandparent
// 1. Each of the four columns must add up to 8, as 4 + 4 does for the two parents.
const int kFilas[15] = {8, 4, 2, 1, 1, 2, 1, 1, 4, 2, 1, 1, 2, 1, 1};
// The boxes that start in each of the eight rows of the table.
const std::array<std::initializer_list<int>, 8> kPorFila{{{0, 1, 2, 3}, {4}, {5, 6}, {7}, {8, 9, 10}, {11}, {12, 13}, {14}}};

// Carries the parents' numbers beside the box, because Ancestro does not hold them and Cargar
// needs them to climb a generation.
struct Lectura {
    Ancestro a;
    qint64 padre = 0;
    qint64 madre = 0;
};

// The animal `id` when recorded (above 0) and present in Animales.
Lectura leer(db::Connection& c, qint64 id)
{
    Lectura l;
    if (id <= 0)
        return l;
    db::Statement st =
        c.prepare(QStringLiteral("SELECT IDAnimal, Nombre, NumAsoc, IDPadre, IDMadre FROM Animales WHERE IDAnimal = ?"));
    st.bindAll({id});
    if (!st.next())
        return l;
    l.a.registrado = true;
    l.a.id = st.value(0).toLongLong();
    l.a.nombre = st.value(1).toString();
    l.a.numAsoc = st.value(2).toString();
    l.a.raza = ArmaRaza(c, l.a.id);
    // A NULL parent converts to 0, which the next call to leer answers with a blank box and no
    // query.
    l.padre = st.value(3).toLongLong();
    l.madre = st.value(4).toLongLong();
    return l;
}

QString escapar(const QString& texto)
{
    // toHtmlEscaped leaves the apostrophe alone, so it is replaced here. It has to come second:
    // done first, the ampersand of &#39; would itself be escaped and the code would show as text.
    return texto.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

QString celda(int caja, const Ancestro& a)
{
    QString s = QStringLiteral("<TD Width=\"25%\" rowspan=\"%1\">").arg(kFilas[caja]);
    s += QStringLiteral("<TABLE border='1' cellspacing=0 cellpadding=0 borderColor='#777777' Width=\"100%\">");
    s += QStringLiteral("<TR><TH colspan=2 >") + QString::fromUtf8(kTitulos[caja]) + QStringLiteral("</TH></TR>");
    // The row's id is the animal's number padded with zeros to 12 digits, so 345 gives
    // Animal000000000345. A blank box gets neither an id nor the pointer effects.
    if (a.registrado)
        s += QStringLiteral("<TR id='Animal%1' onmouseover=\"style.cursor='pointer'; style.color='brown'\" "
                            "onmouseout=\"style.color='black'\">")
                 .arg(a.id, 12, 10, QLatin1Char('0'));
    else
        s += QStringLiteral("<TR>");
    s += QStringLiteral("<TD Width='50%'>Identificación :</TD><TD Width='50%'>") + escapar(a.nombre)
        + QStringLiteral("&nbsp;</TD></TR>");
    s += QStringLiteral("<TR><TD Width='50%'>No. Asoc :</TD><TD Width='50%'>") + escapar(a.numAsoc)
        + QStringLiteral("&nbsp;</TD></TR>");
    s += QStringLiteral("<TR><TD Width='50%'>Raza :</TD><TD Width='50%'>") + escapar(a.raza)
        + QStringLiteral("&nbsp;</TD></TR>");
    s += QStringLiteral("</TABLE>");
    return s;
}

}  // namespace

QString ArmaRaza(db::Connection& c, qint64 idAnimal)
{
    QString texto;
    // A breed read that fails is this routine's own: retry reads again, going
    // on gives the unknown breed, leaving gives the text made so far; the
    // page is written all the same.
    const ResultadoPaso r = AtraparErrores(QStringLiteral("ArmaRaza"), QStringLiteral("frmGene"), [&] {
        db::Statement st = c.prepare(QStringLiteral(
            "SELECT Num1, Num2, Num3, Num4, Den1, Den2, Den3, Den4, \"Razas.NombreCorto\", \"Razas_1.NombreCorto\", "
            "\"Razas_2.NombreCorto\", \"Razas_3.NombreCorto\" FROM cns_Razas WHERE IDAnimal = ? LIMIT 1"));
        st.bindAll({idAnimal});
        // Without a row the text stays empty, and the function ends with the unknown breed.
        if (!st.next())
            return;
        std::array<QVariant, 4> num, den, nombres;
        // The select list is three runs of four columns: Num at 0 to 3, Den at 4 to 7 and the
        // names at 8 to 11. So k = 1 joins columns 1, 5 and 9.
        for (int k = 0; k < 4; ++k) {
            num[k] = st.value(k);
            den[k] = st.value(4 + k);
            nombres[k] = st.value(8 + k);
        }
        texto = CAnimal::TextoComposicion(num, den, nombres, QStringLiteral("ArmaRaza"), QStringLiteral("frmGene"));
    });
    if (r.fin == FinPaso::Salida)
        return texto;
    return texto.isEmpty() ? QStringLiteral("100% Desconocida") : texto;
}

std::optional<std::array<Ancestro, 15>> Cargar(db::Connection& c, qint64 idAnimal)
{
    const Lectura animal = leer(c, idAnimal);
    if (!animal.a.registrado)
        return std::nullopt;
    std::array<Ancestro, 15> cajas;
    cajas[0] = animal.a;
    // One side: the parent at `base`, then each grandparent and its parents.
    auto lado = [&](qint64 idPadre, int base) {
        // A parent that is not recorded ends its side, and the seven boxes of that side stay
        // blank.
        const Lectura p = leer(c, idPadre);
        if (!p.a.registrado)
            return;
        cajas[base] = p.a;
        // Within a side the grandfather sits at base + 1 with his parents at the next two places,
        // and the grandmother at base + 4 with hers. For the mother's side, base 8, that gives 9,
        // 10, 11 and 12, 13, 14. The depth is fixed, so parents recorded in a loop still end after
        // at most fifteen reads.
        for (const auto& [id, abuelo] : {std::pair{p.padre, base + 1}, std::pair{p.madre, base + 4}}) {
            const Lectura g = leer(c, id);
            if (!g.a.registrado)
                continue;
            cajas[abuelo] = g.a;
            cajas[abuelo + 1] = leer(c, g.padre).a;
            cajas[abuelo + 2] = leer(c, g.madre).a;
        }
    };
    lado(animal.padre, 1);
    lado(animal.madre, 8);
    return cajas;
}

std::optional<QString> ArmaHTML(db::Connection& c, qint64 idAnimal)
{
    const auto cajas = Cargar(c, idAnimal);
    if (!cajas)
        return std::nullopt;
    const QString finca = c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca'")).toString();
    QString html = QStringLiteral("<HTML><HEAD><META http-equiv='Content-Type' content='text/html; charset=utf-8'>"
                                  "<TITLE>Arbol genealógico</TITLE>"
                                  "<LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'></HEAD>\n");
    html += QStringLiteral("<BODY>\n");
    html += QStringLiteral("<DIV style=\"position:absolute; top:10; left:10\"><B>GENEALOGIA</B></DIV>\n");
    // Upper case comes before escaping; the other way round, an escaped &amp; would turn into
    // &AMP;.
    html += QStringLiteral("<DIV style=\"position:absolute; top:40; left:10\"><B>GRANJA ") + escapar(finca.toUpper())
        + QStringLiteral("</B></DIV>\n");
    html += QStringLiteral("<TABLE border='0' width='100%'>\n");
    // A box is written only in the row where it starts. The first row opens boxes 0 to 3 and the
    // second only box 4, because the spans of 0, 1 and 2 still fill the columns to its left.
    for (const auto& fila : kPorFila) {
        html += QStringLiteral("<TR>\n");
        for (int caja : fila)
            html += celda(caja, (*cajas)[size_t(caja)]) + u'\n';
        html += QStringLiteral("</TR>\n");
    }
    html += QStringLiteral("</TABLE></BODY>\n</HTML>\n");
    return html;
}

bool Escribir(const QString& ruta, const QString& html, QString* error)
{
    QSaveFile f(ruta);
    // The conditions stop at the first failure, so commit, the step that replaces the target, is
    // not reached after a failed open or write.
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace PaginaGenealogia
