#pragma once

#include <QString>

namespace kesta {

class Site;

/// Adds a record to the operation log `sysqxlog`, if the log is on. `command` may be a button's name ("savebtn"), which
/// is stored as its caption; `mark` is an outcome such as "COMMIT". It writes in a transaction of its own, so call it
/// outside any other. A failure is shown as a warning and does not stop the caller.
void insertlog(const Site& site, const QString& screenCaption, const QString& document, const QString& command,
               const QString& mark = {}, const QString& note = {}, const QString& remark = {});

/// At the start, if the log is on: makes sure of the table, and moves it into a file once it has grown too long.
void prepareOperationLog(const Site& site);

} // namespace kesta
