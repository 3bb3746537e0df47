/*
 * Turns the rows of a loaded table into values by age for one sex. Cargar hands
 * importacion::EjecutarCarga the wanted columns and a function that stores one row through
 * SalvarValorizacion, whose result tells whether the row went in. ValidarDatos stands apart and
 * checks the choices from plain arguments.
 */
#include "economy/CargaValorizacion.h"

#include "animals/cValor.h"
#include "core/LectorNumero.h"
#include "core/db/SqlFunctions.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace CargaValorizacion {

QStringList ValidarDatos(const QStringList& textosCombos, bool sexoElegido)
{
    QStringList r;
    if (importacion::CombosRepetidos(textosCombos))
        r << importacion::kMensajeComboRepetido;
    if (!sexoElegido)
        r << u"Debe seleccionar el sexo al cual aplica la lista de valores."_s;
    return r;
}

bool SalvarValorizacion(const QString& edad, const QString& valor, const QString& fecha, bool hembra,
                        importacion::Bitacora& log)
{
    const auto e = LectorNumero::Numero(edad.trimmed());
    const auto v = LectorNumero::Numero(valor.trimmed());
    bool ok = false;
    if (e && v) {
        const double meses = std::nearbyint(*e);
        // The range is checked before the cast, since a larger age would not fit in qint16. Under
        // the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        if (meses >= -32768 && meses <= 32767) {
            cValor fila;
            fila.setEdad(qint16(meses));
            fila.setFecha(fecha);
            fila.setSexo(hembra);
            fila.setValor(db::redondeoPar(*v, 4));  // a currency amount: a half to even
            fila.setPorKilo(false);
            ok = fila.Guardar();
        }
    }
    // An unreadable number, an age out of range and a failed store all end here; the line quotes
    // the texts as they came, before trimming or rounding.
    if (!ok)
        log.agregar(u"No se pudo ingresar el dato Edad: "_s + edad + u", Fecha: "_s + fecha + u", Sexo: "_s
                    + (hembra ? u"Hembra"_s : u"Macho"_s) + u", Valor: "_s + valor);
    return ok;
}

importacion::ResultadoCarga Cargar(const std::shared_ptr<db::Connection>& c, const importacion::ArchivoLeido& a,
                                   int filaEncabezado, int colEdad, int colValor, int colFecha, const QDate& fecha,
                                   bool hembra, const importacion::Progreso& progreso)
{
    const QString dia = fecha.toString(u"yyyy-MM-dd"_s);
    return importacion::EjecutarCarga(
        c, a, filaEncabezado, {colEdad, colValor, colFecha},
        [&](const QStringList& valores, importacion::Bitacora& log) {
            return SalvarValorizacion(valores.value(0), valores.value(1), colFecha > 0 ? valores.value(2) : dia, hembra, log);
        },
        progreso);
}

}  // namespace CargaValorizacion
