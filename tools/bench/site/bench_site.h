#pragma once

#include <QString>

#include <functional>

namespace kesta {

class Site;

/// Where one benchmark site lies: its working folder, and for PostgreSQL the database that holds its containers.
struct SitePlace {
    QString folder;
    /// "" for the container files in the folder.
    QString url;
};

/// The sites that the cases run on, kept under one folder (and, for PostgreSQL, in databases on one server) so that
/// the next run can use them again.
class BenchSites {
public:
    /// `server` is the URL of any database on a PostgreSQL server, or "" for SQLite. The sites' databases there are
    /// named with `prefix` and the site's name, so that sites of another folder on the same server are left alone.
    BenchSites(QString root, QString server, QString prefix = "kesta_bench_");

    /// Made with the program's own rules: `members` members, ten charge lines and three payments each.
    SitePlace small(int members);
    /// The small site repeated until it has `members` members, loaded in bulk.
    SitePlace large(int small, int members);

    /// A site made from another by `fill` once, and kept like it under its name and `name`: the rows that some cases
    /// add to it. A case that writes on it takes a copy of it. It is made again once the other is upgraded.
    SitePlace kept(const SitePlace& from, const QString& name, const std::function<void(const SitePlace&)>& fill);
    /// A copy to write on, made anew whatever was there under that name, and on the disk.
    SitePlace copy(const SitePlace& from, const QString& name);
    void remove(const SitePlace& place) const;
    /// Has the server vacuum the site and gather its statistics after a bulk load, which it would do only a while
    /// later: the cases must not run on plans made without them, nor mark the loaded rows as seen by all, and write
    /// those pages again, inside their clocks. Files need nothing.
    void analyse(const SitePlace& place) const;

private:
    SitePlace placeOf(const QString& name) const;
    bool isComplete(const SitePlace& place) const;
    void markComplete(const SitePlace& place) const;
    void makeEmpty(const SitePlace& place) const;
    /// Brings a site that an earlier version made to the catalogue's structure.
    void upgradeIfDue(const SitePlace& place) const;
    /// On the database that the URL names, or else on the one given to the constructor; the first value of its answer.
    QString runOnServer(const QString& statement, const QString& database = {}) const;

    QString root_;
    QString server_;
    QString prefix_;
};

/// The data maker behind `BenchSites::small`, on a site whose folder has its settings: every module's steps.
void fillSmallSite(Site& site, int members);

/// Adds copies of every member of the site, with the rows of every step's copied tables, until it has `members`.
/// The copies get typed-style codes and numbers, so the counters stay where the small site left them.
void repeatMembers(Site& site, int members, const std::function<void(int done)>& progress);

} // namespace kesta
