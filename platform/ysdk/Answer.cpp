#include "ysdk/Answer.h"

namespace ysdk {

bool readRows(Statement& query, std::vector<Row>* rows) {
    const int columns = query.columns();
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) {
        Row row;
        for (int column = 0; column < columns; ++column) {
            row.integers_.push_back(query.integer(column));
            row.texts_.push_back(query.text(column));
        }
        rows->push_back(std::move(row));
    }
    return step == Statement::Step::Done;
}

bool readIds(Statement& query, std::vector<int>* ids) {
    std::vector<Row> rows;
    if (!readRows(query, &rows)) return false;
    for (const Row& row : rows) ids->push_back(row.integer(0));
    return true;
}

bool readTexts(Statement& query, std::vector<std::string>* texts) {
    std::vector<Row> rows;
    if (!readRows(query, &rows)) return false;
    for (const Row& row : rows) texts->push_back(row.text(0));
    return true;
}

void addPair(Fields& fields, const std::string& what, int id, const std::string& name) {
    fields.push_back({what + ".id", std::to_string(id)});
    fields.push_back({what + ".name", name});
}

Fields pairFields(std::initializer_list<Pair> pairs) {
    Fields fields;
    for (const Pair& pair : pairs) addPair(fields, pair.what, pair.id, pair.name);
    return fields;
}

std::string pairCondition(const char* idColumn, const char* nameColumn, int first) {
    std::string id = "?", name = "?";
    id += std::to_string(first);
    name += std::to_string(first + 1);
    return "(CASE WHEN " + id + " <> 0 THEN " + idColumn + " = " + id + " WHEN " + name + " <> '' THEN " +
           nameColumn + " = " + name + " COLLATE NOCASE ELSE 1 END)";
}

}  // namespace ysdk
