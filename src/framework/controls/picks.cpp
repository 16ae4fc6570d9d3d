/*
 * Works out what a box offers to choose from and turns the user's choice into the value the box
 * takes. hasPick and pickIcon judge a field by its reference, its declared pick and its column's
 * type; pickValue tests the same three in a fixed order and hands over to one chooser. Giving up
 * comes back as an empty optional, so a caller can tell it from a chosen value. The choosers for
 * phrases, dates and colours can also be called without a field.
 */
#include "framework/controls/picks.h"

#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/screens/screen.h"
#include "platform/core/text.h"
#include "platform/devices/desktop.h"
#include "schema/schema.h"

#include <QtWidgets>

namespace kesta {

namespace {

bool isDate(const Field& field)
{
    return field->column && field->column->type() == ColumnType::Date;
}

std::optional<Value> appendPhrase(Screen& screen, const Field& field, const QString& now)
{
    // The field must have a column here, since its type picks the group and its stored() shapes
    // the result.
    const bool memo = field->column->type() == ColumnType::Memo;
    // The field's own group goes first; without one, a memo uses the common memo group and another
    // column the group named like its caption.
    const QString group =
        !field->phraseGroup.isEmpty() ? field->phraseGroup : (memo ? "備註片語" : trimBlanks(field->caption));
    // In a grid the picker always starts from the top.
    const bool ofLine = !screen.rowOf(*field->column);
    const auto phrase = ofLine ? screen.choose("seekphra") : pickPhrase(screen, group, trimBlanks(now));
    if (!phrase)
        return {};
    // The phrase is added after what the box holds, with no separator between them, and does not
    // replace it.
    return field->column->stored(trimBlanks(now) + trimBlanks(*phrase));
}

std::optional<Value> openWorkbook(Screen& screen, QString path)
{
    Site& site = screen.site();
    // A box that already holds a path opens that file at once; the file dialog appears just for a
    // blank one.
    if (isBlank(path))
        path = site.prompter().chooseFileToOpen({}, site.folder().path(), "Excel (*.xls *.xlsx *.csv)");
    if (path.isEmpty())
        return {};
    // Failing to open the file gives a message, but the path is still returned below.
    if (!site.desktop().open(site.folder().resolve(path)))
        screen.msgbox(site.text("W無法開啟檔案:", "WCannot open ") + path);
    // Resolving first brings a typed path and a chosen one to the same stored form.
    return site.folder().stored(site.folder().resolve(path));
}

} // namespace

bool hasPick(const Field& field)
{
    return !field->reference.picker.isEmpty() || field->pick != Field::Pick::None || isDate(field);
}

QString pickIcon(const Field& field)
{
    if (field->pick == Field::Pick::Colour)
        return "palette";
    // A declared phrase or spreadsheet pick gets no icon of its own here.
    if (!field->reference.picker.isEmpty() || (field->picked && field->pick == Field::Pick::None))
        return "search";
    return isDate(field) ? "event" : "";
}

std::optional<Value> pickValue(Screen& screen, const Field& field, const Value& now)
{
    // A reference's picker wins over a declared pick, and starts from the box's present text.
    if (!field->reference.picker.isEmpty())
        return screen.choose(field->reference.picker, {.key = now.toString()});
    switch (field->pick) {
    case Field::Pick::Phrase:
        return appendPhrase(screen, field, now.toString());
    case Field::Pick::Spreadsheet:
        return openWorkbook(screen, now.toString());
    case Field::Pick::Colour:
        // Giving up the colour returns from inside the case, so it does not go on to the date test
        // below.
        if (const auto colour = pickColour(screen, colourOf(now.toNumber())))
            return colourNumber(*colour);
        return {};
    case Field::Pick::None:
        break;
    }
    // Tested last, so a pick declared on a date column takes the place of the calendar.
    if (isDate(field))
        return pickDate(screen, screen.site(), now.toDate());
    return {};
}

std::optional<QString> pickPhrase(Screen& screen, const QString& group, const QString& start)
{
    // With this setting at '0' the group is ignored and the picker starts at the given text;
    // otherwise the start is ignored and the list is narrowed by group.
    if (screen.settings()[setting::phrasePick] == '0')
        return screen.choose("seekphra", {.key = start});
    // Groups match by their beginning, so a group whose name carries a suffix is offered too.
    Condition offered = startsWith(phrase.phmstno, group);
    for (const char* shared : {"共用片語", "COMMDATA"})
        offered = offered || startsWith(phrase.phmstno, shared);
    if (screen.site().english())
        offered = offered || startsWith(phrase.phmstno, "Common");
    return screen.choose("lookphrase", {.query = from(phrase).where(offered).orderBy({phrase.phrasename})});
}

namespace {

/// The boxes count years of the Republic, and so must the calendar that fills them; Qt's own heading cannot.
QLayout* republicHeading(QCalendarWidget& calendar)
{
    calendar.setNavigationBarVisible(false);
    auto* heading = new QHBoxLayout;
    auto* shown = new QLabel;
    shown->setObjectName("calendar_month");
    shown->setAlignment(Qt::AlignCenter);
    const auto button = [&](const char* text, const char* name, auto step) {
        auto* pressed = new QToolButton;
        pressed->setText(QString::fromUtf8(text));
        pressed->setObjectName(name);
        pressed->setAutoRaise(true);
        pressed->setFocusPolicy(Qt::NoFocus);
        // The step is copied because the click comes after this function has returned; the
        // calendar as context ends the connection when it is destroyed.
        QObject::connect(pressed, &QToolButton::clicked, &calendar, [&calendar, step] { step(calendar); });
        return pressed;
    };
    heading->addWidget(button("«", "calendar_lastyear", [](QCalendarWidget& c) { c.showPreviousYear(); }));
    heading->addWidget(button("‹", "calendar_lastmonth", [](QCalendarWidget& c) { c.showPreviousMonth(); }));
    heading->addWidget(shown, 1);
    heading->addWidget(button("›", "calendar_nextmonth", [](QCalendarWidget& c) { c.showNextMonth(); }));
    heading->addWidget(button("»", "calendar_nextyear", [](QCalendarWidget& c) { c.showNextYear(); }));
    // The year 2024 is shown as 2024 - 1911 = 113.
    const auto name = [shown](int year, int month) {
        shown->setText(QString("民國 %1 年 %2 月").arg(year - 1911).arg(month));
    };
    QObject::connect(&calendar, &QCalendarWidget::currentPageChanged, shown, name);
    // The signal tells of later page changes, so the first page must be named by hand.
    name(calendar.yearShown(), calendar.monthShown());
    return heading;
}

} // namespace

std::optional<Date> pickDate(QWidget& parent, const Site& site, Date start)
{
    QDialog window(parent.window());
    window.setObjectName("qxcalendar");
    window.setWindowTitle(site.text("萬年曆", "Calendar"));
    auto* calendar = new QCalendarWidget;
    calendar->setLocale(site.english() ? QLocale(QLocale::English) : QLocale(QLocale::Chinese, QLocale::Taiwan));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // This comes before the heading is built, which reads the page shown at that moment.
    calendar->setSelectedDate((start.isEmpty() ? site.today() : start).toQDate());
    calendar->setMinimumSize(320, 240);
    auto* layout = new QVBoxLayout(&window);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (site.dateStyle() == DateStyle::Roc)
        layout->addLayout(republicHeading(*calendar));
    layout->addWidget(calendar);
    // One click on a day is enough to choose it; activated below does the same for the Enter key.
    QObject::connect(calendar, &QCalendarWidget::clicked, &window, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::activated, &window, &QDialog::accept);
    calendar->setFocus();
    runModal(window);
    return window.result() == QDialog::Accepted ? std::optional(Date(calendar->selectedDate())) : std::nullopt;
}

std::optional<QColor> pickColour(QWidget& parent, const QColor& start)
{
    QColorDialog dialog(start, parent.window());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    runModal(dialog);
    return dialog.result() == QDialog::Accepted ? std::optional(dialog.currentColor()) : std::nullopt;
}

QColor colourOf(Decimal number)
{
    const int packed = number.toInt();
    // Red is the lowest byte: 33023 is 255 + 256 × 128, which gives red 255, green 128 and blue 0.
    // The masks keep each part within 0 to 255 and drop higher bits.
    return {packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff};
}

Decimal colourNumber(const QColor& colour)
{
    // The inverse of colourOf; the colour's alpha is not kept.
    return colour.red() + (colour.green() << 8) + (colour.blue() << 16);
}

} // namespace kesta
