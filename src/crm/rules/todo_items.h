#pragma once

// To-do items: who is to do what by when, how urgently, and how it was closed.

#include "framework/library/site.h"
#include "schema/schema.h"

namespace kesta {

/// What narrows the open list. Blank texts and 0 days narrow nothing.
struct OpenTodoFilter {
    QString handler;
    QString subjectPart;
    QString kindPart;
    /// Entered exactly that many days before today.
    int daysAgo = 0;
};

/// The items not yet closed, newest first.
Query openTodoItems(const OpenTodoFilter& filter, Date today);

/// Writes the columns that were changed in the copy of a stored item; the other columns keep what another
/// workstation may have saved meanwhile. Refused when the item has been deleted since it was read.
Verdict storeTodoEdit(Transaction& tx, Row& item);

/// Which of the ten row colours an urgency takes: 1 to 9 their own, anything else that of 0.
int urgencyColour(int urgency);

/// The defaults of the colours, as "r,g,b".
const QStringList& defaultUrgencyColours();

/// The items entered in the period, open and done alike, of one handler and with a part of the subject if given; by
/// entry date, then number; with the handler's name.
struct TodoPeriod {
    Date from, to;
    QString handler;
    QString subjectPart;
};
Rows todoItemsOf(const Reader& db, const TodoPeriod& period);

} // namespace kesta
