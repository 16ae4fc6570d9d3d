/*
 * Declares each setting as a typed constant that says where its value lies and how it is read.
 * Code passes the constant to the settings, as in `site.settings()[setting::lookupAttempts]`, and
 * the constant's type decides what comes back and which fallback applies. Numbered settings lie in
 * fixed runs of the settings strings, often with no gap between them, so moving or widening one
 * makes it read its neighbour's characters. The arrays gather related constants for code that
 * walks through them or finds them by name.
 */
#pragma once

// Every setting that the program reads: `{group, position, ...}`. A few positions have two names because two screens
// have always read them in two senses.

#include "framework/library/setting.h"

#include <array>

namespace kesta {

// The order of the options in these enums is the stored digit: Roc is '0' and DayMonthYear is '3'.
// A new option belongs at the end, with `last` raised in the Choice that reads it. Inserted
// earlier, it would change the meaning of stored digits; without the new `last`, it would read as
// the first option.
enum class DateOrder { Roc, MonthDayYear, YearMonthDay, DayMonthYear };
enum class Industry { Club, Kindergarten, School };
enum class DefaultTax { Added, Included, ZeroRated };
enum class ExpiredMemberRule { Admit, Warn, Refuse };
enum class PageCounting { AsAsked, SilentRun, RunToFile };
enum class GroupEntryRule { AddToGroup, Refuse, AdmitWithNotice, AddWithoutEntry };
enum class GroupCodeInput { Hidden, Optional, Required };
enum class LabelOutput { Layout, LabelView, Sato, Argox, Godex, Csv, Tsc };

} // namespace kesta

