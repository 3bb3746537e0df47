#include "core/ui/FechaMesCorto.h"

#include "core/db/SqlFunctions.h"

#include <QStringList>

namespace {
const char* const kMeses[12] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
}

FechaMesCorto::FechaMesCorto(QWidget* parent) : QDateEdit(parent)
{
    // The sections the arrows step through: day, month, year.
    setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    setCalendarPopup(true);
}

QString FechaMesCorto::Texto(const QDate& fecha)
{
    return db::formatDateTime(fecha, QTime(), u"dd/mmm/yyyy");
}

QDate FechaMesCorto::Leer(const QString& texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() != 3)
        return {};
    bool okDia = false, okAnio = false;
    const int dia = partes[0].trimmed().toInt(&okDia);
    const int anio = partes[2].trimmed().toInt(&okAnio);
    QString mes = partes[1].trimmed().toLower();
    while (mes.endsWith(QLatin1Char('.')))
        mes.chop(1);
    int m = 0;
    for (int i = 0; i < 12 && m == 0; ++i)
        if (mes == QLatin1String(kMeses[i]) || (i == 8 && mes == QLatin1String("sept")))
            m = i + 1;
    if (m == 0) {
        bool ok = false;
        m = mes.toInt(&ok);
        if (!ok)
            m = 0;
    }
    if (!okDia || !okAnio || m < 1 || m > 12 || partes[2].trimmed().size() != 4)
        return {};
    return QDate(anio, m, dia);
}

QString FechaMesCorto::textFromDateTime(const QDateTime& dt) const
{
    return Texto(dt.date());
}

QDateTime FechaMesCorto::dateTimeFromText(const QString& texto) const
{
    const QDate d = Leer(texto);
    return QDateTime(d.isValid() ? d : date(), QTime(0, 0));
}

QValidator::State FechaMesCorto::validate(QString& texto, int& pos) const
{
    Q_UNUSED(pos);
    const QDate d = Leer(texto);
    if (d.isValid())
        return d >= minimumDate() && d <= maximumDate() ? QValidator::Acceptable : QValidator::Intermediate;
    return texto.size() <= 12 ? QValidator::Intermediate : QValidator::Invalid;
}
