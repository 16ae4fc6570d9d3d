#pragma once

#include "platform/core/date.h"

#include <QString>

#include <optional>

namespace kesta {

/// How a text looks in a spreadsheet or a document.
struct CellStyle {
    enum class Align { Natural, Left, Centre, Right }; ///< Natural: numbers and dates of a spreadsheet to the right.
    enum class Line { None, Thin, Medium };
    struct Edges {
        Line left = Line::None, right = Line::None, top = Line::None, bottom = Line::None;
        auto operator<=>(const Edges&) const = default;
    };

    QString font = "新細明體";
    double size = 11; ///< Points.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 colour = 0; ///< 0xRRGGBB.
    std::optional<quint32> background;
    Align align = Align::Natural;
    Edges borders;

    // Only a spreadsheet needs these.
    bool wrap = false;           ///< Breaks long text into lines, from the top of the cell.
    std::optional<int> decimals; ///< Without it a number shows as many as it has.
    bool grouped = false;        ///< With `decimals`: thousands marks.
    DateStyle dates = DateStyle::YearMonthDay;

    bool operator==(const CellStyle&) const = default;
};

/// Paper, in millimetres, as it is read: a landscape page is wider than high.
struct PaperFormat {
    double width = 210;
    double height = 297;
    double left = 10, right = 10, top = 10, bottom = 10; ///< Margins.
};

} // namespace kesta
