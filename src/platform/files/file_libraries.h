/*
 * Gives the readers and writers of files one table through which they call the C libraries for
 * xlsx, xls, zip and dBase files. A macro lists the functions, FileLibraries is made from that
 * list, and fileLibraries() hands out the table. Callers write fileLibraries().DBFOpen(...) in
 * place of DBFOpen(...), since a direct call would need the library linked into the caller. The
 * library headers are included for their declarations, so types and constants such as DBFInfo and
 * XBASE_FLDNAME_LEN_READ are used as they are, without the table.
 */
#pragma once

#include "platform/core/modules.h"

#include <freexl.h>
#include <minizip/unzip.h>
#include <shapefil.h>
#include <xlsxwriter.h>

namespace kesta {

// The preprocessor hands each name in turn to the macro given as F, so the list is written once
// and the table follows it. Names from format_ to worksheet_ are libxlsxwriter's, freexl_ is
// FreeXL's for xls, unz is minizip's for the zip archive that an xlsx file is, and DBF is the
// Shapefile C Library's. To call a further function, add its name as its header spells it; until
// then fileLibraries() has no such member. Each line but the last must end in its backslash, and a
// // comment inside would swallow the lines after it.
#define KESTA_FILE_FUNCTIONS(F)                                                                                        \
    F(format_set_align)                                                                                                \
    F(format_set_bg_color)                                                                                             \
    F(format_set_bold)                                                                                                 \
    F(format_set_bottom)                                                                                               \
    F(format_set_font_color)                                                                                           \
    F(format_set_font_name)                                                                                            \
    F(format_set_font_size)                                                                                            \
    F(format_set_italic)                                                                                               \
    F(format_set_left)                                                                                                 \
    F(format_set_num_format)                                                                                           \
    F(format_set_right)                                                                                                \
    F(format_set_text_wrap)                                                                                            \
    F(format_set_top)                                                                                                  \
    F(format_set_underline)                                                                                            \
    F(lxw_strerror)                                                                                                    \
    F(lxw_workbook_free)                                                                                               \
    F(workbook_add_format)                                                                                             \
    F(workbook_add_worksheet)                                                                                          \
    F(workbook_close)                                                                                                  \
    F(workbook_new)                                                                                                    \
    F(workbook_validate_sheet_name)                                                                                    \
    F(worksheet_fit_to_pages)                                                                                          \
    F(worksheet_freeze_panes)                                                                                          \
    F(worksheet_insert_image_buffer_opt)                                                                               \
    F(worksheet_merge_range)                                                                                           \
    F(worksheet_repeat_rows)                                                                                           \
    F(worksheet_set_column)                                                                                            \
    F(worksheet_set_h_pagebreaks)                                                                                      \
    F(worksheet_set_landscape)                                                                                         \
    F(worksheet_set_margins)                                                                                           \
    F(worksheet_set_paper)                                                                                             \
    F(worksheet_set_row)                                                                                               \
    F(worksheet_write_boolean)                                                                                         \
    F(worksheet_write_datetime)                                                                                        \
    F(worksheet_write_number)                                                                                          \
    F(worksheet_write_string)                                                                                          \
    F(freexl_close)                                                                                                    \
    F(freexl_get_cell_value)                                                                                           \
    F(freexl_get_info)                                                                                                 \
    F(freexl_open)                                                                                                     \
    F(freexl_select_active_worksheet)                                                                                  \
    F(freexl_worksheet_dimensions)                                                                                     \
    F(unzClose)                                                                                                        \
    F(unzCloseCurrentFile)                                                                                             \
    F(unzLocateFile)                                                                                                   \
    F(unzOpen64)                                                                                                       \
    F(unzOpenCurrentFile)                                                                                              \
    F(unzReadCurrentFile)                                                                                              \
    F(DBFAddNativeFieldType)                                                                                           \
    F(DBFClose)                                                                                                        \
    F(DBFCreateEx)                                                                                                     \
    F(DBFGetFieldCount)                                                                                                \
    F(DBFGetFieldInfo)                                                                                                 \
    F(DBFGetNativeFieldType)                                                                                           \
    F(DBFGetRecordCount)                                                                                               \
    F(DBFOpen)                                                                                                         \
    F(DBFReadTuple)                                                                                                    \
    F(DBFWriteTuple)

/// The libraries of workbooks (written, and read in both formats) and of dBase tables. Only the files' module links
/// them, so that the program starts without them and loads them with the first such file.
KESTA_FUNCTION_TABLE(FileLibraries, KESTA_FILE_FUNCTIONS)

/// Throws an Error when the module is not there.
inline const FileLibraries& fileLibraries()
{
    // The compiler checks neither string, so a misspelt module or entry name shows only when the
    // program runs. Callers ask anew for each library call instead of keeping the reference: going
    // through 1,000 records, DbfReader's loop comes here 2,001 times, 1,001 for the count in its
    // condition and 1,000 for the records, so this must stay cheap. DbfReader first calls it while
    // making its Open, and writeDbf while creating its scratch table, so an Error from here comes
    // before the path they were given is touched.
    return libraryTable<FileLibraries>("kesta-files", "kestaFileLibraries");
}

} // namespace kesta
