#pragma once
// Checks of typed or read texts and filling to fixed widths.
//
// The loud checks (Verif_Telephone, Verif_Email) show the warning of the
// first broken rule themselves; their silent twins (Telephone_Valide,
// Email_Valide) only answer, for the file validators. The phone checks read
// the second and third characters as digits and throw platform::VbError(13)
// when one is not. Completer_Espaces and Double_Apostrophes rewrite the
// caller's text; the other routines leave it as it is.
#include <QString>
#include <initializer_list>

// Every character is one of "0123456789. ," (true for an empty text).
bool Verif_Montant(const QString& texte);
// No character is one of "0123456789.," (true for an empty text). Both
// checks refuse a NUL character.
bool Verif_SansChiffre(const QString& texte);

// A typed text, the name its field goes by in a message, and the control
// (objectName) that shows it.
struct TexteSaisi {
  QString champ;
  QString texte;
  QString boite = {};
};
// The refusal of the first text that holds a NUL character (a paste can
// bring one, and no file the program writes may hold it), naming its field:
// "Le champ « … » contient un caractère nul (NUL) …". Empty when none does;
// otherwise *boite, when given, receives that text's control. Every window
// calls it before it writes anything.
QString RefusNul(std::initializer_list<TexteSaisi> textes, QString* boite = nullptr);

// A phone number: 10 digits beginning "0"; a mobile one has a second digit
// from 5 to 9, a fixed-line one a second digit 0 and a third from 0 to 4.
// Verif_Telephone tests no length (the boxes hold 10 characters) but refuses
// the prompt character "_" of an unfinished box.
bool Verif_Telephone(const QString& telephone);
bool Telephone_Valide(const QString& telephone);

// An e-mail address: an "@", a "." and a "." among its last four characters.
bool Verif_Email(const QString& email);
bool Email_Valide(const QString& email);

// A text of 5 to 9 characters filled with blanks on the right to 10, written
// back into the argument; any other length is returned as it is.
QString Completer_Espaces(QString& texte);
// "0" put in front until the text is at least `largeur` long.
QString Completer_Zeros(const QString& texte, int largeur);
// The 3-digit nationality code: 1 or 2 characters zero-filled, 3 as they
// are, any other length "".
QString Completer_Zeros3(const QString& texte);
// The 15-character identity-card number: up to 14 characters zero-filled on
// the left to 15, 15 or more "". The width is not used: the result always
// has 15 characters.
QString Completer_Zeros15(const QString& texte, int largeur = 15);
// The 18-character CI reference as its masked box shows it: 8 to 17
// characters followed by "_" up to 18, any other length "". The width is
// not used.
QString Completer_Tirets(const QString& texte, int largeur = 18);

// A typed filter text made safe inside a quoted SQL literal: every run of
// apostrophes becomes one doubled apostrophe, written back into the
// argument. A blank or empty text is returned untouched.
QString Double_Apostrophes(QString& texte);
