#pragma once

#include "platform/db/database.h"

namespace kesta {

/// How many bulletins the desktop has room for.
inline constexpr int listedBulletins = 15;

/// Makes the edited board ready to be written: numbers the new bulletins, and drops those without a date.
void tidyBulletins(const Reader& db, Rows& board);
/// The newest of those that are published, newest first.
Rows publishedBulletins(const Reader& db);

/// The desktop's scrolling line. It shows the bulletins in the order of their numbers, up to the first gap; each comes
/// in from the right and goes out to the left.
class NoticeLine {
public:
    /// Moves on by one character and gives what is to be seen, all in full-width characters.
    /// Reads the table only when a bulletin has gone out.
    QString tick(const Reader& db);
    /// Whether the last tick brought the bulletin in, rather than took it out.
    bool isComingIn() const { return ticks_ <= text_.size(); }

private:
    void fetchNext(const Reader& db);

    QString text_;
    int order_ = 0;
    int ticks_ = 0;
};

} // namespace kesta
