#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// A position in a table or collection: a section and a row (the item of a collection).
struct IndexPath {
    int section = 0;
    int row = 0;

    [[nodiscard]] int item() const { return row; }
    [[nodiscard]] static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    [[nodiscard]] static IndexPath forItem(int item, int section) { return IndexPath{section, item}; }

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.row);
}
