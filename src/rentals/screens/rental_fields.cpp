/*
 * Builds the references, fields and texts shared by the rental, return and courtesy screens; each
 * reference pairs a slip's key column with the name of the lookup registered for it.
 */
#include "rentals/screens/rental_fields.h"

namespace kesta {

Reference rentalSlip()
{
    return {borrow.tradeno, "seekborrow"};
}

Reference returnSlip()
{
    return {retbor.tradeno, "seekretbor"};
}

Reference giftRecord()
{
    return {mpack.tradeno, "seekmpack"};
}

Field memberName(const TextColumn& code, QString caption)
{
    return Shown{std::move(caption), reference::member(), code}.width(20);
}

Field storeList(QString caption, const TextColumn& column)
{
    return List{std::move(caption), column, stock.stno, {}, stock.stname};
}

QString giftTypeText(int type)
{
    return type == 1 ? "紅禮" : type == 2 ? "白禮" : "其他";
}

} // namespace kesta
