#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace mq {

/// A kind of member.
struct CkindTable : Table {
    CkindTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(ckindno, 10); // the name, which is its own code
    KESTA_NUMBER(rgbno, 10); // red + 256 * green + 65536 * blue; 0 for no colour
};
extern const CkindTable ckind;

/// A type of membership.
struct IdtypeTable : Table {
    IdtypeTable();
    KESTA_TEXT(idnameno, 10);
    KESTA_TEXT(idname, 20);
};
extern const IdtypeTable idtype;

/// A postal area.
struct CtmareaTable : Table {
    CtmareaTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(areano, 10);
    KESTA_TEXT(areaname, 20);
};
extern const CtmareaTable ctmarea;

/// A trade.
struct JobTable : Table {
    JobTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(jobname, 20);
};
extern const JobTable job;

/// A job title.
struct PosinTable : Table {
    PosinTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(posiname, 20);
};
extern const PosinTable posin;

/// A way in which a case is taken in.
struct InceptypTable : Table {
    InceptypTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(inceptna, 10);
};
extern const InceptypTable inceptyp;

/// A template of the twenty custom fields of a member.
struct CapTable : Table {
    CapTable();
    KESTA_TEXT(exno, 10); // template code
    KESTA_TEXT(ckindno, 10);
    // The captions, then their default values.
    KESTA_TEXTS(24, udfcap1, udfcap2, udfcap3, udfcap4, udfcap5, udfcap6, udfcap7, udfcap8, udfcap9, udfcap10, udfcap11,
                udfcap12, udfcap13, udfcap14, udfcap15, udfcap16, udfcap17, udfcap18, udfcap19, udfcap20);
    KESTA_TEXTS(60, udffld1, udffld2, udffld3, udffld4, udffld5, udffld6, udffld7, udffld8, udffld9, udffld10, udffld11,
                udffld12, udffld13, udffld14, udffld15, udffld16, udffld17, udffld18, udffld19, udffld20);

    KESTA_BY_NUMBER(udfcap, 20);
    KESTA_BY_NUMBER(udffld, 20);
};
extern const CapTable cap;

/// A template of the twenty custom fields of goods.
struct GoodscapTable : Table {
    GoodscapTable();
    KESTA_TEXT(exno, 10); // template code
    KESTA_TEXT(kindno, 10);
    // The captions, then their default values.
    KESTA_TEXTS(24, udfcap1, udfcap2, udfcap3, udfcap4, udfcap5, udfcap6, udfcap7, udfcap8, udfcap9, udfcap10, udfcap11,
                udfcap12, udfcap13, udfcap14, udfcap15, udfcap16, udfcap17, udfcap18, udfcap19, udfcap20);
    KESTA_TEXTS(60, udffld1, udffld2, udffld3, udffld4, udffld5, udffld6, udffld7, udffld8, udffld9, udffld10, udffld11,
                udffld12, udffld13, udffld14, udffld15, udffld16, udffld17, udffld18, udffld19, udffld20);

    KESTA_BY_NUMBER(udfcap, 20);
    KESTA_BY_NUMBER(udffld, 20);
};
extern const GoodscapTable goodscap;

extern const View ckind_v, ckind_sv, ckind_cv, idtype_v, idtype_sv, ctmarea_v, job_v, posin_v, inceptyp_v, cap_sv,
    goodscap_sv;

} // namespace mq
} // namespace kesta
