/*
 * Groups the program's tables and views into six named containers and looks either up by name.
 * Each container function builds its list on the first call and returns the same object from then
 * on. findTable and findView walk containers() from front to back and stop at the first container
 * that knows the name. A table or view that is defined elsewhere but not listed here cannot be
 * found through them.
 */
#include "schema/schema.h"

namespace kesta {

const Container& mqContainer()
{
    // C++ runs this initialiser once, even if two threads make the first call together. The
    // entries are addresses of constants defined in other source files, and the language sets no
    // order of initialisation between files. A call from another file's static initialiser could
    // therefore meet tables that are not yet constructed.
    static const Container container{
        "mq",
        {&phrase,    &job,      &posin,     &ctmarea,  &ckind,     &idtype,     &costi,     &cash,      &cashi,
         &mqseqno,   &inceptyp, &cap,       &mpack,    &goodscap,  &useritem,   &usermark,  &ctmgroup,  &ctmgpitems,
         &ctmgpitem, &ctmrec,   &ctmaitem,  &ctmcitem, &ctmgitem,  &ctmritem,   &ctmsitem,  &phmst,     &serve,
         &servitem,  &qsamp,    &mebvalue,  &mrvalue,  &mritem,    &mindata,    &mchkout,   &apo,       &apoitem,
         &apoitem2,  &apoitem3, &apoitem4,  &apoitem5, &chargeb,   &chargebi,   &paychaig,  &paychaib,  &id_recp,
         &payway,    &apogo,    &apoitemg5, &apoitemg, &apoitemg2, &apoitemg3,  &apoitemg4, &aposamp,   &apogholi,
         &pubmsg,    &gpreq,    &gpreqi,    &gmop,     &gmopi,     &ctmgpitemg, &ticket,    &tickpub,   &tpubitem,
         &mcitem,    &tickrec,  &tritem,    &tsale,    &tsitem,    &charge,     &chargei,   &paycharge, &paychai,
         &tickback,  &tbitem,   &tkname,    &ascon,    &cashseqno, &payset,     &worki,     &workset,   &work,
         &paychaic},
        {&useritem_v,   &usermark_v,   &job_v,       &posin_v,      &ctmarea_v,    &ckind_v,     &idtype_v,
         &idtype_sv,    &costi_v,      &costi_sv,    &cash_sv,      &cash_v,       &cashi_v,     &ckind_sv,
         &inceptyp_v,   &cap_sv,       &mpack_sv,    &goodscap_sv,  &charge_v,     &charge_sv,   &chargei_v,
         &paycharge_v,  &paycharge_sv, &paychai_v,   &chargei_sv,   &charge_uv,    &chargei_uv,  &usermark_sv,
         &ctmgroup_v,   &ctmgroup_sv,  &ctmgpitem_v, &ctmgpitems_v, &ctmrec_v,     &ctmcitem_v,  &ctmritem_v,
         &ctmaitem_v,   &ctmgitem_v,   &ctmsitem_v,  &phmst_v,      &phrase_v,     &phrase_sv,   &serve_v,
         &servitem_v,   &serve_sv,     &qsamp_v,     &mebvalue_v,   &mrvalue_v,    &mritem_v,    &mebvalue_sv,
         &mchkout_v,    &mcitem_v,     &mrvalue_sv,  &apo_v,        &apoitem_v,    &apoitem2_v,  &apoitem3_v,
         &apoitem4_v,   &apoitem5_v,   &apo_sv,      &chargeb_v,    &chargebi_v,   &chargeb_sv,  &paychaig_v,
         &paychaib_v,   &payway_v,     &payway_sv,   &chargei_lv,   &ctmritem_lv,  &chargebi_lv, &apogo_v,
         &apoitemg_v,   &apoitemg2_v,  &apoitemg3_v, &apoitemg4_v,  &apoitemg5_v,  &apogo_sv,    &apogholi_v,
         &mindata_cv,   &mindata2_cv,  &paychai_cv,  &chargei_cv,   &gpreq_v,      &gpreq_sv,    &gpreqi_v,
         &gmop_v,       &gmopi_v,      &gmop_sv,     &gpreqi_cv,    &ctmgpitemg_v, &ticket_sv,   &tickpub_v,
         &tpubitem_v,   &tickrec_sv,   &tickrec_v,   &tritem_v,     &tsale_v,      &tsitem_v,    &tsale_sv,
         &tickpub_sv,   &tpubitem_sv,  &tickback_v,  &tickback_sv,  &tbitem_v,     &tbitem_tv,   &tpubitem_sv3,
         &tpubitem_sv2, &tkname_tv,    &tsitem_tv,   &chargei_tv,   &paychai_tv,   &ascon_tv,    &chargei2_tv,
         &worki_v,      &worki_sv,     &payset_sv,   &workset_v,    &workset_sv,   &work_v,      &work_sv,
         &ckind_cv},
    };
    return container;
}

const Container& pvContainer()
{
    // The name "pv" is the one that the constructors of these tables pass to Table, so the two
    // must change together. The project table is listed as case_ but carries the name "case".
    static const Container container{
        "pv",
        {&company, &dept, &case_},
        {&company_sv, &dept_sv, &dept_v, &case_v, &case_sv},
    };
    return container;
}

const Container& taxContainer()
{
    // Of the seven tables only recpseq, rphead and rphitem have views; the other four are listed
    // as tables alone.
    static const Container container{
        "tax",
        {&busitype, &taxarea, &tpay, &recpseq, &rphitem, &rphead, &tseqno},
        {&rphead_v, &rphitem_v, &rphead_sv, &recpseq_sv, &rphitem_cv},
    };
    return container;
}

const Container& crContainer()
{
    // cr_pubmsg is a different object from the pubmsg listed in mqContainer. Both are used here
    // without a qualifier, so they need different identifiers.
    static const Container container{
        "cr",
        {&svevent, &crseqno, &svseqno, &wkmsg, &crwkseqno, &cr_pubmsg},
        {&svevent_sv, &svevent_lv, &wkmsg_sv, &wkmsg_tv, &pubmsg_v},
    };
    return container;
}

const Container& kdContainer()
{
    // Views do not pair off with tables: goods2_sv, for one, has no table goods2 beside it.
    static const Container container{
        "kd",
        {&currency, &sales,   &kind,     &goods,    &borrow,  &britem,  &retbor,   &retitem,
         &ctmitem,  &mebenui, &mebplani, &ctmiitem, &badrecp, &seqno,   &addr,     &goodsview,
         &possch,   &dgoods,  &stock,    &ctm2,     &ctm,     &baseqno, &chgdatac, &chgitemc},
        {&ctm_v,      &ctm_sv,     &cur_v,       &goods_sv,   &kind_v,    &sales_sv,  &sales_v,
         &borrow_v,   &britem_v,   &borrow_sv,   &retbor_v,   &retitem_v, &retbor_sv, &ctmitem_v,
         &mebenui_v,  &mebplani_v, &ctmiitem_v,  &badrecp_sv, &ctm_cv,    &addr_sv,   &goodsview_tv,
         &goods2_sv,  &possch_v,   &possch_sv,   &stock_cv,   &stock_sv,  &stock_v,   &ctm2_v,
         &chgdatac_v, &chgitemc_v, &chgdatac_sv, &sales_tv,   &goods_tv},
    };
    return container;
}

const Container& coContainer()
{
    // Tables and views are separate lists, so a new table with a view needs an entry in both.
    static const Container container{
        "co",
        {&cokind, &classroom, &schjob,   &classkind, &timesec, &scseqno,  &coseqno,
         &sclass, &sclassci,  &critemo2, &critemo,   &critems, &regseqno, &ccall,
         &ccitem, &classreg,  &boclass,  &inseqno,   &inclass, &initem,   &sclassoi},
        {&cokind_v,    &classroom_sv, &schjob_sv,  &schjob_v,  &classkind_v, &classkind_sv, &timesec_v,   &timesec_sv,
         &sclass_v,    &sclass_sv,    &sclassci_v, &cokind_sv, &classreg_v,  &critemo_v,    &critemo2_v,  &critems_v,
         &classreg_sv, &critemo2_tv,  &ccall_v,    &ccall_sv,  &ccitem_v,    &classreg_lv,  &classreg_tv, &ccitem_tv,
         &boclass_sv,  &schjob_tv,    &inclass_v,  &initem_v,  &inclass_sv,  &boclass_tv,   &classreg2_tv},
    };
    return container;
}

const std::vector<const Container*>& containers()
{
    // The first call builds all six containers. The sequence matters to an upgrade and is also the
    // search order of the two functions below, so a new container should be placed with both in
    // mind.
    static const std::vector<const Container*> all{&mqContainer(), &pvContainer(), &taxContainer(),
                                                   &crContainer(), &kdContainer(), &coContainer()};
    return all;
}

const Table* findTable(QStringView name)
{
    // A search for "dept" gets null from mq, then the table from pv, and asks no further
    // container. An unknown name passes through all six and ends in null, which the caller must
    // check for.
    for (const Container* container : containers())
        if (const Table* table = container->table(name))
            return table;
    return nullptr;
}

const View* findView(QStringView name)
{
    // Works like findTable but over the views alone: "dept_v" is found here and "dept" is not.
    for (const Container* container : containers())
        if (const View* view = container->view(name))
            return view;
    return nullptr;
}

} // namespace kesta
