#pragma once

#include "studiodesk/data/record.h"

#include <QString>
#include <QUrl>

// Reaching the customer of an order through the messaging and mail programs of the
// workstation: a link built from the order's contact column, handed to the desktop.
namespace sd::orders {

enum class ContactChannel { QQ, MSN, Email };

struct ContactRule {
    QString column;       // the column of t_orders holding the customer's value
    QString format;       // the link, %1 standing for the value
    QString emptyText;    // the message when the column is empty
    QString emptyCaption; // and its caption
};

const ContactRule &contactRule(ContactChannel channel);

// The channel's link with `value` in the place of %1, percent-encoded (all but letters,
// digits, "-._~" and "@"), so that no value can add a parameter, a fragment or another
// scheme to the link. Kept as given otherwise: a value of blanks gives a link of blanks.
QUrl contactLink(ContactChannel channel, const QString &value);

// The command on `order` (nullptr: nothing selected, or the order is gone): an empty
// column is told through prompter(); otherwise the link goes to desktop(), not waited
// for. True when a link was handed over.
bool contactCustomer(ContactChannel channel, const data::Record *order);

} // namespace sd::orders
