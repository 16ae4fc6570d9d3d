/*
 * Wraps YAML nodes in typed readings that throw a LayoutFault with a line number when a value does
 * not fit. Scalar readings build on text(), and those that need a parser go through parsed(),
 * which turns the parser's Error into a fault at the node's line. items() and entries() hand a
 * line down to the children, for values without a position of their own. LayoutSettings notes
 * which keys were asked for, and finish(), called after the last take, rejects the rest.
 */
#include "platform/report/layout_node.h"

#include <algorithm>

namespace kesta {

namespace {

int lineOf(const YAML::Node& node, int otherwise)
{
    // An empty value is marked where the next one begins.
    return node.IsNull() || node.Mark().is_null() ? otherwise : node.Mark().line + 1;
}

} // namespace

LayoutNode::LayoutNode(YAML::Node node, int line, const ValueMaps& maps)
    : node_(node), line_(lineOf(node, line)), maps_(&maps)
{
}

void LayoutNode::fail(const QString& message) const
{
    throw LayoutFault{line_, message};
}

template <class Parse>
auto LayoutNode::parsed(Parse parse) const
{
    try {
        return parse(text());
    } catch (const Error& error) {
        fail(error.message());
    }
}

// An empty value reads as an empty text and not as a fault, so a caller that needs contents has to
// check for them.
QString LayoutNode::text() const
{
    if (node_.IsNull())
        return {};
    if (!node_.IsScalar())
        fail("這裡應為一段文字；含有 { } 或冒號的文字請加上引號");
    return QString::fromStdString(node_.Scalar());
}

bool LayoutNode::flag() const
{
    // The order matters: "true" must stand at position 1.
    return choice({"false", "true"}) == 1;
}

double LayoutNode::number(double least, double most) const
{
    bool valid = false;
    const double number = text().toDouble(&valid);
    if (!valid || !(number >= least && number <= most))
        fail(QString("「%1」應為 %2 至 %3 的數字").arg(text(), QString::number(least), QString::number(most)));
    return number;
}

QSizeF LayoutNode::size(double least) const
{
    const QStringList sides = text().split(u'x');
    const auto side = [&](int index) {
        // A node made from a string has no mark, so it falls back to line_, and a bad side is
        // reported where the whole size stands. The lambda indexes `sides`, so it may run only
        // after the count is checked.
        return LayoutNode(YAML::Node(sides[index].toStdString()), line_, *maps_).number(least, largestLength);
    };
    if (sides.size() != 2)
        fail(QString("「%1」應為 寬x高 (公釐)，如 140x75").arg(text()));
    return {side(0), side(1)};
}

int LayoutNode::choice(const QStringList& words) const
{
    const qsizetype index = words.indexOf(text());
    if (index < 0)
        fail(QString("「%1」應為 %2 之一").arg(text(), words.join("、")));
    return int(index);
}

TextTemplate LayoutNode::textTemplate() const
{
    return parsed([&](const QString& text) { return TextTemplate::parse(text, *maps_); });
}

TextTemplate LayoutNode::value() const
{
    return parsed([&](const QString& text) { return TextTemplate::parseValue(text, *maps_); });
}

ValueSource LayoutNode::source() const
{
    const auto source = parsed(ValueSource::parse);
    if (!source)
        fail(QString("「%1」不是欄位的名稱").arg(text()));
    return *source;
}

LayoutConditions LayoutNode::conditions() const
{
    LayoutConditions all;
    for (const LayoutNode& item : items())
        all.push_back(item.parsed(LayoutCondition::parse));
    return all;
}

ValueMap LayoutNode::valueMap() const
{
    // Anything but a mapping is taken as the name of a map that has already been read.
    if (!isMapping()) {
        if (!maps_->contains(text()))
            fail(QString("maps 之中沒有「%1」").arg(text()));
        return maps_->value(text());
    }
    ValueMap map;
    for (const auto& [key, node] : entries())
        map.insert(key, node.text());
    return map;
}

std::vector<LayoutNode> LayoutNode::items() const
{
    // An empty value gives no items, and a single text or mapping gives one, so callers can loop
    // without asking whether a list was written.
    if (!isList())
        return node_.IsNull() ? std::vector<LayoutNode>{} : std::vector{*this};
    std::vector<LayoutNode> all;
    for (const auto& item : node_)
        all.emplace_back(item, line_, *maps_);
    return all;
}

std::vector<std::pair<QString, LayoutNode>> LayoutNode::entries() const
{
    if (!isMapping())
        fail("這裡應為「名稱: 內容」形式的設定");
    std::vector<std::pair<QString, LayoutNode>> all;
    for (const auto& entry : node_) {
        const LayoutNode key(entry.first, line_, *maps_);
        // yaml-cpp keeps repeated keys. Without this check take() would find the first and
        // silently pass over the second.
        if (std::ranges::any_of(all, [name = key.text()](const auto& earlier) { return earlier.first == name; }))
            key.fail(QString("「%1」重複了").arg(key.text()));
        // The value gets its key's line to fall back on, which is nearer than that of the whole
        // mapping.
        all.emplace_back(key.text(), LayoutNode(entry.second, key.line_, *maps_));
    }
    return all;
}

LayoutSettings::LayoutSettings(const LayoutNode& mapping) : mapping_(mapping), entries_(mapping.entries()) {}

bool LayoutSettings::has(const QString& key) const
{
    return std::ranges::any_of(entries_, [&](const auto& entry) { return entry.first == key; });
}

const LayoutNode* LayoutSettings::take(const QString& key)
{
    // The key is noted even when it is absent, which does no harm, as finish() goes through the
    // entries. The pointer returned leads into entries_, so it must not outlive this object.
    taken_ << key;
    const auto found = std::ranges::find_if(entries_, [&](const auto& entry) { return entry.first == key; });
    return found == entries_.end() ? nullptr : &found->second;
}

const LayoutNode& LayoutSettings::require(const QString& key)
{
    const LayoutNode* node = take(key);
    if (!node)
        fail(QString("少了設定「%1」").arg(key));
    return *node;
}

bool LayoutSettings::flag(const QString& key, bool otherwise)
{
    const LayoutNode* node = take(key);
    return node ? node->flag() : otherwise;
}

void LayoutSettings::finish() const
{
    for (const auto& [key, node] : entries_) {
        if (!taken_.contains(key))
            node.fail(QString("不認得的設定「%1」").arg(key));
    }
}

} // namespace kesta
