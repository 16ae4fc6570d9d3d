/*
 * Shows one month as a grid of day buttons and hands back a date. The handlers share a Calendar:
 * opening sets the starting date, stepping changes the month and redraws the grid, and a click
 * moves the choice and repaints only the cells concerned. Both closing buttons end in the accept
 * handler, where a flag decides which date is returned. Cells are numbered from 1, but the vector
 * holding them is indexed from 0.
 */
#include "bookings/rules/month_grid.h"
#include "bookings/screens/bookings_screens.h"
#include "framework/screens/screens.h"

#include <QGridLayout>
#include <QPushButton>

namespace kesta {

namespace {

// Six rows of seven. A month of 31 days that starts in the last column of the first row reaches
// cell 37, so every month fits.
constexpr int cellCount = 42;

const NumberColumn shownYearBox{"getkey3", 4};
const NumberColumn shownMonthBox{"getkey4", 2};

/// The month shown, the date chosen and the cells that show them.
struct Calendar {
    // Kept unchanged, even when empty, because cancelling returns it.
    Date given;
    Date chosen;
    int year = 0;
    int month = 0;
    int chosenCell = 0; ///< 0 while the chosen date is not in the month shown
    bool cancelled = false;
    // Not owned here: the buttons are children of the panel built in dayCells and are deleted with
    // it.
    std::vector<QPushButton*> cells;
};

// TodayLeft marks today's cell after the choice has moved off it, in a colour of its own;
// redrawing the month turns it back to Today.
enum class Look { Cleared, Today, Chosen, TodayLeft };

// Besides the colours, this records the state on the button itself: click reads "sunken" to
// recognise the chosen cell, and borderOf reads "border".
void paint(QPushButton* cell, Look look, int border)
{
    const QColor colour = look == Look::Chosen      ? QColor(235, 200, 255)
                          : look == Look::Today     ? QColor(200, 200, 255)
                          : look == Look::TodayLeft ? QColor(185, 200, 255)
                                                    : QColor(185, 233, 255);
    cell->setProperty("sunken", look == Look::Chosen);
    cell->setProperty("border", border);
    cell->setStyleSheet(QString("QPushButton { background-color: %1; border: %2px %3 #7f9fbf; font-size: 14pt; }")
                            .arg(colour.name())
                            .arg(border)
                            .arg(look == Look::Chosen ? "inset" : "outset"));
}

int borderOf(QPushButton* cell)
{
    return cell->property("border").isValid() ? cell->property("border").toInt() : 3;
}

void fillGrid(Screen& screen, Calendar& calendar)
{
    // Only the display follows the site's date style; calendar.year stays the year from which the
    // dates are built.
    screen[shownYearBox] = shownYear(calendar.year, screen.site().dateStyle());
    screen[shownMonthBox] = calendar.month;
    // All cells are wiped first, because the days fall on different cells from month to month. An
    // empty text is also how click recognises a cell without a day.
    for (QPushButton* cell : calendar.cells) {
        paint(cell, Look::Cleared, borderOf(cell));
        cell->setText(QString());
    }
    calendar.chosenCell = 0;
    const MonthGrid grid = monthGrid(calendar.year, calendar.month);
    for (int day = 1; day <= grid.days; ++day) {
        // If day 1 falls on cell 4, its button is at index 3.
        QPushButton* cell = calendar.cells[grid.cellOf(day) - 1];
        const Date date(calendar.year, calendar.month, day);
        // The chosen date is tested before today, so today is drawn as chosen when it is both.
        if (date == calendar.chosen) {
            calendar.chosenCell = grid.cellOf(day);
            paint(cell, Look::Chosen, borderOf(cell));
        } else if (date == screen.today()) {
            paint(cell, Look::Today, borderOf(cell));
        }
        cell->setText(QString::number(day));
    }
    screen.refresh();
}

void click(Screen& screen, Calendar& calendar, int cellNumber)
{
    QPushButton* cell = calendar.cells[cellNumber - 1];
    if (cell->text().isEmpty() || cell->property("sunken").toBool())
        return;
    // Zero means that the chosen date lies in another month, so there is no old cell to repaint.
    if (calendar.chosenCell != 0) {
        QPushButton* left = calendar.cells[calendar.chosenCell - 1];
        paint(left, calendar.chosen == screen.today() ? Look::TodayLeft : Look::Cleared, 3);
    }
    // The day is read back from the button's text, which therefore has to remain a plain number.
    calendar.chosen = Date(calendar.year, calendar.month, cell->text().toInt());
    calendar.chosenCell = cellNumber;
    paint(cell, Look::Chosen, 5);
}

void step(Screen& screen, Calendar& calendar, int months)
{
    // Counting from the first of the month avoids days that the target month lacks. From January,
    // a step of -1 gives December of the year before.
    const Date first = Date(calendar.year, calendar.month, 1).addMonths(months);
    calendar.year = first.year();
    calendar.month = first.month();
    fillGrid(screen, calendar);
}

Element dayCells(const std::shared_ptr<Calendar>& calendar)
{
    return Custom{[calendar](Screen& screen) {
        auto* panel = new QWidget;
        auto* grid = new QGridLayout(panel);
        grid->setSpacing(2);
        const QStringList weekdays{"日", "一", "二", "三", "四", "五", "六"};
        for (int column = 0; column < 7; ++column) {
            auto* heading = makeLabel(weekdays[column], QString("Container%1").arg(43 + column));
            heading->setAlignment(Qt::AlignCenter);
            grid->addWidget(heading, 0, column);
        }
        // Drops pointers from an earlier build, so that the index of a cell stays its number less
        // one.
        calendar->cells.clear();
        for (int number = 1; number <= cellCount; ++number) {
            auto* cell = new QPushButton(panel);
            cell->setObjectName(QString("Container%1").arg(number));
            cell->setFixedSize(52, 40);
            cell->setFocusPolicy(Qt::NoFocus);
            paint(cell, Look::Cleared, 3);
            QObject::connect(cell, &QPushButton::clicked, panel,
                             [&screen, calendar, number] { click(screen, *calendar, number); });
            calendar->cells.push_back(cell);
            // Row 0 holds the weekday headings. Cell 7 goes to row 1, column 6, and cell 8 to row
            // 2, column 0.
            grid->addWidget(cell, 1 + (number - 1) / 7, (number - 1) % 7);
        }
        return panel;
    }};
}

// clang-format off
/// Given a date in `arguments.more` (the empty date too), hands back the chosen one on 確定 and the given one on 取消,
/// in `more`.
Dialog calendar(const Opening& opening)
{
    auto state = std::make_shared<Calendar>();
    // If the opener passed no Date, the cast gives null and the given date stays at its default.
    if (const auto* given = std::any_cast<Date>(&opening.arguments.more))
        state->given = *given;
    const auto stepping = [state](int months) { return [state, months](Screen& screen) { step(screen, *state, months); }; };
    return {
        .caption = "萬年曆",
        .form = Vertical{
            Horizontal{
                Field{"年度", shownYearBox}.readOnly(), Field{"月份", shownMonthBox}.readOnly(), Stretch{},
                Button{"上月", stepping(-1)}.name("scmdbtn6").icon("chevron_left"),
                Button{"下月", stepping(1)}.name("scmdbtn7").icon("chevron_right"),
            },
            dayCells(state),
        },
        .accept = [state](Screen& screen) -> Verdict {
            screen.result().more = state->cancelled ? state->given : state->chosen;
            return {};
        },
        .quit = [state](Screen& screen) {
            // Set before accepting, because the accept handler reads it to choose between the
            // given and the chosen date.
            state->cancelled = true;
            screen.accept();
        },
        .okCaption = "確定",
        .quitCaption = "取消",
        .opened = [state](Screen& screen) {
            // An empty given date opens the grid on today, but `given` itself stays empty, so
            // cancelling still returns the empty date.
            state->chosen = state->given.isEmpty() ? screen.today() : state->given;
            state->year = state->chosen.year();
            state->month = state->chosen.month();
            fillGrid(screen, *state);
        },
    };
}
// clang-format on

} // namespace

void addCalendar(Registry& registry)
{
    registry.add("calendar", calendar);
}

} // namespace kesta
