#pragma once

// A member's registration in a class (classreg) with its fees: tuition lines (critems), sundry fees (critemo) and the
// instalments of each sundry fee (critemo2, by `opkno`). Every line keeps the `pkno` it was given from its owner's
// counter; `line_no` is only the order on screen.

#include "framework/library/document.h"
#include "platform/db/database.h"

namespace kesta {

class Settings;

/// The three lists of a registration, as the screen and the rules read and write them.
const Details& registrationDetails();

/// Which lesson box was left.
enum class LessonBox { Total, Paid, Gift };
/// Keeps lessons in all, paid and gift in step after one of them was typed. Nothing keeps them from going below 0.
void splitRegistrationLessons(Row& registration, LessonBox left);

/// After the class was chosen: what the registration still lacks of course, classroom, hours, lessons and dates
/// comes from the class.
void takeClassValues(const Reader& db, Row& registration);

/// Tuition, sundry fees and both, each line rounded to the amount decimals first.
void addUpRegistration(Document& registration, int decimals);

/// Which box of a sundry fee was left.
enum class SundryBox { Count, Each, Total };
/// The total of a sundry fee is its count times the amount of each; a typed total gives the amount of each.
void spreadSundryFee(Row& line, SundryBox left, int decimals);

/// A line that has just been given its fee item: the class's deadline as its due date where the site wants that, and
/// the item's default amount where it has none.
void takeFeeDefaults(const Reader& db, const Settings& settings, const Row& registration, Row& line);

/// A new line takes the owner's counter plus one as its `pkno`, and raises the counter.
void giveIdentity(Row& registration, Row& line);

/// Appends the class's fee template: tuition lines, and sundry fees spread over their counts.
Verdict bringClassFees(const Reader& db, const Settings& settings, Document& registration);

/// Makes the new registration a copy of the stored `source`: member, date, department, salesperson, class, course,
/// classroom, totals and fee lines; lines and instalments start unpaid and not yet charged.
void copyRegistration(const Reader& db, Document& registration, const QString& source);

// Instalments

/// A series of due dates: up to an end date or a number of times, a number of days or months apart. Months step
/// from the date last reached, so 31 January gives 29 February, then 29 March.
struct DateSeries {
    enum class By { Dates, Count };
    /// Tuition series include their end date and take what they are given; sundry fees' exclude it and check all.
    enum class Kind { Tuition, Sundry };
    Kind kind = Kind::Tuition;
    By by = By::Dates;
    bool months = false;
    int interval = 0;
    int count = 0;
    Date start;
    Date end;
};

/// The dates, or the refusal of the series as given.
Outcome<std::vector<Date>> seriesDates(const DateSeries& series);

/// A tuition line spread over the series: each date the line's item and amount, its summary followed by the period.
Outcome<Rows> tuitionSeries(const Row& line, const DateSeries& series, Decimal amountEach);

/// Puts the series in place of the tuition line with that `pkno`; the new lines take identities of their own, and
/// the tuition lines are numbered 1, 2, 3 ... An empty series is refused and changes nothing.
Verdict replaceTuitionLine(Document& registration, int pkno, const Rows& series);

/// The instalments of one sundry fee, as the instalment editor works on them.
Rows instalmentsOf(const Document& registration, int sundryPkno);

/// The sundry fee's instalments over the series, each with the item and the amount given, and an identity from the
/// fee's `omaxno2`, which they raise.
Outcome<Rows> sundryInstalments(Row& sundryFee, const DateSeries& series, const QString& item, Decimal amountEach);

/// Gives an instalment of the fee that has no identity the fee's next one.
void numberInstalment(Row& sundryFee, Row& instalment);
/// Gives a new instalment of the fee its identity, and the date of the one before where it has none.
void startInstalment(Row& sundryFee, const Rows& instalments, Row& instalment);

/// Puts the edited instalments in place of the fee's, leaving out those that hold nothing and were never charged,
/// and takes over the fee's raised counter.
void replaceInstalments(Document& registration, const Row& sundryFee, const Rows& edited);
/// Holds nothing and was never charged.
bool isBlankInstalment(const Row& instalment);
/// Ticks every instalment of the list for deletion, charged ones too.
void tickAll(Rows& instalments);

/// The instalments ticked for deletion, or whose sundry fee is gone.
bool isDroppedInstalment(const Document& registration, const Row& instalment);

// The class check-in

/// Free columns of the check-in list: the class attended now, and whether its lesson is a gift.
extern const IntegerColumn attendsNow, giftLesson;

/// The member's registrations that have lessons left in classes that are not finished, with their class's name and
/// dates, neither column ticked.
Rows checkInClasses(const Reader& db, const QString& member);

/// What the check-in chooser hands back: the lesson that the caller counts, with `countCheckInLesson`, in the
/// transaction that records the visit.
struct ClassCheckIn {
    QString regidno;
    QString sclassno;
    bool gift = false;
};

} // namespace kesta
