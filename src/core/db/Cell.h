#pragma once

#include <QByteArrayView>
#include <QString>

#include <utility>

// The engine's own declaration of its value type.
struct Mem;
typedef struct Mem sqlite3_value;

namespace db {

enum class CellType;  // Statement.h

// An owned copy of one stored value, its type and bytes as the engine held
// them: it outlives the row it was read from and binds back unchanged.
// Move-only; an empty (moved-from or default) cell reads as null.
class Cell {
public:
    Cell() = default;
    Cell(Cell&& o) noexcept : m_v(std::exchange(o.m_v, nullptr)) {}
    Cell& operator=(Cell&& o) noexcept
    {
        if (this != &o)
            reset(std::exchange(o.m_v, nullptr));
        return *this;
    }
    ~Cell() { reset(nullptr); }
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    CellType type() const;
    bool isNull() const;
    qint64 int64() const;
    double real() const;
    // The text, UTF-8, good while the cell lives; empty for a null.
    QByteArrayView utf8() const;
    QString text() const;

private:
    friend class Statement;
    friend class FunctionArgs;
    explicit Cell(sqlite3_value* owned) : m_v(owned) {}
    void reset(sqlite3_value* v);
    sqlite3_value* m_v = nullptr;
};

}  // namespace db
