/*
 * Builds the database containers, one function to a container. Each passes the container's
 * description from the schema to createContainer, along with the caller's status receiver. _index
 * runs five of them in a fixed order and leaves co to _indexco.
 */
#include "schema/builders.h"

#include "schema/schema.h"

namespace kesta {

void _indexmq(Database& database, const BuildStatus& status)
{
    createContainer(database, mqContainer(), status);
}

void _indexpv(Database& database, const BuildStatus& status)
{
    createContainer(database, pvContainer(), status);
}

void _indextax(Database& database, const BuildStatus& status)
{
    createContainer(database, taxContainer(), status);
}

void _indexcr(Database& database, const BuildStatus& status)
{
    createContainer(database, crContainer(), status);
}

void _indexkd(Database& database, const BuildStatus& status)
{
    createContainer(database, kdContainer(), status);
}

void _indexco(Database& database, const BuildStatus& status)
{
    createContainer(database, coContainer(), status);
}

void _index(Database& database, const BuildStatus& status)
{
    // The loop calls through function pointers, where default arguments do not apply, so status
    // has to be passed on. A builder that throws ends the loop, and the later containers are not
    // reached.
    for (const auto build : {_indexmq, _indexkd, _indexcr, _indexpv, _indextax})
        build(database, status);
}

} // namespace kesta
