/*
 * Serves four analysis selection windows from one set of constant descriptions instead of code per
 * window. De hands out the description of a kind, Filas turns one of its options into a query and
 * returns the rows as texts, and Eliminar passes a delete to the record class of the kind. Column
 * lists and row cells are built apart but share one order, Id, Potrero, Fecha and then the
 * option's own columns, so a change to one needs the same change in the other. The only state here
 * that can change is the function held by AbrirAnalisis.
 */
#include "drones/SelectorAnalisis.h"

#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "drones/RegistroAnalisis.h"
#include "records/RegistroComun.h"

namespace SelectorAnalisis {

namespace {

// Titles go through UTF-8 because they carry accents and signs such as "²"; the key and the field
// are plain ASCII names, for which Latin-1 is enough.
Columna Col(const char* titulo, const char* clave, const char* campo, int ancho)
{
    return {QString::fromUtf8(titulo), QString::fromLatin1(clave), QString::fromLatin1(campo), ancho};
}

// Puts the three shared columns before those of the option. Their empty field tells Filas to leave
// them out of its field list, since its query always selects them itself. Mineral option 0 thus
// has five columns: Id, Potrero, Fecha, Peso, Litros.
std::vector<Columna> Comunes(std::vector<Columna> mas)
{
    std::vector<Columna> c{Col("Id", "kIdAnalisis", "", 600), Col("Potrero", "kPotrero", "", 1500),
                           Col("Fecha", "kFecha", "", 1000)};
    c.insert(c.end(), mas.begin(), mas.end());
    return c;
}

// `tipo` must equal the text stored in the table's Tipo column, because Filas binds it as the
// filter; the title is only for display.
Opcion Op(const char* titulo, const char* tipo, std::vector<Columna> mas)
{
    return {QString::fromUtf8(titulo), QString::fromLatin1(tipo), Comunes(std::move(mas))};
}

// Builds one description from scratch; De calls it once per kind and keeps the results.
Miembro Hacer(Tipo t)
{
    switch (t) {
    case Mineral:
        return {QStringLiteral("frmAnalisisMineralSelector"), QStringLiteral("AnalisisMineral"),
                QStringLiteral("IDAnalisisMineral"),
                {Op("Análisis Minerales Caprino Leche", "MineralVacaLecha",
                    {Col("Peso", "kPeso", "PesoAnimal", 1000), Col("Litros", "kLitros", "Litros", 1000)}),
                 Op("Análisis Nutricional Ovino Carne", "MineralGanadoCarne",
                    {Col("Peso", "kPeso", "PesoAnimal", 1000), Col("GDP", "kGDP", "GDP", 1000)})},
                QStringLiteral("¿Está seguro que desea eliminar el análisis mineral"),
                QStringLiteral("Hubo un error al intentar el análisis mineral")};
    // The braces give the vectors their own scope: without them the later case labels would jump
    // past their initialisation, which C++ rejects.
    case HuellaCO2: {
        const std::vector<Columna> base{Col("Kg CO2 Mt²", "kKgCO2", "KilosCO2Mt2", 1000),
                                        Col("Días Pastoreo", "kDiasPastoreo", "DiasPastoreo", 1500),
                                        Col("Días Recup.", "kDiasRecuper", "DiasRecuperacion", 1500)};
        // Copies the three base columns and adds three more, so meat, milk and dual-purpose rows
        // show nine columns with the shared ones, against six for pastures and trees.
        std::vector<Columna> balance = base;
        balance.push_back(Col("% Suplem.", "kPorcentajeSupl", "PorcentajeSuplementacion", 1000));
        balance.push_back(Col("% PC", "kPorcentajeProtC", "PorcentajeProteinaCruda", 1000));
        balance.push_back(Col("Peso", "kPesoAnimal", "PesoAnimal", 1000));
        return {QStringLiteral("frmAnalisisHuellaCO2Selector"), QStringLiteral("AnalisisCO2"),
                QStringLiteral("IDAnalisisCO2"),
                {Op("Análisis Captación CO2 en Praderas", "CO2Praderas", base),
                 Op("Análisis Captación CO2 en Árboles", "CO2Arboles", base),
                 Op("Análisis Captación CO2 en Carne", "CO2Carne", balance),
                 Op("Análisis Captación CO2 en Leche", "CO2Leche", balance),
                 Op("Análisis Captación CO2 en Doble propósito", "CO2DobleProposito", balance)},
                QStringLiteral("¿Está seguro que desea eliminar el análisis CO2"),
                QStringLiteral("Hubo un error al intentar el análisis CO2")};
    }
    case Nutricional: {
        const std::vector<Columna> leche{Col("Peso", "kPeso", "PesoAnimal", 600),
                                         Col("Pot. Lts", "kPotLts", "PotencialLitros", 750),
                                         Col("Grasa %", "kPorcGrasa", "PorcentajeGrasa", 800),
                                         Col("Proteina %", "kPorcProteina", "PorcentajeProteina", 1000)};
        const std::vector<Columna> carne{Col("Peso", "kPeso", "PesoAnimal", 1000),
                                         Col("Kgs GDP", "kKgsGDP", "KilosGananciaDiaria", 1000)};
        return {QStringLiteral("frmAnalisisNutricionalSelector"), QStringLiteral("AnalisisNutricional"),
                QStringLiteral("IDAnalisisNutricional"),
                {Op("Análisis Nutricional Leche Cabras Pastoreo", "BromatologicoLechePastoreo", leche),
                 Op("Análisis Nutricional Carne Ovinos Pastoreo", "BromatologicoCarnePastoreo", carne)},
                QStringLiteral("¿Está seguro que desea eliminar el análisis nutricional"),
                QStringLiteral("Hubo un error al intentar el análisis nutricional")};
    }
    // Leaves the switch for the return below it, so the function ends in a return on every path.
    case CapacidadCarga:
        break;
    }
    return {QStringLiteral("frmAnalisisCapacidadCargaSelector"), QStringLiteral("AnalisisAforo"),
            QStringLiteral("IDAnalisisAforo"),
            {Op("Análisis Capacidad Carga Leche", "AforoCargaLeche", {Col("Aforo", "kAforo", "Aforo", 600)}),
             Op("Análisis Capacidad Carga Carne", "AforoCargaCarne", {Col("Aforo", "kAforo", "Aforo", 1000)})},
            QStringLiteral("¿Está seguro que desea eliminar el análisis de capacidad de carga"),
            QStringLiteral("Hubo un error al intentar el análisis de capacidad de carga")};
}

}  // namespace

// The array is indexed by the enum value, so its order must stay that of Tipo: Mineral 0,
// HuellaCO2 1, Nutricional 2, CapacidadCarga 3. It is built on the first call and lives until the
// program ends, so callers may keep the reference.
const Miembro& De(Tipo tipo)
{
    static const Miembro miembros[] = {Hacer(Mineral), Hacer(HuellaCO2), Hacer(Nutricional), Hacer(CapacidadCarga)};
    return miembros[tipo];
}

std::vector<Fila> Filas(const Miembro& m, int opcion)
{
    std::vector<Fila> filas;
    // An option outside the list gives an empty result without touching the database; HuellaCO2,
    // with five options, accepts 0 to 4.
    if (opcion < 0 || opcion >= static_cast<int>(m.opciones.size()))
        return filas;
    const Opcion& o = m.opciones[static_cast<std::size_t>(opcion)];
    // Only columns with a field enter the query, after the three fixed ones. For Mineral option 0
    // this adds ", a.PesoAnimal, a.Litros". The paddock name comes from a subselect rather than a
    // join, so an analysis without a matching paddock still gets its row.
    QStringList campos;
    for (const Columna& c : o.columnas)
        if (!c.campo.isEmpty())
            campos << c.campo;
    // The names are this file's own; the kind is bound.
    const QString sql = QStringLiteral("SELECT a.%1, (SELECT p.Nombre FROM Potreros p WHERE p.IDPotrero = a.IDPotrero),"
                                       " strftime('%Y-%m-%d', a.Fecha)%2 FROM %3 a WHERE a.Tipo = ? ORDER BY a.%1 DESC")
                            .arg(m.clave, campos.isEmpty() ? QString() : QStringLiteral(", a.") + campos.join(QStringLiteral(", a.")),
                                 m.tabla);
    // The mineral window loads its two kinds under two names.
    const QString procedimiento = m.tabla != QLatin1String("AnalisisMineral") ? QStringLiteral("CargarAnalisis")
                                  : opcion == 0                              ? QStringLiteral("CargarAnalisisLeche")
                                                                              : QStringLiteral("CargarAnalisisCarne");
    // The lambda fills `filas` by reference, which is why the vector is declared outside it and
    // returned after the call.
    registro::Atrapar(procedimiento, m.ventana, [&] {
        db::Statement st = registro::ConexionFinca()->prepare(sql);
        // Parameters count from 1, while the result columns read below count from 0.
        st.bind(1, o.tipo);
        while (st.next()) {
            Fila f;
            f.id = st.value(0).toInt();
            // Ten digits hold the largest qint32, 2147483647, so the keys of positive numbers
            // share one width and sort as text in numeric order; 42 becomes "k0000000042".
            f.clave = QStringLiteral("k%1").arg(f.id, 10, 10, QLatin1Char('0'));
            f.celdas << QString::number(f.id) << st.value(1).toString() << st.value(2).toString();
            // Result columns 0 to 2 are the fixed ones, so field i sits at 3 + i: for Mineral
            // option 0, PesoAnimal is column 3 and Litros column 4.
            for (int i = 0; i < campos.size(); ++i)
                f.celdas << basFunciones::ObtenerValorVisual(st.value(3 + i));
            filas.push_back(std::move(f));
        }
    }, 0);  // the selection windows number no steps
    return filas;
}

// The temporary record only supplies the table definition of its kind; the row to delete is named
// by `id` alone. A kind added to Tipo needs its own case, or its deletes would reach the
// CapacidadCarga table through the last return.
bool Eliminar(Tipo tipo, qint32 id)
{
    switch (tipo) {
    case Mineral:
        return CAnalisisMineral().Eliminar(id);
    case HuellaCO2:
        return CAnalisisCO2().Eliminar(id);
    case Nutricional:
        return CAnalisisNutricional().Eliminar(id);
    case CapacidadCarga:
        break;
    }
    return CAnalisisAforo().Eliminar(id);
}

// Returns the one stored function by reference, so that installing and calling both work on the
// same object. Calling it while empty throws std::bad_function_call, so test it first.
Abridor& AbrirAnalisis()
{
    static Abridor a;
    return a;
}

}  // namespace SelectorAnalisis
