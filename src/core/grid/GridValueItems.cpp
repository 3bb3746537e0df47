#include "core/grid/GridValueItems.h"

#include "core/db/DbError.h"
#include "core/grid/GridFormat.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

void GridValueItems::Remove(int index)
{
    Item(index);
    m_items.erase(m_items.begin() + index);
}

const ValueItem& GridValueItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw db::Error(9, QStringLiteral("Subíndice fuera del intervalo"));
    return m_items[size_t(index)];
}

std::vector<int> GridValueItems::presentedOrder() const
{
    std::vector<int> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    if (m_presentation == dbgSortedComboBox) {
        const QCollator collator = ordenDeLista();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(m_items[size_t(a)].DisplayValue, m_items[size_t(b)].DisplayValue) < 0;
        });
    }
    return order;
}

QCollator GridValueItems::ordenDeLista()
{
    QCollator collator{QLocale(QLocale::Spanish, QLocale::Spain)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int GridValueItems::indexOfValue(const QVariant& value) const
{
    for (int i = 0; i < Count(); ++i)
        if (GridFormat::sameValue(m_items[size_t(i)].Value, value))
            return i;
    return -1;
}

int GridValueItems::indexOfText(const QString& text) const
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)].DisplayValue.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int GridValueItems::uniqueIndexOfText(const QString& text) const
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    int found = -1;
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)].DisplayValue.trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

QVariant GridValueItems::pickedValue(int index) const
{
    const ValueItem& item = Item(index);
    return m_translate ? item.Value : QVariant(item.DisplayValue);
}

int GridValueItems::indexOfTyped(const QString& text) const
{
    if (m_textoExacto) {
        for (int i = 0; i < Count(); ++i)
            if (m_items[size_t(i)].DisplayValue == text)
                return i;
        return -1;
    }
    const int i = indexOfText(text);
    return i >= 0 ? i : indexOfValue(text.trimmed());
}
