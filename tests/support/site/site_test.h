#pragma once

// A new site to test on:
//
//     class Charges : public SiteTest {};
//     KESTA_ON_BOTH_ENGINES(Charges);
//     TEST_P(Charges, ...) { addRow(ctm, {{ctm.ctmno, "M00001"}}); expectMessage("存檔完畢"); ... site ... db ... }
//
// A test that needs only SQLite makes a `TestSite`, or derives from `SqliteSiteTest`.

#include "framework/library/site.h"
#include "support/engines/test_engines.h"
#include "support/main/recording_desktop.h"
#include "support/site/scripted_prompter.h"

namespace kesta {

/// The program at one desk, with a scripted user and a clock that stands at 10:30 on Monday, 16 March 2026.
class Workstation {
public:
    /// Starts on the folder as it is.
    explicit Workstation(const QString& folder);

    /// See ScriptedPrompter.
    void expectMessage(const QString& part, Answer answer = Answer::None) { prompter.expectMessage(part, answer); }
    /// Stores a row with those values, and gives it as stored.
    Row addRow(const Table& table, const std::vector<Assignment>& values);
    /// Moves the clock and the working date.
    void setNow(Date date, QTime time = QTime(10, 30));
    /// Another desk on the same folder and data, with the settings as they are here. Let it end before this one.
    std::unique_ptr<Workstation> otherWorkstation();

    ScriptedPrompter prompter;
    RecordingDesktop desktop;
    Site site;
    Database& db;
};

/// A working folder as the first start leaves it, thrown away with this object.
class NewSiteFolder {
public:
    explicit NewSiteFolder(Engine engine = Engine::Sqlite);
    QString siteFolder() const { return place_.folder(); }

private:
    TestLocation place_;
};

/// Every value of every table, in stored order.
QString contentsOf(const Reader& db);

/// What work that did not finish leaves anywhere in the folder, each by its path from there: the new files of a backup,
/// a restore or an upgrade, their notes, a journal, a copy on its way to another disk, a settings save's or a move
/// note's half-written file.
QStringList leftoversIn(const QString& folder);

class TestSite : public NewSiteFolder, public Workstation {
public:
    explicit TestSite(Engine engine = Engine::Sqlite);
};

class SiteTest : public EngineTest, public TestSite {
protected:
    SiteTest() : TestSite(GetParam()) {}
};

class SqliteSiteTest : public testing::Test, public TestSite {};

} // namespace kesta
