/*
 * Takes label rows from the database to the sheet. `labelsFor` makes one row for each item,
 * `finishLabels` checks and completes the rows once the user has adjusted them, and `labelSheet`
 * repeats each by its count. The first two share `fitToSettings`, so texts are cut to the same
 * widths before and after the user's changes.
 */
#include "masterdata/rules/goods_labels.h"

#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

const TextColumn spares[]{TextColumn{"sgoodno", 30},  TextColumn{"supno", 10}, TextColumn{"udcname1", 20},
                          TextColumn{"udcname2", 20}, TextColumn{"note1", 20}, TextColumn{"lotno", 30}};

/// A line break in a name would end a printer's command and start another.
QString withoutControls(QString text)
{
    return text.removeIf([](QChar character) { return character.category() == QChar::Other_Control; });
}

void fitToSettings(Row& row, const Site& site)
{
    const Settings& settings = site.settings();
    const auto cut = [&](const TextColumn& column, int width) {
        // Control characters go first, so that they use up none of the width; the trim comes last,
        // as a cut can leave blanks at the end.
        row[column] = trimRight(cutToWidth(withoutControls(row[column]), width));
    };
    cut(label::goodno, label::goodno.width());
    cut(label::goodname, settings[setting::labelNameWidth]);
    cut(label::gbarcode, settings[setting::labelBarcodeWidth]);
    cut(label::spec_, settings[setting::labelSpecWidth]);
    cut(label::size1, settings[setting::labelSizeWidth]);
    row[label::listprice] = row[label::listprice].rounded(site.decimals().price);
}

} // namespace

Outcome<Rows> labelsFor(const Site& site, const LabelOrder& order)
{
    // Only the code range decides the refusal: if the range has items but none of the given kind,
    // the result is an empty list.
    const Query inRange = from(goods).where(within(goods.goodno, order.codes));
    if (!site.db().exists(inRange))
        return Refusal{"W無此資料"};
    Columns columns{label::goodno, label::goodname, label::gbarcode, label::listprice,
                    label::nw,     label::pnw,      label::spec_,    label::size1};
    columns.insert(columns.end(), std::begin(spares), std::end(spares));
    Rows labels(columns);
    const Query items =
        inRange.where(equalsIfGiven(goods.kindno, order.kind))
            .select({goods.goodno, goods.goodname, goods.gbarcode, goods.listprice, goods.spec_, goods.size1});
    for (const Row& item : site.db().rows(items.orderBy({goods.goodno}))) {
        Row& row = labels.add(item);
        // `pnw` stays empty here, as the user may still change the count; `finishLabels` derives
        // it.
        row[label::nw] = order.copies;
        fitToSettings(row, site);
    }
    return labels;
}

Outcome<Rows> finishLabels(const Site& site, Rows labels)
{
    // Dropped before the checks, so that a row without a code cannot cause a refusal.
    labels.removeIf(isEmpty(label::goodno));
    for (Row& row : labels) {
        // Copied before the fit, so that a code used as barcode is cut to the barcode width too.
        if (site.settings()[setting::labelBarcodeIsGoodsCode])
            row[label::gbarcode] = row[label::goodno];
        fitToSettings(row, site);
        if (row[label::nw] < 0 || !label::nw.fits(row[label::nw]))
            return Refusal{QString("W貨品 %1 的列印數量須在 0 至 9999 之間").arg(row[label::goodno])};
        // Measured as printed, point and decimals included: with two decimals, 1234.5 becomes
        // 1234.50 and needs a width of 7.
        if (row[label::listprice].toString(site.decimals().price).size() > site.settings()[setting::labelPriceWidth])
            return Refusal{QString("W貨品 %1 的售價超過參數設定的長度").arg(row[label::goodno])};
        // A count of 12 becomes 0012.
        row[label::pnw] = zeroFilled(row[label::nw].toInt(), label::pnw.width());
    }
    return labels;
}

ReportJob labelSheet(const Rows& labels)
{
    Rows copies(labels.shape());
    for (const Row& row : labels) {
        // A count of 3 gives three equal rows, and a count of 0 leaves the item off the sheet.
        for (int copy = 0; copy < row[label::nw].toInt(); ++copy)
            copies.add(row);
    }
    return {"lplabelg2", std::move(copies)};
}

} // namespace kesta
