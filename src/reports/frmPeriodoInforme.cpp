#include "reports/frmPeriodoInforme.h"

#include "core/DialogService.h"
#include "core/LectorNumero.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/ui/CajaFecha.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The leading number of a text, as the count box reads it; 0 without one.
double numeroInicial(const QString& texto)
{
    static const QRegularExpression re(u"^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)"_s);
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return 0;
    return m.captured(0).trimmed().replace(u',', u'.').toDouble();
}

// A whole number from the box (halves to the even neighbour); nullopt for
// text that is not a number.
std::optional<double> entero(const QString& texto)
{
    const auto v = LectorNumero::Numero(texto);
    if (!v)
        return std::nullopt;
    return std::nearbyint(*v);
}

}  // namespace

frmPeriodoInforme::frmPeriodoInforme(ParametrosInforme& estado, QWidget* parent)
    : DialogoPeriodo(u"frmPeriodoInforme"_s, u"Fecha del Período"_s, parent, u"Aceptar"_s, u"Cancelar"_s), m_estado(estado)
{
    setEscCancela(false);         // "Cancelar" is no cancel button here,
    setAceptarPorDefecto(false);  // nor "Aceptar" a default one
    auto* explica = new QLabel(
        u"Ingrese la fecha final del Periodo que desea Analizar y el numero de columnas con su periodicidad."_s, this);
    explica->setWordWrap(true);
    dtpFechaFinal = new CajaFecha(Reloj::Hoy(), this);
    dtpFechaFinal->setObjectName(u"dtpFechaFinal"_s);
    dtpFechaFinal->setCalendarPopup(true);
    txtNumeroPeriodos = new QLineEdit(u"12"_s, this);
    txtNumeroPeriodos->setObjectName(u"txtNumeroPeriodos"_s);
    txtPeriodicidad = new QLineEdit(u"1"_s, this);
    txtPeriodicidad->setObjectName(u"txtPeriodicidad"_s);
    cboPeriodicidad = new QComboBox(this);
    cboPeriodicidad->setObjectName(u"cboPeriodicidad"_s);
    cboPeriodicidad->addItems({u"dias"_s, u"semanas"_s, u"meses"_s, u"años"_s});
    cboPeriodicidad->setCurrentIndex(2);

    auto* campos = new QFormLayout;
    campos->addRow(u"Fecha Final :"_s, dtpFechaFinal);
    campos->addRow(u"Número Columnas :"_s, txtNumeroPeriodos);
    auto* periodicidad = new QHBoxLayout;
    periodicidad->addWidget(txtPeriodicidad);
    periodicidad->addWidget(cboPeriodicidad);
    campos->addRow(u"Periodicidad :"_s, periodicidad);
    QHBoxLayout* botones = filaBotones();
    botones->insertWidget(0, chkFiltro);
    auto* l = new QVBoxLayout(this);
    l->addWidget(explica);
    l->addLayout(campos);
    l->addLayout(botones);

    botonesAlFinal();
    setFixedSize(sizeHint());
}

void frmPeriodoInforme::cmdAceptar_Click()
{
    // The date is kept before any check, as a refused Aceptar leaves it.
    m_estado.FechaFinalInforme = dtpFechaFinal->date();
    auto refusar = [&](const QString& mensaje, QLineEdit* caja, const QString& titulo = {}) {
        Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly | Dialogos::vbInformation, titulo);
        caja->setFocus();
        caja->selectAll();
    };
    // Blanks around go; a tab or a no-break space stays, and is no number.
    const QString numero = basFunciones::Trim(txtNumeroPeriodos->text());
    if (numero.isEmpty())
        return refusar(u"Debe capturar el número de períodos."_s, txtNumeroPeriodos);
    if (numeroInicial(numero) > 12)
        return refusar(u"Máximo 12 Columnas."_s, txtNumeroPeriodos);
    const QString periodicidad = basFunciones::Trim(txtPeriodicidad->text());
    if (periodicidad.isEmpty())
        return refusar(u"Debe especificar la periodicidad del informe."_s, txtPeriodicidad);
    static const char* const kUnidades[] = {"d", "ww", "m", "yyyy"};
    if (cboPeriodicidad->currentIndex() < 0)
        return refusar(u"Debe seleccionar una periodicidad válida."_s, txtPeriodicidad);
    // The unit, then the periodicity, are stored as they are read: an entry
    // refused after them leaves them in place, as it leaves the date.
    m_estado.UnidadPeriodo = QString::fromLatin1(kUnidades[cboPeriodicidad->currentIndex()]);
    const auto p = entero(periodicidad);
    const QString fueraDeRango = u"El número de periodos debe ser menor que 100"_s;
    // Both entries are 16-bit: -32768 to 32767.
    auto fuera = [](double v) { return v < -32768.0 || v > 32767.0; };
    if (p && fuera(*p))
        return refusar(fueraDeRango, txtPeriodicidad, u"Parámetro Inválido"_s);
    if (p && *p >= 1)
        m_estado.Periodicidad = int(*p);
    const auto n = entero(numero);
    if (n && fuera(*n))
        return refusar(fueraDeRango, txtPeriodicidad, u"Parámetro Inválido"_s);
    // A report needs at least one column of at least one unit.
    if (!n || *n < 1)
        return refusar(u"El número de columnas debe ser un número entero mayor que cero."_s, txtNumeroPeriodos);
    if (!p || *p < 1)
        return refusar(u"La periodicidad debe ser un número entero mayor que cero."_s, txtPeriodicidad);
    m_estado.NumeroPeriodos = int(*n);
    m_estado.VerFiltro = chkFiltro->isChecked();
    aceptar();
}
