#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

// What one projection run shares among its steps: the farm's web identity,
// the dynamic-selection flag and the value of every sigla it has read,
// computed or derived. Made afresh for each run, so nothing of an earlier
// farm or upload reaches this one.
namespace basEstocastico {

struct IdentidadFinca {
    QString codigoWeb;
    QString alias;
    QString password;
    QString correo;       // the owner's, or code@domain when the farm has none
    QString nombreFinca;
};

struct EstadoEstocastico {
    IdentidadFinca finca;
    bool seleccionDinamica = false;
    // Parameters, the calculators' values and the derived ones, by sigla.
    std::map<QString, double> valores;
    // A step failed or gave no figure; the run says so at its end.
    bool conErrores = false;

    // 0 for a sigla that holds nothing.
    double valor(const QString& sigla) const;
    void fijar(const QString& sigla, double v) { valores[sigla] = v; }
    // One upload row of this farm: `, {"IdFinca":"…", "Sigla":"…", "Valor":"…"}` CR LF.
    QString ArmarFilaIndicador(const QString& sigla, const QString& valorTexto) const;
};

// The row of ArmarFilaIndicador for a given farm code. The three texts are
// JSON-escaped (codes, siglas and number texts need none; a stored sigla
// might).
QString ArmarFilaIndicador(const QString& codigoWeb, const QString& sigla, const QString& valorTexto);

// The Valor of the ParamEstocastico row of the sigla; 0 when it has none or
// holds no number. Throws db::Error.
double BuscarParametroEstocastico(db::Connection& c, const QString& sigla);

// The farm's web identity read now from DatosFinca; a missing row reads
// empty. An empty e-mail becomes the web code, "@" and `dominioCorreo`.
// A failed read goes to the handler as step 5 of the upload run: gone on
// past, the identity reads empty; none when it said to leave. `alFallar`
// runs before the handler is asked.
std::optional<IdentidadFinca> LeerIdentidad(const std::shared_ptr<db::Connection>& c, const QString& dominioCorreo,
                                            std::function<void()> alFallar = {});

// The web code as a number other than 0 (digits only): the farm went through
// the multi-farm process.
bool CodigoWebValido(const QString& codigo);

// A value as the service reads it: "###0.##" (30 is "30.", 4/3 "1.33").
QString Formato(double valor);

// To the nearest whole number, a half to the even one (2.5 → 2, 3.5 → 4).
qint64 RedondearPar(double valor);

// Text as JSON string content (without the quotes).
QString EscaparJson(const QString& texto);

}  // namespace basEstocastico
