#pragma once

#include "schema/declare.h"

namespace kesta {

class Site;

/// The operation log, which lies outside the containers: who opened, undid and closed what, and when.
struct SysqxlogTable : Table {
    SysqxlogTable();
    KESTA_DATE(datadate);    // by the clock
    KESTA_TEXT(sysname, 20); // the screen's caption, or an event
    KESTA_TEXT(tradeno, 20);
    KESTA_TEXT(starttime, 15);
    KESTA_TEXT(cmdname, 15);
    KESTA_TEXTS(20, hostid, osuser, dbuser);
    KESTA_TEXT(okmark, 15);
    KESTA_MEMO(rem);
    KESTA_TEXT(transnote, 20); // working date, '/', note and run id
};
extern const SysqxlogTable sysqxlog;

/// Adds a record to the operation log, if the log is on. `command` may be a button's name ("savebtn"), which
/// is stored as its caption; `mark` is an outcome such as "COMMIT". It writes in a transaction of its own, so call it
/// outside any other, and takes along the records left for later. A failure is shown as a warning and does not stop the
/// caller. If the user gives up waiting for another workstation, the records are left for the next.
void insertlog(const Site& site, const QString& screenCaption, const QString& document, const QString& command,
               const QString& mark = {}, const QString& note = {}, const QString& remark = {});
/// As `insertlog`, for the outcome of an action whose wait the user gave up: the record is made now, at the time of
/// now, and written with the next record of the log, or as the site lets go of its database. So the form comes back
/// at once, where the commit of one more record would first wait for the disk.
void insertlogWithTheNext(const Site& site, const QString& screenCaption, const QString& document,
                          const QString& command, const QString& mark);
/// Writes the records left for later as a site lets go of its database: it waits for nothing and says nothing of a
/// failure, since nobody is there to hear it.
void writeLeftRecords(const Site& site);

/// At the start, if the log is on: makes sure of the table, and moves it into a file once it has grown too long.
void prepareOperationLog(const Site& site);

} // namespace kesta
