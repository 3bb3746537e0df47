/*
 * Holds the four breed rows of one animal, checks them and leaves the accepted composition for
 * others to store. Cargar starts a showing: it rebuilds the breed list, then fills the rows from
 * RazaAnimales. Seleccionar and the setters change the rows, and Aceptar reads them. Aceptar
 * writes nothing to the database: it leaves strRazaN and SentenciaRazaPendiente in basAnimales,
 * and the animal's save stores the latter. CrearRaza, in contrast, writes its breed at once. A
 * selection is a position in m_razas, so it holds only while that list keeps its order.
 */
#include "animals/EditorRazas.h"

#include "records/CAnimal.h"
#include "records/basAnimales.h"
#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/DialogService.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <cmath>

namespace {

const QString kModulo = QStringLiteral("frmRazas");

void informar(const QString& texto, int icono = Dialogos::vbInformation)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | icono);
}

// A numerator or denominator as typed.
bool numero(const QString& texto, double* valor)
{
    // Unreadable text leaves 0 in `valor`, the same as a typed 0; only the answer tells them
    // apart.
    const auto n = LectorNumero::Numero(texto);
    *valor = n.value_or(0);
    return n.has_value();
}

}  // namespace

void EditorRazas::Seleccionar(int k, int posicion)
{
    // Rows count from 1 to 4 here and in the array from 0. Neither `k` nor `posicion` is checked,
    // so the caller must pass a row that exists and a position of the list.
    m_filas[size_t(k - 1)].seleccion = posicion;
    if (k >= 2)
        m_filas[size_t(k - 1)].den = m_filas[0].den;
}

void EditorRazas::Cargar()
{
    m_filas = {};
    m_filaFoco = 0;
    // Set before the read, so that a failed read still leaves a list with position 0 in it.
    m_razas = {{0, QStringLiteral("(Ninguna)")}};
    // The breeds and the stored composition are two steps: going on past
    // breeds that cannot be read still shows the stored fractions, with
    // "(Ninguna)" the only breed to choose.
    if (!AtraparErrores(QStringLiteral("Form_Activate"), kModulo, [&] {
            auto c = basFunciones::ConexionFinca();
            QList<QPair<qint64, QString>> razas{{0, QStringLiteral("(Ninguna)")}};
            db::Statement st = c->prepare(QStringLiteral("SELECT IDRaza, Nombre FROM Razas ORDER BY IDRaza"));
            // Gathered in a local list and handed over when complete: a failure halfway leaves
            // m_razas with "(Ninguna)" alone, not with some of the breeds.
            while (st.next())
                razas << qMakePair(st.value(0).toLongLong(), st.value(1).toString());
            m_razas = razas;
        }).siguio())
        return;
    if (basAnimales::TextoRazaActual.isEmpty())
        return;
    AtraparErrores(QStringLiteral("Form_Activate"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        db::Statement f = c->prepare(QStringLiteral("SELECT IDRaza1, IDRaza2, IDRaza3, IDRaza4, Num1, Den1, Num2, Den2, "
                                                    "Num3, Den3, Num4, Den4 FROM RazaAnimales WHERE IDAnimal = ?"));
        f.bindAll({qlonglong(Animal)});
        if (!f.next())
            return;
        // The breeds go in before the fractions: Seleccionar copies row 1's denominator, still
        // empty here, into rows 2 to 4, and the next loop then writes each row's own stored one.
        // In the other order the stored denominators would be lost.
        for (int k = 1; k <= 4; ++k) {
            const QVariant id = f.value(k - 1);
            // The stored breed number is turned into its position in the list. A null, or a breed
            // no longer in the list, leaves the row at -1.
            for (int p = 0; p < m_razas.size(); ++p)
                if (!id.isNull() && m_razas[p].first == id.toLongLong()) {
                    Seleccionar(k, p);
                    break;
                }
        }
        auto texto = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble()); };
        for (int k = 1; k <= 4; ++k) {
            // The fractions follow the four breed numbers in pairs: row 3 reads its numerator from
            // column 8 and its denominator from column 9.
            m_filas[size_t(k - 1)].num = texto(f.value(4 + 2 * (k - 1)));
            m_filas[size_t(k - 1)].den = texto(f.value(5 + 2 * (k - 1)));
        }
    });
}

qint64 EditorRazas::Insertar(db::Connection& c, const QString& nombre, const QString& abreviacion)
{
    return EscritorTabla::Insertar(c, QStringLiteral("Razas"),
                                   {{QStringLiteral("Nombre"), nombre}, {QStringLiteral("NombreCorto"), abreviacion}});
}

bool EditorRazas::CrearRaza(const QString& nombre, const QString& abreviacion, int* foco)
{
    // Blank is blanks only, as the runtime's Trim.
    if (basFunciones::Trim(nombre).isEmpty()) {
        // The new breed's two checks are plain boxes; the acceptance's
        // checks carry the information icon.
        informar(QStringLiteral("Debe capturar el nombre de la raza."), Dialogos::SinIcono);
        if (foco)
            *foco = 1;
        return false;
    }
    if (basFunciones::Trim(abreviacion).isEmpty()) {
        informar(QStringLiteral("Debe capturar el nombre corto de la raza."), Dialogos::SinIcono);
        if (foco)
            *foco = 2;
        return false;
    }
    return AtraparErrores(QStringLiteral("cmdCrear_Click"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        const qint64 id = Insertar(*c, nombre, abreviacion);
        // Appended at the end, so the positions already chosen in the rows stay valid; the next
        // Cargar lists it by its IDRaza.
        m_razas << qMakePair(id, nombre);
    });
}

