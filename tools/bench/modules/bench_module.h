#pragma once

#include "bench/cases/cases.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace kesta {

class Row;
class Sample;
class Table;
class TextColumn;

/// A table whose rows the large site copies with each copy of the small site's members.
struct CopiedTable {
    const Table* table;
    /// What a copy of a row changes besides its codes and numbers; empty for nothing.
    std::function<void(Sample&, Row&)> renew = {};
};

/// One step in making the benchmark's sites: the rows that it adds to the small site by the program's own rules,
/// and what the large site copies of them.
struct SiteStep {
    QString name;
    /// The steps whose rows this one needs; it is made after them.
    QStringList after;
    /// Adds the step's rows to the small site; empty where another step makes them, as payments make vouchers.
    std::function<void(Sample&)> fill;
    /// Copied in this order, after the tables of the steps before.
    std::vector<CopiedTable> copied;
    /// The codes and document numbers of which each copy has its own: the letter, then seven digits, so that the
    /// counters stay where the small site left them.
    std::vector<std::pair<const TextColumn*, QChar>> renumbered;
};

/// A module's part of the benchmark: its steps in making the sites, and its cases, each with its floor.
struct BenchModule {
    std::vector<SiteStep> steps;
    std::vector<BenchCase> cases;
};

/// Every module's part, from the registry.
const std::vector<BenchModule>& benchModules();

/// Every module's steps, each after those that it names; steps that need nothing of each other keep the registry's
/// order, which the sample's random draws follow.
std::vector<const SiteStep*> siteSteps();

} // namespace kesta
