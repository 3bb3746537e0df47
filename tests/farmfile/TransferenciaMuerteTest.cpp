// A transfer stopped dead: a child process runs it on its own connections
// and is killed with SIGKILL at a named point; both files must stay sound
// and the check the transfer window makes as it loads settles what the stop left.

#include "farmfile/basTransferenciaAnimal.h"

#include "support/FincaPrueba.h"
#include "VolcadoFinca.h"

#include <QFileInfo>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace basTransferenciaAnimal;
using fincaprueba::D;

namespace {

class PreguntaMisma : public PreguntaNombres {
public:
    RespuestaNombre Preguntar(const QString&, const QString&, db::Connection&) override { return {}; }
    bool AceptarPosteriores() const override { return false; }
};

class AvisosGuion : public AvisosTransferencia {
public:
    std::vector<bool> respuestas;
    QStringList preguntas, avisos;
    bool Preguntar(const QString& texto) override
    {
        preguntas << texto;
        const bool r = !respuestas.empty() && respuestas.front();
        if (!respuestas.empty())
            respuestas.erase(respuestas.begin());
        return r;
    }
    void Avisar(const QString& texto) override { avisos << texto; }
};

const QString kPregunta = QStringLiteral("La transferencia de Lola a Norte.fin quedó incompleta: ya está en la finca destino, pero su "
                                         "salida no se registró aquí. ¿Registrar la salida ahora?");

struct Caso {
    const char* nombre;
    const char* punto;       // where the child dies
    bool deshacer;           // killed while undoing a done transfer
    std::vector<bool> respuestas;
    // Right after the kill.
    const char* nombreTrasMuerte;
    bool copiaTrasMuerte;
    const char* diarioTrasMuerte;  // the source row's state, "" when none
    // After the check the transfer window makes as it loads.
    int preguntas;
    int avisos;
    const char* nombreFinal;
    bool copiaFinal;
    const char* diarioFinal;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class TransferenciaMuerte : public fincaprueba::FincaAnimales, public testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        m_rutaDestino = fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin"));
        animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
        ejecutar(QStringLiteral("INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (7, 'Transferencia')"));
        ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (2, 10, '2023-08-01')"));
    }

    // The child: its own connections, the farm opened as the program opens
    // it, killed at `punto`. The parent holds no connection meanwhile.
    void matarEn(const char* punto, bool deshacer, const QString& guid)
    {
        fincaprueba::cerrarFinca();
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            fincaprueba::abrirComoFinca(m_ruta);
            PreguntaMisma pregunta;
            TransferenciaAnimal t(fincaprueba::conexionAbierta(), fincaprueba::abrir(m_rutaDestino), pregunta);
            const std::string donde = punto;
            t.setGancho([donde](const char* aqui) {
                if (donde == aqui)
                    ::raise(SIGKILL);
            });
            if (deshacer)
                t.Deshacer(guid);
            else
                t.Transferencia(10, D("2024-01-01"), 3, -1, QStringLiteral("G-1"));
            ::_exit(3);  // the point was never reached
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "child status " << estado;
        // The source farm opens again, as after a stop.
        fincaprueba::abrirComoFinca(m_ruta);
    }

