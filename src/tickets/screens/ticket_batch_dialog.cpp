/*
 * Makes a run of ticket numbers from a first number and a quantity, tests it and hands it back to
 * the screen that asked. The request arrives in arguments.more and is copied into a TicketBatch
 * that the dialog's lambdas share; makeRun completes that copy and returns it in result.more. One
 * dialog serves several ids, and the request decides which boxes show and which test is made.
 */
#include "framework/screens/screens.h"
#include "tickets/screens/ticket_batch.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

const TextColumn batchStart{"batchstart", 40};
const TextColumn batchType{"batchtype", 10};
const NumberColumn batchQuantity{"batchqty", 9};
const TextColumn batchPackage{"batchpackage", 15};
const DateColumn batchValidity{"batchvalidity"};
const TextColumn batchMember{"batchmember", 10};
const NumberColumn batchPrice{"batchprice", 14, 4};

// A type fixed by the request wins over the box, which is disabled then; the box counts only
// without one.
QString typeOf(Screen& screen, const TicketBatch& batch)
{
    return batch.fixedType.value_or(screen[batchType].trimmed());
}

/// A sale's validity follows the type and the quantity.
void proposeValidity(Screen& screen, const TicketBatch& batch)
{
    // Only a sale's run gets a proposal; another run with validity keeps the date it was opened
    // with or that was keyed. If the tier gives 30 days, the date is today plus 30.
    if (batch.forSale && batch.withValidity)
        screen[batchValidity] = screen.today().addDays(
            tierValidityDays(screen.db(), typeOf(screen, batch), screen[batchQuantity].toInt64()));
}

void proposePrice(Screen& screen, const TicketBatch& batch)
{
    // The days of validity depend on the quantity just as the price does, so leaving the quantity
    // box renews both.
    proposeValidity(screen, batch);
    if (batch.forSale)
        screen[batchPrice] =
            tierPrice(screen.db(), typeOf(screen, batch), screen[batchMember], screen[batchQuantity].toInt64());
}

void makeRun(Screen& screen, const std::shared_ptr<TicketBatch>& batch)
{
    const QString start = screen[batchStart].trimmed();
    const qint64 quantity = screen[batchQuantity].toInt64();
    const Outcome<QStringList> run = batchTicketNumbers(start, quantity);
    // Neither a refused run nor an empty one goes further: the dialog stays open for another try,
    // and the shared batch is not touched until the tests are passed.
    if (screen.refuses(run) || run->isEmpty())
        return;
    const QString type = typeOf(screen, *batch);
    const Verdict tested = batch->test == TicketBatch::Test::New
                               ? checkBatchNew(screen.db(), *run, batch->onTheDocument, type, batch->byType)
                               : checkBatchIssued(screen.db(), *run, type, batch->byType);
    if (screen.refuses(tested))
        return;
    batch->numbers = *run;
    batch->type = type;
    batch->package = screen[batchPackage].trimmed();
    batch->validUntil = batch->withValidity ? screen[batchValidity] : Date();
    batch->member = screen[batchMember].trimmed();
    batch->price = screen[batchPrice];
    // A zero price on a sale is looked up once more, now with the request's emptyTier; any other
    // price stands as it is in the box.
    if (batch->forSale && batch->price.isZero())
        batch->price = tierPrice(screen.db(), type, batch->member, quantity, batch->emptyTier);
    screen.result().more = *batch;
    screen.accept();
}

// clang-format off
/// One dialog for every ticket document; what it refuses comes with the request.
Dialog ticketBatch(const Opening& opening)
{
    // Shared because the lambdas below run after this function has returned. The pointer form of
    // any_cast gives null if there is no TicketBatch in `more`, and the defaults stand then.
    auto batch = std::make_shared<TicketBatch>();
    if (const auto* request = std::any_cast<TicketBatch>(&opening.arguments.more))
        *batch = *request;
    const bool typeFixed = batch->fixedType.has_value();
    return {
        .caption = "整批票券號碼產生",
        .form = Form{
            Field{"起始號碼", batchStart}.width(24), br,
            Code{"票卷代號", batchType, reference::ticketType()}.withName().initial(batch->fixedType.value_or(QString()))
                .enabledIf(!typeFixed).left([batch](Screen& screen) { proposeValidity(screen, *batch); }), br,
            Code{"會員代號", batchMember, reference::member()}.withName().initial(batch->fixedMember.value_or(QString()))
                .enabledIf(!batch->fixedMember).visibleIf(batch->forSale), br,
            Field{"包裝號碼", batchPackage}.initial(batch->package).visibleIf(batch->withPackage), br,
            Field{"數　　量", batchQuantity}.width(10).blankZero()
                .left([batch](Screen& screen) { proposePrice(screen, *batch); }), br,
            Field{"有效日期", batchValidity}.initial(batch->validUntil).visibleIf(batch->withValidity), br,
            Field{"單　　價", batchPrice}.price().visibleIf(batch->forSale),
        },
        .foot = Dialog::Foot::Quit,
        .buttons = {Button{"產生\\<G", [batch](Screen& screen) { makeRun(screen, batch); }}
                        .name("產生").icon("playlist_add").tip("按此鍵產生整批序號")},
        .window = {.helpTopic = ""},
    };
}
// clang-format on

} // namespace

std::optional<TicketBatch> askForBatch(Screen& screen, const QString& id, const TicketBatch& request)
{
    const auto made = screen.open(id, {.more = request});
    // No result, or one without content, counts as no run. The any_cast below throws on any other
    // type, so a dialog opened through here has to return a TicketBatch.
    if (!made || !made->more.has_value())
        return std::nullopt;
    return std::any_cast<TicketBatch>(made->more);
}

void addTicketBatchDialog(Registry& registry)
{
    for (const char* id : {"tbackadd", "tpubadd", "trecadd", "tsaleadd", "tsaleadd2"})
        registry.add(id, ticketBatch);
}

} // namespace kesta
