#pragma once

// The small language inside a layout's texts: "{tpay:amount}" and "chgmode = 2".

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace kesta {

/// Texts for coded values, by the value as plain text.
using ValueMap = QHash<QString, QString>;
using ValueMaps = QHash<QString, ValueMap>;

/// The kinds of figure whose decimals the site sets.
enum class Figure { Quantity, Price, Amount, Cash };
enum class DatePart { Whole, Year, RocYear, Month, Day };

struct ValueFormat {
    std::optional<Figure> figure;
    std::optional<int> decimals;
    bool grouped = true;
    bool blankWhenZero = false;
    int lastCharacters = 0;
    DatePart datePart = DatePart::Whole;
    std::optional<ValueMap> map;

    bool isNumeric() const { return figure || decimals; }
    /// Takes one word such as "amount" or "last4"; false if it is no format.
    bool apply(const QString& word, const ValueMaps& maps);
};

/// Where a value comes from.
struct ValueSource {
    enum class Kind { Name, Sum, Average, Count, RowNumber, Page, Pages, LastPage, Part };

    Kind kind = Kind::Name;
    QString name;    ///< In small letters.
    QString written; ///< As the layout writes it, for showing a name in its place.

    /// "ctmname", "ctm.ctmname", "sum(tpay)" or "page()"; nothing for any other text.
    static std::optional<ValueSource> parse(const QString& text);
};

struct Placeholder {
    ValueSource source;
    ValueFormat format;
};

/// A text with placeholders. The parsers throw an Error that says what is wrong.
struct TextTemplate {
    struct Piece {
        QString literal;
        std::optional<Placeholder> placeholder; ///< It follows the literal.
    };
    std::vector<Piece> pieces;

    static TextTemplate parse(const QString& text, const ValueMaps& maps = {});
    /// As `parse`, but a bare name stands for its value.
    static TextTemplate parseValue(const QString& text, const ValueMaps& maps = {});

    bool isEmpty() const { return pieces.empty(); }
    /// The placeholder, when there is nothing else.
    const Placeholder* sole() const;
    Placeholder* sole();
};

/// "name", "not name", "name = value" or "name != value".
struct LayoutCondition {
    ValueSource source;
    bool negated = false;
    std::optional<QString> equals;

    static LayoutCondition parse(const QString& text);
};

/// All must hold.
using LayoutConditions = std::vector<LayoutCondition>;

} // namespace kesta