    QString diario() { return escalar(QStringLiteral("SELECT Estado FROM TransferenciaFinca WHERE Rol = 'Salida'")).toString(); }
    QString nombre() { return escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 10")).toString(); }
    bool copia(db::Connection& destino)
    {
        return destino.scalar(QStringLiteral("SELECT 1 FROM Animales a JOIN TransferenciaFinca t ON t.IDAnimalDestino = a.IDAnimal "
                                             "WHERE t.Rol = 'Entrada'")).isValid();
    }

    QString m_rutaDestino;
};

TEST_P(TransferenciaMuerte, AmbasFincasSanasYLaRevisionLoResuelve)
{
    const Caso& caso = GetParam();
    QString guid;
    if (caso.deshacer) {
        PreguntaMisma pregunta;
        TransferenciaAnimal t(con(), fincaprueba::abrir(m_rutaDestino), pregunta);
        const ResultadoAnimal r = t.Transferencia(10, D("2024-01-01"), 3, -1, QStringLiteral("G-1"));
        ASSERT_TRUE(r.hecho()) << r.error.toStdString();
        guid = r.guid;
    }
    const QString origenAntes = volcado(*con());
    const QString destinoAntes = volcado(*fincaprueba::abrir(m_rutaDestino));

    matarEn(caso.punto, caso.deshacer, guid);
    if (HasFatalFailure())
        return;
    auto destino = fincaprueba::abrir(m_rutaDestino);
    EXPECT_EQ(escalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    EXPECT_EQ(destino->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    EXPECT_EQ(nombre(), QString::fromUtf8(caso.nombreTrasMuerte));
    EXPECT_EQ(copia(*destino), caso.copiaTrasMuerte);
    EXPECT_EQ(diario(), QString::fromUtf8(caso.diarioTrasMuerte));
    const QString origenTrasMuerte = volcado(*con());

    AvisosGuion avisos;
    avisos.respuestas = caso.respuestas;
    const auto abrir = [](const QString& ruta) { return fincaprueba::abrir(ruta); };
    RevisarTransferencias(con(), abrir, avisos);
    EXPECT_EQ(avisos.preguntas.size(), caso.preguntas);
    if (caso.preguntas > 0) {
        EXPECT_EQ(avisos.preguntas.front(), kPregunta);
    }
    EXPECT_EQ(avisos.avisos.size(), caso.avisos) << avisos.avisos.join(u'|').toStdString();
    EXPECT_EQ(nombre(), QString::fromUtf8(caso.nombreFinal));
    EXPECT_EQ(copia(*destino), caso.copiaFinal);
    EXPECT_EQ(diario(), QString::fromUtf8(caso.diarioFinal));

    const QString punto = QString::fromLatin1(caso.punto);
    if (punto == QLatin1String("iniciada")) {
        // Nothing reached the other file: both as before.
        EXPECT_EQ(volcado(*con()), origenAntes);
        EXPECT_EQ(volcado(*destino), destinoAntes);
    } else if (punto == QLatin1String("entre-commits") && caso.respuestas.front()) {
        // As after a normal transfer.
        EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 10 AND IDMotivoSalida = 7")), 1);
        EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 10 AND FechaSalida IS NULL")), 0);
        EXPECT_FALSE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 10")).toBool());
    } else if (punto == QLatin1String("entre-commits")) {
        // No: nothing changes, and the next check asks again.
        EXPECT_EQ(volcado(*con()), origenTrasMuerte);
        AvisosGuion otraVez;
        RevisarTransferencias(con(), abrir, otraVez);
        EXPECT_EQ(otraVez.preguntas, QStringList{kPregunta});
    } else {
        // The undo finished: Lola here with her stay, nothing left there.
        EXPECT_TRUE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 10")).toBool());
        EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 10 AND FechaSalida IS NULL")), 1);
        EXPECT_EQ(destino->scalar(QStringLiteral("SELECT COUNT(*) FROM TransferenciaFinca")).toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paradas, TransferenciaMuerte,
    testing::Values(
        //   name             point              undo   answers  after the kill                    check  after the check
        Caso{"TrasIniciada", "iniciada", false, {}, "Lola", false, "Iniciada", 0, 0, "Lola", false, ""},
        Caso{"EntreCommitsSi", "entre-commits", false, {true}, "Lola", true, "Iniciada", 1, 0, "Lola-", true, "Hecha"},
        Caso{"EntreCommitsNo", "entre-commits", false, {false}, "Lola", true, "Iniciada", 1, 0, "Lola", true, "Iniciada"},
        Caso{"DeshaciendoEntreCommits", "deshacer-origen", true, {}, "Lola", true, "Deshaciendo", 0, 1, "Lola", false, "Deshecha"}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
