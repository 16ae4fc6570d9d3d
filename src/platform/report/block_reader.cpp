/*
 * Turns the nodes of a layout description into the structures of a report's blocks. readBlock()
 * wraps a node in one LayoutSettings and passes it to readContent(), which picks the kind of block
 * by the keys present and calls the reader for it; look, condition and place are then taken from
 * the same settings. finish() is called last, when the keys that the block knows have been asked
 * for. Wrong input ends in fail() on the node concerned, which does not return. A repeat reads its
 * items through readBlock() again.
 */
#include "platform/report/block_reader.h"

#include "platform/report/chart.h"

namespace kesta {

namespace {

constexpr double smallestType = 4;
constexpr double largestType = 200;
constexpr int mostAcross = 12;
constexpr int mostLines = 40;
constexpr int widestColumn = 400;

// A word's position is cast to TextAlign, so the order has to be that of the enumerators.
const QStringList& alignments()
{
    static const QStringList words{"left", "center", "right"};
    return words;
}

// The same holds here for Symbology: a word put in the wrong place would select another code.
const QStringList& symbologies()
{
    static const QStringList words{"code128", "code39"};
    return words;
}

// Gives a reference into `value` itself, so that callers change the field's own placeholder.
// Templates that are not a single placeholder fail at the option, which is the node that the user
// has to correct.
Placeholder& soleValue(const LayoutNode& option, TextTemplate& value)
{
    Placeholder* placeholder = value.sole();
    if (!placeholder)
        option.fail("這個選項只能用於單一欄位");
    return *placeholder;
}

void readFieldWord(const LayoutNode& node, LayoutField& field, std::optional<ValueSource::Kind>& aggregate)
{
    const QString word = node.text();
    if (word == u"sum" || word == u"average") {
        // Called only for its check. The aggregate is noted and not yet applied, because options
        // further on may still change the value's format.
        soleValue(node, field.value);
        aggregate = word == u"sum" ? ValueSource::Kind::Sum : ValueSource::Kind::Average;
    } else if (alignments().contains(word))
        field.look.align = TextAlign(node.choice(alignments()));
    else if (symbologies().contains(word))
        field.barcode = Symbology(node.choice(symbologies()));
    else if (word == u"bold")
        field.look.bold = true;
    else if (word == u"wide")
        field.span = mostAcross;
    else if (word == u"once")
        field.once = true;
    else if (word == u"below")
        field.below = true;
    else if (word == u"picture")
        field.picture = true;
    else if (!readFormat(node, field.value))
        node.fail(QString("不認得的選項「%1」").arg(word));
}

void readFieldSettings(const LayoutNode& node, LayoutField& field)
{
    LayoutSettings settings(node);
    if (const auto* width = settings.take("width"))
        field.width = width->whole(1, widestColumn);
    if (const auto* span = settings.take("span"))
        field.span = span->whole(1, mostAcross);
    if (const auto* lines = settings.take("lines"))
        field.lines = lines->whole(1, mostLines);
    if (const auto* when = settings.take("if"))
        field.when = when->conditions();
    if (const auto* total = settings.take("total"))
        field.total = total->value();
    if (const auto* map = settings.take("map"))
        soleValue(*map, field.value).format.map = map->valueMap();
    settings.finish();
}

LayoutField readField(const LayoutNode& node)
{
    const auto items = node.items();
    // The first two items are the caption and the value. The check makes sure that they exist
    // before they are read and before the options are split off behind them.
    if (!node.isList() || items.size() < 2)
        node.fail("欄位應寫成 [標題, 內容, 選項...]");
    LayoutField field{items[0].textTemplate(), items[1].value()};
    std::optional<ValueSource::Kind> aggregate;
    for (const LayoutNode& option : std::span(items).subspan(2)) {
        if (option.isMapping())
            readFieldSettings(option, field);
        else
            readFieldWord(option, field, aggregate);
    }
    // Done after all options, so that the total takes over the formats and the map whatever their
    // order. Only the copy changes its kind: the column still shows each line's value, while its
    // total shows the sum or average. This replaces a total given as a setting. sole() cannot be
    // null here, as the word was accepted only after that check.
    if (aggregate) {
        field.total = field.value;
        field.total.sole()->source.kind = *aggregate;
    }
    return field;
}

std::vector<LayoutField> readFields(const LayoutNode& list)
{
    std::vector<LayoutField> fields;
    for (const LayoutNode& item : list.items())
        fields.push_back(readField(item));
    if (fields.empty())
        list.fail("至少要有一個欄位");
    return fields;
}

// Tells three cases apart: nothing when the key is missing or "true", an empty template for
// "false", and otherwise the caption as written.
std::optional<TextTemplate> readTotalCaption(LayoutSettings& settings)
{
    const LayoutNode* total = settings.take("total");
    if (!total || total->is(u"true"))
        return {};
    return total->is(u"false") ? TextTemplate{} : total->textTemplate();
}

LayoutGroup readGroup(const LayoutNode& node)
{
    LayoutSettings settings(node);
    LayoutGroup group;
    for (const LayoutNode& key : settings.require("by").items())
        group.keys.push_back(key.source());
    if (const auto* heading = settings.take("heading"))
        group.heading = heading->textTemplate();
    group.total = readTotalCaption(settings);
    group.newPage = settings.flag("newpage", false);
    settings.finish();
    return group;
}

double readHeight(LayoutSettings& settings)
{
    const LayoutNode* height = settings.take("height");
    // A height that is given is at least 1, so 0 can stand for one that is not.
    return height ? height->number(1, largestLength) : 0;
}

layout::Fields readFieldGrid(LayoutSettings& settings)
{
    layout::Fields block{readFields(settings.require("fields"))};
    if (const auto* across = settings.take("across"))
        block.across = across->whole(1, mostAcross);
    block.grid = settings.flag("grid", true);
    if (const auto* photo = settings.take("photo"))
        block.photo = photo->value();
    return block;
}

layout::Signatures readSignatures(LayoutSettings& settings)
{
    layout::Signatures block;
    for (const LayoutNode& caption : settings.require("signatures").items())
        block.captions.push_back(caption.textTemplate());
    return block;
}

layout::Rule readRule(LayoutSettings& settings, const QString& key)
{
    constexpr double thickest = 10;
    const LayoutNode* thickness = settings.take("thickness");
    // The choice gives the word's position, so 1 means dashed. The last value tells a box from a
    // line.
    return {settings.require(key).choice({"solid", "dashed"}) == 1, thickness ? thickness->number(0, thickest) : 0,
            key == u"box"};
}

layout::Barcode readBarcode(LayoutSettings& settings)
{
    const LayoutNode* type = settings.take("type");
    return {settings.require("barcode").value(), type ? Symbology(type->choice(symbologies())) : Symbology::Code128,
            settings.flag("readable", true), readHeight(settings)};
}

layout::Chart readChart(LayoutSettings& settings)
{
    const LayoutNode& kind = settings.require("chart");
    layout::Chart block;
    // A kind with a brace is a template whose value is not known yet. A plain name is checked at
    // once and kept as its number, counted from 1, so the second name in the list becomes "2".
    block.kind = kind.text().contains(u'{') ? kind.textTemplate()
                                            : TextTemplate::parse(QString::number(kind.choice(chartKindNames()) + 1));
    if (const auto* caption = settings.take("caption"))
        block.caption = caption->textTemplate();
    block.category = settings.require("category").value();
    block.series = readFields(settings.require("series"));
    block.height = readHeight(settings);
    return block;
}

layout::Repeat readRepeat(LayoutSettings& settings)
{
    layout::Repeat block;
    for (const LayoutNode& item : settings.require("repeat").items()) {
        // These settings serve only to look at the keys; readBlock() makes its own from the same
        // node. As a repeat within a repeat is refused here, the recursion goes no deeper than one
        // level.
        const LayoutSettings inner(item);
        if (inner.has("repeat") || !inner.has("at"))
            item.fail("repeat 之中的項目都要有 at，且不可再有 repeat");
        block.blocks.push_back(readBlock(item));
    }
    block.step = settings.require("step").number(0, largestLength);
    return block;
}

using Content = decltype(LayoutBlock::content);

// The order of the tests decides when a block names more than one kind: with both "text" and
// "fields" it is a text, and "fields" is left untaken. has() leaves the key in place, because the
// reader called next requires it.
Content readContent(LayoutSettings& settings)
{
    if (const auto* text = settings.take("text"))
        return layout::Text{text->textTemplate(), settings.flag("boxed", false)};
    if (settings.has("fields"))
        return readFieldGrid(settings);
    if (settings.has("columns"))
        return readTable(settings);
    if (const auto* totals = settings.take("totals"))
        return layout::Totals{readFields(*totals)};
    if (settings.has("signatures"))
        return readSignatures(settings);
    if (const auto* space = settings.take("space"))
        return layout::Space{space->number(0, mostLines)};
    if (settings.has("line") || settings.has("box"))
        return readRule(settings, settings.has("line") ? "line" : "box");
    if (const auto* picture = settings.take("picture"))
        return layout::Picture{picture->value(), readHeight(settings)};
    if (settings.has("barcode"))
        return readBarcode(settings);
    if (settings.has("chart"))
        return readChart(settings);
    if (settings.has("repeat"))
        return readRepeat(settings);
    if (const auto* pageBreak = settings.take("break")) {
        // Called only to check the word, as "page" is the one choice.
        pageBreak->choice({"page"});
        return layout::PageBreak{};
    }
    settings.fail("區塊應為 text、fields、columns、totals、signatures、space、line、box、picture、barcode、chart、"
                  "repeat、break 之一");
}

QRectF readPlace(const LayoutNode& node)
{
    const auto items = node.items();
    if (items.size() != 3 && items.size() != 4)
        node.fail("at 應為 [左, 上, 寬] 或 [左, 上, 寬, 高]");
    // Without a fourth item the height is 0: [10, 20, 80] gives a place 80 wide with no height of
    // its own.
    const auto length = [&](size_t index) { return index < items.size() ? items[index].number(0, largestLength) : 0; };
    return {length(0), length(1), length(2), length(3)};
}

} // namespace

bool readFormat(const LayoutNode& word, TextTemplate& value)
{
    // The word is first tried on a spare format. One that is no format thus gives false, and the
    // caller can report it as unknown, instead of failing in soleValue() with a message about
    // single fields.
    return ValueFormat().apply(word.text(), word.maps()) &&
           soleValue(word, value).format.apply(word.text(), word.maps());
}

TextLook readLook(LayoutSettings& settings)
{
    TextLook look;
    if (const auto* size = settings.take("size"))
        look.size = size->number(smallestType, largestType);
    if (const auto* font = settings.take("font"))
        look.face = Typeface(font->choice({"ming", "kai"}));
    if (const auto* align = settings.take("align"))
        look.align = TextAlign(align->choice(alignments()));
    look.bold = settings.flag("bold", false);
    return look;
}

layout::Table readTable(LayoutSettings& settings)
{
    constexpr size_t deepestGrouping = 9;
    layout::Table table{readFields(settings.require("columns"))};
    if (const auto* groups = settings.take("groups")) {
        for (const LayoutNode& group : groups->items())
            table.groups.push_back(readGroup(group));
        if (table.groups.size() > deepestGrouping)
            groups->fail(QString("groups 最多 %1 層").arg(deepestGrouping));
    }
    table.total = readTotalCaption(settings);
    if (const auto* where = settings.take("where"))
        table.where = where->conditions();
    // Set only when the key is there, so that the table's own default stays otherwise; the field
    // grid, by contrast, defaults to true here in the reader.
    if (const auto* grid = settings.take("grid"))
        table.grid = grid->flag();
    table.details = settings.flag("details", true);
    return table;
}

LayoutBlock readBlock(const LayoutNode& node)
{
    LayoutSettings settings(node);
    // Braces evaluate from left to right, so the content takes its keys before the look does, and
    // a block of no known kind is reported first.
    LayoutBlock block{readContent(settings), readLook(settings)};
    if (const auto* when = settings.take("if"))
        block.when = when->conditions();
    if (const auto* at = settings.take("at"))
        block.at = readPlace(*at);
    // Has to stay behind the last take(), since a key asked for later would still count as left
    // over.
    settings.finish();
    return block;
}

} // namespace kesta
