// Walk: "Lector ITH" from the ribbon. The test plays the logger on a
// pseudo-terminal mapped to COM7: it answers the prompt, sends its readings
// newest first (some of them wrong) and checks each answer; the readings
// land once per device and moment, the raw copy holds every line, and a
// logger that falls silent leaves the window waiting until it is closed.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "capture/SimuladorLector.h"

#include "climate/CRegistroITH.h"
#include "climate/frmCargaITH.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kLectorITH = 1432;
const QDateTime kAhora(QDate(2024, 5, 2), QTime(10, 40));

// The logger's end of the line.
class Logger {
public:
    explicit Logger(SimuladorLector& sim) : m_sim(sim) {}

    // The next line the program sent ("" when none came).
    QString Respuesta()
    {
        SimuladorLector::EsperarA([&] {
            m_pendiente += m_sim.Leer();
            return m_pendiente.contains("\r\n");
        }, 5000);
        const qsizetype fin = m_pendiente.indexOf("\r\n");
        if (fin < 0)
            return {};
        const QString r = QString::fromLatin1(m_pendiente.left(fin));
        m_pendiente.remove(0, fin + 2);
        return r;
    }
    QString Decir(const QByteArray& linea)
    {
        m_sim.Enviar(linea + "\r\n", 0);
        return Respuesta();
    }
    void Enviar(const QByteArray& bytes) { m_sim.Enviar(bytes, 0); }

private:
    SimuladorLector& m_sim;
    QByteArray m_pendiente;
};

void elegirCom7(frmCargaITH* w)
{
    w->cboPuertoSalida->setFocus();
    for (int i = 0; i < 7; ++i)
        Paseo::tecla(Qt::Key_Down);
    ASSERT_EQ(w->cboPuertoSalida->currentText(), "COM7");
}

QStringList lecturas(db::Connection& c)
{
    auto st = c.prepare(QStringLiteral("SELECT NumeroDispositivo, Fecha, Temperatura, Humedad, ITH FROM RegistroITH ORDER BY Fecha, NumeroDispositivo"));
    QStringList r;
    while (st.next())
        r << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(st.value(0).toInt())
                 .arg(st.value(1).toDateTime().toString(QStringLiteral("hh:mm")))
                 .arg(st.value(2).toDouble())
                 .arg(st.value(3).toDouble())
                 .arg(st.value(4).toDouble(), 0, 'f', 4);
    return r;
}

QString ith(double t, double rawH)
{
    return QString::number(CRegistroITH::CalcularITH(t, rawH / (1.0546 - 0.00216 * t)), 'f', 4);
}

