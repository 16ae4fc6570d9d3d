/*
 * Turns the YAML text of a report format into a ReportLayout. readLayout decodes and parses the
 * text, and readDocument then passes one shared LayoutSettings through a chain of readers, which
 * take their settings from it and fill one ReportLayout. Named value maps are read before the rest
 * because texts may refer to them, and finish() follows the readers, so that a setting none of
 * them took is reported as unknown. Faults carry just a line number until readLayout turns them
 * into an Error that also names the file.
 */
#include "platform/report/layout.h"

#include "platform/core/text.h"
#include "platform/report/block_reader.h"

namespace kesta {

namespace {

constexpr double smallestPaper = 10;
constexpr int mostOnPage = 100;

void readPaper(const LayoutNode& node, ReportLayout& layout)
{
    static const QHash<QString, QSizeF> named{{"A3", {297, 420}},         {"A4", {210, 297}},      {"A5", {148, 210}},
                                              {"A6", {105, 148}},         {"B4", {257, 364}},      {"B5", {182, 257}},
                                              {"Letter", {215.9, 279.4}}, {"Half", {215.9, 139.7}}};
    for (const QString& word : node.text().split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"landscape" || word == u"portrait")
            layout.landscape = word == u"landscape";
        else if (named.contains(word))
            layout.paper = named[word];
        else
            layout.paper = node.size(smallestPaper);
    }
}

QMarginsF readMargins(const LayoutNode& node)
{
    constexpr double widestMargin = 100;
    const auto items = node.items();
    if (items.size() != 1 && items.size() != 4)
        node.fail("margin 應為一個數字或 [左, 上, 右, 下]");
    // The remainder lets one number serve all four sides: with one item, indexes 0 to 3 give item
    // 0; with four, each side gets its own, in QMarginsF's order of left, top, right, bottom.
    const auto side = [&](size_t index) { return items[index % items.size()].number(0, widestMargin); };
    return {side(0), side(1), side(2), side(3)};
}

LabelSheet readLabels(const LayoutNode& node)
{
    constexpr double smallestLabel = 5;
    LayoutSettings settings(node);
    LabelSheet sheet{settings.require("size").size(smallestLabel)};
    if (const auto* across = settings.take("across"))
        sheet.across = across->whole(1, mostOnPage);
    if (const auto* down = settings.take("down"))
        sheet.down = down->whole(1, mostOnPage);
    if (const auto* gap = settings.take("gap"))
        sheet.gap = gap->size(0);
    if (const auto* origin = settings.take("origin")) {
        const QSizeF offset = origin->size(0);
        sheet.origin = QPointF(offset.width(), offset.height());
    }
    sheet.outlined = settings.flag("outline", false);
    settings.finish();
    return sheet;
}

void readStationery(LayoutSettings& settings, ReportLayout& layout)
{
    constexpr int mostCopies = 999;
    constexpr int lastTray = 15;
    if (const auto* paper = settings.take("paper"))
        readPaper(*paper, layout);
    if (const auto* margin = settings.take("margin"))
        layout.margins = readMargins(*margin);
    if (const auto* labels = settings.take("labels"))
        layout.labels = readLabels(*labels);
    if (const auto* perPage = settings.take("perpage"))
        layout.perPage = perPage->whole(1, mostOnPage);
    if (const auto* copies = settings.take("copies"))
        layout.copies = copies->whole(1, mostCopies);
    if (const auto* tray = settings.take("tray"))
        layout.tray = tray->whole(0, lastTray);
}

LayoutCriterion readCriterion(const LayoutNode& node)
{
    const auto items = node.items();
    if (items.empty())
        node.fail("條件應為一段文字、[標題, 內容] 或 [標題, 起, 迄]");
    LayoutCriterion criterion{items[0].textTemplate()};
    // Entries after the caption are told apart by kind. A mapping can hold the condition; any
    // other entry is first offered as a format to the values read so far, and becomes a further
    // value if it is none. The first such entry is therefore a value, as there is nothing yet to
    // format.
    for (const LayoutNode& item : std::span(items).subspan(1)) {
        if (item.isMapping()) {
            LayoutSettings settings(item);
            if (const auto* when = settings.take("if"))
                criterion.when = when->conditions();
            settings.finish();
            continue;
        }
        bool isFormat = false;
        for (TextTemplate& value : criterion.values)
            isFormat = readFormat(item, value);
        if (!isFormat)
            criterion.values.push_back(item.value());
    }
    return criterion;
}

void readHeading(LayoutSettings& settings, ReportLayout& layout)
{
    if (const auto* title = settings.take("title"))
        layout.title = title->textTemplate();
    // The word false stores an empty template, which differs from leaving the setting out: then
    // `company` stays without a value.
    if (const auto* company = settings.take("company"))
        layout.company = company->is(u"false") ? TextTemplate{} : company->textTemplate();
    if (const auto* criteria = settings.take("criteria")) {
        for (const LayoutNode& item : criteria->items())
            layout.criteria.push_back(readCriterion(item));
    }
    if (const auto* footer = settings.take("footer"))
        layout.footer = footer->textTemplate();
}

void readDocuments(LayoutSettings& settings, ReportLayout& layout)
{
    if (const auto* each = settings.take("each")) {
        layout.eachRow = each->is(u"row");
        for (const LayoutNode& key : layout.eachRow ? std::vector<LayoutNode>{} : each->items())
            layout.each.push_back(key.source());
    } else {
        // Without `each`, a label sheet goes row by row. This looks at layout.labels, so
        // readStationery must have run before.
        layout.eachRow = layout.labels.has_value();
    }
    if (const auto* rows = settings.take("rows")) {
        layout.rowsPerPage = rows->value();
        // Where sole() gives nothing, the text must be a number from 1 to 100. The result is
        // dropped: the call is there for its fault, raised while the line is still known.
        if (!layout.rowsPerPage.sole())
            rows->whole(1, mostOnPage);
    }
    if (const auto* parts = settings.take("parts")) {
        for (const LayoutNode& part : parts->items())
            layout.parts.push_back(part.textTemplate());
    }
}

void readBody(LayoutSettings& settings, ReportLayout& layout)
{
    // Top-level columns decide the default style: with them it stays List, without them it becomes
    // Slip. An explicit `style` is read last, so that it wins.
    if (settings.has("columns"))
        layout.body.push_back({readTable(settings)});
    else
        layout.style = LayoutStyle::Slip;
    if (const auto* body = settings.take("body")) {
        for (const LayoutNode& item : body->items())
            layout.body.push_back(readBlock(item));
    }
    // The position of the word becomes the enum value, so the words must keep the order of
    // LayoutStyle: "slip" is at 1, which is Slip.
    if (const auto* style = settings.take("style"))
        layout.style = LayoutStyle(style->choice({"list", "slip"}));
}

ReportLayout readDocument(const YAML::Node& root)
{
    // Nodes keep a pointer to this object, so it must outlive `settings`. The pointer also lets
    // nodes made before the loop below see the maps it adds.
    ValueMaps maps;
    LayoutSettings settings(LayoutNode(root, 1, maps));
    if (const auto* named = settings.take("maps")) {
        // Maps are added one at a time, so a map given as a mere name can refer to one that stands
        // earlier in the file.
        for (const auto& [name, map] : named->entries())
            maps.insert(name, map.valueMap());
    }
    ReportLayout layout;
    layout.look = readLook(settings);
    readStationery(settings, layout);
    readHeading(settings, layout);
    readDocuments(settings, layout);
    readBody(settings, layout);
    settings.finish();
    // Checked after finish(), so that a misspelt `columns` is reported as an unknown setting and
    // not as a missing body.
    if (layout.body.empty())
        settings.fail("少了 columns 或 body");
    return layout;
}

Error faultIn(const QString& fileName, int line, const QString& message)
{
    return Error(QString("報表格式檔 %1 第 %2 行：%3").arg(fileName, QString::number(std::max(line, 1)), message));
}

} // namespace

ReportLayout readLayout(const QByteArray& yaml, const QString& fileName)
{
    try {
        return readDocument(YAML::Load(decodeText(yaml).toStdString()));
    } catch (const LayoutFault& fault) {
        throw faultIn(fileName, fault.line, fault.message);
    } catch (const YAML::Exception& error) {
        // yaml-cpp counts lines from 0, while a LayoutFault already counts from 1.
        throw faultIn(fileName, error.mark.line + 1,
                      QString("語法錯誤 (%1)；含有 { } 或冒號的文字請加上引號").arg(QString::fromStdString(error.msg)));
    }
}

} // namespace kesta
