/*
 * Sets up the event import window for exits, where six combos choose columns and a seventh, the
 * reason, is filled from the database instead. CargarCombos loads the headers first and the
 * reasons after them; Correr then passes the chosen columns together with one reason ID that
 * serves the whole file.
 */
#include "capture/import/frmCargaSalida.h"

#include "capture/import/CargaSalida.h"
#include "capture/import/VentanaCarga.h"
#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QComboBox>

#include <utility>

using namespace importacion;

namespace {
// The combos whose texts must not repeat. The reason combo is left out because its text names a
// reason, not a column of the file.
const char* const kColumnas[] = {"cboNombreAnimal", "cboMicrochip", "cboFechaSalida", "cboDestino", "cboPeso", "cboValor"};
}

frmCargaSalida::frmCargaSalida(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaSalida"), QStringLiteral("Carga electrónica de salidas"),
                      {{"cboNombreAnimal", QStringLiteral("Nombre Animal")},
                       {"cboMicrochip", QStringLiteral("Microchip")},
                       {"cboFechaSalida", QStringLiteral("Fecha Salida")},
                       {"cboMotivoSalida", QStringLiteral("Motivo Salida")},
                       {"cboDestino", QStringLiteral("Destino/Cliente")},
                       {"cboPeso", QStringLiteral("Peso")},
                       {"cboValor", QStringLiteral("Valor")}},
                      "cboFechaSalida")
{
    rotularCabecera(QStringLiteral("Seleccion Los Campos"));
}

void frmCargaSalida::CargarCombos()
{
    // The base goes first: the clear after it empties the reason combo of anything put there, so
    // that it lists reasons only.
    frmCargaEventos::CargarCombos();
    combo("cboMotivoSalida")->clear();
    CargaComboMotivoSalida();
}

void frmCargaSalida::CargaComboMotivoSalida()
{
    QComboBox* cbo = combo("cboMotivoSalida");
    // Read whole before filling, so a retry adds no entry twice.
    QList<std::pair<QString, QVariant>> motivos;
    AtraparErrores(
        QStringLiteral("CargaComboMotivoSalida"), QStringLiteral("frmCargaSalida"),
        [&] {
            motivos.clear();
            // The ID as second sort key gives reasons of the same name a fixed order.
            auto st = ConexionFinca()->prepare(QStringLiteral(
                "SELECT NombreMotivo, IDMotivoSalida FROM ListaMotivosSalida ORDER BY NombreMotivo, IDMotivoSalida"));
            while (st.next())
                motivos.append({st.value(0).toString(), st.value(1)});
        },
        Trampa(1));
    // The name is what the user sees; the ID travels as item data, where motivoElegido picks it
    // up.
    for (const auto& [nombre, id] : motivos)
        cbo->addItem(nombre, id);
    if (cbo->count() > 0)
        cbo->setCurrentIndex(0);
}

int frmCargaSalida::motivoElegido() const
{
    const QComboBox* cbo = combo("cboMotivoSalida");
    // The search goes by the text shown, not by the current index; among entries with equal names
    // the first one gives the ID.
    const int i = cbo->findText(cbo->currentText(), Qt::MatchExactly);
    return i < 0 ? 0 : cbo->itemData(i).toInt();
}

QString frmCargaSalida::ValidarOpciones() const
{
    QStringList textos;
    for (const char* n : kColumnas)
        textos << combo(n)->currentText();
    if (CombosRepetidos(textos))
        return kMensajeComboRepetido;
    return {};
}

ResultadoCarga frmCargaSalida::Correr(const Progreso& progreso)
{
    CargaSalida::Columnas col;
    col.nombre = columna("cboNombreAnimal");
    col.chip = columna("cboMicrochip");
    col.fecha = columna("cboFechaSalida");
    col.destino = columna("cboDestino");
    col.peso = columna("cboPeso");
    col.valor = columna("cboValor");
    // The columns travel in a struct, but the reason ID is a separate argument since it comes from
    // the list and not from a cell.
    CargaSalida carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, col, motivoElegido(), fechaSinColumna("cboFechaSalida"), progreso);
}
