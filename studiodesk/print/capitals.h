#pragma once

#include <QString>

namespace sd::print {

// An amount given in fen, written in the financial capital numerals: "12305" becomes
// "壹佰贰拾叁元零伍分". A text of at most 8 characters that is not a whole number, and any
// amount that reads as 0, gives "零元整"; the fraction of a fen is cut off and the sign
// dropped. The text may carry a fraction and an exponent ("1.5e3"); it is read exactly,
// never through a float. Amounts of up to 19 digits of fen are written with the same rules
// (the unit list ends there); a longer whole part, or a text that is no number at all and
// longer than 8 characters, gives an empty text rather than a wrong amount.
QString amountToCapitals(const QString &fenText);

} // namespace sd::print
