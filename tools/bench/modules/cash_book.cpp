#include "bench/modules/bench_module.h"

#include "schema/schema.h"

namespace kesta {

/// The cash vouchers.
BenchModule cashBookBench()
{
    return {
        .steps =
            {
                // Each payment writes its voucher.
                {.name = "vouchers",
                 .after = {"payments"},
                 .copied = {{&cash}, {&cashi}},
                 .renumbered = {{&cash.tradeno, u'W'}}},
            },
    };
}

} // namespace kesta
