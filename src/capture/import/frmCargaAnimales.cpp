/*
 * Sets up the animal import window on the shared event-import frame and feeds its choices to
 * CargaAnimales. The constructor hands the base the table in campos(), from which the base builds
 * the combos. On "Cargar" the base hides this window, asks ValidarOpciones for a refusal text, and
 * calls Correr when there is none. Correr and the check both walk campos() by position, so its
 * order matters to them.
 */
#include "capture/import/frmCargaAnimales.h"

#include "capture/import/CargaAnimales.h"
#include "capture/import/VentanaCarga.h"
#include "core/ui/SelectorFecha.h"

#include <QComboBox>

using namespace importacion;

namespace {

// In the order of CampoAnimal.
const std::vector<frmCargaEventos::Campo>& campos()
{
    static const std::vector<frmCargaEventos::Campo> c{
        {"cboNombreAnimal", QStringLiteral("Nombre Animal (Tatuaje)")},
        {"cboMicrochip", QStringLiteral("Microchip")},
        {"cboRegistro", QStringLiteral("Registro")},
        {"cboSexo", QStringLiteral("Sexo")},
        {"cboRaza", QStringLiteral("Raza")},
        {"cboPorcRaza", QStringLiteral("Porcentaje raza")},
        {"cboFechaEntradaGranja", QStringLiteral("Fecha entrada granja")},
        {"cboColor", QStringLiteral("Color")},
        {"cboFechaNacimiento", QStringLiteral("Nacimiento")},
        {"cboTipoParto", QStringLiteral("Tipo Parto")},
        {"cboTipoConcepcion", QStringLiteral("Tipo Concepción")},
        {"cboNoParto", QStringLiteral("No. Parto")},
        {"cboFechaUltParto", QStringLiteral("Fecha Último Parto")},
    };
    return c;
}

// Counts from the front of campos(): indexes 0 to 10, ending at cboTipoConcepcion. A field
// inserted before that point changes which combos are checked.
constexpr int kCombosRevisados = 11;

}  // namespace

frmCargaAnimales::frmCargaAnimales(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaAnimales"), QStringLiteral("Carga electrónica de animales"), campos(),
                      {{"cboFechaEntradaGranja", "dpFecha"}, {"cboFechaNacimiento", "dpFechaNacimiento"}})
{
    // The base stores just the picker named dpFecha in a member, so the second is fetched by the
    // object name given above.
    dpFechaNacimiento = selector("dpFechaNacimiento");
    setCargarPorDefecto(false);  // no default button: Enter presses only a focused one
}

QString frmCargaAnimales::ValidarOpciones() const
{
    QStringList textos;
    for (int i = 0; i < kCombosRevisados; ++i)
        textos << combo(campos()[size_t(i)].combo)->currentText();
    return CombosRepetidos(textos) ? kMensajeComboRepetido : QString();
}

ResultadoCarga frmCargaAnimales::Correr(const Progreso& progreso)
{
    ColumnasAnimal col{};
    // The bound is the array's size, so campos() needs at least that many entries.
    for (size_t i = 0; i < col.size(); ++i)
        col[i] = columna(campos()[i].combo);
    CargaAnimales carga(ConexionFinca());
    // Both pickers' dates are passed on whatever the date combos show.
    carga.fechaEntrada = fechaElegida();
    carga.fechaNacimiento = dpFechaNacimiento->Value().toDate();
    return carga.Cargar(archivo, iHeaderRow, col, progreso);
}
