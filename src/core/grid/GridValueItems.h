#pragma once

#include "core/PresentacionColumna.h"

#include <QCollator>
#include <QString>
#include <QVariant>

#include <vector>

struct ValueItem {
    QVariant Value;        // what the cell stores
    QString DisplayValue;  // what it shows when the list translates
};

// The value list of one grid column. With Translate on, a cell stores an
// item's value and shows its text; a value no item has shows as it is.
class GridValueItems {
public:
    bool Translate() const { return m_translate; }
    void setTranslate(bool on) { m_translate = on; }
    int Presentation() const { return m_presentation; }
    void setPresentation(int presentation) { m_presentation = presentation; }
    // Typing aid of drop-down cells: the list opens as soon as an edit starts.
    bool AutoDropDown() const { return m_autoDropDown; }
    void setAutoDropDown(bool on) { m_autoDropDown = on; }
    // Only the list's entries are taken: a typed text that names none is
    // refused (an empty cell stays allowed).
    bool Validate() const { return m_validate; }
    void setValidate(bool on) { m_validate = on; }
    // A typed text is taken only when it is an entry's text exactly (case and
    // blanks as listed); neither a value nor another spelling stands for it.
    bool TextoExacto() const { return m_textoExacto; }
    void setTextoExacto(bool on) { m_textoExacto = on; }

    void Clear() { m_items.clear(); }
    void Add(const QVariant& value, const QString& displayValue) { m_items.push_back({value, displayValue}); }
    void Remove(int index);
    int Count() const { return int(m_items.size()); }
    const ValueItem& Item(int index) const;  // db::Error 9 outside the list

    bool isDropDown() const { return m_presentation == dbgComboBox || m_presentation == dbgSortedComboBox; }
    bool isCheckBox() const { return m_presentation == dbgCheckBox; }

    // Item positions in the order the drop-down shows them.
    std::vector<int> presentedOrder() const;
    // The order a sorted list keeps its entries in: Spanish, case aside,
    // signs before digits before letters (not the store's text order).
    static QCollator ordenDeLista();
    // The item of a stored value (loose match), -1 when none.
    int indexOfValue(const QVariant& value) const;
    // The item whose text is `text` (case ignored), -1 when none.
    int indexOfText(const QString& text) const;
    // The one entry shown as `text` (case and blanks aside); -1 when none or
    // several are.
    int uniqueIndexOfText(const QString& text) const;
    // What a pick of the entry puts in the cell.
    QVariant pickedValue(int index) const;
    // The entry a typed text stands for: its shown text, else its value
    // ("3" for March); -1 when none.
    int indexOfTyped(const QString& text) const;

private:
    std::vector<ValueItem> m_items;
    bool m_translate = false;
    int m_presentation = dbgNormal;
    bool m_autoDropDown = false;
    bool m_validate = false;
    bool m_textoExacto = false;
};
