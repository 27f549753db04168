#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QString>

namespace corvex::test {

// Rows of text for a list in a test ("第0行", "第1行", ... or another pattern with %1), each cell
// named "row"; remembers the rows a tap chose.
class TextRows final : public TableViewDataSource, public TableViewDelegate {
public:
    explicit TextRows(int count, QString pattern = QStringLiteral("第%1行"))
        : m_count(count)
        , m_pattern(std::move(pattern))
    {
    }
    int numberOfRows(TableView*, int) override { return m_count; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(m_pattern.arg(path.row));
        cell->setName(QStringLiteral("row"));
        return cell;
    }
    void didSelectRow(TableView*, const IndexPath& path) override { chosen.append(path.row); }

    QList<int> chosen;

private:
    int m_count;
    QString m_pattern;
};

} // namespace corvex::test
