#pragma once

#include "platform/ui/IndexPath.h"

#include <optional>

class CollectionView;
class TableView;

// The row or item beside another one in a list or a grid, where the keyboard's arrows go.
class ListNeighbours final {
public:
    // The row above or below in a list, across its sections; none past its ends.
    [[nodiscard]] static std::optional<IndexPath> row(const TableView* table, const IndexPath& path, bool down);
    // The item a way from `path` in a grid: the next or previous one sideways, and up or down the
    // nearest line's item closest under or over it.
    [[nodiscard]] static std::optional<IndexPath> item(const CollectionView* grid, const IndexPath& path, bool vertical,
                                                       bool forward);
};
