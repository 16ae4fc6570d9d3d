#pragma once

#include "platform/core/error.h"
#include "platform/report/text_template.h"

#include <QSizeF>
#include <QStringList>
#include <yaml-cpp/yaml.h>

namespace kesta {

/// A fault in a layout file, before the file's name is added.
struct LayoutFault {
    int line;
    QString message;
};

/// One value in a layout file. Each reading throws a LayoutFault when the value is of another kind.
class LayoutNode {
public:
    LayoutNode(YAML::Node node, int line, const ValueMaps& maps);

    [[noreturn]] void fail(const QString& message) const;

    bool isList() const { return node_.IsSequence(); }
    bool isMapping() const { return node_.IsMap(); }
    bool is(QStringView word) const { return node_.IsScalar() && text() == word; }

    QString text() const;
    bool flag() const;
    double number(double least, double most) const;
    int whole(int least, int most) const { return int(number(least, most)); }
    /// "140x75", in millimetres.
    QSizeF size(double least) const;
    /// The position of the word among these.
    int choice(const QStringList& words) const;
    TextTemplate textTemplate() const;
    TextTemplate value() const;
    ValueSource source() const;
    LayoutConditions conditions() const;
    ValueMap valueMap() const;
    const ValueMaps& maps() const { return *maps_; }

    /// A single value counts as a list of one.
    std::vector<LayoutNode> items() const;
    std::vector<std::pair<QString, LayoutNode>> entries() const;

private:
    template <class Parse>
    auto parsed(Parse parse) const;

    const YAML::Node node_; // assigning to a YAML::Node would change the document
    int line_;
    const ValueMaps* maps_;
};

/// The settings of one mapping. Whatever is left untaken at the end is a misspelling.
class LayoutSettings {
public:
    explicit LayoutSettings(const LayoutNode& mapping);

    bool has(const QString& key) const;
    /// Null if it is not there.
    const LayoutNode* take(const QString& key);
    const LayoutNode& require(const QString& key);
    bool flag(const QString& key, bool otherwise);
    void finish() const;
    [[noreturn]] void fail(const QString& message) const { mapping_.fail(message); }

private:
    LayoutNode mapping_;
    std::vector<std::pair<QString, LayoutNode>> entries_;
    QStringList taken_;
};

/// No paper or position is larger, in millimetres.
constexpr double largestLength = 2000;

} // namespace kesta