bool EditorRazas::Aceptar()
{
    m_filaFoco = 0;
    const QString kRelacion = QStringLiteral("La relación entre el numerador y el denominador no puede ser mayor a 1.");
    double numeroAnimal = 0;
    if (basFunciones::Trim(txtNombre).isEmpty() || !numero(txtNumero, &numeroAnimal) || numeroAnimal == 0) {
        informar(QStringLiteral("Debe capturar el nombre y número de animal para continuar"));
        return false;
    }
    bool hayRaza = false;
    double sumaNum = 0;
    double den1 = 0;
    for (int k = 1; k <= 4; ++k) {
        Fila& f = m_filas[size_t(k - 1)];
        // "(Ninguna)" becomes no selection with a numerator of 0. In rows 2 to 4 Seleccionar then
        // replaces the "0" denominator with row 1's text, which keeps the row equal to row 1 in
        // the test below.
        if (f.seleccion == 0) {
            f.num = QStringLiteral("0");
            f.den = QStringLiteral("0");
            Seleccionar(k, -1);
        }
        if (f.seleccion <= 0)
            continue;
        if (k >= 2) {
            // Denominators are compared as typed, so "4" and "4.0" differ. Rows before `k` count
            // too, even those without a breed.
            for (int j = 2; j <= k; ++j)
                if (m_filas[size_t(j - 1)].den != m_filas[0].den) {
                    informar(QStringLiteral("Todos los denominadores deben ser iguales."));
                    return false;
                }
            for (int j = 1; j < k; ++j)
                if (m_filas[size_t(j - 1)].seleccion == f.seleccion) {
                    informar(QStringLiteral("Debe seleccionar una raza diferente a las ya seleccionadas"));
                    // The repeated breed is taken off the row; its numerator stays as typed.
                    Seleccionar(k, -1);
                    return false;
                }
        }
        if (f.num.isEmpty() || f.den.isEmpty()) {
            informar(QStringLiteral("Debe capturar el numerador y el denominador"));
            m_filaFoco = k;
            return false;
        }
        double n = 0, d = 0;
        const bool numeros = numero(f.num, &n) && numero(f.den, &d);
        if (numeros && d == 0) {
            // The fraction cannot be evaluated: the central handler hears it;
            // a retry fails again, going on refuses the row, leaving ends.
            ControlErrores::Accion a = ControlErrores::Accion::Reintentar;
            while (a == ControlErrores::Accion::Reintentar)
                a = ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                    ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"),
                    QStringLiteral("cmdAceptar_Click"), kModulo));
            if (a == ControlErrores::Accion::Continuar) {
                informar(kRelacion);
                m_filaFoco = k;
            }
            return false;
        }
        // The division is reached only with two readable numbers and a denominator other than 0.
        if (!numeros || n / d > 1) {
            informar(kRelacion);
            m_filaFoco = k;
            return false;
        }
        if (k == 1)
            den1 = d;
        hayRaza = true;
        sumaNum += n;
    }
    // Equal denominators: the shares add up to 1 exactly when the numerators
    // add up to the denominator (no floating sum of fractions).
    if (hayRaza) {
        // Row 1 has no breed, so the loop took no denominator from it. The chosen rows matched its
        // text, so that text is the common denominator.
        if (den1 == 0)
            numero(m_filas[0].den, &den1);
        // 3/4 and 1/4 give 3 + 1 = 4, equal to the denominator, and pass; 3/4 alone gives 3
        // against 4 and is refused. The tolerance grows with the denominator to absorb rounding in
        // decimals. With no breed chosen there is no sum to test.
        if (std::fabs(sumaNum - den1) > 1e-9 * std::max(1.0, std::fabs(den1))) {
            informar(QStringLiteral("La suma de los porcentajes debe ser igual a 1"));
            return false;
        }
    }
    ComposicionRaza c;
    c.IDAnimal = Animal;
    c.NombreAnimal = txtNombre;
    for (int k = 1; k <= 4; ++k) {
        const Fila& f = m_filas[size_t(k - 1)];
        // Rows without a breed keep the defaults of ComposicionRaza, whatever their boxes hold.
        if (f.seleccion > 0) {
            c.IDRaza[size_t(k - 1)] = double(m_razas[f.seleccion].first);
            numero(f.num, &c.Num[size_t(k - 1)]);
            numero(f.den, &c.Den[size_t(k - 1)]);
        }
    }
    // Set only after every check has passed, so a refused acceptance leaves the earlier text and
    // pending composition untouched.
    basAnimales::strRazaN = CalcularRaza();
    basAnimales::SentenciaRazaPendiente = c;
    return true;
}

QString EditorRazas::CalcularRaza() const
{
    std::array<QVariant, 4> num, den, nombres;
    for (int k = 0; k < 4; ++k) {
        const Fila& f = m_filas[size_t(k)];
        double n = 0, d = 0;
        // A box that is not a number goes as a null value, not as 0, and so does the name of a row
        // without a breed.
        num[size_t(k)] = numero(f.num, &n) ? QVariant(n) : QVariant();
        den[size_t(k)] = numero(f.den, &d) ? QVariant(d) : QVariant();
        nombres[size_t(k)] = f.seleccion > 0 && f.seleccion < m_razas.size() ? QVariant(m_razas[f.seleccion].second) : QVariant();
    }
    return CAnimal::TextoComposicion(num, den, nombres, QStringLiteral("CalcularRaza"));
}