namespace kesta::setting {

// The installation
inline constexpr Named programId{"_xprogram"};
inline constexpr Named dataVersion{"_xoldverno"}; ///< the version that the data were last upgraded for
inline constexpr Named databaseUrl{"_xdatabase"}; ///< blank: the files in the data folder
inline constexpr Named temporaryFolder{"_xtemppath", 30, "temp\\"};
inline constexpr Named searchPath{"_xsyspath", 0, "rpt,prg,udf;jpg;frm;lib"};
inline constexpr Named tableMode{"_xprgver", 0, "DBF"};
inline constexpr Named companyFilter{"_xcpymk", 0, "0"};
inline constexpr Named logSuffix{"_xlog_head"};
inline constexpr Named backupDrive{"_xbkdisk"};
inline constexpr Named backupFolder{"_xbkdir", 0, "QX_BACK"};
// Only '!' turns this on. A '1', which turns on a plain Switch, leaves it off.
inline constexpr Switch skipVersionCheck{1, 24, '!'};
inline constexpr Switch operationLog{1, 104};
inline constexpr Switch showSettingChanges{1, 107, '!'};
// Positions 81 to 83. A stored 0 gives 20 attempts, so unlike lookupAttempts this one cannot be
// made unlimited.
inline constexpr Number transactionAttempts{1, 81, 3, 20};
// It has no `ifZero`, because getsqlname must see the 0 to repeat without limit.
inline constexpr Number lookupAttempts{1, 101, 3}; ///< 0: no limit
/// Seconds of its own time that a site program may run.
inline constexpr NamedNumber siteProgramSeconds{"_xprgseconds", 1, 3600, 60, "秒"};

// The company
inline constexpr Named companyTitle{"_xtitle", 60};
inline constexpr Named companyAddress{"_xaddress", 70};
inline constexpr Named companyTel{"_xtel", 30};
inline constexpr Named companyFax{"_xfax", 30};
inline constexpr Named companyMail{"_xmail", 70};
inline constexpr Named companyWeb{"_xip", 70};
inline constexpr Named companyEnglishTitle{"_xetitle", 70};
inline constexpr Named companyEnglishAddress1{"_xeaddress1", 70};
inline constexpr Named companyEnglishAddress2{"_xeaddress2", 70};
// School is the last option, digit '2'; a '3' or a blank reads as Club.
inline constexpr Choice industry{1, 289, Industry::School};
// Positions 280 to 282. "000" counts as never filled in and reads as blank.
inline constexpr Text homeCurrency{1, 280, 3};

// Login. The single account applies only when its id and password are set as well.
inline constexpr Switch loginRequired{1, 40};
// courseHourDecimals reads this position too, so a '0' stored for either of the others also turns
// this on.
inline constexpr Switch singleAccount{1, 254, '0'}; ///< shares its place with the prefix of check-out numbers
inline constexpr Text singleAccountId{1, 335, 10};
inline constexpr Password singleAccountPassword{"_xsinglepwd"};
// On at '0' only, so a blank position leaves it off.
inline constexpr Switch operatorEditable{3, 168, '0'};

// Outgoing mail
inline constexpr Named smtpHost{"_xsmtphost"};
// Kept as text, like all Named values, so its reader has to convert it to a number.
inline constexpr Named smtpPort{"_xsmtpport", 0, "465"};
inline constexpr Named smtpTls{"_xsmtpssl", 1, "1"};
inline constexpr Named smtpUser{"_xsmtpuser"};
// As a Secret it cannot join namedTexts, whose elements are all of type Named, and so it is not
// among the values reached by name there.
inline constexpr Secret smtpPassword{"_xsmtppwd"};

// The sibling programs, whose databases may stand in for kd, pv and tax
inline constexpr Switch stockLinked{1, 330};
// Positions 300 to 329, directly before the switch at 330. The other two links have the switch
// first and the folder after it.
inline constexpr Text stockFolder{1, 300, 30};
inline constexpr Switch accountingLinked{3, 43};
inline constexpr Text accountingFolder{3, 44, 30};
inline constexpr Switch invoicingLinked{3, 74};
inline constexpr Text invoicingFolder{3, 75, 30};
// Ties a database container to the switch and folder of the program that may supply it, so that
// all links can be handled in one loop. The members are copies of the constants and read the same
// places.
struct Link {
    const char* container;
    Switch on;
    Text folder;
};
inline constexpr std::array links{Link{"kd", stockLinked, stockFolder}, Link{"pv", accountingLinked, accountingFolder},
                                  Link{"tax", invoicingLinked, invoicingFolder}};
// Positions 105 to 154; defaultStore begins at 155, so the path cannot be made longer here.
inline constexpr Text stockProgram{3, 105, 50, "c:\\qxsys\\dorvan\\dorvan.exe"};

// Look and language
inline constexpr Switch english{0, 97, '!'};
// DayMonthYear is the last option, digit '3'; a blank or any other character reads as Roc.
inline constexpr Choice dateOrder{1, 31, DateOrder::DayMonthYear};
// The stored number has red in the lowest byte: #ece9d8 is 236 + 256 * 233 + 65536 * 216 =
// 14215660. Taking its hexadecimal form directly as a colour would swap red and blue.
inline constexpr Colour formColour{"_xformrgb", "#ece9d8"};
inline constexpr Switch statusBar{1, 38};
inline constexpr Switch customPictures{1, 115};
// Positions 1 to 40. The four picture names follow in tens up to 80, and noticeLineTime takes 81
// to 85.
inline constexpr Text pictureFolder{0, 1, 40, "jpg\\"};
inline constexpr Text logoPicture{0, 41, 10};
inline constexpr Text headerPicture{0, 51, 10};
inline constexpr Text homePicture{0, 61, 10};
inline constexpr Text companyPicture{0, 71, 10};
inline constexpr Number noticeLineTime{0, 81, 5}; ///< 0: no notice line
inline constexpr Switch goodsPhotoKeepsShape{1, 287, '0'};
// The same character is the mode of checkOutNumbers, where '0' means serial, so serial numbering
// and this switch go together.
inline constexpr Switch deskPhotoKeepsShape{1, 253, '0'};

// Decimal places
inline constexpr Number quantityDecimals{1, 261};
inline constexpr Number priceDecimals{1, 262};
// The first of remarkColumnsShown reads this position as well: one decimal for totals also shows
// that column.
inline constexpr Number amountDecimals{1, 263}; ///< totals
inline constexpr Number cashDecimals{1, 252};   ///< income and expense; the amounts of the older screens
inline constexpr Number olderQuantityDecimals{1, 250};
inline constexpr Number olderPriceDecimals{1, 251};
inline constexpr Number creditDecimals{1, 285};
inline constexpr Number budgetDecimals{1, 242};
inline constexpr Switch invoiceReportInCashDecimals{3, 288, '0'};
inline constexpr Number invoiceReportDecimals{3, 289};
inline constexpr Number hourDecimals{8, 59};
inline constexpr Number dayDecimals{8, 60};
/// The course master and the course prints; they share their places with other settings.
inline constexpr Number courseHourDecimals{1, 254};
// Shared with the mode of memberNumbers: a '2' means two decimals here and numbering by day there.
inline constexpr Number courseDayDecimals{1, 255};

// Editing
inline constexpr Switch switchKeyboardLayout{0, 129, '!'};
inline constexpr Named touchMode{"_xtouchmode", 1}; ///< "!" is on
// On at '0', so any other character, a blank included, turns it off.
inline constexpr Switch renumberAfterDelete{1, 26, '0'};
inline constexpr Switch hideBrowseButton{1, 29, '!'};
inline constexpr Switch lookUpByQuery{1, 61};
inline constexpr Switch lastRecordAfterFailedSave{1, 64, '0'};
inline constexpr Switch capitalKeys{1, 80};
inline constexpr Mark phrasePick{1, 106}; ///< '0': the picker screen; else by the field's caption
inline constexpr Switch hideAdjustButtons{1, 111};
inline constexpr Switch noContinueQuestion{1, 113};

// Printing
inline constexpr Number spreadsheetPageLines{1, 55, 3, 60};
// A 0 falls back to 3, so text is the default kind.
inline constexpr Number defaultExportKind{1, 58, 1, 3}; ///< 1 spreadsheet, 3 text
inline constexpr Switch printerChoiceIsSetup{1, 60, '0'};
inline constexpr Switch spreadsheetVisible{1, 77, '0'};
inline constexpr Switch askPageRange{1, 78};
inline constexpr Switch printerButtonIsPageSetup{1, 85};
inline constexpr Switch layoutKeepsPaper{1, 92, '0'};
inline constexpr Switch hideExportButton{1, 108, '!'};
// RunToFile is digit '2'; whatever is not '0' to '2' reads as AsAsked.
inline constexpr Choice pageCounting{1, 112, PageCounting::RunToFile};

// The wizard modules
inline constexpr Switch invoiceModule{8, 1};
inline constexpr Switch arrivalModule{8, 2};
inline constexpr Switch todoModule{8, 3};
inline constexpr Switch rentalDeskModule{8, 4};
inline constexpr Switch memberTransferModule{8, 5};
inline constexpr Switch requisitionModule{8, 6};
inline constexpr Switch groupModule{8, 7};
inline constexpr Switch smsModule{8, 8};
inline constexpr Switch mailModule{8, 9};
inline constexpr Switch phoneServiceModule{8, 10};
inline constexpr Switch reminderModule{8, 11};
inline constexpr Switch courseModule{8, 58};
inline constexpr Switch ticketModule{8, 69};
inline constexpr Switch doorAccessModule{8, 89};
inline constexpr Switch bookingModule{8, 207};
inline constexpr Switch cashBookModule{8, 276};
inline constexpr Switch photoModule{8, 280};
inline constexpr Switch monthlyChargeModule{8, 344};
inline constexpr Switch workModule{8, 347};
// Every module switch declared above is listed here. A new one has to be added as well, or code
// that walks the array will miss it.
inline constexpr std::array modules{invoiceModule,        arrivalModule,       todoModule,     rentalDeskModule,
                                    memberTransferModule, requisitionModule,   groupModule,    smsModule,
                                    mailModule,           phoneServiceModule,  reminderModule, courseModule,
                                    ticketModule,         doorAccessModule,    bookingModule,  cashBookModule,
                                    photoModule,          monthlyChargeModule, workModule};

/// How one kind of document is numbered; numbering.h reads these.
struct NumberStyle {
    Mark mode; ///< '0' serial, '1' typed, '2' by day, '3' by month
    Text prefix;
};
// For example, '2' at 253 and 'A' at 254 stand for numbering by day with the prefix A.
inline constexpr NumberStyle checkOutNumbers{{1, 253}, {1, 254}};
inline constexpr NumberStyle memberNumbers{{1, 255}, {1, 256}};
inline constexpr NumberStyle caseNumbers{{1, 257}, {1, 258}};
inline constexpr NumberStyle messageNumbers{{1, 259}, {1, 260}};
inline constexpr NumberStyle valueRecordNumbers{{1, 264}, {1, 265}};
inline constexpr NumberStyle developmentNumbers{{1, 266}, {1, 267}};
inline constexpr NumberStyle invoicePurchaseNumbers{{1, 268}, {1, 269}};
inline constexpr NumberStyle refundNumbers{{1, 270}, {1, 271}};
inline constexpr NumberStyle targetNumbers{{1, 272}, {1, 273}};
// Here the prefix lies before the mode, the reverse of the other styles. Putting the positions
// into the usual order would read the prefix as the mode.
inline constexpr NumberStyle todoNumbers{{1, 275}, {1, 274}};
inline constexpr NumberStyle groupNumbers{{1, 283}, {1, 284}};
// rosterPageLines reads both characters as one number: mode '1' with prefix '2' makes 12 lines.
inline constexpr NumberStyle chargeNumbers{{1, 290}, {1, 291}};
inline constexpr NumberStyle giftNumbers{{1, 292}, {1, 293}};
inline constexpr NumberStyle paymentNumbers{{1, 294}, {1, 295}};
inline constexpr NumberStyle rentalNumbers{{1, 296}, {1, 297}};
inline constexpr NumberStyle returnNumbers{{1, 298}, {1, 299}};
inline constexpr NumberStyle requisitionNumbers{{8, 12}, {8, 13}};
inline constexpr NumberStyle pickingNumbers{{8, 14}, {8, 15}};
inline constexpr NumberStyle classNumbers{{8, 61}, {8, 62}};
inline constexpr NumberStyle registrationNumbers{{8, 63}, {8, 64}};
inline constexpr NumberStyle rollCallNumbers{{8, 65}, {8, 66}};
inline constexpr NumberStyle ticketIssueNumbers{{8, 70}, {8, 71}};
inline constexpr NumberStyle ticketTakeOutNumbers{{8, 72}, {8, 73}};
inline constexpr NumberStyle ticketSaleNumbers{{8, 74}, {8, 75}};
// Begins at 77 rather than 76, which ticketKeyHasType occupies.
inline constexpr NumberStyle ticketCollectionNumbers{{8, 77}, {8, 78}};
inline constexpr NumberStyle bookingNumbers{{8, 208}, {8, 209}};
inline constexpr NumberStyle bookedAttendanceNumbers{{8, 211}, {8, 212}};
inline constexpr NumberStyle cashVoucherNumbers{{8, 277}, {8, 278}};
inline constexpr NumberStyle monthlyChargeNumbers{{8, 345}, {8, 346}};
inline constexpr NumberStyle monthlyWorkNumbers{{8, 348}, {8, 349}};
inline constexpr NumberStyle workOrderNumbers{{8, 350}, {8, 351}};

// Members and contacts
inline constexpr Switch firstMemberLayout{3, 3, '0'}; ///< the member menu opens meb2 rather than meb3
inline constexpr Switch paymentWayUpdatesFees{3, 8};
inline constexpr Switch cardAuthorisationMonths{3, 12};
// Positions 281 to 340, right up to photoNameHasDate at 341.
inline constexpr Text photoFolder{8, 281, 60};
inline constexpr Switch photoNameHasDate{8, 341};
inline constexpr Switch visitsLockedToOwner{1, 372}; ///< not at 1, 302, which lies inside the stock folder
// Four runs of ten bytes, 1 to 40. Chinese characters take two bytes each in Big5, so a caption
// holds five of them.
inline constexpr std::array visitRemarkCaptions{Text{2, 1, 10}, Text{2, 11, 10}, Text{2, 21, 10}, Text{2, 31, 10}};

// Charges, payments, invoices and the cash book
inline constexpr Switch fullPaymentScreen{3, 2, '0'}; ///< the member menu opens paycharge2 rather than paycharge3
inline constexpr Switch invoiceByInvoiceItem{3, 9};
inline constexpr Choice defaultTax{3, 10, DefaultTax::ZeroRated};
inline constexpr Switch taxEditable{3, 11};
inline constexpr Switch paymentHasGoods{3, 22};
inline constexpr Switch paymentPullsUnpaid{3, 23};
inline constexpr Switch receiptPrintsPhoto{3, 24};
inline constexpr Switch dropZeroPaymentLines{3, 25, '0'};
// Rates are Amounts, read as Decimal, so that they can have a fraction. This one takes 26 to 35
// and customTaxRate 36 to 40.
inline constexpr Amount defaultRefundRate{3, 26, 10};
inline constexpr Amount customTaxRate{3, 36, 5};
// Needs '!', whereas taxByLine beside it needs '1'.
inline constexpr Switch useCustomTaxRate{3, 41, '!'};
inline constexpr Switch taxByLine{3, 42};
inline constexpr Switch zeroPaidTakesLineSum{3, 166};
inline constexpr Switch paymentShowsVoucher{1, 303}; ///< with serial member codes
inline constexpr Text defaultPaymentItem{8, 39, 10};
inline constexpr Switch paymentWritesVoucher{8, 279};
inline constexpr Named invoicePrinterPort{"_xrecpport", 2, "1"};
inline constexpr Named invoicePrinterBaudRate{"_xrecpbaud", 6, "9600"};
// Text rather than a number, so that the leading zero of "01" is kept.
inline constexpr Named invoiceStation{"_xrecpstation", 2, "01"}; ///< printed at the head of each roll invoice

// Goods labels and rentals
inline constexpr Switch labelBarcodeIsGoodsCode{4, 1, '0'};
// Tsc is digit '6'; a blank or a higher digit reads as Layout.
inline constexpr Choice labelOutput{4, 2, LabelOutput::Tsc};
inline constexpr Text labelPrinter{4, 3, 50};
inline constexpr Switch secondLabelDesign{4, 53};
// This and the four widths below take two digits each, 54 to 63 without a gap. A stored 0 gives
// the default, so a width of 0 cannot be set.
inline constexpr Number labelBarcodeWidth{4, 54, 2, 25};
inline constexpr Number labelNameWidth{4, 56, 2, 40};
inline constexpr Number labelPriceWidth{4, 58, 2, 14};
inline constexpr Number labelSpecWidth{4, 60, 2, 10};
inline constexpr Number labelSizeWidth{4, 62, 2, 2};
inline constexpr Text defaultStore{3, 155, 10};

// Entry, exit and the front desk
inline constexpr Number expiryNoticeDays{3, 1, 2};
inline constexpr Number deskDelaySeconds{3, 4, 3};
inline constexpr Switch askOutsideHours{3, 7};
inline constexpr Number welcomeSeconds{3, 14, 3};
inline constexpr Number goodbyeSeconds{3, 17, 3};
inline constexpr Switch expirySound{3, 20};
inline constexpr Switch addUnknownMember{3, 21};
inline constexpr Choice expiredMemberRule{3, 165, ExpiredMemberRule::Refuse};
inline constexpr Switch warnOfInactiveMember{3, 167};
inline constexpr Switch deskOffersEntryReport{8, 33};
inline constexpr Switch quickMemberAdd{8, 49};
inline constexpr Choice groupCodeInput{8, 50, GroupCodeInput::Required};
inline constexpr Choice groupEntryRule{8, 51, GroupEntryRule::AddWithoutEntry};
inline constexpr Switch automaticExit{8, 52};
// Positions 53 to 57; the switch of the course module follows at 58.
inline constexpr Number automaticExitMinutes{8, 53, 5};
inline constexpr Switch standardConsole{1, 360, '0'};
inline constexpr Switch useDefaultCustomer{1, 361};
inline constexpr Text defaultCustomer{1, 362, 10};

// Requisitions
/// Where one value lies in the requisition barcode.
struct BarcodePart {
    Number start;
    Number length;
    Switch present;
};
inline constexpr Switch requisitionShowsPrices{8, 16};
inline constexpr BarcodePart barcodeMember{{8, 17, 2}, {8, 19, 2}, {8, 21}};
inline constexpr BarcodePart barcodeRequisition{{8, 22, 2}, {8, 24, 2}, {8, 26}};
inline constexpr BarcodePart barcodeGroup{{8, 27, 2}, {8, 29, 2}, {8, 31}};
// The `present` switch lies at 34, before the start and length, whereas in the three parts above
// it comes last.
inline constexpr BarcodePart barcodeCheckInOrder{{8, 35, 2}, {8, 37, 2}, {8, 34}};
inline constexpr Switch requisitionForNewMember{8, 32};

// Courses
inline constexpr Switch registrationMakesCharges{8, 67};
inline constexpr Switch lessonsCountedAtEntry{8, 68};
inline constexpr Switch checkInOpensRollCall{8, 226};
// A stored 0 gives 1, so the multiple does not become zero.
inline constexpr Number signInSheetMultiple{1, 286, 2, 1};
inline constexpr Number rosterPageLines{1, 290, 2, 12};
// Shares its place with the mode of giftNumbers, where '0' means serial.
inline constexpr Switch feesDueAtClassDeadline{1, 292, '0'};
// The positions after the first also hold the mode and prefix of valueRecordNumbers and the mode
// of developmentNumbers.
inline constexpr std::array remarkColumnsShown{Switch{1, 263}, Switch{1, 264}, Switch{1, 265}, Switch{1, 266}};

// Tickets
struct SurchargeTier {
    Number days;
    Amount surcharge;
};
inline constexpr Switch ticketKeyHasType{8, 76};
inline constexpr Text ticketSaleItem{8, 79, 10};
inline constexpr Switch ticketValidFromSale{8, 205};
inline constexpr Switch memberTicketsNeverExpire{8, 206};
inline constexpr Switch collectExpiredTickets{8, 210};
inline constexpr Switch refuseUnsoldTickets{8, 213};
inline constexpr Switch expiredTicketSurcharge{8, 214};
inline constexpr Text surchargeItem{8, 215, 10};
inline constexpr Switch confirmTicketSale{8, 225};
// The days of the three tiers come first, 227 to 235 in threes, and then the surcharges, 236 to
// 265 in tens. ticketOnAccountItem begins at 266, so a fourth tier would need places elsewhere.
inline constexpr std::array surchargeTiers{SurchargeTier{{8, 227, 3}, {8, 236, 10}},
                                           SurchargeTier{{8, 230, 3}, {8, 246, 10}},
                                           SurchargeTier{{8, 233, 3}, {8, 256, 10}}};
inline constexpr Text ticketOnAccountItem{8, 266, 10};

// Door access
struct CardReader {
    Number port;
    Text address;
    Number controller;
};
// Each field of the four readers has its own block: ports 90 to 97, addresses 98 to 177 and
// controllers 187 to 194. The settings common to all readers lie between and after them.
inline constexpr std::array cardReaders{
    CardReader{{8, 90, 2}, {8, 98, 20}, {8, 187, 2}}, CardReader{{8, 92, 2}, {8, 118, 20}, {8, 189, 2}},
    CardReader{{8, 94, 2}, {8, 138, 20}, {8, 191, 2}}, CardReader{{8, 96, 2}, {8, 158, 20}, {8, 193, 2}}};
inline constexpr Number readerPollSeconds{8, 178, 4};
// Five digits hold rates such as 9600 or 57600, but not 115200.
inline constexpr Number readerBaudRate{8, 182, 5};
inline constexpr Number readerCapacity{8, 195, 4};
inline constexpr Number readerClearAt{8, 199, 4};
inline constexpr Switch tenDigitCards{8, 203};
inline constexpr Switch cardUsesLastDigits{8, 204};
inline constexpr Number expiryColourDays{8, 342, 2};
inline constexpr Colour expiryColour{"_xusecolor", "#ffffff"};

/// The values that the support console and scripts may reach by name.
inline constexpr std::array namedTexts{programId,
                                       dataVersion,
                                       databaseUrl,
                                       temporaryFolder,
                                       searchPath,
                                       tableMode,
                                       companyFilter,
                                       logSuffix,
                                       backupDrive,
                                       backupFolder,
                                       companyTitle,
                                       companyAddress,
                                       companyTel,
                                       companyFax,
                                       companyMail,
                                       companyWeb,
                                       companyEnglishTitle,
                                       companyEnglishAddress1,
                                       companyEnglishAddress2,
                                       smtpHost,
                                       smtpPort,
                                       smtpTls,
                                       smtpUser,
                                       invoicePrinterPort,
                                       invoicePrinterBaudRate,
                                       invoiceStation,
                                       touchMode};
// Kept apart from namedTexts because a Colour is stored as a number and has to be converted to and
// from "#rrggbb".
inline constexpr std::array colours{formColour, expiryColour};

} // namespace kesta::setting
