#include "framework/library/work_table.h"

#include "platform/core/error.h"

namespace kesta {

std::unique_ptr<MemoryTable> createdbf(const QStringList& definitions)
{
    static const QRegularExpression form(R"(^(\w+) +(?:D|([CN]) *\((\d+)(?:, *(\d+))?\))(?: +NULL)?$)",
                                         QRegularExpression::CaseInsensitiveOption);
    auto table = std::make_unique<MemoryTable>();
    for (const QString& definition : definitions) {
        const auto parts = form.match(definition.trimmed());
        if (!parts.hasMatch())
            throw Error("欄位定義有誤: " + definition);
        const QString letter = parts.captured(2).toUpper();
        const ColumnType type = letter == "C"   ? ColumnType::Text
                                : letter == "N" ? ColumnType::Number
                                                : ColumnType::Date;
        table->columns.emplace_back(nullptr, parts.captured(1), type, parts.captured(3).toInt(),
                                    parts.captured(4).toInt());
    }
    table->rows = Rows(Columns(table->columns.begin(), table->columns.end()));
    return table;
}

} // namespace kesta
