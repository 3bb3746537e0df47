#include "support/PaginaDorada.h"

#include <QFile>
#include <QList>

namespace paginadorada {

namespace {

// A line as the message shows it: the carriage return a page keeps is made
// visible, since a line that differs only there looks equal otherwise.
std::string mostrar(const QByteArray& linea)
{
    QByteArray texto = linea;
    texto.replace("\r", "\\r");
    return texto.toStdString();
}

}  // namespace

::testing::AssertionResult Comparar(const QString& ruta, const QByteArray& pagina)
{
    QFile archivo(ruta);
    if (qEnvironmentVariableIsSet("VESKAROL_REGENERAR_GOLDEN") || qEnvironmentVariableIsSet("VESKAROL_GOLDEN_ESCRIBIR")) {
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(pagina) != pagina.size())
            return ::testing::AssertionFailure() << "no se pudo escribir " << ruta.toStdString();
        return ::testing::AssertionSuccess();
    }
    if (!archivo.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no se pudo leer " << ruta.toStdString();
    const QByteArray esperada = archivo.readAll();
    if (esperada == pagina)
        return ::testing::AssertionSuccess();

    const QList<QByteArray> lineasEsperadas = esperada.split('\n');
    const QList<QByteArray> lineasPagina = pagina.split('\n');
    qsizetype i = 0;
    while (i < lineasEsperadas.size() && i < lineasPagina.size() && lineasEsperadas[i] == lineasPagina[i])
        ++i;
    auto linea = [](const QList<QByteArray>& lineas, qsizetype n) {
        return n < lineas.size() ? "\"" + mostrar(lineas[n]) + "\"" : std::string("(fin del archivo)");
    };
    return ::testing::AssertionFailure()
           << ruta.toStdString() << ": la página difiere en la línea " << i + 1 << " (de " << lineasEsperadas.size()
           << " guardadas, " << lineasPagina.size() << " producidas)\n"
           << "  guardada:  " << linea(lineasEsperadas, i) << "\n"
           << "  producida: " << linea(lineasPagina, i);
}

::testing::AssertionResult Comparar(const QString& ruta, const QString& pagina)
{
    return Comparar(ruta, pagina.toUtf8());
}

}  // namespace paginadorada
