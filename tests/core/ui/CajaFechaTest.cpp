// The program's date box driven with keys and clicks: what a farmer types
// into it, and the date it holds on leaving, or the box that refuses it with
// the date held before kept.

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/SelectorFecha.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace {

const QDate kAntes(2026, 12, 19);

enum class Entrada { Clic, Tab };

struct Caso {
    const char* nombre;
    Entrada entrada;  // how the box gets the focus
    const char* teclas;
    bool permiteVacio;
    QDate fecha;          // held on leaving
    const char* mensaje;  // the refusal shown, "" for none
};

const Caso kCasos[] = {
    {"clic_y_barras", Entrada::Clic, "10/01/2023", false, {2023, 1, 10}, ""},
    {"clic_y_guiones", Entrada::Clic, "10-01-2023", false, {2023, 1, 10}, ""},
    {"clic_y_solo_cifras", Entrada::Clic, "10012023", false, {2023, 1, 10}, ""},
    {"clic_mes_de_una_cifra_y_anio_corto", Entrada::Clic, "10/1/23", false, {2023, 1, 10}, ""},
    {"clic_solo_el_dia", Entrada::Clic, "05", false, {2026, 12, 5}, ""},
    {"tab_lo_reemplaza_todo", Entrada::Tab, "5/3/22", false, {2022, 3, 5}, ""},
    {"tab_mes_por_nombre", Entrada::Tab, "10 ene 2023", false, {2023, 1, 10}, ""},
    {"dia_que_no_existe", Entrada::Clic, "31/02/2023", false, kAntes,
     "La fecha «31/02/2023» de Nacimiento no existe: febrero de 2023 tiene 28 días."},
    {"mes_trece", Entrada::Clic, "10132023", false, kAntes, "La fecha «10/13/2023» de Nacimiento no existe: el mes va de 1 a 12."},
    {"letras", Entrada::Tab, "abc", false, kAntes,
     "El valor «abc» de Nacimiento no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023."},
    {"vacia_donde_se_permite", Entrada::Tab, "\b", true, {}, ""},
    {"vacia_donde_no_se_permite", Entrada::Tab, "\b", false, kAntes, "Falta la fecha de Nacimiento."},
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.teclas;
}

// A label naming the box, the box, and a box after it.
struct Ventana {
    QWidget w;
    QLineEdit* antes = new QLineEdit(&w);
    CajaFecha* caja = new CajaFecha(kAntes, &w);
    QLineEdit* despues = new QLineEdit(&w);

    Ventana()
    {
        auto* capa = new QHBoxLayout(&w);
        auto* rotulo = new QLabel(QStringLiteral("&Nacimiento:"), &w);
        rotulo->setBuddy(caja);
        for (QWidget* x : {static_cast<QWidget*>(antes), static_cast<QWidget*>(rotulo), static_cast<QWidget*>(caja),
                           static_cast<QWidget*>(despues)})
            capa->addWidget(x);
        caja->setMinimumWidth(200);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        antes->setFocus();
    }
};

void teclear(QWidget* w, const char* teclas)
{
    for (const char* k = teclas; *k; ++k) {
        if (*k == '\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            QTest::keyClicks(w, QString(QLatin1Char(*k)));
    }
}

class TecleoEnLaCaja : public ::testing::TestWithParam<Caso> {};

TEST_P(TecleoEnLaCaja, GuardaLaFechaORechazaConLaAnterior)
{
    const Caso& c = GetParam();
    Dialogos::ScriptedDialogService guion;
    Dialogos::ServicioInstalado instalado(&guion);
    Ventana v;
    v.caja->setPermiteVacio(c.permiteVacio);
    if (c.entrada == Entrada::Clic)
        QTest::mouseClick(v.caja, Qt::LeftButton, {}, v.caja->rect().center());
    else
        QTest::keyClick(v.antes, Qt::Key_Tab);
    ASSERT_TRUE(v.caja->hasFocus());
    teclear(v.caja, c.teclas);
    QTest::keyClick(v.caja, Qt::Key_Tab);
    EXPECT_EQ(v.caja->date(), c.fecha);
    EXPECT_EQ(v.caja->text(), LectorFecha::Texto(c.fecha));
    EXPECT_EQ(guion.textosMostrados().join(u'|'), QString::fromUtf8(c.mensaje));
}

INSTANTIATE_TEST_SUITE_P(CajaFecha, TecleoEnLaCaja, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(CajaFecha, LasFlechasPasanLaParteBajoElCursorYEnterLaToma)
{
    Dialogos::ScriptedDialogService guion;
    Dialogos::ServicioInstalado instalado(&guion);
    Ventana v;
    QDate avisada;
    QObject::connect(v.caja, &CajaFecha::dateChanged, [&](const QDate& d) { avisada = d; });
    QTest::mouseClick(v.caja, Qt::LeftButton, {}, v.caja->rect().center());
    QTest::keyClick(v.caja, Qt::Key_Up);  // the day
    EXPECT_EQ(v.caja->date(), QDate(2026, 12, 20));
    QTest::keyClick(v.caja, Qt::Key_End);
    QTest::keyClick(v.caja, Qt::Key_Down);  // the year
    EXPECT_EQ(v.caja->date(), QDate(2025, 12, 20));
    EXPECT_EQ(avisada, QDate(2025, 12, 20));
    v.caja->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(v.caja, Qt::Key_Down);
    EXPECT_EQ(v.caja->text(), QStringLiteral("20/11/2025"));
    // Typed and taken with Enter, without leaving the box: announced then.
    v.caja->selectAll();
    QTest::keyClicks(v.caja, QStringLiteral("1/2/2024"));
    EXPECT_EQ(avisada, QDate(2025, 11, 20));
    QTest::keyClick(v.caja, Qt::Key_Return);
    EXPECT_EQ(avisada, QDate(2024, 2, 1));
    EXPECT_EQ(v.caja->text(), QStringLiteral("01/02/2024"));
    EXPECT_TRUE(v.caja->hasFocus());
    EXPECT_TRUE(guion.textosMostrados().isEmpty());
}

TEST(CajaFecha, UnaFechaFueraDelIntervaloSeRechazaYLaDelProgramaSeAjusta)
{
    Dialogos::ScriptedDialogService guion;
    Dialogos::ServicioInstalado instalado(&guion);
    Ventana v;
    v.caja->setMaximumDate(kAntes);
    v.caja->setDate(QDate(2027, 1, 1));  // as a date box of Qt, held at its limit
    EXPECT_EQ(v.caja->date(), kAntes);
    QTest::keyClick(v.antes, Qt::Key_Tab);
    QTest::keyClicks(v.caja, QStringLiteral("01/01/2027"));
    QTest::keyClick(v.caja, Qt::Key_Return);
    EXPECT_EQ(v.caja->date(), kAntes);
    EXPECT_EQ(guion.textosMostrados(),
              QStringList{QStringLiteral("La fecha «01/01/2027» de Nacimiento no puede ser posterior al 19/12/2026.")});
}

TEST(CajaFecha, ElSelectorVaciadoConSuCasillaOConLaCajaQuedaSinFecha)
{
    SelectorFecha s;
    s.setValue(kAntes);
    s.show();
    auto* casilla = s.findChild<QCheckBox*>();
    ASSERT_NE(casilla, nullptr);
    s.editor()->setText(QString());
    EXPECT_TRUE(s.editor()->Comprobar());
    EXPECT_TRUE(s.vacio());
    EXPECT_FALSE(casilla->isChecked());
    casilla->click();  // the tick gives back the last date held
    EXPECT_EQ(s.Value().toDate(), kAntes);
}

}  // namespace
