/*
 * Swaps the process default QLocale for the program's own and back, keeping the replaced one
 * between load and unload.
 */
#include "basLocalInfo.h"

#include "core/CatalogoAjustes.h"

#include <optional>

namespace basLocalInfo {

namespace {
std::optional<QLocale>& anterior()
{
    static std::optional<QLocale> l;
    return l;
}
}  // namespace

QLocale localePrograma()
{
    // Spanish with "." decimals and "," thousands.
    return QLocale(QLocale::Spanish, QLocale::Mexico);
}

void CargaConfiguracionRegional()
{
    // The system locale, unlike the default, still gives the user's separators on a repeated load.
    const QLocale sistema = QLocale::system();
    const QString decimal = sistema.decimalPoint().isEmpty() ? QStringLiteral(".") : sistema.decimalPoint();
    const QString miles = sistema.groupSeparator().isEmpty() ? QStringLiteral(",") : sistema.groupSeparator();
    ajustes::Guardar(ajustes::sesion::SeparadorDecimalOriginal, decimal);
    ajustes::Guardar(ajustes::sesion::SeparadorMilesOriginal, miles);
    // A second load must not record localePrograma() as the locale to restore.
    if (!anterior())
        anterior() = QLocale();
    QLocale::setDefault(localePrograma());
}

void DescargaConfiguracionRegional()
{
    if (anterior()) {
        QLocale::setDefault(*anterior());
        // Emptied so the next load records the default afresh.
        anterior().reset();
    }
}

}  // namespace basLocalInfo