TEST(PaseoCargaITH, ElLectorDescargaSusLecturasUnaVezCadaUna)
{
    Reloj::Fijar(kAhora);
    SimuladorLector sim;
    Logger logger(sim);
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("LectorITH.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));
    db::Connection& c = fincaprueba::conexion();

    bool visto = false;
    p.alAparecer(QStringLiteral("Cargar ITH"), [&](QWidget* ventana) {
        visto = true;
        auto* w = qobject_cast<frmCargaITH*>(ventana);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->cboPuertoSalida->count(), 31);
        EXPECT_EQ(w->cboPuertoSalida->itemText(0), "Seleccionar Puerto");
        EXPECT_EQ(w->cboPuertoSalida->itemText(30), "COM30");
        // No cancel button: Esc leaves it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(w->isVisible());
        elegirCom7(w);

        // A raw copy that cannot be made (a folder in its place) ends the
        // start at once and silently: no box, nothing sent, Iniciar usable.
        ASSERT_TRUE(QDir().mkpath(frmCargaITH::RutaCopia()));
        Paseo::clic(w->cmdIniciar);
        EXPECT_FALSE(w->Descargando());
        EXPECT_TRUE(w->cmdIniciar->isEnabled());
        ASSERT_TRUE(QDir().rmdir(frmCargaITH::RutaCopia()));

        // First session: the worked example, with the logger's mistakes.
        Paseo::clic(w->cmdIniciar);
        EXPECT_EQ(logger.Respuesta(), "ready");
        EXPECT_FALSE(w->cmdIniciar->isEnabled());
        struct Paso {
            QByteArray linea;
            const char* respuesta;  // none: the line gets no answer
        };
        // An index that is no number gets no answer: the next answer read
        // is the next line's.
        const Paso pasos[] = {
            {"75", "x"},           {"25", "ok"},          {"7,2/3,45,61", "x"},  // the first index is the total
            {"7,3/3,45,61", "ok"}, {"7,3/3,45,61", "x"},  {"8,2/3,45,61", "x"},  {"7,x/3,45,61", nullptr},
            {"clear", "x"},        {"7,2/3,20,50", "ok"}, {"7,1/3,45.5,61", "ok"}, {"clear,1", "x"},
        };
        for (const Paso& paso : pasos) {
            if (paso.respuesta)
                EXPECT_EQ(logger.Decir(paso.linea), paso.respuesta) << paso.linea.constData();
            else
                logger.Enviar(paso.linea + "\r\n");
        }
        EXPECT_EQ(w->lvwRegistrosCargados->topLevelItemCount(), 3);
        EXPECT_EQ(w->lvwRegistrosCargados->topLevelItem(0)->text(0), "2024/05/02 10:15:00 AM");
        p.responder(frmCargaITH::kTerminada);
        logger.Enviar("clear\r\n");
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_FALSE(w->Descargando());
        EXPECT_TRUE(w->cmdIniciar->isEnabled());
        Paseo::captura(QStringLiteral("lector-ith"), w);

        QFile copia(frmCargaITH::RutaCopia());
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), QByteArray("75\n25\n7,2/3,45,61\n7,3/3,45,61\n7,3/3,45,61\n8,2/3,45,61\n"
                                              "7,x/3,45,61\nclear\n7,2/3,20,50\n7,1/3,45.5,61\nclear,1\nclear\n"));
        copia.close();

        // The same three readings again, two lines in one write: answered
        // in order, and nothing added.
        Paseo::clic(w->cmdIniciar);
        EXPECT_EQ(logger.Respuesta(), "ready");
        logger.Enviar("25\r\n7,3/3,45,61\r\n");
        EXPECT_EQ(logger.Respuesta(), "ok");
        EXPECT_EQ(logger.Respuesta(), "ok");
        EXPECT_EQ(logger.Decir("7,2/3,20,50"), "ok");
        EXPECT_EQ(logger.Decir("7,1/3,45.5,61"), "ok");
        p.responder(frmCargaITH::kTerminada);
        logger.Enviar("clear\r\n");
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), QByteArray("25\n7,3/3,45,61\n7,2/3,20,50\n7,1/3,45.5,61\nclear\n"));
        copia.close();

        // A logger that falls silent after one reading.
        Paseo::clic(w->cmdIniciar);
        EXPECT_EQ(logger.Respuesta(), "ready");
        EXPECT_EQ(logger.Decir("25"), "ok");
        // A reading the farm refuses gets no answer and is not counted; sent
        // again once the farm takes it, it is.
        c.execute(QStringLiteral("CREATE TEMP TRIGGER rechazoITH BEFORE INSERT ON main.RegistroITH "
                                 "BEGIN SELECT RAISE(ABORT, 'lectura rechazada'); END"));
        logger.Enviar("9,2/2,40,50\r\n");
        // Handled once the raw copy holds it (copied, then judged, in one step).
        ASSERT_TRUE(SimuladorLector::EsperarA([] {
            QFile f(frmCargaITH::RutaCopia());
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("9,2/2,40,50");
        }, 5000));
        c.execute(QStringLiteral("DROP TRIGGER temp.rechazoITH"));
        EXPECT_EQ(logger.Decir("9,2/2,40,50"), "ok");
        // Silent from here on: the window keeps waiting, its buttons off and
        // nothing said, however long; no timer of the window is running.
        Paseo::asentar();
        EXPECT_TRUE(w->Descargando());
        EXPECT_FALSE(w->cmdIniciar->isEnabled());
        EXPECT_FALSE(w->cmdCerrar->isEnabled());
        for (QTimer* t : w->findChildren<QTimer*>())
            EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
        // Esc does not close it (no cancel button); closed by its frame, it
        // lets the port go.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        EXPECT_TRUE(w->isVisible());
        w->close();
        EXPECT_TRUE(Paseo::esperar([w] { return !w->isVisible(); }));
        EXPECT_FALSE(w->Descargando());
    });
    p.pulsar(kLectorITH);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(visto);

    EXPECT_EQ(lecturas(c), (QStringList{QStringLiteral("7 08:15 26 61 %1").arg(ith(25.5, 61)),
                                        QStringLiteral("7 09:15 0 47 %1").arg(ith(0, 50)),
                                        QStringLiteral("7 10:15 25 61 %1").arg(ith(25, 61)),
                                        QStringLiteral("9 10:15 20 49 %1").arg(ith(20, 50))}));
    PuertosSerie::AsignarRuta(7, QString());
    Reloj::Liberar();
}

// A port that does not open: none chosen, or one whose device is gone. Each
// is said in a plain box (OK alone, no icon) and the download does not start.
TEST(PaseoCargaITH, UnPuertoQueNoAbreSeDiceEnUnaCajaSinIcono)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("LectorITHSinPuerto.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, QDir::temp().filePath(QStringLiteral("veskarol-sin-lector-ith"))));

    bool visto = false;
    p.alAparecer(QStringLiteral("Cargar ITH"), [&](QWidget* ventana) {
        visto = true;
        auto* w = qobject_cast<frmCargaITH*>(ventana);
        ASSERT_TRUE(w);
        const auto cajaSinIcono = [&](const QString& texto) {
            p.alAparecer(texto, [texto](QWidget* caja) {
                auto* m = qobject_cast<QMessageBox*>(caja);
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->text(), texto);
                EXPECT_EQ(m->icon(), QMessageBox::NoIcon);
                EXPECT_EQ(m->buttons().size(), 1);
                Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
            });
            Paseo::clic(w->cmdIniciar);
            ASSERT_TRUE(p.esperarRespuestas());
            EXPECT_FALSE(w->Descargando());
            EXPECT_TRUE(w->cmdIniciar->isEnabled());
        };
        cajaSinIcono(QStringLiteral("Seleccione el número de puerto en que se encuentra el dispositivo."));
        elegirCom7(w);
        cajaSinIcono(QStringLiteral("Verifique que el dispositivo se encuentra encendido"));
        Paseo::clic(w->cmdCerrar);
    });
    p.pulsar(kLectorITH);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(visto);
    PuertosSerie::AsignarRuta(7, QString());
}

}  // namespace
