#pragma once

#include "platform/db/database.h"
#include "schema/schema.h"

namespace kesta {

/// A registration's lessons taken, paid and gift: "rqty/arqty/srqty".
inline QString lessonCounts(const Reader& db, const QString& regidno)
{
    const Row reg = *db.find(classreg.regidno, regidno);
    return QString("%1/%2/%3")
        .arg(reg[classreg.rqty].toInt())
        .arg(reg[classreg.arqty].toInt())
        .arg(reg[classreg.srqty].toInt());
}

} // namespace kesta
