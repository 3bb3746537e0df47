/*
 * Works out a category in five steps that hand their results on through captured locals: reference
 * date, age in months, category by age, a fallback for ages past the table, and the change after
 * weaning. The fallback needs step 3's null result to know that no age band matched, and the
 * weaning step comes last because it rewrites whatever was chosen.
 */
#include "entry/CategoriaAnimal.h"

#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "entry/ReglasEntradaUtil.h"

#include <cmath>
#include <optional>

namespace CategoriaAnimal {

qint16 CalculaCategoria(const QDate& nacimiento, int sexo, long idAnimal, SinFila sinFila)
{
    // Each step under the trap with its number: retry runs it again, going
    // on takes the next step, leaving returns the category found so far.
    bool salir = false;
    // salir latches: after a step ends with Salida, the later calls do nothing.
    const auto paso = [&salir](int n, auto&& f) {
        if (!salir)
            salir = AtraparErrores(QStringLiteral("CalculaCategoria"), QStringLiteral("frmDatos"), f, n).fin == FinPaso::Salida;
    };
    qint16 categoria = 0;
    auto c = basFunciones::ConexionFinca();
    bool hayFila = false, destetado = false;
    std::optional<QDate> referencia;
    paso(1, [&] {
        db::Statement st = c->prepare(QStringLiteral("SELECT FechaDeSalida, FechaDestete FROM Animales WHERE IDAnimal = ?"));
        st.bind(1, qlonglong(idAnimal));
        hayFila = st.next();
        if (hayFila) {
            const auto salida = ReglasEntradaUtil::Fecha(st.value(0));
            destetado = !ReglasEntradaUtil::EsVacio(st.value(1));
            referencia = salida ? *salida : Reloj::Hoy();
        } else if (sinFila == SinFila::EdadAHoy) {
            referencia = Reloj::Hoy();
        }
    });
    int meses = 0;
    paso(2, [&] {
        // No reference date leaves 0 months. 364 days / 30.416 is 11.97, so 11; 365 days is just
        // over 12, so 12.
        if (referencia)
            meses = qint16(std::floor(double(nacimiento.daysTo(*referencia)) / 30.416));
    });
    QVariant porEdad;
    paso(3, [&] {
        // Ordered by Maxima, the first row is the narrowest band still above the age; bands of 240
        // or more are left to step 4.
        porEdad = c->scalar(QStringLiteral("SELECT IDCategoria FROM Categorias WHERE Sexo = ? AND Maxima > ? "
                                           "AND Maxima < 240 ORDER BY Maxima"),
                            {sexo == -1, meses});
        if (!porEdad.isNull())
            categoria = qint16(porEdad.toInt());
    });
    paso(4, [&] {
        if (!porEdad.isNull()) {
            return;
        } else if (idAnimal == 0) {
            categoria = 0;
        } else if (sexo == -1) {
            const bool paridas = c->scalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = ? AND IDParto > 0"),
                                           {qlonglong(idAnimal)}).toLongLong() > 0;
            categoria = paridas ? 9 : 7;
        } else {
            categoria = 8;
        }
    });
    paso(5, [&] {
        if (hayFila && destetado) {
            if (categoria == 1)
                categoria = 3;
            else if (categoria == 2)
                categoria = 4;
        }
    });
    return categoria;
}

}  // namespace CategoriaAnimal
