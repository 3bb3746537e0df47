/*
 * Sets up the event import window for births, with four general combos and three for each of five
 * offspring, 19 in all. combosEnOrden fixes the order in which texts are validated and columns
 * reach CargaParto, while campos arranges the same combos in a different order for the screen.
 */
#include "capture/import/frmCargaParto.h"

#include "capture/import/CargaParto.h"
#include "capture/import/VentanaCarga.h"

#include <QComboBox>

using namespace importacion;

namespace {

// The combos in the order the row routine takes their fields.
std::vector<QByteArray> combosEnOrden()
{
    // Positions 0 to 3 are the general fields; offspring k, counted from 0, has its name at 4 +
    // 3k, its weight at 5 + 3k and its sex at 6 + 3k.
    std::vector<QByteArray> n{"cboNombreMadre", "cboMicrochip", "cboFecha", "cboTipoParto"};
    for (int k = 1; k <= 5; ++k) {
        n.push_back("cboCria" + QByteArray::number(k));
        n.push_back("cboPesoCria" + QByteArray::number(k));
        n.push_back("cboSexoCria" + QByteArray::number(k));
    }
    return n;
}

std::vector<frmCargaEventos::Campo> campos()
{
    // Static, because the constData pointers taken below must stay valid after this function
    // returns.
    static const std::vector<QByteArray> nombres = combosEnOrden();
    std::vector<frmCargaEventos::Campo> c{{nombres[0].constData(), QStringLiteral("Nombre Madre")},
                                          {nombres[1].constData(), QStringLiteral("Microchip")},
                                          {nombres[2].constData(), QStringLiteral("Fecha")},
                                          {nombres[3].constData(), QStringLiteral("Tipo Parto")}};
    // Each offspring's line: name, sex and weight from left to right.
    for (int k = 0; k < 5; ++k) {
        // The screen puts sex before weight, the list the other way round, so the second offspring
        // (k = 1) takes positions 7, 9 and 8.
        const QString n = QString::number(k + 1);
        c.push_back({nombres[size_t(4 + 3 * k)].constData(), QStringLiteral("Cría ") + n, k});
        c.push_back({nombres[size_t(6 + 3 * k)].constData(), QStringLiteral("Sexo Cría ") + n, k});
        c.push_back({nombres[size_t(5 + 3 * k)].constData(), QStringLiteral("Peso Cría ") + n, k});
    }
    return c;
}

}  // namespace

frmCargaParto::frmCargaParto(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaParto"), QStringLiteral("Carga electrónica de partos"), campos(),
                      "cboFecha")
{
    setCargarPorDefecto(false);  // no default button: Enter presses only a focused one
}

QStringList frmCargaParto::textosEnOrden() const
{
    QStringList t;
    for (const QByteArray& n : combosEnOrden())
        t << combo(n.constData())->currentText();
    return t;
}

QString frmCargaParto::ValidarOpciones() const
{
    return ValidarOpcionesParto(textosEnOrden());
}

ResultadoCarga frmCargaParto::Correr(const Progreso& progreso)
{
    ColumnasParto col{};
    const std::vector<QByteArray> n = combosEnOrden();
    // The position in the list is also the slot in col, so a change in combosEnOrden changes which
    // field the import sees.
    for (size_t i = 0; i < n.size(); ++i)
        col[i] = columna(n[i].constData());
    CargaParto carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, col, progreso);
}
