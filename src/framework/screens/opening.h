#pragma once

#include "framework/library/rights.h"
#include "platform/db/query.h"
#include "platform/db/rows.h"

#include <any>
#include <optional>

namespace kesta {

class Site;
class Workspace;

enum class Mode { New = 1, View = 2, Edit = 3 };

/// What an opener hands to a screen. Each screen says which of these it reads.
struct Arguments {
    /// The function whose rights apply. Without one all is granted, but adjusting only if the opener may adjust.
    MenuCell cell;
    /// The record to show or print, or where a picker starts.
    QString key;
    /// The member that the screen is opened for.
    QString member;
    /// A record screen begins with New, if the user has that right.
    bool startNew = false;
    int page = 0;
    /// The row that a dialog edits a copy of, and whether it may.
    std::optional<Row> row;
    std::optional<Mode> mode;
    /// What a chooser lists: rows, or a query that it fetches as it scrolls; with both, the rows are the query's first.
    std::optional<Rows> rows;
    std::optional<Query> query;
    /// Where the rows and the query hold only the chooser's own columns: the query whose row the chosen one is, read
    /// whole once chosen.
    std::optional<Query> whole;
    /// Opens although the cell withholds the right to open; its other rights still apply.
    bool freely = false;
    /// Anything else, as a struct that the opened module declares among its rules.
    std::any more;
};

/// What a screen hands back. One that the user quit hands back nothing at all.
struct Result {
    QString key;
    /// The chosen row of a list, or the record of a dialog.
    Row row;
    std::any more;
};

/// The circumstances of one opening, on which a declaration may depend.
struct Opening {
    Workspace& workspace;
    Site& site;
    QString id;
    Arguments arguments;
    Rights rights;
};

} // namespace kesta
