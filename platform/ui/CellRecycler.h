#pragma once

#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The cells of a list or a grid: their makers and the cells waiting for reuse, both by reuse
// identifier, and the cells in view by index path. A cell leaving the view is hidden and
// unselected, then the owner's retire rule resets what else it must and says whether the cell
// may wait; a cell without an identifier is deleted instead of waiting.
template <typename Cell>
class CellRecycler final {
public:
    using Maker = std::function<Cell*()>;
    using Retire = std::function<bool(Cell*)>;

    explicit CellRecycler(Retire retire)
        : m_retire(std::move(retire))
    {
    }

    void registerCell(const QString& identifier, Maker maker) { m_makers.insert(identifier, std::move(maker)); }
    [[nodiscard]] bool hasMaker(const QString& identifier) const { return m_makers.contains(identifier); }

    // A waiting cell of that identifier, prepared for reuse, or else a new one from its maker;
    // null when nothing is registered under it.
    Cell* dequeue(const QString& identifier)
    {
        auto& pool = m_pool[identifier];
        if (!pool.isEmpty()) {
            Cell* cell = pool.takeLast();
            cell->prepareForReuse();
            return cell;
        }
        const auto maker = m_makers.constFind(identifier);
        if (maker == m_makers.cend())
            return nullptr;
        Cell* cell = (*maker)();
        if (cell)
            cell->setReuseIdentifier(identifier);
        return cell;
    }

    void enqueue(Cell* cell)
    {
        cell->setHidden(true);
        cell->setSelected(false);
        if (!m_retire(cell))
            return;
        if (cell->reuseIdentifier().isEmpty()) {
            cell->deleteLater();
            return;
        }
        m_pool[cell->reuseIdentifier()].append(cell);
    }

    [[nodiscard]] const QMap<IndexPath, Cell*>& visible() const { return m_visible; }
    [[nodiscard]] Cell* visibleCell(const IndexPath& path) const { return m_visible.value(path, nullptr); }
    [[nodiscard]] QList<Cell*> visibleCells() const { return m_visible.values(); }
    [[nodiscard]] std::optional<IndexPath> indexPathOf(const Cell* cell) const
    {
        for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
            if (it.value() == cell)
                return it.key();
        }
        return std::nullopt;
    }
    Cell* takeVisible(const IndexPath& path) { return m_visible.take(path); }
    void setVisible(const IndexPath& path, Cell* cell) { m_visible.insert(path, cell); }

    // Every cell in view goes back.
    void recycleVisible()
    {
        for (Cell* cell : std::as_const(m_visible))
            enqueue(cell);
        m_visible.clear();
    }

    // Shows the cells of exactly the wanted paths: those already in view stay, the others go back
    // before `fresh` is asked for the cells of the new paths (null: the path shows none). Then
    // `place` puts each shown cell, kept or new, at its path (its index in `wanted`).
    void show(const QList<IndexPath>& wanted, const std::function<Cell*(const IndexPath&)>& fresh,
              const std::function<void(Cell*, qsizetype)>& place)
    {
        QMap<IndexPath, Cell*> keep;
        for (const IndexPath& path : wanted) {
            if (Cell* cell = m_visible.take(path))
                keep.insert(path, cell);
        }
        recycleVisible();
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const IndexPath& path = wanted.at(i);
            Cell* cell = keep.value(path, nullptr);
            if (!cell) {
                cell = fresh(path);
                if (!cell)
                    continue;
                keep.insert(path, cell);
            }
            place(cell, i);
        }
        m_visible = keep;
    }

private:
    Retire m_retire;
    QHash<QString, Maker> m_makers;
    QHash<QString, QList<Cell*>> m_pool;
    QMap<IndexPath, Cell*> m_visible;
};
