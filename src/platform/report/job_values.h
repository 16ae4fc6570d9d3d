#pragma once

#include "platform/report/paginate.h"

#include <array>

namespace kesta {

using RowSpan = std::span<const Row* const>;

/// The rows a text speaks of: names are read from `row`, sums and counts from all.
struct RowScope {
    RowScope(RowSpan rows) : rows(rows), row(rows.empty() ? nullptr : rows.front()) {}
    RowScope(RowSpan rows, const Row* row, int number) : rows(rows), row(row), number(number) {}

    RowSpan rows;
    const Row* row;
    int number = 1;
};

/// A text with its placeholders filled.
struct FilledText {
    QString text;
    std::optional<Decimal> number = {};
    bool unbreakable = false; ///< A figure or a date: never wrapped, never cut.
};

/// An empty row that only pads a slip to its number of lines.
bool isFiller(const Row& row);

/// Fills a layout's texts from one job.
class JobValues {
public:
    /// Stands for pages() until the document is complete.
    static constexpr QChar pageCountMark{0xFDD0};

    JobValues(const ReportJob& job, const ReportSetting& setting);

    FilledText fill(const TextTemplate& text, const RowScope& scope);
    QString text(const TextTemplate& text, const RowScope& scope) { return fill(text, scope).text; }
    Value value(const ValueSource& source, const RowScope& scope);
    bool hold(const LayoutConditions& conditions, const RowScope& scope);
    std::vector<const Row*> matching(RowSpan rows, const LayoutConditions& conditions);
    /// Cuts the rows where a key changes. Fillers stay with the rows before them.
    std::vector<RowSpan> runs(RowSpan rows, const std::vector<ValueSource>& keys);
    /// Null when there is no such file, as for a member without a photo.
    QImage picture(const QString& path, QSizeF room);
    const QStringList& unknownNames() const { return unknown_; }

    int page = 1;
    bool lastPage = true;
    QString part;

private:
    Value named(const QString& name, const Row* row, const QString& written = {});
    Decimal sum(const QString& name, RowSpan rows);
    int columnIndex(const QString& name);
    /// The most decimals that a figure read from the rows shows: its column's, to those the screens show.
    int keptDecimals(const ValueSource& source);
    FilledText formatted(const Placeholder& placeholder, const RowScope& scope);
    /// `kept`: the decimals past the format's that the figure may show where it holds them.
    FilledText formatted(const Value& value, const ValueFormat& format, int kept) const;
    FilledText formattedNumber(Decimal number, const ValueFormat& format, int kept) const;

    const ReportSetting& setting_;
    std::shared_ptr<const Shape> shape_;
    Variables variables_;
    std::array<int, 4> decimals_; ///< By Figure.
    QHash<QString, int> columns_;
    QHash<QString, QImage> pictures_;
    QStringList unknown_;
};

} // namespace kesta
