#pragma once

// The duplicate-invoice printer on a serial port. Its roll is numbered in advance, one invoice to a page.

#include "fees/invoices/rules/invoice.h"
#include "framework/library/site.h"
#include "platform/devices/serial_port.h"

namespace kesta {

struct RollStyle {
    QString station;
    DateStyle dates = DateStyle::Roc;
    Decimals decimals = {};
};

RollStyle rollStyle(const Site& site);
/// Throws an Error that names the port.
std::unique_ptr<SerialPort> openRollPrinter(const Site& site);

/// The invoice as lines of 24 columns, page by page.
std::vector<QStringList> recpline24(const Invoice& invoice, const RollStyle& style);
/// What is sent for each page, with the printer's commands.
QByteArrayList recpprinter(const Invoice& invoice, const RollStyle& style);

} // namespace kesta
