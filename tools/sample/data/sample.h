#pragma once

#include "framework/library/site.h"
#include "schema/schema.h"

#include <random>

namespace kesta {

/// A believable club in the making. The same member count gives the same data, with dates counted from today.
class Sample {
public:
    /// Draws from the stream of that name, which is the same whichever other streams have been drawn from before.
    Sample(Site& site, int members, const QString& stream = {});

    /// Both ends included.
    int between(int lowest, int highest) { return lowest + int(random_() % unsigned(highest - lowest + 1)); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <class List>
    auto oneOf(const List& list)
    {
        return list[between(0, int(list.size()) - 1)];
    }
    QString personName();
    QString digits(int count);
    QString address();

    Site& site;
    const int members;

private:
    std::mt19937 random_;
};

/// Stores one row with those values.
Row addRow(Transaction& tx, const Table& table, const std::vector<Assignment>& values);

/// Sets a new site up and switches every module on.
void setUpSampleSite(Site& site);
/// That, and then every module's step in their order, each drawing from a stream of its own.
void fillSample(Site& site, int members);

/// One module's part of the sample.
struct SampleStep {
    QString name;
    /// The steps that run before it: those whose rows it reads, among them one that numbers the same kind of slip,
    /// whose numbers its own continue. Each step draws from a random stream of its own, so the steps that it does not
    /// name leave its data alone. Steps that are free to run at once run in the order of their names.
    QStringList after;
    void (*add)(Sample&);
};

/// Adds a step at start-up. A module's sample file holds one, at namespace scope:
/// `const SampleStepRegistration registration({"rentals", {"members", "courses"}, addRentals});`
struct SampleStepRegistration {
    explicit SampleStepRegistration(SampleStep step);
};

/// The steps in the order in which they run.
std::vector<SampleStep> sampleSteps();

/// Steps that the benchmark runs alone, on a site of its own.
void addMasterData(Sample& sample);
void addFeeItems(Sample& sample);
void addMembers(Sample& sample);
void addMemberValues(Sample& sample);
void addCourses(Sample& sample);
/// That many registrations of each member, in the classes in turn, with their fees charged and due from 20 days on.
void addRegistrations(Sample& sample, int perMember);

/// The member of the first line pays those charge lines at the desk on that date, in one of the usual ways.
void payAtDesk(Sample& sample, Transaction& tx, Date date, const Rows& due, const QString& number);

} // namespace kesta
