#pragma once
// Check keys of the fund's identifiers and the two account checks.
//
// Every argument is a text. Cle_CCP and Verif_CompteCCP rewrite the caller's
// text (blanks removed, zeros added or removed): a caller that needs its text
// unchanged passes a copy. Cle_SS and Cle_CCP read characters as digits and
// throw platform::VbError(13) on a character that is not one; the callers'
// error traps show it in the common error box. The other routines never throw.
#include <QString>

// The two-character key of a social-security number (10 digits) or of an
// employer number (8 digits): 99 - (2 x the digits in odd positions + the
// digits in even positions), with a "0" in front below 10. A weighted sum
// above 99 gives "0" followed by a negative number ("0-36" for ten nines),
// which equals no typed key, so such a number is always refused.
QString Cle_SS(const QString& numero);

// The key of a postal (CCP) account number given without its key. Rewrites
// the argument: blanks removed, then a number of 1 to 7 characters
// zero-filled on the left to 8. "" for an empty number. Only the first eight
// characters are read; the key is the last two digits of their weighted sum
// (a single digit when the sum is below 10, which matches no typed key).
QString Cle_CCP(QString& numero);

// The remainder modulo 97 of a text of up to 17 digits, as text ("0" to
// "96"); "-1" when the text reads as 0 or a piece cannot be read as a number.
// Characters after the 17th are not read.
QString Reste_97(const QString& chiffres);

// A postal account: a CCP number of 5 to 19 digits whose last two are the
// Cle_CCP of the digits before them, or a RIP of 20 digits beginning "007"
// whose digits 4 to 20 leave remainder 0 modulo 97. When the trimmed account
// is shorter than 20 characters and begins with "0", the argument is
// replaced by the trimmed account without its leading zeros.
bool Verif_CompteCCP(QString& compte);

// A bank account (RIB): exactly 20 characters, not reading as 0, not
// beginning "007", whose characters 4 to 20 leave remainder 0 modulo 97.
bool Verif_CompteBanque(const QString& compte);

// The character at a 1-based position read as a digit; a missing character or
// one that is not "0" to "9" throws platform::VbError(13), the conversion
// error of the old runtime.
int LireChiffre(const QString& texte, int position);

// True when the text is not empty and holds digits "0" to "9" only: what a
// caller without an error trap makes sure of before calling the keys.
bool QueDesChiffres(const QString& texte);
